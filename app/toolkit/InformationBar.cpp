/*
 * Lays out a message bar in one row: a square sign cell on the left, a square close cell on the
 * right when the button is visible, and the text between them. setMessage picks the sign and the
 * bar's visibility, then lays out again.
 */
#include "app/toolkit/InformationBar.h"

#include "app/toolkit/EmbeddedIcons.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
namespace
{
void centreAtLogicalSize(juce::Component& component, const MultiRes& image, juce::Rectangle<int> cell)
{
    component.setBounds(cell.withSizeKeepingCentre(image.getWidth(), image.getHeight()));
}
} // namespace

InformationBar::InformationBar(bool withCloseButton)
    : infoIcon(icons::info(), false, MultiRes::logicalSizeCentred),
      warningIcon(icons::warning(), false, MultiRes::logicalSizeCentred),
      closeButton(tooltips::noTooltip, {}, ButtonImageSet{icons::close(), {}, {}, {}}, false, false, {},
                  {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                  regularFont(12.0f), 0)
{
    text.setFont(regularFont(13.0f));
    text.setColour(juce::Label::textColourId, text.findColour(palette::secondaryText));

    // Both signs start hidden; setMessage shows at most the one its kind names.
    addChildComponent(infoIcon);
    addChildComponent(warningIcon);
    addAndMakeVisible(text);
    addChildComponent(closeButton);
    closeButton.setVisible(withCloseButton);
    // The close button only hides the bar; a later non-empty setMessage shows it again.
    closeButton.onClick = [this] { setVisible(false); };
    setVisible(true);
}

void InformationBar::setMessage(const juce::String& message, MessageKind kind)
{
    infoIcon.setVisible(kind == MessageKind::info);
    warningIcon.setVisible(kind == MessageKind::warning);
    text.setText(message, juce::dontSendNotification);
    setVisible(message.isNotEmpty());
    // Lays out at once, since the text's left edge depends on whether a sign is shown.
    resized();
}

void InformationBar::placeIn(juce::Rectangle<int> area)
{
    // An area at y 100 that is 40 high puts the 23-high bar at y 108.
    setBounds(area.getX(), area.getY() + (area.getHeight() - barHeight) / 2, area.getWidth(), barHeight);
}

void InformationBar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    int x = 0;
    int rest = w;

    if (infoIcon.isVisible() || warningIcon.isVisible())
    {
        const int side = juce::jmin(w, h);
        const juce::Rectangle<int> cell(0, 0, side, h);
        centreAtLogicalSize(infoIcon, infoIcon.getImage(), cell);
        centreAtLogicalSize(warningIcon, warningIcon.getImage(), cell);
        // Width 300 and height 23 give side 23 and gap 6, so the text starts at x 29 with 271
        // left.
        const int gap = juce::jmin(w - side, 6);
        rest = w - side - gap;
        x = side + gap;
    }

    if (closeButton.isVisible())
    {
        // Continuing: cell 23 and rest 248 put the button at x 277, and the text keeps 248.
        const int cell = juce::jmin(rest, h);
        rest -= cell;
        closeButton.placeCentred({x + rest, 0, cell, h});
    }

    text.setBounds(x, 0, rest, h);
}
} // namespace varnel::component
