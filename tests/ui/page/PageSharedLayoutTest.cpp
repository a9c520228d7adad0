// Where the pieces both device pages share lie on each model's page: the darkening tiles that
// the tour and the banner show cover the page exactly once at any size, and the banner's buttons
// and texts lie on the page without overlapping.
#include "ui/page/DevicePageTraits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::testing::pagelayout
{
namespace
{
using pagetraits::coverage;
using pagetraits::PageModels;

template <typename Model>
class PageSharedLayoutTest : public ::testing::Test
{
};

TYPED_TEST_SUITE(PageSharedLayoutTest, PageModels, pagetraits::ModelName);

TYPED_TEST(PageSharedLayoutTest, TheTilesCoverThePageExactlyOnceAtAnySize)
{
    // The full page, a smaller one, and one with room for little more than the header.
    for (const auto& area : TypeParam::tileTestPages())
    {
        SCOPED_TRACE(area.toString());
        const auto count = coverage(area, TypeParam::tileBounds(area));
        EXPECT_EQ(std::count(count.begin(), count.end(), 1), static_cast<long>(count.size()));
    }
}

TYPED_TEST(PageSharedLayoutTest, TheBannerButtonsAndTextsLieOnThePageWithoutOverlapping)
{
    const auto parts = TypeParam::bannerParts();
    const auto count = coverage(TypeParam::pageBounds, parts);
    EXPECT_EQ(std::count_if(count.begin(), count.end(), [](int c) { return c > 1; }), 0);
    for (const auto& part : parts)
        EXPECT_TRUE(TypeParam::pageBounds.contains(part)) << part.toString();
}
} // namespace
} // namespace varnel::testing::pagelayout
