#pragma once
// The strip of one analogue input of the MARSK page (Main/Input1 or Main/Input2): its editable
// name, the "Autosetup" button, gain, phantom power, high-pass filter, phase flip and mute, the
// expander, compressor and equalizer rows (an on/off switch and the button that opens the stage's
// editor), the clip mark and level meter with the channel's faders in Mix A and Mix B, and the
// Mix A and Mix B send buttons with the link of the two faders.
//
// The widgets' paths are relative to the strip, so one class serves both inputs. The editor
// windows the strip opens belong to it (one per kind, deleted with the strip); the auto-setup
// window belongs to the page (an AutoSetupHost), which has one for both inputs.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/ClipMark.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/VertSlider.h"
#include "model/Identity.h"
#include "ui/marsk/StripButtons.h"
#include "app/toolkit/WindowSlot.h"
#include "ui/plugins/PluginWindows.h"
#include "ui/wizards/MarskAutoSetupWindow.h"

#include <memory>
#include <span>
#include <vector>

namespace varnel::component::marsk
{
// The strip's widgets in the order they are declared and added.
enum class InputWidget
{
    autosetupButton,
    gainKnob,
    phantomPowerSwitch,
    highPassFilterSwitch,
    phaseFlipSwitch,
    muteButton,
    expanderSwitch,
    expanderButton,
    compressorSwitch,
    compressorButton,
    equalizerSwitch,
    equalizerButton,
    clipMark,
    levelMeter,
    mixAFader,
    mixBFader,
    levelScale,
    mixAButton,
    mixBButton,
    linkButton,
};

class InputChannelPanel : public NamedPanel, public ref::Identity, public DeviceRootReferrer
{
public:
    static constexpr int width = 138;
    static constexpr int height = 607;

    // section: the strip's tooltip block, its first number the base (1100 for Input1, 1200 for
    // Input2); identityPath: the input's group below the page ("Input1", "Input2"); page: the
    // page that binds the strip and whose tree the windows bind to.
    InputChannelPanel(tooltips::TooltipKey section, ref::PropertyPath identityPath, const juce::String& defaultName,
                      DeviceRoot* page);
    // Deletes the editor windows still open.
    ~InputChannelPanel() override;

    void resized() override;

    // Where a widget lies in a strip of the given size.
    static juce::Rectangle<int> boundsOf(InputWidget which, int stripWidth, int stripHeight);

    // The click handlers of the four buttons that open windows. The auto-setup wizard opens only
    // on a page that is an AutoSetupHost.
    void openAutoSetupWindow();
    void openEqualizerWindow();
    void openCompressorWindow();
    void openExpanderWindow();

    juce::Component& widget(InputWidget which);
    Button& button(InputWidget which); // throws std::logic_error for a widget that is no button
    Knob& getGainKnob() noexcept { return gainKnob; }
    VertSlider& getFader(InputWidget which); // mixAFader or mixBFader
    Meter& getLevelMeter() noexcept { return levelMeter; }
    ClipMark& getClipMark() noexcept { return clipMark; }

    EqualizerPluginWindow* getEqualizerWindow() const noexcept { return equalizerWindow.getComponent(); }
    CompressorPluginWindow* getCompressorWindow() const noexcept { return compressorWindow.getComponent(); }
    ExpanderPluginWindow* getExpanderWindow() const noexcept { return expanderWindow.getComponent(); }
    // The page's auto-setup window; null when none is open or the page keeps none.
    AutoSetupWindow* getAutoSetupWindow() const;

    // The button table: one row per button of the strip, in widget order.
    static std::span<const StripButtonRow> buttonRows();

private:
    std::vector<std::unique_ptr<Button>> buttons; // by buttonRows()
    Knob gainKnob;
    ClipMark clipMark;
    Meter levelMeter;
    VertSlider mixAFader;
    VertSlider mixBFader;
    Picture levelScale;

    // Last, so the editors (bound to the tree below this strip) close first when the strip goes.
    WindowSlot<ExpanderPluginWindow> expanderWindow;
    WindowSlot<CompressorPluginWindow> compressorWindow;
    WindowSlot<EqualizerPluginWindow> equalizerWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputChannelPanel)
};
} // namespace varnel::component::marsk
