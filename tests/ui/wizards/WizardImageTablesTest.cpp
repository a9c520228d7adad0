// The image tables of both wizards (the PELLO's also serves its measurement windows): every image
// loads at both resolutions with the size the screens give it, its corners as its table says
// (backgrounds cover the page, indicators and check marks show the row behind them), and a name
// outside a table is a fault of the program.
#include "ui/wizards/MarskAutoSetupImages.h"
#include "ui/wizards/PelloWizardImages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace varnel::testing
{
namespace
{
TEST(WizardImageTables, EveryImageLoadsAtBothSizesWithItsSizeAndEdges)
{
    const struct
    {
        const char* wizard;
        const component::ImageTable& table;
        int backgrounds;
    } tables[] = {
        {"MARSK auto-setup", component::marsk::autoSetupImages::table, 10},
        {"PELLO wizard", component::pello::wizardImages::table, 13},
    };
    for (const auto& t : tables)
    {
        int backgrounds = 0;
        for (const auto& spec : t.table.singleImages())
        {
            SCOPED_TRACE(std::string(t.wizard) + ": " + std::string(spec.name));
            const auto image = t.table.image(spec.name);
            ASSERT_EQ(image.getImages().size(), 2u);
            EXPECT_EQ(image.getImages()[0].getBounds(), juce::Rectangle<int>(spec.width, spec.height));
            EXPECT_EQ(image.getImages()[1].getBounds(), juce::Rectangle<int>(2 * spec.width, 2 * spec.height));
            const bool opaque = spec.edge == component::ImageEdge::opaque;
            EXPECT_EQ(image.getImages()[0].getPixelAt(0, 0).isOpaque(), opaque);
            backgrounds += opaque ? 1 : 0;
        }
        EXPECT_EQ(backgrounds, t.backgrounds) << t.wizard;
        EXPECT_THROW(t.table.image("wizard-nothing"), std::logic_error) << t.wizard;
    }
}
} // namespace
} // namespace varnel::testing
