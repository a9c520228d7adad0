#pragma once
// The clip indicator over a level meter: red while the bound clip flag is
// set, cleared on screen by a click until the flag is set again.

#include "model/ListeningPropertyBinder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::component
{
class ClipMark : public juce::Label, public ref::ListeningPropertyBinder
{
public:
    explicit ClipMark(ref::PropertyPathList paths);

    void setClipped(bool isClipped);
    bool isClipped() const noexcept { return clipped; }

    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override { refresh(value); }
    // A plain click clears the mark on screen; nothing is written to the leaf.
    void mouseUp(const juce::MouseEvent&) override;

private:
    bool clipped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClipMark)
};
} // namespace varnel::component
