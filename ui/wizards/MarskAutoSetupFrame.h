#pragma once
// The frame of the MARSK auto-setup wizard: it shows one page at a time, keeps the pages left
// behind for Back, the advanced flag chosen on page 1, the Back button and the message bar.
//
// The frame is bound below the input strip that opened it (its one path is the empty
// relative path, its explicit parent the strip), so every page's relative paths resolve in
// that input's group: one wizard serves both inputs.
//
// Lifetime: the frame lives in an AutoSetupWindow that the MARSK page deletes before its
// parameter tree (AutoSetupWindowHolder). A page that navigates from inside one of its own
// handlers (a click, the end of its countdown) is not deleted under that handler: the frame
// keeps it, inert, until the message loop comes back, or until the frame itself goes.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/InformationBar.h"
#include "app/toolkit/MillisecondClock.h"
#include "app/toolkit/TextButton.h"
#include "model/Identity.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace varnel::component::marsk
{
class AutoSetupBaseComponent : public juce::Component, public ref::Identity
{
public:
    static constexpr int frameWidth = 945;
    static constexpr int frameHeight = 593;

    // channel: the input strip's identity; clock: the time source of the measurement pages'
    // countdowns.
    AutoSetupBaseComponent(ref::Identity* channel, DeviceRoot* deviceRoot,
                           MillisecondClock clock = systemMillisecondClock());
    ~AutoSetupBaseComponent() override;

    // Builds the page of pageIndex and shows it; nothing for an index outside the pages.
    void createPage();
    // Replaces the page shown (the frame owns the new one) and binds it when it uses
    // parameters.
    void showPage(std::unique_ptr<juce::Component> page, bool backVisible);

    void goTo(int index);
    void next();
    void back();

    // The message bar: a warning with the text (hidden when empty), or no message.
    void showMessage(const juce::String& text);
    void clearMessage();

    void paint(juce::Graphics& g) override;
    void resized() override;

    bool& advancedFlag() noexcept { return advanced; }
    int getPageIndex() const noexcept { return pageIndex; }
    const std::vector<int>& getHistory() const noexcept { return history; }
    juce::Component* getPage() const noexcept { return page.get(); }
    DeviceRoot* getDeviceRoot() const noexcept { return deviceRoot; }
    const MillisecondClock& getClock() const noexcept { return clock; }
    InformationBar& getInformationBar() noexcept { return infoBar; }
    VarnelTextButton& getBackButton() noexcept { return backButton; }

private:
    void dropLeftPages();

    DeviceRoot* deviceRoot;
    bool advanced = false;
    int pageIndex = 0;
    std::vector<int> history;
    VarnelTextButton backButton;
    InformationBar infoBar;
    std::unique_ptr<juce::Component> page;
    std::vector<std::unique_ptr<juce::Component>> leftPages; // replaced, deleted once their handlers returned
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE(AutoSetupBaseComponent)
};
} // namespace varnel::component::marsk
