/*
 * Draws one concertina section header and reports clicks on it. resized lays out a square arrow
 * area at the right end of the inset bar and a label sized to the name. paint fills the bar and
 * points the arrow as isExpanded says. isExpanded compares each section holder's y with
 * collapsedPosition and uses nextHeader to reach the following section, so the owner must fill
 * both fields, and must set clickable before a click sends a change message.
 */
#include "app/toolkit/ConcertinaHeader.h"

#include "app/toolkit/KVLookAndFeel.h"
#include "app/toolkit/Palette.h"

#include <cmath>

namespace varnel::component
{
namespace
{
int parentY(const juce::Component& header)
{
    const auto* holder = header.getParentComponent();
    // Debug builds stop here; other builds treat a missing holder as y 0.
    jassert(holder != nullptr); // asked only inside a concertina panel
    return holder != nullptr ? holder->getY() : 0;
}
} // namespace

ConcertinaHeader::ConcertinaHeader(const juce::String& headerName, const juce::Font& font, juce::Colour textColour,
                                   juce::Colour colourOfArrow, int left, int top, int right, int bottom, int indent)
    : juce::Component(headerName), name(headerName), arrowColour(colourOfArrow), insetLeft(left), insetTop(top),
      insetRight(right), insetBottom(bottom), labelIndent(indent)
{
    label.setText(name, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setInterceptsMouseClicks(false, false);
    label.setColour(juce::Label::textColourId, textColour);
    label.setFont(font);
    label.setBorderSize({0, 0, 0, 0});
    addAndMakeVisible(label);
    setOpaque(false);
}

ConcertinaHeader::ConcertinaHeader(const Spec& spec)
    : ConcertinaHeader(spec.name, spec.font, spec.textColour, spec.arrowColour, spec.insetLeft, spec.insetTop,
                       spec.insetRight, spec.insetBottom, spec.labelIndent)
{
}

juce::Rectangle<int> ConcertinaHeader::innerBounds() const
{
    const int w = getWidth();
    const int h = getHeight();
    const int x0 = juce::jmin(w, insetLeft);
    const int y0 = juce::jmin(h, insetTop);
    // Insets are clamped to the size. For w 100, left 4, right 6: x0 4 and iw 100 - 4 - min(96,
    // 10) = 86, which leaves 10 at the right.
    const int iw = w - x0 - juce::jmin(w - x0, insetLeft + insetRight);
    const int ih = h - y0 - juce::jmin(h - y0, insetTop + insetBottom);
    return {x0, y0, iw, ih};
}

bool ConcertinaHeader::isExpanded() const
{
    if (collapsedPosition < parentY(*this))
        return false; // a section above is open and pushes this one down
    if (nextHeader == nullptr)
        return true; // the last section takes the remaining space
    // This section is open when it pushes the next holder below its collapsed y. With the next
    // header's collapsed y at 60, a holder at 300 means open and one at 60 means closed.
    return nextHeader->collapsedPosition < parentY(*nextHeader);
}

void ConcertinaHeader::paint(juce::Graphics& g)
{
    g.setColour(findColour(palette::concertinaBackground));
    g.fillRoundedRectangle(innerBounds().toFloat(), 2.0f);

    g.setColour(arrowColour);
    // The path is kept so getArrow returns the arrow last painted.
    arrow = drawFoldArrow(arrowArea, isExpanded() ? openDirection : closedDirection, juce::Justification::centred);
    g.fillPath(arrow);
}

void ConcertinaHeader::resized()
{
    const auto inner = innerBounds();
    const int side = juce::jmin(inner.getWidth(), inner.getHeight());
    // The arrow area is a square with the side of the bar's smaller dimension. An inner bar of 200
    // x 24 gets a 24 x 24 area at its right end.
    arrowArea = juce::Rectangle<int>(inner.getRight() - side, inner.getY(), side, inner.getHeight()).toFloat();

    const juce::Rectangle<int> area(inner.getX(), inner.getY(), inner.getWidth() - side, inner.getHeight());
    const auto border = label.getBorderSize();
    const int width = border.getLeftAndRight() + static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(name)));
    const int height = border.getTopAndBottom() + static_cast<int>(std::ceil(label.getFont().getHeight()));
    // The label is exactly as large as the name plus its border, centred vertically in the area
    // left of the arrow and shifted right by labelIndent.
    label.setBounds(area.getX() + labelIndent, area.getY() + area.getHeight() / 2 - height / 2, width, height);
}

void ConcertinaHeader::addTitleIcon(MultiRes icon, int xOffset)
{
    constexpr int iconSize = 15;
    constexpr int gap = 15;
    constexpr int iconY = 5;
    titleIcon = std::make_unique<Picture>(std::move(icon), false, MultiRes::logicalSizeCentred);
    titleIcon->setInterceptsMouseClicks(false, false);
    const int nameWidth = static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(name)));
    // The x is taken from the caller's offset, not from the label. An offset of 10 with a 60-pixel
    // name puts the icon at x 85.
    titleIcon->setBounds(xOffset + nameWidth + gap, iconY, iconSize, iconSize);
    addAndMakeVisible(*titleIcon);
}

void ConcertinaHeader::mouseUp(const juce::MouseEvent& event)
{
    // A press that became a drag is ignored, as is any click before the owner sets clickable.
    if (!event.mouseWasDraggedSinceMouseDown() && clickable.load())
        sendChangeMessage();
}
} // namespace varnel::component
