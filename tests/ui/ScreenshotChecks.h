#pragma once
// What a picture of a page must show beyond "every pixel painted": a panel's own artwork where
// its widgets leave it visible, and text where a label or caption draws it. A panel drawn with
// the wrong image, at the wrong place or not at all, or a label whose text went missing, fails.

#include "app/toolkit/MultiRes.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "ui/wizards/WizardFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::testing
{
// The share (0 to 1) of the area's pixels of the page picture, taken at the display scale,
// that show the artwork's pixel at the same place (the artwork's double image at scale 2).
inline double artworkShare(const juce::Image& picture, juce::Rectangle<int> area, const component::MultiRes& artwork,
                           float scale)
{
    const auto& images = artwork.getImages();
    const auto& image = scale > 1.0f && images.size() > 1 ? images[1] : images[0];
    const auto scaled = (area.toFloat() * scale).toNearestInt();
    int same = 0, total = 0;
    for (int y = 0; y < scaled.getHeight() && y < image.getHeight(); ++y)
        for (int x = 0; x < scaled.getWidth() && x < image.getWidth(); ++x)
        {
            ++total;
            same += near(picture.getPixelAt(scaled.getX() + x, scaled.getY() + y), image.getPixelAt(x, y), 6) ? 1 : 0;
        }
    return total > 0 ? static_cast<double>(same) / total : 0.0;
}

// Pixels of the area (page coordinates, taken at the display scale) close to the text colour:
// antialiased glyphs have a core of nearly that colour.
inline int textPixels(const juce::Image& picture, juce::Rectangle<int> area, juce::Colour text, float scale)
{
    return countPixels(picture, (area.toFloat() * scale).toNearestInt(),
                       [text](juce::Colour c) { return near(c, text, 24); });
}

// A wizard page in the picture of its frame: its background artwork where its widgets leave it
// free, and its title drawn.
inline void expectWizardPageDrawn(const juce::Image& picture, float scale, component::WizardPanel& page)
{
    EXPECT_GT(artworkShare(picture, page.getBounds(), page.getImage(), scale), 0.5) << "the page's background";
    const auto& title = page.getTitleLabel();
    if (title.getText().isNotEmpty())
    {
        EXPECT_GE(textPixels(picture, title.getBounds(), title.findColour(juce::Label::textColourId), scale),
                  static_cast<int>(60 * scale * scale))
            << "no title \"" << title.getText() << "\" drawn";
    }
}
} // namespace varnel::testing
