#pragma once
// One of the PELLO page's two input strips (0 microphone, 1 instrument): gain, low cut,
// clipguard, phantom power (microphone only), preamp style, denoise, compressor and mute of its
// input; its level, clipping and the compressor's gain reduction; and the buttons that start the
// device's auto-gain and denoise measurements. Its widgets are made from a table and resolve
// their paths below the strip's group ("Main/Microphone" or "Main/Instrument").
//
// The strip talks to the device directly in two places only: the one-shot commands around a
// measurement (through the page, with polling paused) and, at 96 kHz, the denoise and
// compressor switches in the device's pending settings.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/Knob.h"
#include "app/toolkit/NamedPanel.h"
#include "app/toolkit/RotaryMeter.h"
#include "model/Identity.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace varnel::component::pello
{
class PelloComponent;

// The strip's widgets in child order.
enum class InputWidget
{
    phantomPower,
    lowCut,
    clean,
    warm,
    vivid,
    denoise,
    compress,
    mute,
    gainKnob,
    autogain,
    gainReduction,
    levelScale,
    levelMeter,
    clipMark,
    clipguard,
    channelIcon,
    denoiseLock,
    compressLock,
};

struct InputWidgetRow
{
    InputWidget widget;
    const char* name;
    enum class Kind
    {
        imageSwitch, // toggling image button without text
        styleSwitch, // toggling button with a text, green while on
        muteSwitch,  // toggling button with a text, white in every state
        momentary,   // a button that starts something and springs back
        knob,
        ring,
        picture,
        meter,
        clipMark,
        lockOverlay, // hidden until the strip is locked
    } kind;
    const juce::Identifier* property;       // null: bound to nothing
    std::array<std::string_view, 2> images; // by channel
    const char* text;                       // button text, translated when shown
    std::array<juce::Rectangle<int>, 2> at; // by channel; empty: not on that strip
    int tip;                                // relative to the strip's tooltip base; 0 none
    bool centredAtImageSize;                // placed at its default image's size in the middle of `at`
};

std::span<const InputWidgetRow> inputWidgetRows();

class InputChannelPanel : public NamedPanel, public ref::Identity, public DeviceRootReferrer
{
public:
    static constexpr int width = 166;
    static constexpr int height = 292;

    // channel: 0 microphone, 1 instrument.
    InputChannelPanel(tooltips::TooltipKey key, ref::PropertyPathList paths, const juce::String& defaultName,
                      DeviceRoot* page, int channel);

    void resized() override;

    // At 96 kHz the device runs neither denoise nor compressor: locking switches off the ones
    // that are on (remembering them) and covers both buttons; unlocking switches the remembered
    // ones on again.
    void setDspLockedForHighRate(bool locked);
    bool isDspLocked() const noexcept { return dspLocked; }

    // A measurement needs the device's answers: Autogain and Denoise show disabled from the
    // strip's construction until the page has read its device, and are enabled from then on (the
    // 96 kHz lock covers Denoise apart from this).
    void enableMeasurements();

    // The measurement windows' callbacks: hide the banner, show the result and tell the device
    // the window closed.
    void onDenoiseFinished(bool keep);
    void onAutogainFinished();

    int getChannel() const noexcept { return channel; }
    // Null for a widget the strip does not have (the instrument's phantom power).
    juce::Component* widget(InputWidget which) const;
    Button& button(InputWidget which) const;
    Knob& getGainKnob() const;
    RotaryMeter& getGainReductionRing() const;

private:
    void onAutogainClicked();
    void onDenoiseClicked();
    void onCompressClicked();
    PelloComponent* page() const;
    // Writes a denoise or compressor switch into the device's pending settings.
    void writePendingSwitch(InputWidget which, bool on) const;

    int channel;
    bool rememberedDenoise = false;
    bool rememberedCompress = false;
    bool dspLocked = false;
    std::vector<std::unique_ptr<juce::Component>> widgets; // by InputWidget

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputChannelPanel)
};
} // namespace varnel::component::pello
