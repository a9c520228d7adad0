#include "ui/wizards/MarskAutoSetupWindow.h"

#include "model/Binding.h"
#include "ui/wizards/MarskAutoSetupFrame.h"

namespace varnel::component::marsk
{
juce::String autoSetupWindowTitle(const juce::String& inputName)
{
    return juce::translate("Autosetup wizard") + " - " + inputName;
}

AutoSetupWindow::AutoSetupWindow(const juce::String& title, std::unique_ptr<AutoSetupBaseComponent> frame)
    : PopupWindow(title, std::move(frame), true)
{
}

AutoSetupBaseComponent& AutoSetupWindow::getFrame() const
{
    return *static_cast<AutoSetupBaseComponent*>(getContentComponent());
}

AutoSetupWindowHolder::~AutoSetupWindowHolder()
{
    close();
}

AutoSetupWindow& AutoSetupWindowHolder::open(ref::Identity& input, const juce::String& inputName, DeviceRoot& page,
                                              MillisecondClock clock)
{
    // The open wizard goes first, so a measurement it runs has put its gain back before the
    // new one starts.
    close();
    auto* opened =
        new AutoSetupWindow(autoSetupWindowTitle(inputName),
                            std::make_unique<AutoSetupBaseComponent>(&input, &page, std::move(clock)));
    window = opened;
    if (auto* root = page.getParameterTree().root.get())
        ref::forEachIdentity(&opened->getFrame(),
                             [root](ref::Identity* identity) { tree::bindIdentity(root, identity); });
    return *opened;
}

void AutoSetupWindowHolder::close()
{
    delete window.getComponent();
    window = nullptr;
}

AutoSetupWindow* openAutoSetupWizard(ref::Identity& input, const juce::String& inputName, DeviceRoot* page)
{
    auto* host = dynamic_cast<AutoSetupHost*>(page);
    if (host == nullptr)
        return nullptr;
    return &host->getAutoSetupWindows().open(input, inputName, *page);
}
} // namespace varnel::component::marsk
