// A screen's image table: its entries load from the embedded images at both resolutions, a
// two-state button set leaves pressed and hover empty, and a name the table does not hold is a
// fault of the program even when an embedded image of that name exists.
#include "app/toolkit/ImageTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace varnel::component
{
namespace
{
using enum ImageEdge;

constexpr ImageSpec kImages[] = {
    {"info", 16, 16, transparentCorners},
    {"close", 12, 12, transparentCorners},
};

constexpr ButtonSpec kButtonSets[] = {
    {"plugin-power", 25, 25},
    {"marsk-link", 13, 13, false},
};

constexpr ImageTable table("Test screen", kImages, kButtonSets);

std::string errorOf(const std::function<void()>& lookup)
{
    try
    {
        lookup();
    }
    catch (const std::logic_error& error)
    {
        return error.what();
    }
    return "no error";
}

TEST(ImageTable, AnEntryLoadsItsImageAtBothResolutions)
{
    EXPECT_EQ(&table.specOf("close"), &kImages[1]);
    const auto image = table.image("close");
    ASSERT_EQ(image.getImages().size(), 2u);
    EXPECT_EQ(image.getImages()[MultiRes::plainIndex].getBounds(), juce::Rectangle<int>(12, 12));
    EXPECT_EQ(image.getImages()[MultiRes::doubleIndex].getBounds(), juce::Rectangle<int>(24, 24));
}

TEST(ImageTable, AFourStateSetLoadsEveryStateATwoStateSetOnlyDefaultAndOn)
{
    const auto four = table.buttonImages("plugin-power");
    for (const auto* state : {&four.defaultImage, &four.pressed, &four.hover, &four.active})
    {
        ASSERT_EQ(state->getImages().size(), 2u);
        EXPECT_EQ(state->getWidth(), 25);
    }
    const auto two = table.buttonImages("marsk-link");
    EXPECT_EQ(two.defaultImage.getWidth(), 13);
    EXPECT_EQ(two.active.getWidth(), 13);
    EXPECT_TRUE(two.pressed.isEmpty());
    EXPECT_TRUE(two.hover.isEmpty());
    EXPECT_FALSE(table.buttonSpecOf("marsk-link").fourStates);
}

TEST(ImageTable, ANameOutsideTheTableThrowsNamingTheScreenAndTheName)
{
    // "warning" is embedded, but this screen does not list it.
    EXPECT_EQ(errorOf([] { table.image("warning"); }), "Test screen: no image \"warning\" in the image table");
    EXPECT_EQ(errorOf([] { table.specOf("plugin-power"); }),
              "Test screen: no image \"plugin-power\" in the image table");
    EXPECT_EQ(errorOf([] { table.buttonImages("info"); }), "Test screen: no button set \"info\" in the image table");
    EXPECT_EQ(errorOf([] { table.buttonSpecOf(""); }), "Test screen: no button set \"\" in the image table");
}
} // namespace
} // namespace varnel::component
