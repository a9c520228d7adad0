// The kit's images from the embedded files: every image pair becomes a
// two-resolution image of the plain size, and the information bar's icons are
// the embedded ones.
#include "app/toolkit/EmbeddedIcons.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::component
{
namespace
{
TEST(EmbeddedImages, EveryPairIsATwoResolutionImageOfThePlainSize)
{
    int images = 0;
    for (const auto name : resources::fileNames())
    {
        const std::string_view twinTail = "@2x.png";
        if (name.size() <= twinTail.size() || name.substr(name.size() - twinTail.size()) != twinTail)
            continue;
        const auto base = name.substr(0, name.size() - twinTail.size());
        SCOPED_TRACE(std::string(base));

        const auto pair = resources::imagePair(base);
        const auto both = embeddedImage(base);
        ASSERT_EQ(both.getImages().size(), 2u);
        EXPECT_EQ(both.getWidth(), pair.plain.getWidth());
        EXPECT_EQ(both.getHeight(), pair.plain.getHeight());
        EXPECT_EQ(both.getImages()[MultiRes::doubleIndex].getWidth(), pair.twin.getWidth());
        ++images;
    }
    EXPECT_GE(images, 3); // at least the information bar's three
}

TEST(EmbeddedImages, InformationBarIconsAreTheEmbeddedImages)
{
    struct Case
    {
        MultiRes icon;
        const char* name;
        int side;
    };
    for (const auto& c :
         {Case{icons::info(), "info", 16}, Case{icons::warning(), "warning", 16}, Case{icons::close(), "close", 12}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.icon.getWidth(), c.side);
        EXPECT_EQ(c.icon.getHeight(), c.side);
        ASSERT_EQ(c.icon.getImages().size(), 2u);
        const auto embedded = embeddedImage(c.name);
        for (const int index : {MultiRes::plainIndex, MultiRes::doubleIndex})
            EXPECT_EQ(c.icon.getImages()[static_cast<std::size_t>(index)],
                      embedded.getImages()[static_cast<std::size_t>(index)]);
    }
}
} // namespace
} // namespace varnel::component
