#pragma once
// The PELLO's auto-setup wizard: its window content (the wizard frame with the PELLO's pages
// and the apply target) and the base of its pages.
//
// Pages by index: 0 target, 1 phantom power, 2 and 3 low cut (microphone, instrument), 4 gain
// measurement, 5 preamp style, 6 compressor, 7 denoise, 8 noise measurement, 9 clipguard,
// 10 summary. Every visit builds its page anew and binds it to the page's parameter tree.
//
// Lifetime: the AutoSetupWindow owns the frame, the frame owns the page shown (see WizardFrame).

#include "app/toolkit/Label.h"
#include "ui/wizards/WizardFrame.h"

#include <memory>

namespace varnel::component::pello
{
class AutoSetupPanel;

// The inputs the wizard sets up.
enum class ApplyTarget
{
    microphone = 0,
    instrument = 1,
    both = 2,
};

// The page indices the transitions use.
enum class WizardPage
{
    target = 0,
    phantomPower = 1,
    microphoneLowCut = 2,
    instrumentLowCut = 3,
    soundTest = 4,
    preamp = 5,
    compressor = 6,
    denoise = 7,
    noiseTest = 8,
    clipguard = 9,
    summary = 10,
};

class AutoSetupBaseComponent : public WizardFrame
{
public:
    // Shows page 0. The clock times the measurement pages (tests pass their own).
    AutoSetupBaseComponent(ref::Identity& parent, DeviceRoot* deviceRoot,
                           MillisecondClock clock = systemMillisecondClock());

    // Builds the page of the page index and shows it; an index outside the pages does nothing.
    void createPage() override;

    using WizardFrame::goTo;
    void goTo(WizardPage index) { goTo(static_cast<int>(index)); }

    // Written by page 0 before any other page is made; read by the others.
    ApplyTarget target = ApplyTarget::microphone;

    AutoSetupPanel* getPage() const noexcept;
    InformationBar& getInfoBar() noexcept { return getInformationBar(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AutoSetupBaseComponent)
};

// The base of the wizard's pages: the background picture, title and subtitle.
class AutoSetupPanel : public WizardPanel
{
public:
    // The strings are already translated; an empty one shows no label.
    AutoSetupPanel(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                   const juce::String& subtitle);
    ~AutoSetupPanel() override;

    // The frame's navigation and messages; nothing once the page has left the frame.
    void goTo(int index);
    void goTo(WizardPage index) { goTo(static_cast<int>(index)); }
    void next();
    void showMessage(const juce::String& text);
    void clearMessage();

    AutoSetupBaseComponent* getBaseComponent() const noexcept { return baseComponent; }
    // The page leaves the frame: it stops what it runs and no longer reaches the frame.
    void leaveFrame() override;

protected:
    // The target the frame had when the page was made.
    ApplyTarget target() const noexcept { return pageTarget; }
    // The target input's group: "Instrument" for the instrument, else "Microphone".
    const juce::Identifier& targetGroup() const noexcept;

private:
    AutoSetupBaseComponent* baseComponent;
    ApplyTarget pageTarget;
};

// A body text of the pages: no path, the regular font of height 17, top left.
std::unique_ptr<Label> makeBodyLabel(const juce::String& text);
} // namespace varnel::component::pello
