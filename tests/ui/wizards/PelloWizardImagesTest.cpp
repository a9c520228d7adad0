// The image table of the PELLO's wizard and measurement windows: every image loads at both
// resolutions with the size the screens give it, backgrounds cover the page and the check marks
// show the row behind their corners.
#include "ui/wizards/PelloWizardImages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace varnel::testing
{
namespace
{
namespace images = component::pello::wizardImages;

TEST(PelloWizardImages, EveryImageLoadsAtBothSizesWithItsSizeAndEdges)
{
    for (const auto& spec : images::table.singleImages())
    {
        SCOPED_TRACE(std::string(spec.name));
        const auto image = images::image(spec.name);
        ASSERT_EQ(image.getImages().size(), 2u);
        EXPECT_EQ(image.getImages()[0].getBounds(), juce::Rectangle<int>(spec.width, spec.height));
        EXPECT_EQ(image.getImages()[1].getBounds(), juce::Rectangle<int>(2 * spec.width, 2 * spec.height));
        EXPECT_EQ(image.getImages()[0].getPixelAt(0, 0).isOpaque(), spec.edge == component::ImageEdge::opaque);
    }
    EXPECT_THROW(images::image("pello-wizard-nothing"), std::logic_error);
}
} // namespace
} // namespace varnel::testing
