/*
 * Checks the kit's look-and-feel: parsing of colour text, the palette of colour ids and the
 * framework colours it sets, and the UI fonts, including how the typeface is picked from the
 * translation, system locale and installed fonts. It also covers how text buttons, toggle buttons,
 * combo boxes, sliders, the fold arrow and pop-up menus are sized and drawn. Widgets are rendered
 * over a known background and checked by sampling pixels. Tests that depend on the environment set
 * LANG and the font path inside a ScopedEnvironment and install translations with
 * ScopedTranslation, both undone when their scope ends, so no setting leaks into later tests.
 */
#include "app/toolkit/Fonts.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/toolkit/LookAndFeelHooks.h"
#include "app/toolkit/Palette.h"
#include "WidgetTestSupport.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
using varnel::KVLookAndFeel;
namespace component = varnel::component;
namespace palette = varnel::palette;

using varnel::testing::DefaultLookAndFeel;

// Installs a translation for one test.
class ScopedTranslation
{
public:
    explicit ScopedTranslation(const juce::String& file)
    {
        // The framework takes ownership of the new mappings, and the false argument keeps key
        // lookups case-sensitive.
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(file, false));
    }
    // Clearing the mappings on exit keeps the translation out of later tests.
    ~ScopedTranslation() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};

juce::Image render(juce::Component& component, juce::Colour background = juce::Colours::black)
{
    return varnel::testing::snapshot(component, background);
}

int pixelsDifferentFrom(const juce::Image& image, juce::Colour background)
{
    return varnel::testing::countPixels(image, image.getBounds(),
                                        [background](juce::Colour c) { return c != background; });
}

TEST(ParseColour, ReadsHexTextsAndColourNames)
{
    // Six hex digits, with or without #, give an opaque colour; eight digits keep their given
    // alpha; names match after trimming and regardless of case. Text that reads as neither, such
    // as "zzz", "" or "#", yields 0x000000FF.
    const std::vector<std::pair<juce::String, juce::uint32>> cases{
        {"3C3C3C", 0xFF3C3C3C},   {"#3C3C3C", 0xFF3C3C3C}, {"#99FFFFFF", 0x99FFFFFF}, {"#5096BE0D", 0x5096BE0D},
        {"#fb7933", 0xFFFB7933},  {"gray", 0xFF808080},    {"orange", 0xFFFFA500},    {"white", 0xFFFFFFFF},
        {"black", 0xFF000000},    {"red", 0xFFFF0000},     {" White ", 0xFFFFFFFF},   {"zzz", 0x000000FF},
        {"", 0x000000FF},         {"#", 0x000000FF},       {"#12-34-56", 0x00123456}, {"#12-3456", 0xFF123456},
        {"##123456", 0xFF123456}, {"#1", 0x00000FF1},
    };
    for (const auto& [text, argb] : cases)
        EXPECT_EQ(KVLookAndFeel::parseColour(text).getARGB(), argb) << "\"" << text << "\"";
}

TEST(Palette, HoldsEveryColourUnderItsId)
{
    // Every id of the palette with its colour, and the entry the code names it by.
    struct Entry
    {
        int id;
        palette::ColourId name;
        juce::uint32 argb;
    };
    // Each row ties a numeric id to its palette name and ARGB value, and the ids rise by one per
    // row.
    const std::vector<Entry> entries{
        {0xCCACE, palette::transparent, 0x00000000},
        {0xCCACF, palette::windowBackground, 0xFF1F1E1E},
        {0xCCAD0, palette::panelBackground, 0xFF282828},
        {0xCCAD1, palette::fillerPanelBackground, 0xFF3E3E3E},
        {0xCCAD2, palette::standardText, 0xFFFFFFFF},
        {0xCCAD3, palette::secondaryText, 0xFFC0C0C0},
        {0xCCAD4, palette::textOnGreen, 0xFF000000},
        {0xCCAD5, palette::unusedLightGrey, 0xFFB0B0B0},
        {0xCCAD6, palette::stripCaptionText, 0xFFA0A0A0},
        {0xCCAD7, palette::descriptionText, 0xFF808080},
        {0xCCAD8, palette::controlFill, 0xFF515151},
        {0xCCAD9, palette::controlFillHighlighted, 0xFF332F2F},
        {0xCCADA, palette::controlFillDown, 0xFF000000},
        {0xCCADB, palette::darkButtonFill, 0xFF000000},
        {0xCCADC, palette::darkButtonFillHighlighted, 0xFF202020},
        {0xCCADD, palette::darkButtonFillDown, 0xFF707070},
        {0xCCADE, palette::panelFrame, 0xFF000000},
        {0xCCADF, palette::unusedWarmGrey, 0xFF999898},
        {0xCCAE0, palette::unusedBlack, 0xFF000000},
        {0xCCAE1, palette::unusedGrey, 0xFF999999},
        {0xCCAE2, palette::knobIndicator, 0xFFE0E0E0},
        {0xCCAE3, palette::knobUnitText, 0xFF808080},
        {0xCCAE4, palette::menuBackground, 0xFF424242},
        {0xCCAE5, palette::comboBoxArrow, 0xFFB0B0B0},
        {0xCCAE6, palette::clipIndicatorClear, 0xFF363434},
        {0xCCAE7, palette::unusedOrange, 0xFFFFA500},
        {0xCCAE8, palette::unusedRed, 0xFFFF0000},
        {0xCCAE9, palette::unusedTranslucentWhite, 0x99FFFFFF},
        {0xCCAEA, palette::unusedSecondGrey, 0xFF999999},
        {0xCCAEB, palette::graphFrame, 0xFFACACAC},
        {0xCCAEC, palette::graphLevelLine, 0xFFDDDDDD},
        {0xCCAED, palette::greenAccent, 0xFF96BE0D},
        {0xCCAEE, palette::greenButtonFillDown, 0x5096BE0D},
        {0xCCAEF, palette::orangeAccent, 0xFFFB7933},
        {0xCCAF0, palette::blueAccent, 0xFF2184F5},
        {0xCCAF1, palette::unusedTranslucentBlue, 0x502184F5},
        {0xCCAF2, palette::clipIndicatorClipped, 0xFFFF0000},
        {0xCCAF3, palette::equalizerPointTip, 0xFF515151},
        {0xCCAF4, palette::unusedDarkGreen, 0xFF79990A},
        {0xCCAF5, palette::darkOverlay, 0xC0000000},
        {0xCCAF6, palette::stereoLinkLabelBackground, 0xA03E3E3E},
        {0xCCAF7, palette::disabledButtonOverlay, 0xCC282828},
        {0xCCAF8, palette::capsuleTrackOn, 0xFF96BE0D},
        {0xCCAF9, palette::capsuleTrackOutlineOff, 0xFFC0C0C0},
        {0xCCAFA, palette::capsuleKnob, 0xFFFFFFFF},
        {0xCCAFB, palette::capsuleKnobHighlighted, 0xFFD0D0D0},
        {0xCCAFC, palette::capsuleKnobDown, 0xFFB0B0B0},
        {0xCCAFD, palette::radioFillSelected, 0x00000000},
        {0xCCAFE, palette::radioRing, 0xFFC0C0C0},
        {0xCCAFF, palette::radioDot, 0xFFFFFFFF},
        {0xCCB00, palette::radioDotHighlighted, 0xFFD0D0D0},
        {0xCCB01, palette::radioDotDown, 0xFFB0B0B0},
        {0xCCB02, palette::concertinaArrow, 0xFFE0E0E0},
        {0xCCB03, palette::concertinaBackground, 0xFF3C3C3C},
    };
    KVLookAndFeel lookAndFeel;
    // The count makes the test fail if a palette entry drops out of the table.
    ASSERT_EQ(entries.size(), 54u);
    for (const auto& [id, name, argb] : entries)
    {
        // The enum value must equal the id, and the look-and-feel must have a colour set for it.
        EXPECT_EQ(static_cast<int>(name), id) << std::hex << id;
        EXPECT_TRUE(lookAndFeel.isColourSpecified(id)) << std::hex << id;
        EXPECT_EQ(lookAndFeel.findColour(id).getARGB(), argb) << std::hex << id;
    }

    // Any component without a look-and-feel of its own sees the palette.
    DefaultLookAndFeel installed;
    // With the default look-and-feel installed, a plain component that has none of its own finds
    // palette colours through it.
    juce::Component widget;
    EXPECT_EQ(widget.findColour(palette::greenAccent).getARGB(), 0xFF96BE0Du);
}

TEST(Palette, SetsTheFrameworksOwnColours)
{
    KVLookAndFeel lookAndFeel;
    // Framework colour ids the look-and-feel overrides, with the values it must give them.
    const std::vector<std::pair<int, juce::uint32>> framework{
        {juce::PopupMenu::backgroundColourId, 0xFF424242},
        {juce::PopupMenu::textColourId, 0xFFFFFFFF},
        {juce::PopupMenu::headerTextColourId, 0xFFFFFFFF},
        {juce::PopupMenu::highlightedBackgroundColourId, 0xFF383838},
        {juce::PopupMenu::highlightedTextColourId, 0xFF96BE0D},
        {juce::AlertWindow::backgroundColourId, 0xFF1F1E1E},
        {juce::AlertWindow::outlineColourId, 0xFF3E3E3E},
        {juce::AlertWindow::textColourId, 0xFFFFFFFF},
        {juce::TextButton::buttonColourId, 0xFF000000},
        {juce::TextButton::textColourOffId, 0xFFFFFFFF},
        {juce::ComboBox::outlineColourId, 0xFFFFFFFF},
    };
    for (const auto& [id, argb] : framework)
        EXPECT_EQ(lookAndFeel.findColour(id).getARGB(), argb) << std::hex << id;
}

TEST(Fonts, HelpersUseTheUiTypeface)
{
    EXPECT_EQ(component::uiTypefaceName(), "Arial");

    // All three helpers use the UI typeface; the link font is the only underlined one and is 14
    // high.
    const auto regular = component::regularFont(13.0f);
    EXPECT_EQ(regular.getTypefaceName(), "Arial");
    EXPECT_EQ(regular.getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ(regular.getHeight(), 13.0f);
    EXPECT_FALSE(regular.isBold());

    const auto bold = component::boldFont(18.0f);
    EXPECT_EQ(bold.getTypefaceName(), "Arial");
    EXPECT_TRUE(bold.isBold());
    EXPECT_FLOAT_EQ(bold.getHeight(), 18.0f);

    const auto link = component::linkFont();
    EXPECT_EQ(link.getTypefaceName(), "Arial");
    EXPECT_TRUE(link.isUnderlined());
    EXPECT_FLOAT_EQ(link.getHeight(), 14.0f);
}

TEST(Fonts, ChineseTypefaceOnlyForAChineseTranslationOnAChineseSystem)
{
    struct Case
    {
        const char* translationLanguage; // null: no translation
        const char* systemLocale;
        const char* expected;
    };
    // Only a Chinese translation on a zh_CN locale picks the Chinese face; the C locale, another
    // locale, another language or no translation keep the default.
    const std::vector<Case> cases{
        {"Chinese", "zh_CN.UTF-8", "DengXian"}, {"Chinese", "de_DE.UTF-8", "Arial"}, {"German", "zh_CN.UTF-8", "Arial"},
        {nullptr, "zh_CN.UTF-8", "Arial"},      {"Chinese", "C", "Arial"},
    };
    for (const auto& c : cases)
    {
        varnel::testing::ScopedEnvironment environment;
        // LANGUAGE, LC_ALL and LC_MESSAGES are removed so that LANG alone gives the system locale;
        // all of them are restored when the loop body ends.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.set(name, std::nullopt);
        environment.set("LANG", c.systemLocale);

        // Declared after the environment, so it is removed first at the end of each pass; the
        // translation text names its language in the header line and holds one mapping.
        std::unique_ptr<ScopedTranslation> translation;
        if (c.translationLanguage != nullptr)
            translation = std::make_unique<ScopedTranslation>(juce::String("language: ") + c.translationLanguage
                                                              + "\n\"Yes\" = \"Y\"\n");
        EXPECT_EQ(component::uiTypefaceName(), c.expected)
            << (c.translationLanguage ? c.translationLanguage : "none") << " on " << c.systemLocale;
    }
}

TEST(Fonts, MissingWindowsFacesAreDrawnWithAnInstalledOne)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    // An empty font list means fontconfig found no fonts, which would make every later check
    // meaningless.
    ASSERT_FALSE(installed.isEmpty()) << "no fonts found: is fontconfig-config installed?";

    for (const juce::String family : {"Arial", "Helvetica"})
    {
        // Whatever family is asked for, the returned face is installed, and a missing family falls
        // back to Liberation Sans.
        const auto face = component::installedTypefaceFor(family);
        EXPECT_TRUE(installed.contains(face)) << family << " -> " << face;
        if (!installed.contains(family))
        {
            EXPECT_EQ(face, "Liberation Sans") << family;
        }
    }
    // An unknown family with no fallback gives an empty name, and an installed family maps to
    // itself.
    EXPECT_EQ(component::installedTypefaceFor("No Such Face"), "");
    EXPECT_EQ(component::installedTypefaceFor(installed[0]), installed[0]);
}

TEST(Fonts, TextRendersWithoutADisplay)
{
    DefaultLookAndFeel installed;
    const auto background = juce::Colours::black;

    // Covers the kit's three helpers, the framework's default font and an unknown face, drawn into
    // an off-screen image.
    for (const auto& font : {component::regularFont(24.0f), component::boldFont(24.0f), component::linkFont(),
                             juce::Font(24.0f), juce::Font("No Such Face", 24.0f, juce::Font::plain)})
    {
        juce::Image image(juce::Image::ARGB, 200, 40, true);
        {
            juce::Graphics g(image);
            g.fillAll(background);
            g.setColour(juce::Colours::white);
            g.setFont(font);
            g.drawText("Hello Korvane", image.getBounds(), juce::Justification::centredLeft, false);
        }
        // More than 100 changed pixels and a width over 50 show that glyphs were really drawn and
        // measured.
        EXPECT_GT(pixelsDifferentFrom(image, background), 100) << font.getTypefaceName();
        EXPECT_GT(font.getStringWidthFloat("Hello Korvane"), 50.0f) << font.getTypefaceName();
    }

    // Liberation Sans shares Arial's metrics: "Hello Korvane" at 24 px is
    // about as wide as Arial draws it.
    if (!juce::Font::findAllTypefaceNames().contains("Arial"))
    {
        // Checked only where Arial is not installed, since then the regular font must resolve to
        // Liberation Sans.
        EXPECT_EQ(component::regularFont(24.0f).getTypefacePtr()->getName(), "Liberation Sans");
    }
}

TEST(Fonts, TheInterfaceUsesTheBuiltInLiberationSansAwayFromWindows)
{
    DefaultLookAndFeel installed;
#if JUCE_WINDOWS
    EXPECT_FALSE(component::usesBuiltInTypeface());
#else
    // Away from Windows, the regular, bold and default framework fonts all resolve to the typeface
    // built from the embedded file, chosen by boldness.
    ASSERT_TRUE(component::usesBuiltInTypeface());
    for (const auto& [font, style] :
         {std::pair{component::regularFont(14.0f), "Regular"}, std::pair{component::boldFont(14.0f), "Bold"},
          std::pair{juce::Font(14.0f), "Regular"}})
    {
        const auto face = font.getTypefacePtr();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getName(), "Liberation Sans");
        EXPECT_EQ(face->getStyle(), style);
        EXPECT_EQ(face, component::builtInTypeface(font.isBold())) << "the one made from the embedded file";
    }
#endif
}

TEST(Fonts, OnlyAFontPathOfTheUsersOwnOrAChineseSystemKeepsTheSystemsFonts)
{
    struct Case
    {
        std::optional<std::string> fontPath;
        const char* systemLocale;
        std::optional<std::string> expected;
    };
    // Unless the user set a font path or the locale is Chinese, useBuiltInFontsOnly points
    // JUCE_FONT_PATH at /dev/null; on Windows the variable is left as it was.
    const std::vector<Case> cases{
        {std::nullopt, "en_GB.UTF-8", "/dev/null"},
        {"/home/user/fonts", "en_GB.UTF-8", "/home/user/fonts"},
        {std::nullopt, "zh_CN.UTF-8", std::nullopt},
    };
    for (const auto& c : cases)
    {
        varnel::testing::ScopedEnvironment environment;
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.set(name, std::nullopt);
        environment.set("LANG", c.systemLocale);
        environment.set("JUCE_FONT_PATH", c.fontPath);
        component::useBuiltInFontsOnly();
        const char* path = std::getenv("JUCE_FONT_PATH");
#if JUCE_WINDOWS
        EXPECT_EQ(path != nullptr ? std::optional<std::string>(path) : std::nullopt, c.fontPath);
#else
        EXPECT_EQ(path != nullptr ? std::optional<std::string>(path) : std::nullopt, c.expected) << c.systemLocale;
#endif
    }
}

// A text button of the kit with its own font and colours.
class KitButton : public juce::TextButton, public component::OwnFontButton, public component::ColourSetButton
{
public:
    // Returns null until a test sets font, so the look-and-feel falls back to its own height-based
    // font.
    const juce::Font* ownFont() const noexcept override { return font.get(); }
    const component::ButtonColours& buttonColours() const noexcept override { return colours; }
    std::unique_ptr<juce::Font> font;
    component::ButtonColours colours;
};

TEST(TextButtons, FontIsTheButtonsOwnOrSizedByItsHeight)
{
    KVLookAndFeel lookAndFeel;
    juce::TextButton plain;
    // A plain button gets a font sized by its height: 16 at a height of 40 and 12 at 20.
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(plain, 40).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(plain, 20).getHeight(), 12.0f);
    EXPECT_EQ(lookAndFeel.getTextButtonFont(plain, 20).getTypefaceName(), "Arial");

    KitButton kit;
    // A kit button with no font of its own gets the same 16.
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(kit, 40).getHeight(), 16.0f);
    kit.font = std::make_unique<juce::Font>(component::boldFont(11.0f));
    // Once set, the button's own font is used as it is, whatever the height.
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(kit, 40).getHeight(), 11.0f);
    EXPECT_TRUE(lookAndFeel.getTextButtonFont(kit, 40).isBold());
}

TEST(TextButtons, KitButtonsAreDrawnFromTheirColourSet)
{
    DefaultLookAndFeel installed;
    KitButton button;
    button.setSize(60, 30);
    // The four fills are for normal, highlighted, down and on, each distinct, so the centre pixel
    // shows which one was used.
    button.colours.fill = {juce::Colour(0xFF0000FF), juce::Colour(0xFF00FF00), juce::Colour(0xFFFF0000),
                           juce::Colour(0xFFFFFF00)};
    button.colours.outline = {juce::Colour(0xFF808080), juce::Colour(0xFF808080), juce::Colour(0xFF808080),
                              juce::Colour(0xFF808080)};

    const auto centre = [&] { return render(button).getPixelAt(30, 15).getARGB(); };
    EXPECT_EQ(centre(), 0xFF0000FFu) << "normal";
    // Row 0 carries the outline.
    EXPECT_EQ(render(button).getPixelAt(30, 0).getARGB(), 0xFF808080u) << "outline";

    button.setState(juce::Button::buttonOver);
    EXPECT_EQ(centre(), 0xFF00FF00u) << "highlighted";
    button.setState(juce::Button::buttonDown);
    EXPECT_EQ(centre(), 0xFFFF0000u) << "down";
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(centre(), 0xFFFFFF00u) << "on wins over down";

    button.setToggleState(false, juce::dontSendNotification);
    button.setState(juce::Button::buttonNormal);
    juce::Component parent;
    parent.setSize(60, 30);
    parent.addAndMakeVisible(button);
    // Disabling the parent, not the button itself, must still dim the button.
    parent.setEnabled(false);
    const auto dimmed = render(button).getPixelAt(30, 15);
    // A blue value near 128 means the fill was drawn at half opacity over the black background.
    EXPECT_NEAR(dimmed.getBlue(), 128, 2) << "half the fill over black while a parent is disabled";
    EXPECT_EQ(render(button).getPixelAt(30, 0).getARGB(), 0xFF808080u) << "the outline is not dimmed";
}

TEST(TextButtons, TheTranslatedYesButtonIsGreenWithBlackText)
{
    DefaultLookAndFeel installed;
    // The German mapping turns "Yes" into "Ja".
    ScopedTranslation german("language: German\n\"Yes\" = \"Ja\"\n");

    // Only a button whose text equals the current translation of Yes gets the green fill.
    juce::TextButton yes("Ja");
    yes.setButtonText("Ja");
    yes.setSize(80, 30);
    EXPECT_EQ(render(yes).getPixelAt(5, 15).getARGB(), 0xFF96BE0Du);

    juce::TextButton untranslated;
    untranslated.setButtonText("Yes"); // not the translated text: the framework draws it
    untranslated.setSize(80, 30);
    EXPECT_NE(render(untranslated).getPixelAt(5, 15).getARGB(), 0xFF96BE0Du);

    // Black text: dark pixels in the middle of the green button.
    const auto image = render(yes);
    // Counts dark pixels in the central 40 by 14 area to show that the text is drawn in black.
    int dark = 0;
    for (int x = 20; x < 60; ++x)
        for (int y = 8; y < 22; ++y)
            dark += image.getPixelAt(x, y).getBrightness() < 0.2f ? 1 : 0;
    EXPECT_GT(dark, 10);
}

TEST(ToggleButtons, FontSizeIsCappedAtFifty)
{
    KVLookAndFeel lookAndFeel;
    EXPECT_FLOAT_EQ(lookAndFeel.getMaximumToggleFontSize(), 50.0f);

    juce::ToggleButton toggle("Stereo link");
    toggle.setLookAndFeel(&lookAndFeel);
    // A height of 100 asks for a font above the cap, so the text is measured at 50.
    toggle.setBounds(7, 9, 10, 100);
    lookAndFeel.changeToggleButtonWidthToFitText(toggle);
    // The expected width is the text width at 50, rounded up, plus 55 and 14; position and height
    // stay as they were.
    const auto expected =
        static_cast<int>(std::ceil(component::regularFont(50.0f).getStringWidthFloat("Stereo link"))) + 55 + 14;
    EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(7, 9, expected, 100));

    toggle.setBounds(7, 9, 10, 24); // font 18, tick 19.8
    lookAndFeel.changeToggleButtonWidthToFitText(toggle);
    EXPECT_EQ(toggle.getWidth(),
              static_cast<int>(std::ceil(component::regularFont(18.0f).getStringWidthFloat("Stereo link"))) + 20 + 14);
    toggle.setLookAndFeel(nullptr);
}

TEST(Fonts, AlertPopupAndComboFonts)
{
    KVLookAndFeel lookAndFeel;
    juce::ComboBox box;
    // The alert title is the only bold font, and the pop-up menu and combo box both use 13.
    const std::vector<std::tuple<const char*, juce::Font, float, bool>> cases{
        {"alert title", lookAndFeel.getAlertWindowTitleFont(), 18.0f, true},
        {"alert message", lookAndFeel.getAlertWindowMessageFont(), 16.0f, false},
        {"alert", lookAndFeel.getAlertWindowFont(), 14.0f, false},
        {"pop-up menu", lookAndFeel.getPopupMenuFont(), 13.0f, false},
        {"combo box", lookAndFeel.getComboBoxFont(box), 13.0f, false},
    };
    for (const auto& [what, font, height, bold] : cases)
    {
        EXPECT_EQ(font.getTypefaceName(), "Arial") << what;
        EXPECT_FLOAT_EQ(font.getHeight(), height) << what;
        EXPECT_EQ(font.isBold(), bold) << what;
    }
}

// A kit combo box with icons, as the look-and-feel sees it.
class IconBox : public juce::ComboBox, public component::IconOptionsBox
{
public:
    const component::OptionList& boxOptions() const noexcept override { return options; }
    // hasIcons follows iconWidthValue, so a width of 0 means no icon column.
    bool hasIcons() const noexcept override { return iconWidthValue > 0; }
    int iconWidth() const noexcept override { return iconWidthValue; }
    juce::Point<int> iconSize(const component::MultiRes&) const override { return {16, 12}; }
    // Records the icon and area instead of drawing them, so a test can see what the look-and-feel
    // asked for; drawn is mutable because this method is const.
    void drawIcon(juce::Graphics&, const component::MultiRes& icon, juce::Rectangle<int> area) const override
    {
        drawn.emplace_back(&icon, area);
    }

    component::OptionList options;
    int iconWidthValue = 0;
    mutable std::vector<std::pair<const component::MultiRes*, juce::Rectangle<int>>> drawn;
};

// Stand-in icons: the look-and-feel only hands them back to the box.
std::shared_ptr<component::MultiRes> fakeIcon()
{
    auto storage = std::make_shared<std::array<std::byte, 64>>();
    return {storage, reinterpret_cast<component::MultiRes*>(storage->data())};
}

TEST(ComboBoxes, ArrowsAndBodyAreDrawnFromTheBoxColours)
{
    DefaultLookAndFeel installed;
    juce::ComboBox box;
    box.setSize(100, 24);
    // Three distinct colours, sampled over white: a black body, a blue outline and red arrows.
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colours::black);
    box.setColour(juce::ComboBox::outlineColourId, juce::Colours::blue);
    box.setColour(juce::ComboBox::arrowColourId, juce::Colours::red);

    const auto image = render(box, juce::Colours::white);
    // Two chevrons at x 88 have their tips on rows 3 and 21 and leave row 12 dark.
    EXPECT_GT(image.getPixelAt(88, 3).getRed(), 150) << "upper tip at y 3";
    EXPECT_GT(image.getPixelAt(88, 21).getRed(), 150) << "lower tip at y 21";
    EXPECT_LT(image.getPixelAt(88, 12).getRed(), 30) << "between the chevrons";
    EXPECT_LT(image.getPixelAt(40, 12).getRed(), 30) << "body";
    EXPECT_GT(image.getPixelAt(40, 0).getBlue(), 100) << "outline";

    // While disabled the arrow colour is faded, so the red channel at the tip drops below 100.
    box.setEnabled(false);
    EXPECT_LT(render(box, juce::Colours::white).getPixelAt(88, 3).getRed(), 100) << "faint arrow while disabled";
}

TEST(ComboBoxes, TextSitsAfterTheIconColumn)
{
    DefaultLookAndFeel installed;
    IconBox box;
    box.setBounds(0, 0, 120, 24);
    // The box's first child is its text label.
    auto* label = dynamic_cast<juce::Label*>(box.getChildComponent(0));
    ASSERT_NE(label, nullptr);
    // Without icons, the label is inset by 1 at top, bottom and left, and ends at x 103.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(1, 1, 102, 22));
    EXPECT_FLOAT_EQ(label->getFont().getHeight(), 13.0f);

    box.iconWidthValue = 30;
    box.resized();
    // With a 30-wide icon column, the label starts at 35 and keeps its right edge at 103, giving a
    // width of 68.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(35, 1, 68, 22));
    EXPECT_EQ(KVLookAndFeel::iconColumnWidth(box), 30);

    // A framework combo box is not an icon box, so it has no icon column and no icon.
    juce::ComboBox plain;
    EXPECT_EQ(KVLookAndFeel::iconColumnWidth(plain), 0);
    EXPECT_EQ(KVLookAndFeel::selectedOptionIcon(plain), nullptr);
}

TEST(ComboBoxes, TheSelectedOptionsIconIsDrawnInTheIconColumn)
{
    DefaultLookAndFeel installed;
    IconBox box;
    const auto icon = fakeIcon();
    // Framework item ids start at 1 because 0 means nothing selected, so each item id is the
    // option id + 1.
    box.options = {{0, "None", nullptr}, {1, "Bell", icon}, {2, "Shelf", nullptr}};
    for (const auto& option : box.options)
        box.addItem(option.label, option.id + 1);
    box.setBounds(0, 0, 120, 24);

    EXPECT_EQ(KVLookAndFeel::selectedOptionIcon(box), nullptr) << "no icons in the box";
    box.iconWidthValue = 30;
    EXPECT_EQ(KVLookAndFeel::selectedOptionIcon(box), nullptr) << "nothing selected";

    // Item 3 is option 2, Shelf, which has no icon; item 2 below is option 1, Bell.
    box.setSelectedId(3, juce::dontSendNotification);
    EXPECT_EQ(KVLookAndFeel::selectedOptionIcon(box), nullptr) << "the selected option has no icon";

    box.setSelectedId(2, juce::dontSendNotification);
    EXPECT_EQ(KVLookAndFeel::selectedOptionIcon(box), icon);
    // Rendering makes the look-and-feel call drawIcon once, for the selected option.
    render(box);
    ASSERT_EQ(box.drawn.size(), 1u);
    EXPECT_EQ(box.drawn[0].first, icon.get());
    // The 16 by 12 icon is centred in a 30 by 20 column starting at (2, 2), which puts it at x 9,
    // y 6.
    EXPECT_EQ(box.drawn[0].second, juce::Rectangle<int>((30 - 16) / 2 + 2, (20 - 12) / 2 + 2, 16, 12));
}

class TrackSlider : public juce::Slider, public component::OwnTrackSlider
{
public:
    // Insets 3 at the sides and 7 at top and bottom.
    juce::Rectangle<int> adjustTrackBounds(juce::Rectangle<int> bounds) const override { return bounds.reduced(3, 7); }
};

TEST(Sliders, KitSlidersLayOutTheirOwnTrack)
{
    KVLookAndFeel lookAndFeel;
    TrackSlider kit;
    kit.setSize(40, 200);
    const auto layout = lookAndFeel.getSliderLayout(kit);
    // 40 by 200 reduced gives (3, 7, 34, 186), and a kit slider gets no text box.
    EXPECT_EQ(layout.sliderBounds, juce::Rectangle<int>(3, 7, 34, 186));
    EXPECT_TRUE(layout.textBoxBounds.isEmpty());

    juce::Slider plain(juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    plain.setSize(40, 200);
    // A framework slider keeps its text box.
    EXPECT_FALSE(lookAndFeel.getSliderLayout(plain).textBoxBounds.isEmpty());
}

TEST(FoldArrow, IsAnEightByFiveTrianglePlacedAndTurned)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 20.0f, 20.0f);
    struct Case
    {
        const char* what;
        juce::Rectangle<float> area;
        int quarterTurns;
        juce::Justification justification;
        juce::Rectangle<float> expected;
    };
    // The triangle is 8 by 5, so centred in 20 by 20 it sits at (6, 7.5). One quarter turn swaps
    // its sides to 5 by 8, while half a turn keeps them. Right-justified in x 10 to 40 it starts
    // at 32. With topLeft justification, or in an area smaller than the triangle, it fills the
    // whole area.
    const std::vector<Case> cases{
        {"centred", area, 0, juce::Justification::centred, {6.0f, 7.5f, 8.0f, 5.0f}},
        {"centred, one quarter turn", area, 1, juce::Justification::centred, {7.5f, 6.0f, 5.0f, 8.0f}},
        {"centred, half a turn", area, 2, juce::Justification::centred, {6.0f, 7.5f, 8.0f, 5.0f}},
        {"right", {10.0f, 0.0f, 30.0f, 10.0f}, 0, juce::Justification::centredRight, {32.0f, 2.5f, 8.0f, 5.0f}},
        {"left", {10.0f, 0.0f, 30.0f, 10.0f}, 0, juce::Justification::centredLeft, {10.0f, 2.5f, 8.0f, 5.0f}},
        {"other: the whole area",
         {0.0f, 0.0f, 30.0f, 10.0f},
         0,
         juce::Justification::topLeft,
         {0.0f, 0.0f, 30.0f, 10.0f}},
        {"small area", {0.0f, 0.0f, 4.0f, 3.0f}, 0, juce::Justification::centred, {0.0f, 0.0f, 4.0f, 3.0f}},
    };
    for (const auto& c : cases)
    {
        const auto bounds = component::drawFoldArrow(c.area, c.quarterTurns, c.justification).getBounds();
        EXPECT_NEAR(bounds.getX(), c.expected.getX(), 1e-4) << c.what;
        EXPECT_NEAR(bounds.getY(), c.expected.getY(), 1e-4) << c.what;
        EXPECT_NEAR(bounds.getWidth(), c.expected.getWidth(), 1e-4) << c.what;
        EXPECT_NEAR(bounds.getHeight(), c.expected.getHeight(), 1e-4) << c.what;
    }

    // Apex up before turning: the top centre is inside, the top corners not.
    const auto arrow = component::drawFoldArrow(area, 0, juce::Justification::centred);
    // The apex is at the top centre, so (10, 8) is inside, (6.5, 8) beside it is outside, and
    // (6.5, 12.3) near the base is inside.
    EXPECT_TRUE(arrow.contains(10.0f, 8.0f));
    EXPECT_FALSE(arrow.contains(6.5f, 8.0f));
    EXPECT_TRUE(arrow.contains(6.5f, 12.3f));
    const auto down = component::drawFoldArrow(area, 2, juce::Justification::centred);
    // Half a turn puts the apex at the bottom.
    EXPECT_TRUE(down.contains(10.0f, 12.0f));
    EXPECT_FALSE(down.contains(6.5f, 12.0f));
}

TEST(PopupMenus, BackgroundIsFilledWithoutBorder)
{
    KVLookAndFeel lookAndFeel;
    juce::Image image(juce::Image::ARGB, 50, 30, true);
    {
        juce::Graphics g(image);
        lookAndFeel.drawPopupMenuBackground(g, 50, 30);
    }
    // The corners and the centre all carry the menu background, so no border is drawn at the
    // edges.
    for (const auto& [x, y] : {std::pair{0, 0}, {49, 29}, {25, 15}})
        EXPECT_EQ(image.getPixelAt(x, y).getARGB(), 0xFF424242u);
}
} // namespace
