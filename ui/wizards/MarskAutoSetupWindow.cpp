#include "ui/wizards/MarskAutoSetupWindow.h"

#include "model/Binding.h"
#include "model/ListeningPropertyBinder.h"
#include "model/StateIds.h"
#include "ui/wizards/MarskAutoSetupFrame.h"

namespace varnel::component::marsk
{
// Bound to the input's calibration status, gain and mute, below the input strip. It waits for
// one answer of the device (a status other than 0) to the calibration the wizard let go of, and
// writes the gain and mute again then (writing values the tree already holds sends nothing).
// After that answer, after the time the device takes at most, or once the strip is gone, it
// does nothing more: a later calibration's end, or a gain the user set since, is none of its
// business.
class CalibrationAftermath final : public ref::ListeningPropertyBinder
{
public:
    CalibrationAftermath(ref::Identity& input, double gainToKeep, bool mutedToKeep, MillisecondClock clockToUse)
        : ref::ListeningPropertyBinder(ref::PropertyPathList{ref::PropertyPath(), statusPath(), gainPath(), mutePath()},
                                       &input),
          strip(dynamic_cast<juce::Component*>(&input)), gain(gainToKeep), muted(mutedToKeep),
          clock(std::move(clockToUse)), armedAt(clock())
    {
    }

    bool isWaiting() const
    {
        return !answered && strip != nullptr
               && clock() - armedAt <= static_cast<juce::uint32>(AutoSetupWindowHolder::lateAnswerMs);
    }

private:
    static ref::PropertyPath statusPath() { return {tree::ids::CalibrationStatus}; }
    static ref::PropertyPath gainPath() { return {tree::ids::Volume}; }
    static ref::PropertyPath mutePath() { return {tree::ids::Mute}; }

    void valueChanged(juce::Value& value) override
    {
        const auto* path = pathOf(value);
        if (path == nullptr || *path != statusPath() || ref::intFromVar(value.getValue()) == 0 || !isWaiting())
            return;
        answered = true;
        ref::setDouble(*this, gainPath(), gain);
        ref::setBool(*this, mutePath(), muted);
    }

    juce::Component::SafePointer<juce::Component> strip;
    double gain;
    bool muted;
    MillisecondClock clock;
    juce::uint32 armedAt;
    bool answered = false;
};

juce::String autoSetupWindowTitle(const juce::String& inputName)
{
    return juce::translate("Autosetup wizard") + " - " + inputName;
}

AutoSetupWindow::AutoSetupWindow(const juce::String& title, std::unique_ptr<AutoSetupBaseComponent> frame,
                                 juce::Component* page)
    : PopupWindow(title, std::move(frame), true, page)
{
}

AutoSetupBaseComponent& AutoSetupWindow::getFrame() const
{
    return *static_cast<AutoSetupBaseComponent*>(getContentComponent());
}

AutoSetupWindowHolder::AutoSetupWindowHolder() = default;

AutoSetupWindowHolder::~AutoSetupWindowHolder()
{
    close();
    forgetCalibration();
}

AutoSetupWindow& AutoSetupWindowHolder::open(ref::Identity& input, const juce::String& inputName, DeviceRoot& page,
                                             MillisecondClock clock)
{
    // The open wizard goes first, so a measurement it runs has put its gain back before the
    // new one starts.
    return window.replace(
        [&] {
            return std::make_unique<AutoSetupWindow>(
                autoSetupWindowTitle(inputName),
                std::make_unique<AutoSetupBaseComponent>(&input, &page, std::move(clock)),
                dynamic_cast<juce::Component*>(&page));
        },
        &page);
}

void AutoSetupWindowHolder::close()
{
    window.close();
}

void AutoSetupWindowHolder::keepAfterCalibration(DeviceRoot& page, ref::Identity& input, double gain, bool muted,
                                                 MillisecondClock clock)
{
    aftermath = std::make_unique<CalibrationAftermath>(input, gain, muted, std::move(clock));
    tree::bindIdentity(page.getParameterTree().root.get(), aftermath.get());
}

bool AutoSetupWindowHolder::keepsAfterCalibration() const
{
    return aftermath != nullptr && aftermath->isWaiting();
}

void AutoSetupWindowHolder::forgetCalibration()
{
    aftermath.reset();
}

AutoSetupWindowHolder* holderOf(const AutoSetupBaseComponent& frame)
{
    auto* host = dynamic_cast<AutoSetupHost*>(frame.getDeviceRoot());
    return host != nullptr ? &host->getAutoSetupWindows() : nullptr;
}

AutoSetupWindow* openAutoSetupWizard(ref::Identity& input, const juce::String& inputName, DeviceRoot* page)
{
    auto* host = dynamic_cast<AutoSetupHost*>(page);
    if (host == nullptr)
        return nullptr;
    return &host->getAutoSetupWindows().open(input, inputName, *page);
}
} // namespace varnel::component::marsk
