#pragma once
// The program's one look-and-feel: the palette (Palette.h), the choice of
// typeface, and the drawing of text and toggle buttons, combo boxes, pop-up
// menus, sliders and table headers.

#include "app/toolkit/Option.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel
{
class KVLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KVLookAndFeel();
    ~KVLookAndFeel() override = default;

    // "#" is skipped; up to 7 characters are opaque RRGGBB, longer texts
    // AARRGGBB; characters that are no hexadecimal digit are skipped; a CSS
    // colour name wins over the digits.
    static juce::Colour parseColour(const juce::String& text);

    // The icon of the option a kit combo box shows, or null.
    static std::shared_ptr<component::MultiRes> selectedOptionIcon(juce::Component& component);

    // The icon column width of a kit combo box with icons, else 0.
    static int iconColumnWidth(juce::Component& component);

    float getMaximumToggleFontSize() const noexcept { return maximumToggleFontSize; }

    // Fonts are looked up by family; families the system lacks (Arial on
    // Linux) are drawn with an installed substitute.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                              bool down) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void changeToggleButtonWidthToFitText(juce::ToggleButton&) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;

    juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;

    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                               int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                               int columnFlags) override;

private:
    void setPalette();

    float maximumToggleFontSize = 50.0f;
    juce::String sansSerifTypefaceName;
};

namespace component
{
// The arrow of a concertina header: a closed triangle 8 x 5 (at most the
// area's size), apex up, placed by the justification and turned about its
// centre by quarter turns. The caller fills it.
juce::Path drawFoldArrow(juce::Rectangle<float> area, int quarterTurns, juce::Justification justification);
} // namespace component
} // namespace varnel
