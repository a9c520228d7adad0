#pragma once
// The PELLO wizard's last page: what it set for the target input, read back from the parameter
// tree (switches as check marks, the gain in whole dB, the preamp style as a word); for both
// inputs only the two gains. "Finish" closes the wizard.

#include "app/toolkit/Button.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/PelloAutoSetupFrame.h"

namespace varnel::component::pello
{
class AutoSetupConfirmationPanel final : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    static constexpr int rowHeight = 47;

    // The rows of the summary, top to bottom for the targets that show them.
    enum class Row
    {
        phantomPower,
        lowCut,
        microphoneGain,
        instrumentGain,
        denoise,
        compressor,
        clipguard,
        preamp,
    };

    AutoSetupConfirmationPanel(AutoSetupBaseComponent* frame, MultiRes background);

    // Fills check marks, gains and the preamp word once the page is bound.
    void bindingsComplete() override;
    // The binder's refresh and the value listener: the gains follow the device.
    void refresh(juce::Value& value) override { onValueChanged(value); }
    void onValueChanged(juce::Value& value);
    // "Finish": the wizard's window closes (with the message loop's next round).
    void onFinish();

    void resized() override;

    // The gain text of a value: rounded to the nearest whole dB (halves to even), then " dB".
    static juce::String gainText(const juce::var& value);

    Label& getRowLabel(Row row) noexcept;
    // The check mark of a switch row; null for the gain and preamp rows.
    Button* getCheck(Row row) noexcept;
    // The value label of a gain or the preamp row; null for the switch rows.
    Label* getValue(Row row) noexcept;
    VarnelTextButton& getFinishButton() noexcept { return finishButton; }

private:
    void valueChanged(juce::Value& value) override { onValueChanged(value); }
    void placeRow(Row row, int y, int height, int labelX, int labelWidth, int valueX, int valueWidth);

    // In declaration order of the summary's widgets.
    Label phantomLabel;
    Button phantomCheck;
    Label lowCutLabel;
    Button lowCutCheck;
    Label microphoneGainLabel;
    Label microphoneGainValue;
    Label instrumentGainLabel;
    Label instrumentGainValue;
    Label denoiseLabel;
    Button denoiseCheck;
    Label compressorLabel;
    Button compressorCheck;
    Label clipguardLabel;
    Button clipguardCheck;
    Label preampLabel;
    Label preampValue;
    VarnelTextButton finishButton;
};
} // namespace varnel::component::pello
