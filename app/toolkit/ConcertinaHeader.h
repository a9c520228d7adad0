#pragma once
// The clickable header of one section of a juce::ConcertinaPanel: a rounded
// bar with the section's name and an arrow that points down while the
// section is open and left while it is closed. A click (without a drag)
// sends a change message to the owner, which opens or closes the section.

#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Picture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace varnel::component
{
class ConcertinaHeader : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // The insets shrink the bar: left at the left, top at the top,
    // left + right at the right, top + bottom at the bottom.
    ConcertinaHeader(const juce::String& name, const juce::Font& font, juce::Colour textColour,
                     juce::Colour arrowColour, int insetLeft, int insetTop, int insetRight, int insetBottom,
                     int labelIndent);

    // The same arguments by name: ConcertinaHeader({.name = ..., .font = ..., ...}). Each may be
    // left out: no name, a default font, no colours, no insets, no indent.
    struct Spec
    {
        juce::String name = {};
        juce::Font font = {};
        juce::Colour textColour = {};
        juce::Colour arrowColour = {};
        int insetLeft = 0;
        int insetTop = 0;
        int insetRight = 0;
        int insetBottom = 0;
        int labelIndent = 0;
    };
    explicit ConcertinaHeader(const Spec& spec);

    // Set by the owner once the header is part of its panel; before that a
    // click does nothing.
    std::atomic<bool> clickable{false};
    // The y position of this section's holder when every section above it is closed.
    int collapsedPosition = 0;
    // The header of the next section, or null for the last one.
    ConcertinaHeader* nextHeader = nullptr;

    // Whether the section under this header is the open one, judged from the
    // positions of the section holders in the concertina panel. Only valid
    // while the header sits in a holder inside the panel.
    bool isExpanded() const;

    // The bar inside the insets, never negative.
    juce::Rectangle<int> innerBounds() const;
    // Shows a 15 x 15 icon right of the name: at the x offset + the name's width + 15, y 5.
    // Replaces an earlier icon.
    void addTitleIcon(MultiRes icon, int xOffset);
    const Picture* getTitleIcon() const noexcept { return titleIcon.get(); }

    juce::Rectangle<float> getArrowArea() const noexcept { return arrowArea; }
    const juce::Path& getArrow() const noexcept { return arrow; }
    const juce::Label& getLabel() const noexcept { return label; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent&) override;

private:
    static constexpr int closedDirection = 3; // quarter turns of the fold arrow: left
    static constexpr int openDirection = 2;   // down

    juce::String name;
    juce::Label label;
    juce::Rectangle<float> arrowArea;
    juce::Path arrow;
    juce::Colour arrowColour;
    int insetLeft, insetTop, insetRight, insetBottom;
    int labelIndent;
    std::unique_ptr<Picture> titleIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConcertinaHeader)
};
} // namespace varnel::component
