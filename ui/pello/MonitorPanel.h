#pragma once
// The PELLO page's monitoring panel under the "Monitoring" caption: the balance between the
// direct input signal and the computer playback, the switches that put the microphone and the
// instrument into the monitoring, and "Dim" and "Mono". Its widgets are made from a table and
// resolve their paths below "Main/Monitor".

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Panel.h"
#include "model/Identity.h"

#include <memory>
#include <span>
#include <vector>

namespace varnel::component::pello
{
// The panel's widgets in child order.
enum class MonitorWidget
{
    upperPicture,
    mixLabel,
    balanceKnob,
    directLabel,
    inputSignalLabel,
    computerLabel,
    audioLabel,
    lowerPicture,
    microphoneSwitch,
    instrumentSwitch,
    dimSwitch,
    monoSwitch,
};

struct MonitorWidgetRow
{
    MonitorWidget widget;
    const char* name;
    enum class Kind
    {
        picture,
        label,
        knob,
        imageSwitch, // toggling image button without text
        textSwitch,  // toggling button with a text over its plate
    } kind;
    const juce::Identifier* property; // null: bound to nothing
    std::string_view image;           // picture, knob or button set
    const char* text;                 // label or button text, translated when shown
    juce::Rectangle<int> bounds;
    int tip; // relative to the panel's tooltip base; 0 none
    bool centredAtImageSize;
};

std::span<const MonitorWidgetRow> monitorWidgetRows();

class MonitorPanel : public Panel, public ref::Identity
{
public:
    // The default name is not shown. Sizes itself to 166 x 292; the page gives it 165.
    MonitorPanel(tooltips::TooltipKey section, ref::PropertyPathList paths, const juce::String& defaultName,
                 DeviceRoot* page);

    void resized() override;

    juce::Component& widget(MonitorWidget which) const;
    Knob& getBalanceKnob() const;
    Button& getSwitch(MonitorWidget which) const;

private:
    DeviceRoot* deviceRoot;
    std::vector<std::unique_ptr<juce::Component>> widgets; // by MonitorWidget

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorPanel)
};
} // namespace varnel::component::pello
