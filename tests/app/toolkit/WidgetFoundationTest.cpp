/*
 * Tests the toolkit's basic widgets. MultiRes holds a plain image at index 0 and a
 * double-resolution one at index 1, picks one by the drawing scale, and draws it stretched,
 * centred at its logical size or at the origin; Picture, Panel, StatusBar and ChannelsCaption
 * paint with it. Other tests check the decorations' palette colours, overlay label layout and
 * tooltips, and DeviceRoot's tick listener list, which must stay consistent when listeners come
 * and go during a tick, even a nested one. Most checks paint a component with snapshot and compare
 * single pixels, with near allowing for the resampler's filtering.
 */
#include "WidgetTestSupport.h"

#include "app/toolkit/ChannelsCaption.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Dots.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Overlays.h"
#include "app/toolkit/Panel.h"
#include "app/toolkit/SeparatorLine.h"
#include "app/toolkit/StatusBar.h"

#include <cmath>
#include <utility>

namespace
{
using namespace varnel::component;
namespace palette = varnel::palette;
using varnel::testing::near;
using varnel::testing::paletteColour;
using varnel::testing::snapshot;
using varnel::testing::solidImage;

// A background distinct from red and blue, so pixels left undrawn can be told apart from drawn
// ones.
const juce::Colour background(0xFFFF00FF);
const juce::Colour red(0xFFFF0000);
const juce::Colour blue(0xFF0000FF);

// ---- MultiRes ----

TEST(MultiRes, LogicalSizeFollowsThePlainImageOrHalfTheDoubleOne)
{
    struct Step
    {
        int width, height, index;
    };
    struct Case
    {
        const char* label;
        std::vector<Step> steps;
        int width, height;
    };
    // The logical size is the plain image's size when one is set, otherwise half the double one
    // rounded down: 401 x 201 gives 200 x 100. Any index other than 0 or 1 is ignored, leaving the
    // size 0 x 0.
    const std::vector<Case> cases{
        {"plain and double", {{200, 100, 0}, {400, 200, 1}}, 200, 100},
        {"double alone", {{400, 200, 1}}, 200, 100},
        {"double with odd size", {{401, 201, 1}}, 200, 100},
        {"plain set after double", {{400, 200, 1}, {150, 50, 0}}, 150, 50},
        {"double after plain keeps plain size", {{150, 50, 0}, {400, 200, 1}}, 150, 50},
        {"index 2 ignored", {{300, 300, 2}}, 0, 0},
        {"negative index ignored", {{300, 300, -1}}, 0, 0},
        {"plain replaced", {{10, 10, 0}, {20, 30, 0}}, 20, 30},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        MultiRes image;
        for (const auto& step : c.steps)
            image.set(solidImage(step.width, step.height, red), step.index);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
    }
}

TEST(MultiRes, HoldsNoEntriesOrExactlyTwo)
{
    EXPECT_TRUE(MultiRes().isEmpty());
    // A list holding only a null image stays empty.
    EXPECT_TRUE(MultiRes({juce::Image()}).isEmpty()) << "a null image stores nothing";

    MultiRes onlyDouble;
    onlyDouble.set(solidImage(4, 4, red), 1);
    // Setting only the double entry pads index 0 with a null image, so getImages still has two
    // entries.
    ASSERT_EQ(onlyDouble.getImages().size(), 2u);
    EXPECT_FALSE(onlyDouble.getImages()[0].isValid());
    EXPECT_TRUE(onlyDouble.getImages()[1].isValid());

    // From an initializer list only the first two images are kept; the width of 2 comes from the
    // plain image.
    const MultiRes three{solidImage(2, 2, red), solidImage(4, 4, red), solidImage(9, 9, red)};
    ASSERT_EQ(three.getImages().size(), 2u);
    EXPECT_EQ(three.getImages()[1].getWidth(), 4) << "elements after the second are ignored";
    EXPECT_EQ(three.getWidth(), 2);
}

TEST(MultiRes, OpaqueCornersTurnTheImageIntoRgb)
{
    struct Case
    {
        const char* label;
        juce::Image image;
        juce::Image::PixelFormat stored;
    };
    auto withPixel = [](juce::Image image, int x, int y, juce::Colour colour) {
        image.setPixelAt(x, y, colour);
        return image;
    };
    const auto opaque = solidImage(8, 6, red);
    // An image is stored as RGB only when all four corner pixels have alpha 255; one corner at 254
    // or 128 keeps ARGB, while transparency inside does not count. A single-channel image is
    // stored as RGB too.
    const std::vector<Case> cases{
        {"all corners opaque", opaque, juce::Image::RGB},
        {"transparent inside only", withPixel(opaque.createCopy(), 3, 3, juce::Colours::transparentBlack),
         juce::Image::RGB},
        {"top left transparent", withPixel(opaque.createCopy(), 0, 0, juce::Colours::transparentBlack),
         juce::Image::ARGB},
        {"top right half transparent", withPixel(opaque.createCopy(), 7, 0, red.withAlpha(0.5f)), juce::Image::ARGB},
        {"bottom left transparent", withPixel(opaque.createCopy(), 0, 5, juce::Colours::transparentBlack),
         juce::Image::ARGB},
        {"bottom right almost opaque",
         withPixel(opaque.createCopy(), 7, 5, red.withAlpha(static_cast<juce::uint8>(254))), juce::Image::ARGB},
        {"already rgb", solidImage(8, 6, red, juce::Image::RGB), juce::Image::RGB},
        {"single channel", solidImage(8, 6, juce::Colours::white, juce::Image::SingleChannel), juce::Image::RGB},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        MultiRes image;
        image.set(c.image, 0);
        EXPECT_EQ(image.getImages()[0].getFormat(), c.stored);
    }

    const auto transparentCorner = withPixel(opaque.createCopy(), 0, 0, juce::Colours::transparentBlack);
    MultiRes kept;
    kept.set(transparentCorner, 0);
    // juce::Image's operator== compares the shared pixel data, so equality shows no copy was made.
    EXPECT_TRUE(kept.getImages()[0] == transparentCorner) << "an image with alpha is kept itself, not copied";
}

// Draws red plain and blue double images of logical size 200 x 100 into a
// 300 x 300 area at a given scale argument and returns the result.
juce::Image drawChoice(float scale, int placement)
{
    // Red plain 200 x 100 and blue double 400 x 200 share the logical size 200 x 100, so the
    // colour shows which one was chosen.
    const MultiRes image{solidImage(200, 100, red), solidImage(400, 200, blue)};
    juce::Image canvas(juce::Image::ARGB, 300, 300, true);
    juce::Graphics g(canvas);
    g.fillAll(background);
    image.draw(g, scale, {0.0f, 0.0f, 300.0f, 300.0f}, placement);
    return canvas;
}

TEST(MultiRes, DrawsTheDoubleImageFromScale1Point1AtItsLogicalSizeCentred)
{
    struct Case
    {
        float scale;
        juce::Colour expected;
    };
    // The switch to the double image happens at 1.1: scale 1.09 still draws red, 1.1 draws blue.
    for (const auto& c : {Case{1.0f, red}, Case{1.09f, red}, Case{1.1f, blue}, Case{2.0f, blue}})
    {
        SCOPED_TRACE(c.scale);
        const auto canvas = drawChoice(c.scale, MultiRes::logicalSizeCentred);
        // Centred in 300 x 300 the 200 x 100 image starts at ((300 - 200) / 2, (300 - 100) / 2) =
        // (50, 100) and ends at pixel (249, 199); the four background checks sit just outside each
        // edge.
        EXPECT_EQ(canvas.getPixelAt(50, 100), c.expected) << "top left at (50, 100)";
        EXPECT_EQ(canvas.getPixelAt(249, 199), c.expected) << "bottom right at (249, 199)";
        EXPECT_EQ(canvas.getPixelAt(49, 100), background);
        EXPECT_EQ(canvas.getPixelAt(50, 99), background);
        EXPECT_EQ(canvas.getPixelAt(250, 199), background);
        EXPECT_EQ(canvas.getPixelAt(249, 200), background);
    }
}

TEST(MultiRes, StretchesOverTheAreaOrDrawsUnscaledAtTheOrigin)
{
    const auto stretched = drawChoice(1.0f, MultiRes::stretchToFit);
    // Scaled drawing filters the edges a little.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{299, 299}, std::pair{150, 150}})
        EXPECT_TRUE(near(stretched.getPixelAt(x, y), red, 4)) << x << "," << y;

    const auto stretchedDouble = drawChoice(2.0f, MultiRes::stretchToFit);
    EXPECT_TRUE(near(stretchedDouble.getPixelAt(0, 0), blue, 4));
    EXPECT_TRUE(near(stretchedDouble.getPixelAt(299, 299), blue, 4));

    // Placement 0 draws the plain image unscaled at the origin, so it covers pixels 0..199 by
    // 0..99 and nothing to the right.
    const auto unplaced = drawChoice(1.0f, 0);
    EXPECT_EQ(unplaced.getPixelAt(0, 0), red);
    EXPECT_EQ(unplaced.getPixelAt(199, 99), red);
    EXPECT_EQ(unplaced.getPixelAt(200, 99), background);
}

// Drawn under a small clip, an image gives the same pixels there as drawn whole (within a shade of
// the resampler's rounding): at one to one, stretched, shrunk and at a fractional offset, with the
// clip at an edge, inside or beyond the image.
TEST(MultiRes, UnderAClipOnlyThatPartIsDrawnWithTheSamePixelsAsAWholeDraw)
{
    juce::Image picture(juce::Image::RGB, 60, 40, false);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt(x, y,
                               juce::Colour::fromRGB(static_cast<juce::uint8>(x * 4), static_cast<juce::uint8>(y * 6),
                                                     static_cast<juce::uint8>((x + y) * 2)));
    // Pure translation, enlargement, reduction with a fractional offset, and uneven scaling with a
    // sub-pixel offset.
    const juce::AffineTransform transforms[] = {
        juce::AffineTransform::translation(10.0f, 5.0f),
        juce::AffineTransform::scale(2.5f, 3.0f),
        juce::AffineTransform::scale(0.5f).translated(3.25f, 7.5f),
        juce::AffineTransform::scale(1.37f, 0.81f).translated(0.4f, 0.6f),
    };
    // Clips at the top-left corner, a thin strip inside, one lying at or past the image's far side
    // depending on the transform, and the whole canvas.
    const juce::Rectangle<int> clips[] = {{0, 0, 12, 9}, {37, 21, 5, 17}, {70, 60, 30, 30}, {0, 0, 200, 200}};
    for (const auto& transform : transforms)
        for (const auto& clip : clips)
        {
            SCOPED_TRACE(clip.toString());
            juce::Image whole(juce::Image::RGB, 200, 200, true);
            juce::Image part(juce::Image::RGB, 200, 200, true);
            {
                juce::Graphics g(whole);
                g.drawImageTransformed(picture, transform);
            }
            {
                juce::Graphics g(part);
                g.reduceClipRegion(clip);
                MultiRes::drawInsideClip(g, picture, transform);
            }
            // Only pixels inside the clip are compared; outside it the clipped draw leaves the
            // canvas blank.
            for (int y = clip.getY(); y < clip.getBottom(); ++y)
                for (int x = clip.getX(); x < clip.getRight(); ++x)
                    ASSERT_TRUE(near(part.getPixelAt(x, y), whole.getPixelAt(x, y), 2))
                        << x << "," << y << " " << part.getPixelAt(x, y).toString() << " "
                        << whole.getPixelAt(x, y).toString();
        }
}

// Drawn into a part, an image gives exactly the pixels of a whole draw clipped to that part,
// whether it lands unscaled on whole device pixels (copied straight) or not (clipped): solid or
// translucent, stretched, centred or at the origin, at scale 1, 1.5 and 2, with the part and the
// clip inside, across or beyond the image.
TEST(MultiRes, APartIsDrawnWithExactlyThePixelsOfAWholeDrawThere)
{
    using varnel::testing::firstDifference;
    using varnel::testing::patternedImage;
    struct Case
    {
        const char* name;
        float scale;
        int placement;
        juce::Rectangle<float> area;
        juce::uint8 alpha;
    };
    const Case cases[] = {
        {"unscaled", 1.0f, MultiRes::stretchToFit, {5.0f, 7.0f, 30.0f, 20.0f}, 255},
        {"unscaled translucent", 1.0f, MultiRes::stretchToFit, {5.0f, 7.0f, 30.0f, 20.0f}, 160},
        {"double resolution", 2.0f, MultiRes::stretchToFit, {5.0f, 7.0f, 30.0f, 20.0f}, 255},
        {"double resolution translucent", 2.0f, MultiRes::stretchToFit, {5.0f, 7.0f, 30.0f, 20.0f}, 160},
        {"stretched", 1.0f, MultiRes::stretchToFit, {0.0f, 0.0f, 45.0f, 31.0f}, 255},
        {"fractional scale", 1.5f, MultiRes::stretchToFit, {5.0f, 7.0f, 30.0f, 20.0f}, 255},
        {"centred on a whole pixel", 1.0f, MultiRes::logicalSizeCentred, {0.0f, 0.0f, 50.0f, 40.0f}, 255},
        {"centred on half a pixel", 1.0f, MultiRes::logicalSizeCentred, {0.0f, 0.0f, 51.0f, 41.0f}, 255},
        {"centred on half a pixel at scale 2", 2.0f, MultiRes::logicalSizeCentred, {0.0f, 0.0f, 51.0f, 41.0f}, 200},
        {"at the origin", 1.0f, 0, {9.0f, 9.0f, 10.0f, 10.0f}, 255},
        {"at the origin at scale 2", 2.0f, 0, {9.0f, 9.0f, 10.0f, 10.0f}, 255},
    };
    // Parts cover the whole canvas, a small patch, an area across both clip rectangles and one in
    // a corner.
    const juce::Rectangle<int> parts[] = {{0, 0, 60, 60}, {8, 9, 5, 3}, {30, 20, 25, 25}, {50, 50, 5, 5}};
    // Two rectangles make the clip non-rectangular, so drawPart must respect a region and not just
    // a single bounding box.
    juce::RectangleList<int> clip({2, 2, 20, 12});
    clip.add({25, 15, 30, 30});
    for (const auto& c : cases)
    {
        // Opaque cases use RGB images and translucent ones ARGB with that alpha, so both the copy
        // and the blend paths run.
        const auto format = c.alpha == 255 ? juce::Image::RGB : juce::Image::ARGB;
        const MultiRes image{patternedImage(30, 20, format, c.alpha), patternedImage(60, 40, format, c.alpha)};
        for (const auto& part : parts)
        {
            SCOPED_TRACE(std::string(c.name) + " part " + part.toString().toStdString());
            auto draw = [&](bool wholeDraw) {
                // The canvas is 60 logical pixels at the case's scale, e.g. 90 x 90 at 1.5, and
                // starts patterned so any stray or missing pixel shows as a difference.
                const int size = juce::roundToInt(60.0f * c.scale);
                juce::Image canvas = varnel::testing::patternedImage(size, size, juce::Image::ARGB);
                juce::Graphics g(canvas);
                g.addTransform(juce::AffineTransform::scale(c.scale));
                g.reduceClipRegion(clip);
                if (wholeDraw)
                {
                    // The reference is a whole draw clipped to the part; the other canvas uses
                    // drawPart, and firstDifference returns an empty string when both match pixel
                    // for pixel.
                    g.reduceClipRegion(part);
                    image.draw(g, c.scale, c.area, c.placement);
                }
                else
                {
                    image.drawPart(g, c.scale, c.area, c.placement, part);
                }
                return canvas;
            };
            EXPECT_EQ(firstDifference(draw(false), draw(true)), "");
        }
    }
}

// Only an image of opaque pixels that lands unscaled over the whole area hides what is beneath.
TEST(MultiRes, CoversSolidlyOnlyWhenOpaqueUnscaledAndOverTheWholeArea)
{
    using varnel::testing::patternedImage;
    const MultiRes solid{patternedImage(30, 20), patternedImage(60, 40)};
    const MultiRes translucent{patternedImage(30, 20, juce::Image::ARGB, 200),
                               patternedImage(60, 40, juce::Image::ARGB, 200)};
    const juce::Rectangle<float> fitting(3.0f, 4.0f, 30.0f, 20.0f);
    // At scale 1 the 30 x 20 plain image fills the 30 x 20 area exactly; at scale 2 the 60 x 40
    // double image fills its 60 x 40 device pixels. At 1.5 the double image would be resampled to
    // 45 x 30, so it no longer covers solidly.
    EXPECT_TRUE(solid.coversSolidly(1.0f, fitting, MultiRes::stretchToFit));
    EXPECT_TRUE(solid.coversSolidly(2.0f, fitting, MultiRes::stretchToFit));
    EXPECT_FALSE(solid.coversSolidly(1.5f, fitting, MultiRes::stretchToFit)) << "resampled";
    EXPECT_FALSE(solid.coversSolidly(1.0f, {0.0f, 0.0f, 40.0f, 20.0f}, MultiRes::stretchToFit)) << "stretched";
    // Centred at 30 x 20 in a 40-wide area, it leaves 5 pixels uncovered on each side.
    EXPECT_FALSE(solid.coversSolidly(1.0f, {0.0f, 0.0f, 40.0f, 20.0f}, MultiRes::logicalSizeCentred))
        << "narrower than the area";
    EXPECT_FALSE(translucent.coversSolidly(1.0f, fitting, MultiRes::stretchToFit));
    EXPECT_FALSE(MultiRes().coversSolidly(1.0f, fitting, MultiRes::stretchToFit));
}

TEST(MultiRes, MissingEntryOfTheChosenResolution)
{
    MultiRes onlyDouble;
    onlyDouble.set(solidImage(40, 20, blue), 1);
    MultiRes onlyPlain;
    onlyPlain.set(solidImage(20, 10, red), 0);

    auto drawAt = [](const MultiRes& image, float scale) {
        juce::Image canvas(juce::Image::ARGB, 20, 10, true);
        juce::Graphics g(canvas);
        g.fillAll(background);
        image.draw(g, scale, {0.0f, 0.0f, 20.0f, 10.0f}, MultiRes::logicalSizeCentred);
        return canvas.getPixelAt(10, 5);
    };
    // Below 1.1 the plain entry is chosen, and since it is missing nothing is drawn; at 1.5 the
    // double entry is used, and at 2 a missing double entry falls back to the plain one.
    EXPECT_EQ(drawAt(onlyDouble, 1.0f), background) << "no plain image below 1.1: nothing";
    EXPECT_EQ(drawAt(onlyDouble, 1.5f), blue);
    EXPECT_EQ(drawAt(onlyPlain, 2.0f), red) << "an empty double entry falls back to the plain image";
    EXPECT_EQ(drawAt(MultiRes(), 1.0f), background);
}

// ---- Picture and panels ----

TEST(Picture, ChoosesTheResolutionFromTheContextsPixelScale)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    // In a 40 x 30 picture the 20 x 10 image is centred at (10, 10) to (29, 19); at scale 2 the
    // snapshot doubles, so blue covers (20, 20) to (59, 39).
    Picture picture(MultiRes{solidImage(20, 10, red), solidImage(40, 20, blue)}, false, MultiRes::logicalSizeCentred);
    picture.setSize(40, 30);

    const auto plain = snapshot(picture, background, 1.0f);
    EXPECT_EQ(plain.getPixelAt(10, 10), red);
    EXPECT_EQ(plain.getPixelAt(9, 10), background);
    EXPECT_EQ(plain.getPixelAt(29, 19), red);
    EXPECT_EQ(plain.getPixelAt(30, 20), background);

    const auto sharp = snapshot(picture, background, 2.0f);
    EXPECT_EQ(sharp.getPixelAt(20, 20), blue);
    EXPECT_EQ(sharp.getPixelAt(59, 39), blue);
    EXPECT_EQ(sharp.getPixelAt(19, 20), background);
    EXPECT_EQ(sharp.getPixelAt(60, 40), background);
}

TEST(Picture, ShowsItsTooltipWhileTheMouseIsOver)
{
    varnel::testing::TooltipDisplay page;
    // The page records each tooltip text shown; the expected list holds "panel" on entering the
    // keyed picture and an empty text on leaving, so the keyless picture adds nothing.
    Picture withKey(page.key(100), MultiRes{solidImage(4, 4, red)}, true, MultiRes::stretchToFit);
    Picture withoutKey(MultiRes{solidImage(4, 4, red)}, true, MultiRes::stretchToFit);
    page.addAndMakeVisible(withKey);
    page.addAndMakeVisible(withoutKey);

    EXPECT_TRUE(withKey.isOpaque());
    withKey.mouseEnter(varnel::testing::mouseEventAt(withKey));
    withKey.mouseExit(varnel::testing::mouseEventAt(withKey));
    withoutKey.mouseEnter(varnel::testing::mouseEventAt(withoutKey));
    withoutKey.mouseExit(varnel::testing::mouseEventAt(withoutKey));
    EXPECT_EQ(page.shown, (std::vector<juce::String>{"panel", ""}));
}

TEST(Picture, PlaceCentredUsesTheLogicalSize)
{
    Picture picture(MultiRes{juce::Image(), solidImage(60, 40, red)}, false, MultiRes::logicalSizeCentred);
    // The plain entry is null, so the logical size is half of 60 x 40, i.e. 30 x 20; centred in
    // (10, 20, 100, 50) that gives x = 10 + 35 = 45 and y = 20 + 15 = 35. In a 10 x 10 area the
    // offsets go negative: (10 - 30) / 2 = -10 and (10 - 20) / 2 = -5.
    picture.placeCentred({10, 20, 100, 50});
    EXPECT_EQ(picture.getBounds(), juce::Rectangle<int>(45, 35, 30, 20));
    picture.placeCentred({0, 0, 10, 10});
    EXPECT_EQ(picture.getBounds(), juce::Rectangle<int>(-10, -5, 30, 20)) << "larger than the area: overhangs";
}

TEST(Panel, PaintsItsImageOrTheStandardBackgroundOrNothing)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    const auto frame = paletteColour(palette::panelFrame);
    const auto body = paletteColour(palette::panelBackground);

    // With no image and false, the panel paints nothing and is not opaque; with true it paints a
    // one-pixel frame around the body colour and reports itself opaque.
    Panel bare(MultiRes(), false);
    bare.setSize(10, 10);
    const auto nothing = snapshot(bare);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(nothing.getPixelAt(x, y), background);
    EXPECT_FALSE(bare.isOpaque());

    Panel standard(MultiRes(), true);
    standard.setSize(10, 10);
    EXPECT_TRUE(standard.isOpaque());
    const auto framed = snapshot(standard);
    varnel::testing::keepSnapshot(framed, "panel-standard");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
            ASSERT_EQ(framed.getPixelAt(x, y), edge ? frame : body) << x << "," << y;
        }

    // A panel image is stretched over the whole panel, here 2 x 2 onto 10 x 10, so both corners
    // are near red.
    Panel pictured(MultiRes{solidImage(2, 2, red)}, true);
    pictured.setSize(10, 10);
    const auto stretched = snapshot(pictured);
    EXPECT_TRUE(near(stretched.getPixelAt(0, 0), red, 4));
    EXPECT_TRUE(near(stretched.getPixelAt(9, 9), red, 4));
}

TEST(Panel, EmptyPanelUsesTheFillerColour)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    EmptyPanel filler;
    filler.setSize(6, 4);
    const auto image = snapshot(filler);
    EXPECT_EQ(image.getPixelAt(0, 0), paletteColour(palette::panelFrame));
    EXPECT_EQ(image.getPixelAt(5, 3), paletteColour(palette::panelFrame));
    // The corners get the frame colour and the inside the filler colour.
    EXPECT_EQ(image.getPixelAt(2, 2), paletteColour(palette::fillerPanelBackground));
}

// ---- decorations ----

TEST(SeparatorLine, DrawsABandOneAndAHalfPixelsWideThroughTheMiddle)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    const auto line = paletteColour(palette::panelFrame);

    SeparatorLine vertical(true);
    vertical.setSize(11, 8);
    const auto v = snapshot(vertical);
    // Width 11 puts the centre at 5.5; a 1.5-wide band spans 4.75 to 6.25, covering pixel 5 fully
    // and pixels 4 and 6 by a quarter, so pixel 3 and pixel 7 stay background.
    EXPECT_EQ(v.getPixelAt(5, 0), line) << "x 4.75 .. 6.25 covers pixel 5 fully";
    EXPECT_EQ(v.getPixelAt(5, 7), line);
    EXPECT_NE(v.getPixelAt(4, 3), line);
    EXPECT_NE(v.getPixelAt(4, 3), background) << "and pixel 4 in part";
    EXPECT_EQ(v.getPixelAt(3, 3), background);
    EXPECT_EQ(v.getPixelAt(7, 3), background);

    SeparatorLine horizontal(false);
    horizontal.setSize(8, 11);
    const auto h = snapshot(horizontal);
    EXPECT_EQ(h.getPixelAt(0, 5), line);
    EXPECT_EQ(h.getPixelAt(7, 5), line);
    EXPECT_EQ(h.getPixelAt(3, 3), background);
    EXPECT_EQ(h.getPixelAt(3, 7), background);
}

TEST(Dots, FillsTheFirstDotsAndCentresTheRow)
{
    Dots dots(7.0f, 10.0f);
    // Defaults are three dots, none filled, in opaque white.
    EXPECT_EQ(dots.count, 3);
    EXPECT_EQ(dots.filled, 0);
    EXPECT_EQ(dots.getColour(), juce::Colour(0xFFFFFFFF));

    dots.count = 5;
    dots.filled = 2;
    dots.setColour(juce::Colours::lime);
    dots.setSize(150, 30);
    const auto image = snapshot(dots, juce::Colours::black);
    varnel::testing::keepSnapshot(image, "dots");

    // Diameter 14, row 5 x 24 - 10 = 110 wide, starting at x = 20.
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const int left = 20 + i * 24;
        const auto centre = image.getPixelAt(left + 7, 15);
        // Only dots 0 and 1 have a lime centre; the rest show their lime outline alone, checked at
        // each dot's left edge.
        EXPECT_EQ(centre == juce::Colours::lime, i < 2) << "filled exactly below 2";
        EXPECT_TRUE(near(image.getPixelAt(left, 15), juce::Colours::lime, 140)) << "outline at the left edge";
    }
    // Pixel 18 lies left of the row and 131 right of the last dot, which ends at 20 + 4 * 24 + 14
    // = 130.
    EXPECT_EQ(image.getPixelAt(18, 15), juce::Colours::black);
    EXPECT_EQ(image.getPixelAt(131, 15), juce::Colours::black);
}

TEST(Overlays, DarkOverlaysFillWithTheTranslucentBlack)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    // The overlay colour must be translucent, or blending it on white would equal the plain colour
    // and prove nothing.
    const auto expected = juce::Colours::white.overlaidWith(paletteColour(palette::darkOverlay));
    ASSERT_LT(paletteColour(palette::darkOverlay).getAlpha(), 255);

    DarkOverlay overlay;
    overlay.setSize(5, 5);
    EXPECT_TRUE(near(snapshot(overlay, juce::Colours::white).getPixelAt(2, 2), expected));

    DarkOverlayWithLabel labelled("Banner");
    labelled.setSize(5, 5);
    // The corner is away from the centred label, so it shows the overlay fill alone.
    EXPECT_TRUE(near(snapshot(labelled, juce::Colours::white).getPixelAt(0, 0), expected));
}

TEST(Overlays, DarkOverlayWithLabelCentresALabelAsWideAsTheText)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    DarkOverlayWithLabel overlay("Firmware update required");
    overlay.setSize(400, 100);
    auto& label = overlay.getLabel();
    EXPECT_EQ(label.getName(), "Firmware update required");
    EXPECT_TRUE(label.getText().isEmpty()) << "empty until setText";
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.getParentComponent(), &overlay);

    // For each text the label is as wide as the ceiling of the font's string width, 15 high, and
    // centred on the 400 x 100 overlay; empty text gives width 0.
    for (const juce::String text : {"Firmware update required", "i", ""})
    {
        SCOPED_TRACE(text);
        overlay.setText(text);
        const int width = static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(text)));
        EXPECT_EQ(label.getText(), text);
        EXPECT_EQ(label.getWidth(), width);
        EXPECT_EQ(label.getHeight(), 15);
        EXPECT_EQ(label.getBounds().getCentre(), juce::Rectangle<int>(0, 0, 400, 100).getCentre());
    }
    EXPECT_EQ(label.getWidth(), 0);
    EXPECT_EQ(label.getFont().getHeight(), 15.0f);
}

TEST(Overlays, ButtonOverlays)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    varnel::testing::TooltipDisplay page;
    ButtonDisabledOverlay disabled(page.key(120));
    ButtonTransparentOverlay transparent;
    page.addAndMakeVisible(disabled);
    page.addAndMakeVisible(transparent);
    disabled.setSize(20, 20);
    transparent.setSize(20, 20);

    const auto grey = snapshot(disabled, juce::Colours::white);
    EXPECT_TRUE(near(grey.getPixelAt(10, 10),
                     juce::Colours::white.overlaidWith(paletteColour(palette::disabledButtonOverlay))));
    // The grey overlay has rounded corners, so its corner pixel stays near white.
    EXPECT_TRUE(near(grey.getPixelAt(0, 0), juce::Colours::white, 8)) << "rounded corner";

    const auto clear = snapshot(transparent, juce::Colours::white);
    EXPECT_EQ(clear.getPixelAt(10, 10), juce::Colours::white);
    bool clicksHere = false, clicksOnChildren = false;
    transparent.getInterceptsMouseClicks(clicksHere, clicksOnChildren);
    // The transparent overlay paints nothing yet intercepts clicks, so it blocks clicks to
    // whatever lies beneath.
    EXPECT_TRUE(clicksHere) << "the overlay takes the clicks";

    disabled.mouseEnter(varnel::testing::mouseEventAt(disabled));
    disabled.mouseExit(varnel::testing::mouseEventAt(disabled));
    EXPECT_EQ(page.shown, (std::vector<juce::String>{"button", ""}));
}

TEST(StatusBar, SizesItselfAndShowsItsText)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    StatusBar bar{MultiRes()};
    bar.setTopLeftPosition(3, 4);
    // The bar sizes itself to 1304 x 24; moving it keeps that size. The label is inset 8 pixels on
    // each side, 1304 - 16 = 1288 wide.
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(3, 4, 1304, 24)) << "position kept";
    auto& label = bar.getLabel();
    EXPECT_EQ(label.getName(), "Status Text");
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(8, 0, 1288, 24));
    EXPECT_FALSE(label.isEditableOnSingleClick());
    EXPECT_FALSE(label.isEditableOnDoubleClick());
    EXPECT_EQ(label.getJustificationType().getFlags(), juce::Justification::centredLeft);
    EXPECT_EQ(label.getFont().getHeight(), 15.0f);

    struct Listener : juce::Label::Listener
    {
        void labelTextChanged(juce::Label* changed) override { heard.push_back(changed->getText()); }
        std::vector<juce::String> heard;
    } listener;
    label.addListener(&listener);
    bar.setText("Phantom power");
    EXPECT_EQ(label.getText(), "Phantom power");
    // setText notifies the label's listeners, once per call.
    EXPECT_EQ(listener.heard, std::vector<juce::String>{"Phantom power"});
    label.removeListener(&listener);

    bar.setSize(4, 30);
    // At width 4 the inset gives 4 - 16 = -12, clamped to 0, while the label's height follows the
    // bar to 30.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(8, 0, 0, 30)) << "width never below 0";

    bar.setText({});
    bar.setSize(20, 24);
    // Without an image the bar fills with the window colour; with one the image is stretched over
    // it, giving red.
    EXPECT_EQ(snapshot(bar).getPixelAt(10, 10), paletteColour(palette::windowBackground))
        << "window colour without an image";

    StatusBar pictured{MultiRes{solidImage(2, 2, red)}};
    pictured.setSize(20, 24);
    EXPECT_EQ(snapshot(pictured).getPixelAt(10, 10), red);
}

TEST(ChannelsCaption, IsABoldCentredTextThatCannotBeEdited)
{
    varnel::testing::DefaultLookAndFeel lookAndFeel;
    ChannelsCaption caption("INPUTS", MultiRes{solidImage(100, 31, juce::Colours::darkgrey)});
    // The caption takes its size from its image, 100 x 31, and its label fills it, following later
    // resizes such as 160 x 40.
    EXPECT_EQ(caption.getWidth(), 100);
    EXPECT_EQ(caption.getHeight(), 31);
    EXPECT_TRUE(caption.isOpaque());
    auto& label = caption.getLabel();
    EXPECT_EQ(label.getText(), "INPUTS");
    EXPECT_EQ(label.getBounds(), caption.getLocalBounds());
    EXPECT_FALSE(label.isEditableOnSingleClick());
    EXPECT_FALSE(label.isEditableOnDoubleClick());
    EXPECT_TRUE(label.getFont().isBold());
    EXPECT_EQ(label.getFont().getHeight(), 13.0f);
    EXPECT_EQ(label.getJustificationType().getFlags(), juce::Justification::centred);

    caption.setSize(160, 40);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 160, 40));
    varnel::testing::keepSnapshot(snapshot(caption), "channels-caption");
}

// ---- device root ----

struct Page final : DeviceRoot
{
    // Page is the smallest concrete DeviceRoot, owning the parameter tree it returns.
    varnel::tree::ParameterTree& getParameterTree() override { return tree; }
    varnel::tree::ParameterTree tree;
};

struct Graph final : Distributor::Listener
{
    // A Graph's registration spans its lifetime: added in the constructor and removed in the
    // destructor, so deleting one during a tick changes the list mid-round.
    Graph(DeviceRoot& rootToUse, std::vector<int>& logToUse, int idToUse) : root(rootToUse), log(logToUse), id(idToUse)
    {
        root.addTickListener(this);
    }
    ~Graph() override { root.removeTickListener(this); }
    // Logs its id before running the optional action, so the log shows which listeners were called
    // and in what order.
    void onTick() override
    {
        log.push_back(id);
        if (action)
            action();
    }
    DeviceRoot& root;
    std::vector<int>& log;
    int id;
    std::function<void()> action;
};

TEST(DeviceRoot, TellsItsTickListenersInRegistrationOrder)
{
    Page page;
    std::vector<int> log;
    {
        Graph first(page, log, 1);
        Graph second(page, log, 2);
        Graph third(page, log, 3);
        page.notifyTickListeners();
        EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    }
    // The three destructors at the end of the scope emptied the list, so a later tick calls
    // nobody.
    EXPECT_TRUE(page.getTickListeners().empty()) << "listeners remove themselves";
    log.clear();
    page.notifyTickListeners();
    EXPECT_TRUE(log.empty());
}

TEST(DeviceRoot, RemovesTheFirstEntryOfAListenerOnly)
{
    Page page;
    std::vector<int> log;
    Graph graph(page, log, 7);
    // The graph is now listed twice; removing it once takes out only the first entry, leaving one.
    page.addTickListener(&graph);
    page.removeTickListener(&graph);
    ASSERT_EQ(page.getTickListeners().size(), 1u);
    page.removeTickListener(nullptr);
    EXPECT_EQ(page.getTickListeners().size(), 1u) << "removing an unknown listener changes nothing";
}

TEST(DeviceRoot, ListenersRemovedDuringATickAreNotCalledAfterwards)
{
    Page page;
    std::vector<int> log;
    auto first = std::make_unique<Graph>(page, log, 1);
    auto second = std::make_unique<Graph>(page, log, 2);
    std::unique_ptr<Graph> late;
    // During the first listener's call the second is deleted and a third registered: the round
    // skips the deleted one and does not call the new one, which joins from the next round, giving
    // 1 then 1, 3.
    first->action = [&] {
        second.reset(); // a graph closes another one's window
        late = std::make_unique<Graph>(page, log, 3);
    };
    page.notifyTickListeners();
    EXPECT_EQ(log, (std::vector<int>{1})) << "the removed one is skipped, the new one waits";
    first->action = nullptr;
    page.notifyTickListeners();
    EXPECT_EQ(log, (std::vector<int>{1, 1, 3}));
}

TEST(DeviceRoot, ARoundReenteredFromANestedMessageLoopStaysOnTheLiveList)
{
    // The first listener runs a nested message loop (a modal window) in which
    // the next tick round runs; there the second one closes the third. The
    // interrupted outer round must then neither call the third nor read past
    // the shortened list.
    Page page;
    std::vector<int> log;
    auto first = std::make_unique<Graph>(page, log, 1);
    auto second = std::make_unique<Graph>(page, log, 2);
    auto third = std::make_unique<Graph>(page, log, 3);
    bool nested = false;
    // exchange lets only the first call start a nested round. Outer round: 1 runs and nests; inner
    // round: 1 returns at once, 2 runs and deletes 3; the outer round then resumes at 2 and stops,
    // giving 1, 1, 2, 2 with two listeners left.
    first->action = [&] {
        if (std::exchange(nested, true))
            return;
        page.notifyTickListeners();
    };
    second->action = [&] {
        if (nested)
            third.reset();
    };
    page.notifyTickListeners();
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2, 2})) << "the inner round, then the rest of the outer one";
    EXPECT_EQ(page.getTickListeners().size(), 2u);
}

TEST(DeviceRoot, ReferrersReachTheirPage)
{
    Page page;
    // The referrer keeps the page pointer; getDeviceRootAs returns it as the requested type, and a
    // referrer built with null yields null.
    const DeviceRootReferrer referrer(&page);
    EXPECT_EQ(referrer.getDeviceRoot(), &page);
    EXPECT_EQ(referrer.getDeviceRootAs<Page>(), &page);
    EXPECT_EQ(&referrer.getDeviceRoot()->getParameterTree(), &page.tree);
    EXPECT_EQ(DeviceRootReferrer(nullptr).getDeviceRootAs<Page>(), nullptr);
}
} // namespace
