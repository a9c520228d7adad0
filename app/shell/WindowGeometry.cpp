/*
 * Size arithmetic with no shared state. Client-area limits are derived from the display's user
 * area and the page size. They are then clamped and made consistent before the constrainer takes
 * them, together with the page's aspect ratio. After a resize, the page's drawing scale follows
 * whichever dimension changed.
 */
#include "app/shell/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace varnel
{
WindowLimits windowLimitsFor(PixelSize displayArea, PixelSize content)
{
    WindowLimits limits;
    const float displayWidth = static_cast<float>(displayArea.width);
    const float displayHeight = static_cast<float>(displayArea.height);
    limits.maximum.width = static_cast<int>(std::floor(displayWidth * 0.9f));
    limits.maximum.height = static_cast<int>(displayHeight * 0.9f);

    // Without a usable content size there is no ratio to keep; the display
    // alone limits the window.
    if (content.width > 0 && content.height > 0)
    {
        const float ratio = static_cast<float>(content.width) / static_cast<float>(content.height);
        // E.g. display 1920x1080 with content 600x300: the maximum width is 1728, the ratio is 2
        // and the height is 864, which is within 972. The maximum is 1728x864 and the minimum
        // 300x150.
        limits.maximum.height = static_cast<int>(static_cast<float>(limits.maximum.width) / ratio);
        if (static_cast<float>(limits.maximum.height) > displayHeight * 0.9f)
        {
            // A tall page, e.g. 300x600 on that display: 1728 / 0.5 gives 3456, above 972, so the
            // height becomes 972 and the width 486.
            limits.maximum.height = static_cast<int>(displayHeight * 0.9f);
            limits.maximum.width = static_cast<int>(static_cast<float>(limits.maximum.height) * ratio);
        }
    }

    // Not clamped: a zero or negative content size gives a minimum of 0 or below, which
    // constrainerLimits raises to 0.
    limits.minimum.height = static_cast<int>(static_cast<float>(content.height) * 0.5f);
    limits.minimum.width = static_cast<int>(static_cast<float>(content.width) * 0.5f);
    return limits;
}

PixelSize contentWithinLimits(PixelSize content, const WindowLimits& limits)
{
    // A single dimension past the maximum yields the whole maximum, not a per-dimension clamp:
    // 2000x500 against 1728x864 gives 1728x864.
    if (limits.maximum.width < content.width || limits.maximum.height < content.height)
        return limits.maximum;
    return content;
}

WindowLimits constrainerLimits(const WindowLimits& limits)
{
    WindowLimits result;
    result.minimum.width = std::max(0, limits.minimum.width);
    result.minimum.height = std::max(0, limits.minimum.height);
    result.maximum.width = std::max(result.minimum.width, limits.maximum.width);
    result.maximum.height = std::max(result.minimum.height, limits.maximum.height);
    return result;
}

double aspectRatioOf(PixelSize content)
{
    if (content.height == 0)
        return 0.0;
    const double ratio = static_cast<double>(content.width) / static_cast<double>(content.height);
    return ratio > 0.0 ? ratio : 0.0;
}

float pageScaleFor(PixelSize current, PixelSize previous, PixelSize page)
{
    const auto byWidth = [&] { return static_cast<float>(current.width) / static_cast<float>(page.width); };
    const auto byHeight = [&] { return static_cast<float>(current.height) / static_cast<float>(page.height); };
    // E.g. page 600x300, resized from 800x400 to 900x420: the width grew, so the scale is 900 /
    // 600 = 1.5.
    if (current.width > previous.width)
        return byWidth();
    if (current.height > previous.height)
        return byHeight();
    if (current.width < previous.width)
        return byWidth();
    return byHeight();
}
} // namespace varnel
