/*
 * Shows a bound clip flag as the label's background colour. refresh copies each new flag value in,
 * and a plain click sets only the shown state back to clear.
 */
#include "app/toolkit/ClipMark.h"

#include "app/toolkit/Palette.h"

namespace varnel::component
{
ClipMark::ClipMark(ref::PropertyPathList paths)
    : juce::Label(juce::String(), juce::String()), ref::ListeningPropertyBinder(std::move(paths))
{
    setOpaque(true);
    setClipped(false);
}

void ClipMark::setClipped(bool isClipped)
{
    clipped = isClipped;
    setColour(juce::Label::backgroundColourId,
              findColour(clipped ? palette::clipIndicatorClipped : palette::clipIndicatorClear));
    repaint();
}

void ClipMark::refresh(juce::Value& value)
{
    setClipped(static_cast<bool>(value.getValue()));
}

void ClipMark::mouseUp(const juce::MouseEvent& event)
{
    // Only a release inside an enabled label, with no drag and no popup-menu modifier, clears the
    // mark, and only when the label does not edit on a single click.
    if (!isEditableOnSingleClick() && isEnabled() && getLocalBounds().contains(event.getPosition())
        && !event.mouseWasDraggedSinceMouseDown() && !event.mods.isPopupMenu())
        setClipped(false);
}
} // namespace varnel::component
