/*
 * Builds the program's colour palette from a table and draws buttons, toggles, combo boxes, pop-up
 * menus, sliders and table headers in the program's style. The constructor sets the sans-serif
 * family and then fills the palette once; every drawing method reads colours from it through
 * findColour. Kit components are recognised by dynamic_cast: colour-set buttons, buttons with
 * their own font, combo boxes with icons and sliders with their own track. Each of these gets
 * drawn from its own data. Any other component falls back to LookAndFeel_V4.
 */
#include "app/toolkit/KVLookAndFeel.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/LookAndFeelHooks.h"
#include "app/toolkit/Palette.h"

#include <array>

namespace varnel
{
namespace
{
// One palette entry: its id and either a colour text for parseColour or
// the entry whose value it copies. Set in this order, which is the ids' order.
struct PaletteEntry
{
    // The colour id this entry sets.
    palette::ColourId id;
    const char* text; // null: copy of `copyOf`
    palette::ColourId copyOf = palette::transparent;
};

// The table holds 53 entries, starting with the id right after transparent. An entry with null
// text copies an id that is already set, so it must come after that id.
constexpr std::array<PaletteEntry, 53> paletteAfterTransparent{{
    {palette::windowBackground, "#1F1E1E"},
    {palette::panelBackground, "#282828"},
    {palette::fillerPanelBackground, "#3E3E3E"},
    {palette::standardText, "white"},
    {palette::secondaryText, "#C0C0C0"},
    {palette::textOnGreen, "black"},
    {palette::unusedLightGrey, "#B0B0B0"},
    {palette::stripCaptionText, "#A0A0A0"},
    {palette::descriptionText, "#808080"},
    {palette::controlFill, "#515151"},
    {palette::controlFillHighlighted, "#332F2F"},
    {palette::controlFillDown, "black"},
    {palette::darkButtonFill, "black"},
    {palette::darkButtonFillHighlighted, "#202020"},
    {palette::darkButtonFillDown, "#707070"},
    {palette::panelFrame, "black"},
    {palette::unusedWarmGrey, "#999898"},
    {palette::unusedBlack, "black"},
    {palette::unusedGrey, "#999999"},
    {palette::knobIndicator, "#E0E0E0"},
    {palette::knobUnitText, "gray"},
    {palette::menuBackground, "#424242"},
    {palette::comboBoxArrow, "#B0B0B0"},
    {palette::clipIndicatorClear, "#363434"},
    {palette::unusedOrange, "orange"},
    {palette::unusedRed, "red"},
    {palette::unusedTranslucentWhite, "#99FFFFFF"},
    {palette::unusedSecondGrey, "#999999"},
    {palette::graphFrame, "#ACACAC"},
    {palette::graphLevelLine, "#DDDDDD"},
    {palette::greenAccent, "#96BE0D"},
    {palette::greenButtonFillDown, "#5096BE0D"},
    {palette::orangeAccent, "#fb7933"},
    {palette::blueAccent, "#2184f5"},
    {palette::unusedTranslucentBlue, "#502184f5"},
    {palette::clipIndicatorClipped, "#ff0000"},
    {palette::equalizerPointTip, "#515151"},
    {palette::unusedDarkGreen, "#79990a"},
    {palette::darkOverlay, "#C0000000"},
    {palette::stereoLinkLabelBackground, "#A03E3E3E"},
    {palette::disabledButtonOverlay, "#CC282828"},
    {palette::capsuleTrackOn, nullptr, palette::greenAccent},
    {palette::capsuleTrackOutlineOff, "#C0C0C0"},
    {palette::capsuleKnob, "white"},
    {palette::capsuleKnobHighlighted, "#D0D0D0"},
    {palette::capsuleKnobDown, "#B0B0B0"},
    {palette::radioFillSelected, nullptr, palette::transparent},
    {palette::radioRing, "#C0C0C0"},
    {palette::radioDot, "white"},
    {palette::radioDotHighlighted, "#D0D0D0"},
    {palette::radioDotDown, "#B0B0B0"},
    {palette::concertinaArrow, "#E0E0E0"},
    {palette::concertinaBackground, "3C3C3C"},
}};

// Evaluated at compile time. Each entry must carry the id one above the previous one, starting at
// transparent + 1, and the last one must be concertinaBackground. This makes a gap, a duplicate or
// a reordering stop the build.
constexpr bool coversEveryIdInOrder()
{
    int expected = palette::transparent + 1;
    for (const auto& entry : paletteAfterTransparent)
        if (entry.id != expected++)
            return false;
    return expected == palette::concertinaBackground + 1;
}
static_assert(coversEveryIdInOrder(), "the palette table sets every id after transparent once, in ascending order");

// Picks the index into a colour set's fill, outline and text arrays. A toggled-on button takes the
// on colour even while pressed or hovered; after that, down beats highlighted.
int colourState(const juce::Button& button, bool highlighted, bool down)
{
    if (button.getToggleState())
        return component::onState;
    if (down)
        return component::downState;
    if (highlighted)
        return component::highlightedState;
    return component::normalState;
}

// A text button whose text is the translated "Yes" gets the green confirm style. Any other button
// type with that text does not.
bool isConfirmButton(const juce::Button& button)
{
    return dynamic_cast<const juce::TextButton*>(&button) != nullptr
           && button.getButtonText() == juce::translate("Yes");
}

// Fills and outlines the button's shape, with every corner rounded by cornerSize except those next
// to a connected side.
void drawButtonShape(juce::Graphics& g, const juce::Button& button, juce::Colour fill, juce::Colour outline,
                     float cornerSize)
{
    // The rectangle is inset by half a pixel so the 1 px outline falls on pixel centres. The
    // extents are clamped at 0, so a 0 px button gives an empty area rather than a negative one.
    const juce::Rectangle<float> area(0.5f, 0.5f, juce::jmax(static_cast<float>(button.getWidth()) - 1.0f, 0.0f),
                                      juce::jmax(static_cast<float>(button.getHeight()) - 1.0f, 0.0f));

    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    // A button connected on no side takes the plain rounded rectangle.
    if (!(left || right || top || bottom))
    {
        g.setColour(fill);
        g.fillRoundedRectangle(area, cornerSize);
        g.setColour(outline);
        g.drawRoundedRectangle(area, cornerSize, 1.0f);
        return;
    }

    juce::Path shape;
    // A corner stays rounded only when neither side that meets there is connected. For example, a
    // button connected on the left gets square top-left and bottom-left corners.
    shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, cornerSize,
                              !(left || top), !(right || top), !(left || bottom), !(right || bottom));
    g.setColour(fill);
    g.fillPath(shape);
    g.setColour(outline);
    g.strokePath(shape, juce::PathStrokeType(1.0f));
}

// Draws the label within indents that follow the framework's text-button layout. For example, with
// height 24, width 80 and font height 14: yIndent = min(4, 7) = 4, cornerSize = 12, fontHeight =
// 8, both side indents = min(8, 2 + 6) = 8, so the text gets 64 px across 16 px of height.
void drawTextButtonText(juce::Graphics& g, juce::TextButton& button, const juce::Font& font, juce::Colour colour)
{
    g.setFont(font);
    g.setColour(colour);

    const int yIndent = juce::jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = juce::jmin(button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt(font.getHeight() * 0.6f);
    // A connected side takes a smaller indent, a quarter of cornerSize instead of a half.
    const int leftIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // Nothing is drawn when the indents leave no width. The text may wrap to at most two lines.
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                         juce::Justification::centred, 2);
}

// Three quarters of the button height, capped by maximum. For example, a 20 px button gets 15.
float toggleFontSize(const juce::ToggleButton& button, float maximum)
{
    return juce::jmin(static_cast<float>(button.getHeight()) * 0.75f, maximum);
}
} // namespace

KVLookAndFeel::KVLookAndFeel()
{
    // Reassigned here, before any toggle button can be drawn.
    maximumToggleFontSize = 50.0f;
    sansSerifTypefaceName = "Helvetica";
    setDefaultSansSerifTypefaceName(sansSerifTypefaceName); // drops cached typefaces when it changes
    // The palette comes last, so every colour exists before any component asks for one.
    setPalette();
}

void KVLookAndFeel::setPalette()
{
    // Transparent is set before the loop because radioFillSelected copies it.
    setColour(palette::transparent, juce::Colour(0u));
    for (const auto& entry : paletteAfterTransparent)
        setColour(entry.id, entry.text != nullptr ? parseColour(entry.text) : findColour(entry.copyOf));

    // The framework's own ids are set from palette entries, so they must come after the loop.
    setColour(juce::PopupMenu::backgroundColourId, findColour(palette::menuBackground));
    setColour(juce::PopupMenu::textColourId, findColour(palette::standardText));
    setColour(juce::PopupMenu::headerTextColourId, findColour(palette::standardText));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, parseColour("#383838"));
    setColour(juce::PopupMenu::highlightedTextColourId, findColour(palette::greenAccent));
    setColour(juce::AlertWindow::backgroundColourId, findColour(palette::windowBackground));
    setColour(juce::AlertWindow::outlineColourId, findColour(palette::fillerPanelBackground));
    setColour(juce::AlertWindow::textColourId, findColour(palette::standardText));
    setColour(juce::TextButton::buttonColourId, parseColour("black"));
    setColour(juce::TextButton::textColourOffId, findColour(palette::standardText));
    setColour(juce::ComboBox::outlineColourId, findColour(palette::standardText));
}

// For example, "#96BE0D" loses its "#". Its 6 characters get "ff" prepended, which makes it opaque
// 0xff96be0d. "#5096BE0D" has 8 characters and keeps 0x50 as its alpha.
juce::Colour KVLookAndFeel::parseColour(const juce::String& text)
{
    if (text.startsWithChar('#'))
        return parseColour(text.substring(1));

    // "3C3C3C" without "#" takes this same path and comes out opaque.
    const auto hex = text.length() > 7 ? text : "ff" + text;
    const juce::Colour fromDigits(static_cast<juce::uint32>(hex.getHexValue32()));
    // A known colour name such as "white" or "orange" returns the named colour. Any other text
    // returns the value read from its digits.
    return juce::Colours::findColourForName(text, fromDigits);
}

juce::Typeface::Ptr KVLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // Every text of the interface, the framework's own included, in the built-in typeface.
    if (component::usesBuiltInTypeface())
        return component::builtInTypeface(font.isBold());

    // The framework's default sans-serif name is replaced by the family set in the constructor.
    auto family = font.getTypefaceName();
    if (family == juce::Font::getDefaultSansSerifFontName())
        family = sansSerifTypefaceName;
    else if (family.startsWithChar('<'))
        return LookAndFeel_V4::getTypefaceForFont(font); // the framework's serif and monospaced placeholders

    // Only the family name changes; the font's size and style are kept.
    juce::Font resolved(font);
    const auto installed = component::installedTypefaceFor(family);
    // When no installed typeface matches, the font falls back to the platform's default sans-serif
    // typeface instead of a missing family.
    if (installed.isEmpty())
    {
        resolved.setTypefaceName(juce::Font::getDefaultSansSerifFontName());
        return juce::Font::getDefaultTypefaceForFont(resolved);
    }

    resolved.setTypefaceName(installed);
    return juce::Typeface::createSystemTypefaceFor(resolved);
}

// Three cases, tried in order: a kit colour-set button, the confirm button, then the framework's
// default drawing.
void KVLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool highlighted, bool down)
{
    // A disabled button draws its fill at half alpha.
    const float dim = button.isEnabled() ? 1.0f : 0.5f;

    if (const auto* own = dynamic_cast<const component::ColourSetButton*>(&button))
    {
        const auto& colours = own->buttonColours();
        const int state = colourState(button, highlighted, down);
        // The fill takes the dimming; the outline colour is used as the set gives it.
        drawButtonShape(g, button, colours.fill[static_cast<size_t>(state)].withMultipliedAlpha(dim),
                        colours.outline[static_cast<size_t>(state)], colours.cornerSize);
        return;
    }

    if (isConfirmButton(button))
    {
        // The confirm button uses green for both fill and outline, with 6 px corners.
        const auto green = button.findColour(palette::greenAccent).withMultipliedAlpha(dim);
        drawButtonShape(g, button, green, green, 6.0f);
        return;
    }

    LookAndFeel_V4::drawButtonBackground(g, button, backgroundColour, highlighted, down);
}

// A button's own font wins when it has one. Otherwise the size is 0.6 of the height, capped at 16:
// a 20 px button gets 12 and a 30 px one gets 16.
juce::Font KVLookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    if (const auto* own = dynamic_cast<const component::OwnFontButton*>(&button))
        if (const auto* font = own->ownFont())
            return *font;
    return component::regularFont(juce::jmin(static_cast<float>(buttonHeight) * 0.6f, 16.0f));
}

// Only kit colour-set buttons and the confirm button are drawn here, both through
// drawTextButtonText. Every other button returns early to the framework.
void KVLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const float dim = button.isEnabled() ? 1.0f : 0.5f;
    juce::Colour colour;

    if (const auto* own = dynamic_cast<const component::ColourSetButton*>(&button))
        colour = own->buttonColours().text[static_cast<size_t>(colourState(button, highlighted, down))];
    else if (isConfirmButton(button))
        colour = button.findColour(palette::textOnGreen);
    else
        return LookAndFeel_V4::drawButtonText(g, button, highlighted, down);

    // The same dimming as the background: half alpha when disabled.
    drawTextButtonText(g, button, getTextButtonFont(button, button.getHeight()), colour.withMultipliedAlpha(dim));
}

// The tick box sits 4 px from the left, centred vertically, and is 1.1 font sizes square. For
// example, a 24 px button has font size 18 and a 19.8 px box whose top is at y 2.1.
void KVLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const float fontSize = toggleFontSize(button, maximumToggleFontSize);
    const float tickWidth = fontSize * 1.1f;

    drawTickBox(g, button, 4.0f, (static_cast<float>(button.getHeight()) - tickWidth) * 0.5f, tickWidth, tickWidth,
                button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(component::regularFont(fontSize));
    // A disabled toggle dims its text to half opacity.
    if (!button.isEnabled())
        g.setOpacity(0.5f);

    // The text starts 10 px past the tick box, keeps 2 px free on the right, and may wrap to 10
    // lines.
    g.drawFittedText(button.getButtonText(),
                     button.getLocalBounds().withTrimmedLeft(juce::roundToInt(tickWidth) + 10).withTrimmedRight(2),
                     juce::Justification::centredLeft, 10);
}

// Uses the same font size and tick width as drawToggleButton. For a 24 px button the width becomes
// the text width rounded up plus 20 for the tick plus 14. That covers the 10 px gap and the 2 px
// right margin used when drawing, with 2 px to spare.
void KVLookAndFeel::changeToggleButtonWidthToFitText(juce::ToggleButton& button)
{
    const float fontSize = toggleFontSize(button, maximumToggleFontSize);
    const float tickWidth = fontSize * 1.1f;
    const auto textWidth = component::regularFont(fontSize).getStringWidthFloat(button.getButtonText());

    button.setSize(static_cast<int>(std::ceil(textWidth)) + juce::roundToInt(tickWidth) + 14, button.getHeight());
}

juce::Font KVLookAndFeel::getAlertWindowTitleFont()
{
    return component::boldFont(18.0f);
}

juce::Font KVLookAndFeel::getAlertWindowMessageFont()
{
    return component::regularFont(16.0f);
}

juce::Font KVLookAndFeel::getAlertWindowFont()
{
    return component::regularFont(14.0f);
}

// Fills the whole menu area with one colour and draws no border.
void KVLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(findColour(juce::PopupMenu::backgroundColourId));
    g.fillRect(0, 0, width, height);
}

juce::Font KVLookAndFeel::getPopupMenuFont()
{
    return component::regularFont(13.0f);
}

// Null unless the component is both a ComboBox and an IconOptionsBox with icons.
std::shared_ptr<component::MultiRes> KVLookAndFeel::selectedOptionIcon(juce::Component& component)
{
    auto* box = dynamic_cast<juce::ComboBox*>(&component);
    const auto* icons = dynamic_cast<const component::IconOptionsBox*>(&component);
    if (box == nullptr || icons == nullptr || !icons->hasIcons())
        return nullptr;

    // A selected id of 0 means nothing is selected in a ComboBox, so option ids are compared one
    // below. For example, option id 0 matches selected id 1.
    const int selected = box->getSelectedId();
    for (const auto& option : icons->boxOptions())
        if (option.id + 1 == selected)
            return option.icon;
    return nullptr;
}

int KVLookAndFeel::iconColumnWidth(juce::Component& component)
{
    const auto* icons = dynamic_cast<const component::IconOptionsBox*>(&component);
    return icons != nullptr && icons->hasIcons() ? icons->iconWidth() : 0;
}

void KVLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                 juce::ComboBox& box)
{
    // Inside a property panel the box gets square corners; elsewhere they are 3 px.
    const float cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);

    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, cornerSize);
    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), cornerSize, 1.0f);

    // A non-null icon means the IconOptionsBox cast succeeded in selectedOptionIcon, so icons
    // below is not null.
    if (const auto icon = selectedOptionIcon(box))
    {
        const auto* icons = dynamic_cast<const component::IconOptionsBox*>(&box);
        const auto size = icons->iconSize(*icon);
        const int column = iconColumnWidth(box);
        // The icon is centred in the icon column and in the height minus 4, then moved 2 px right
        // and down.
        const int x = (juce::jmax(column, 0) - size.x) / 2 + 2;
        const int y = (juce::jmax(height - 4, 0) - size.y) / 2 + 2;
        icons->drawIcon(g, *icon, {x, y, size.x, size.y});
    }

    // The arrow colour is at 0.9 alpha when enabled and 0.2 when disabled.
    g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(box.isEnabled() ? 0.9f : 0.2f));
    // Two chevrons, one pointing up and one down, 6 px either side of the middle and 12 px wide,
    // ending 6 px from the right. For example, a 24 px box gets an upper chevron from y 9 up to 3
    // and a lower one from 15 down to 21.
    const int m = height / 2;
    juce::Path arrows;
    arrows.startNewSubPath(w - 18.0f, static_cast<float>(m - 3));
    arrows.lineTo(w - 12.0f, static_cast<float>(m - 9));
    arrows.lineTo(w - 6.0f, static_cast<float>(m - 3));
    arrows.startNewSubPath(w - 18.0f, static_cast<float>(m + 3));
    arrows.lineTo(w - 12.0f, static_cast<float>(m + 9));
    arrows.lineTo(w - 6.0f, static_cast<float>(m + 3));
    g.strokePath(arrows, juce::PathStrokeType(2.0f));
}

juce::Font KVLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return component::regularFont(13.0f);
}

// The text starts after the icon column plus a 4 px gap, or at 0 when there are no icons. It stops
// short of the 18 px the arrows take. For example, a 20 px column gives a label at x 25 and a
// width of w - 42.
void KVLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    const int column = iconColumnWidth(box);
    const int left = column < 1 ? column : column + 4;
    label.setBounds(left + 1, 1, box.getWidth() - left - 18, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

// A kit slider with its own track gets its whole area, as adjusted by the slider itself, and no
// text box. Other sliders use the framework layout.
juce::Slider::SliderLayout KVLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    if (const auto* own = dynamic_cast<const component::OwnTrackSlider*>(&slider))
    {
        juce::Slider::SliderLayout layout;
        layout.sliderBounds = own->adjustTrackBounds({0, 0, slider.getWidth(), slider.getHeight()});
        layout.textBoxBounds = {};
        return layout;
    }
    return LookAndFeel_V4::getSliderLayout(slider);
}

void KVLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header,
                                          const juce::String& columnName, int, int width, int height, bool, bool,
                                          int columnFlags)
{
    // The column keeps 10 px of padding at each side, and the area never goes negative.
    juce::Rectangle<int> area(10, 0, juce::jmax(width - 20, 0), juce::jmax(height, 0));

    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        juce::Path sortArrow;
        // A unit triangle, apex up for forwards and down for backwards. It is scaled to fit its
        // strip with its proportions kept.
        sortArrow.addTriangle(0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        // The strip is half the header height wide, taken from the right end of the text area, so
        // the name cannot run under the arrow.
        const auto strip = area.removeFromRight(juce::jmin(area.getWidth(), height / 2)).reduced(2).toFloat();
        g.setColour(juce::Colour(0x99000000));
        g.fillPath(sortArrow, sortArrow.getTransformToScaleToFit(strip, true));
    }

    g.setColour(header.findColour(juce::TableHeaderComponent::textColourId));
    g.setFont(juce::Font(component::uiTypefaceName(), "Bold", 14.0f));
    // The name is drawn on one line in the area left over.
    g.drawFittedText(columnName, area, juce::Justification::centredLeft, 1);
}

namespace component
{
juce::Path drawFoldArrow(juce::Rectangle<float> area, int quarterTurns, juce::Justification justification)
{
    // The box is 8 x 5, shrunk to the area when the area is smaller.
    const float boxWidth = juce::jmin(8.0f, area.getWidth());
    const float boxHeight = juce::jmin(5.0f, area.getHeight());
    const float middleY = area.getY() + (area.getHeight() - boxHeight) / 2.0f;

    juce::Rectangle<float> box;
    const int flags = justification.getFlags();
    // Only an exact centred, centredRight or centredLeft places the small box. Any other flags use
    // the whole area as the box.
    if (flags == juce::Justification::centred)
        box = {area.getX() + (area.getWidth() - boxWidth) / 2.0f, middleY, boxWidth, boxHeight};
    else if (flags == juce::Justification::centredRight)
        box = {area.getRight() - boxWidth, middleY, boxWidth, boxHeight};
    else if (flags == juce::Justification::centredLeft)
        box = {area.getX(), middleY, boxWidth, boxHeight};
    else
        box = area;

    juce::Path arrow;
    arrow.startNewSubPath(box.getX(), box.getBottom());
    arrow.lineTo(box.getCentreX(), box.getY());
    arrow.lineTo(box.getRight(), box.getBottom());
    arrow.closeSubPath();
    // Each quarter turn is π/2 radians about the box centre, and positive turns go clockwise on
    // screen. So 1 points the apex right and 2 points it down.
    arrow.applyTransform(juce::AffineTransform::rotation(static_cast<float>(quarterTurns) * 1.5707964f,
                                                         box.getCentreX(), box.getCentreY()));
    return arrow;
}
} // namespace component
} // namespace varnel
