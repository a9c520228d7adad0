#pragma once
// The last page of the MARSK auto-setup wizard: what the wizard left in the input's parameters
// as they read when the page is shown (gain, and on the advanced path phantom power, low-cut,
// expander, compressor and the equalizer switched off), and "Finish", which closes the wizard.

#include "app/toolkit/Button.h"
#include "model/ListeningPropertyBinder.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

namespace varnel::component::marsk
{
class AutoSetupConfirmationPanel : public AutoSetupPanel, public ref::ListeningPropertyBinder
{
public:
    explicit AutoSetupConfirmationPanel(AutoSetupBaseComponent* frame);

    // The indicators and the gain as the tree has them now.
    void bindingsComplete() override;
    void refresh(juce::Value& value) override { onValueChanged(value); }
    // Only the gain follows later changes.
    void onValueChanged(juce::Value& value);
    // Closes the wizard window (once the click has been handled); writes nothing.
    void onFinish();

    void resized() override;

    const Label& getGainValue() const noexcept { return *gainValue; }
    const Button& getPhantomPowerIndicator() const noexcept { return *phantomPowerIndicator; }
    const Button& getLowCutIndicator() const noexcept { return *lowCutIndicator; }
    const Button& getExpanderIndicator() const noexcept { return *expanderIndicator; }
    const Button& getCompressorIndicator() const noexcept { return *compressorIndicator; }
    const Button& getEqualizerIndicator() const noexcept { return *equalizerIndicator; }
    VarnelTextButton& getFinishButton() noexcept { return *finishButton; }

private:
    void valueChanged(juce::Value& value) override { onValueChanged(value); }

    std::unique_ptr<Label> phantomPowerLabel;
    std::unique_ptr<Button> phantomPowerIndicator;
    std::unique_ptr<Label> lowCutLabel;
    std::unique_ptr<Button> lowCutIndicator;
    std::unique_ptr<Label> gainLabel;
    std::unique_ptr<Label> gainValue;
    std::unique_ptr<Label> expanderLabel;
    std::unique_ptr<Button> expanderIndicator;
    std::unique_ptr<Label> compressorLabel;
    std::unique_ptr<Button> compressorIndicator;
    std::unique_ptr<Label> equalizerLabel;
    std::unique_ptr<Label> equalizerHint;
    std::unique_ptr<Button> equalizerIndicator;
    std::unique_ptr<VarnelTextButton> finishButton;
};

// The gain as the summary shows it: whole decibels (halves to the even neighbour), a blank and
// the translated unit.
juce::String gainText(double decibels);
} // namespace varnel::component::marsk
