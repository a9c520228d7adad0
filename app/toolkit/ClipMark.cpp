#include "app/toolkit/ClipMark.h"

namespace varnel::component
{
namespace
{
constexpr int clippedColourId = 0xCCAF2;
constexpr int clearColourId = 0xCCAE6;
} // namespace

ClipMark::ClipMark(ref::PropertyPathList paths)
    : juce::Label(juce::String(), juce::String()), ref::ListeningPropertyBinder(std::move(paths))
{
    setOpaque(true);
    setClipped(false);
}

void ClipMark::setClipped(bool isClipped)
{
    clipped = isClipped;
    setColour(juce::Label::backgroundColourId, findColour(clipped ? clippedColourId : clearColourId));
    repaint();
}

void ClipMark::refresh(juce::Value& value)
{
    setClipped(static_cast<bool>(value.getValue()));
}

void ClipMark::mouseUp(const juce::MouseEvent& event)
{
    if (!isEditableOnSingleClick() && isEnabled() && getLocalBounds().contains(event.getPosition())
        && !event.mouseWasDraggedSinceMouseDown() && !event.mods.isPopupMenu())
        setClipped(false);
}
} // namespace varnel::component
