/*
 * Tests that applicationIcon() yields the embedded 255-pixel icon through one cached image and
 * that both update windows show it as their logo. decodedIconFile decodes the embedded bytes with
 * a fresh PNG decoder. Comparing pixels with that decoded image checks the content, while equality
 * of juce::Image objects checks sharing.
 */
#include "app/ApplicationIcon.h"
#include "app/update/UpdateComponent.h"
#include "app/update/UpdateComponentNoUpdates.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
// The pixels of the embedded icon file, decoded apart from the image cache.
juce::Image decodedIconFile()
{
    const auto bytes = resources::data(resources::applicationIconFile);
    // false: the stream reads the embedded bytes in place without copying them.
    juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
    return juce::PNGImageFormat().decodeImage(stream);
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    // Differing bounds end the check before any pixel is read, so images of different sizes never
    // compare equal.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

const juce::ImageComponent* findImageChild(const juce::Component& parent)
{
    for (const auto* child : parent.getChildren())
        if (const auto* image = dynamic_cast<const juce::ImageComponent*>(child))
            return image;
    return nullptr;
}

TEST(ApplicationIcon, IsASquareOf255PixelsWithTransparentCornersAndAnOpaqueMiddle)
{
    const auto icon = applicationIcon();
    ASSERT_TRUE(icon.isValid());
    EXPECT_EQ(icon.getWidth(), 255);
    EXPECT_EQ(icon.getHeight(), 255);
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(icon.getPixelAt(127, 127).getAlpha(), 255);
}

TEST(ApplicationIcon, IsTheEmbeddedFileDecodedOnce)
{
    // juce::Image equality compares the underlying pixel data, so this passes only when both calls
    // share one decoded image.
    EXPECT_EQ(applicationIcon(), applicationIcon());
    EXPECT_TRUE(samePixels(applicationIcon(), decodedIconFile()));
}

TEST(ApplicationIcon, IsTheLogoOfBothUpdateWindows)
{
    const component::UpdateComponent local;
    const component::UpdateComponentNoUpdates remote(nullptr, varnel::update::DeviceModel::marsk);
    for (const juce::Component* page :
         {static_cast<const juce::Component*>(&local), static_cast<const juce::Component*>(&remote)})
    {
        // Only the first ImageComponent child of each page is checked.
        const auto* logo = findImageChild(*page);
        ASSERT_NE(logo, nullptr);
        EXPECT_TRUE(logo->isVisible());
        EXPECT_EQ(logo->getImage(), applicationIcon());
    }
}
} // namespace
} // namespace varnel
