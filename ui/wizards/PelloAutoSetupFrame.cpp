/*
 * Builds the auto-setup wizard's frame and the shared base of its pages. createPage turns the
 * frame's current page index into a newly made page and hands it to showPage, passing false for
 * page 0 and true for every later page. Each page copies the frame's apply target once, when it is
 * made. It reaches the frame only through the base's forwarding calls, which do nothing once
 * leaveFrame has cleared the pointer. The summary page's background picture is chosen from the
 * target.
 */
#include "ui/wizards/PelloAutoSetupFrame.h"

#include "app/toolkit/Fonts.h"
#include "model/StateIds.h"
#include "ui/wizards/PelloAutoSetupChoicePages.h"
#include "ui/wizards/PelloAutoSetupMeasurementPages.h"
#include "ui/wizards/PelloAutoSetupSummaryPage.h"
#include "ui/wizards/PelloWizardImages.h"

namespace varnel::component::pello
{
namespace
{
namespace ids = tree::ids;

// The highest page index, 10, the summary page's.
constexpr int lastPage = static_cast<int>(WizardPage::summary);

MultiRes summaryBackground(ApplyTarget target)
{
    using namespace wizardImages::names;
    // Microphone and instrument get their own pictures; both, and any value outside the three
    // enumerators, fall through to the combined picture.
    switch (target)
    {
        case ApplyTarget::microphone: return wizardImages::image(summaryMicrophone);
        case ApplyTarget::instrument: return wizardImages::image(summaryInstrument);
        case ApplyTarget::both: break;
    }
    return wizardImages::image(summaryBoth);
}
} // namespace

// ---- frame ----

AutoSetupBaseComponent::AutoSetupBaseComponent(ref::Identity& parent, DeviceRoot* root, MillisecondClock clockToUse)
    : WizardFrame(&parent, root, std::move(clockToUse), false)
{
    // The first page is built at once, from whatever index the frame holds when it is constructed.
    createPage();
}

void AutoSetupBaseComponent::createPage()
{
    // An index outside 0 to 10 matches no case below, so the page already shown stays.
    const auto index = static_cast<WizardPage>(getPageIndex());
    switch (index)
    {
        case WizardPage::target: showPage(std::make_unique<AutoSetupConnectPanel>(this), false); return;
        case WizardPage::phantomPower:
            // This page always binds the microphone group's PhantomPower, whatever the target.
            showPage(std::make_unique<AutoSetupPhantomPowerSelectPanel>(
                         this, ref::PropertyPathList{ref::PropertyPath(ids::Microphone, ids::PhantomPower)}),
                     true);
            return;
        case WizardPage::microphoneLowCut:
        // One panel type serves both low-cut indices.
        case WizardPage::instrumentLowCut: showPage(std::make_unique<AutoSetupLowCutPanel>(this), true); return;
        case WizardPage::soundTest: showPage(std::make_unique<AutoSetupSoundTestPanel>(this), true); return;
        case WizardPage::preamp: showPage(std::make_unique<AutoSetupPreampPanel>(this), true); return;
        case WizardPage::compressor: showPage(std::make_unique<AutoSetupCompressorPanel>(this), true); return;
        case WizardPage::denoise: showPage(std::make_unique<AutoSetupExpanderPanel>(this), true); return;
        case WizardPage::noiseTest: showPage(std::make_unique<AutoSetupAmbientNoiseTestPanel>(this), true); return;
        case WizardPage::clipguard: showPage(std::make_unique<AutoSetupClipguardPanel>(this), true); return;
        case WizardPage::summary:
            // The target is read here, so page 0 must have written it before the wizard reaches
            // page 10.
            showPage(std::make_unique<AutoSetupConfirmationPanel>(this, summaryBackground(target)), true);
            return;
    }
    // Any other index: the page shown stays.
}

// The cast is unchecked; it holds because createPage only ever shows AutoSetupPanel subclasses.
AutoSetupPanel* AutoSetupBaseComponent::getPage() const noexcept
{
    // Only the PELLO's pages are shown here.
    return static_cast<AutoSetupPanel*>(getShownPage());
}

// ---- page base ----

AutoSetupPanel::AutoSetupPanel(AutoSetupBaseComponent* frame, MultiRes background, const juce::String& title,
                               const juce::String& subtitle)
    : WizardPanel(std::move(background), title, subtitle), baseComponent(frame),
      pageTarget(frame != nullptr ? frame->target : ApplyTarget::microphone)
{
}

AutoSetupPanel::~AutoSetupPanel() = default;

// Every forwarding call checks baseComponent, so with a null frame, or after leaveFrame,
// navigation and messages are dropped.
void AutoSetupPanel::goTo(int index)
{
    if (baseComponent != nullptr)
        baseComponent->goTo(index);
}

void AutoSetupPanel::next()
{
    if (baseComponent != nullptr)
        baseComponent->next();
}

void AutoSetupPanel::showMessage(const juce::String& text)
{
    if (baseComponent != nullptr)
        baseComponent->showMessage(text);
}

void AutoSetupPanel::clearMessage()
{
    if (baseComponent != nullptr)
        baseComponent->clearMessage();
}

void AutoSetupPanel::leaveFrame()
{
    // Only the pointer is cleared; pageTarget keeps the copy taken in the constructor.
    baseComponent = nullptr;
}

const juce::Identifier& AutoSetupPanel::targetGroup() const noexcept
{
    // Both maps to Microphone here, the same as the microphone target.
    return pageTarget == ApplyTarget::instrument ? ids::Instrument : ids::Microphone;
}

std::unique_ptr<Label> makeBodyLabel(const juce::String& text)
{
    // The label gets no property paths and an empty second string; only the shown text is set.
    return std::make_unique<Label>(ref::PropertyPathList(), juce::String(), text, juce::Justification::topLeft,
                                   regularFont(17.0f));
}
} // namespace varnel::component::pello
