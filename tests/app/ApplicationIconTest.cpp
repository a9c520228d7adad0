#include "app/ApplicationIcon.h"

#include <gtest/gtest.h>

namespace varnel
{
namespace
{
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

TEST(ApplicationIcon, IsMadeOnce)
{
    EXPECT_EQ(applicationIcon(), applicationIcon());
}
} // namespace
} // namespace varnel
