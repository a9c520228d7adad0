#pragma once
// Size rules of the main window and of the page it shows, as plain functions.

namespace varnel
{
struct PixelSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Size limits of the window's client area.
struct WindowLimits
{
    PixelSize maximum;
    PixelSize minimum;
    friend bool operator==(const WindowLimits&, const WindowLimits&) = default;
};

// Limits for content of the given size on a display whose user area has the
// given size: at most 90 % of the display in both directions with the
// content's aspect ratio, at least half the content size. Single-precision
// arithmetic, every result cut to an integer.
WindowLimits windowLimitsFor(PixelSize displayArea, PixelSize content);

// The content size the window may take within the limits: the maximum size
// when the content is wider or taller than it, else the content size.
PixelSize contentWithinLimits(PixelSize content, const WindowLimits& limits);

// The limits as the constrainer takes them: minimum sizes of at least 0,
// maximum sizes of at least the matching minimum.
WindowLimits constrainerLimits(const WindowLimits& limits);

// The width-to-height ratio the constrainer keeps: 0 (none) unless the ratio
// is above 0.
double aspectRatioOf(PixelSize content);

// The factor by which a page of the given unscaled size is drawn after the
// component changed from `previous` to `current`: the dimension that grew
// decides (width first), else the one that shrank (width first), else the
// height.
float pageScaleFor(PixelSize current, PixelSize previous, PixelSize page);
} // namespace varnel
