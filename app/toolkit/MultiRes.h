#pragma once
// The image type of the whole program: one picture in a plain and a double
// resolution. The double one is drawn when the display scales by 1.1 or
// more, so high-density displays get sharp images.

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <vector>

namespace varnel::component
{
class MultiRes
{
public:
    // Index 0 is the plain, index 1 the double resolution.
    static constexpr int plainIndex = 0;
    static constexpr int doubleIndex = 1;

    // Placements that draw() understands (juce::RectanglePlacement flags).
    static constexpr int stretchToFit = juce::RectanglePlacement::stretchToFit;      // 64
    static constexpr int logicalSizeCentred = juce::RectanglePlacement::doNotResize; // 768

    // Holds no images.
    MultiRes() = default;

    // set(image i, i) for the first two images; any further ones are ignored.
    MultiRes(std::initializer_list<juce::Image> images);

    // Stores the image at the index (0 or 1); other indices and null images
    // are ignored. The logical size follows the plain image, or half the
    // double image while no size is known. Images whose four corners are
    // fully opaque are kept as RGB, so drawing them needs no blending.
    void set(const juce::Image& image, int index);

    // Draws the resolution that suits the physical pixel scale into the area:
    // stretched to fill it (stretchToFit), at the logical size centred in it
    // (logicalSizeCentred), or unscaled at the origin for any other value.
    void draw(juce::Graphics& g, float scale, juce::Rectangle<float> area, int placement) const;

    // Draws as draw() does, but only inside the part (in the same coordinates as the area), for a
    // context whose colour is still fully opaque, as at the start of a component's paint. Where the
    // image lands unscaled on whole device pixels (the plain image at scale 1, the double one at
    // 2), the part under the clip is copied straight from the image, at a cost that follows the
    // area drawn rather than the image's size; elsewhere the part is a clip around draw(). The
    // context's colour may be left opaque black.
    void drawPart(juce::Graphics& g, float scale, juce::Rectangle<float> area, int placement,
                  juce::Rectangle<int> part) const;

    // True when drawn into the area at this scale the image covers it with opaque pixels that
    // land unscaled on whole device pixels: nothing beneath shows through.
    bool coversSolidly(float scale, juce::Rectangle<float> area, int placement) const;

    // True when no image was ever stored (then nothing is drawn).
    bool isEmpty() const noexcept { return images.empty(); }

    // The stored entries: empty, or exactly two (either may be null).
    const std::vector<juce::Image>& getImages() const noexcept { return images; }

    // The logical size in component pixels.
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    // Draws the image with the transform as Graphics::drawImageTransformed does, handing the
    // renderer only the part that lies under the context's clip.
    static void drawInsideClip(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);

private:
    // The resolution drawn at the scale; null when there is none.
    const juce::Image& imageFor(float scale) const;
    // From the image's pixels to the component's coordinates.
    juce::AffineTransform placementTransform(const juce::Image& image, juce::Rectangle<float> area,
                                             int placement) const;

    std::vector<juce::Image> images;
    int width = 0;
    int height = 0;
};

// The physical pixel scale of a graphics context (display scale times any
// transform applied to it).
float physicalPixelScale(juce::Graphics& g);
} // namespace varnel::component
