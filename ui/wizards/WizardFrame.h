#pragma once
// What both auto-setup wizards' frames are: one page at a time, the page indices left behind
// for Back, the Back button and the message bar, over the page's parameter tree. Each wizard
// says which page an index shows (createPage) and keeps what its pages choose.
//
// The frame is bound below the identity that opened it (its one path is the empty relative
// path), so every page's relative paths resolve there.
//
// Lifetime: the wizard's window owns the frame, the frame owns the page shown. A page that
// navigates from inside one of its own handlers (a click, the end of its countdown) is not
// deleted under that handler: the frame tells it that it left and keeps it, inert, until the
// message loop comes back, or until the frame itself goes.

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/InformationBar.h"
#include "app/toolkit/MillisecondClock.h"
#include "app/toolkit/Picture.h"
#include "app/toolkit/TextButton.h"
#include "model/Identity.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace varnel::component
{
// A page of a wizard: a picture drawn stretched over the whole frame, with a title and an
// optional subtitle at the top.
class WizardPanel : public Picture
{
public:
    // The texts come translated; an empty one shows no label.
    WizardPanel(MultiRes background, const juce::String& title, const juce::String& subtitle);

    // The frame replaced the page. The page stays alive until the handler that led here has
    // returned, but must neither act nor write any more: a running measurement ends here.
    virtual void leaveFrame() {}

    void setSubtitle(const juce::String& text);

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getSubtitleLabel() const noexcept { return subtitleLabel; }

protected:
    // Places title and subtitle; returns what is left for the page's content (at full size
    // (0, 100, 945, 395)): the bottom 98 pixels belong to the page's buttons and warnings
    // and to the frame's message bar.
    juce::Rectangle<int> layoutContent();
    void setHeadingColour(juce::Colour colour);

private:
    juce::Label titleLabel;
    juce::Label subtitleLabel;
};

class WizardFrame : public juce::Component, public ref::Identity
{
public:
    static constexpr int frameWidth = 945;
    static constexpr int frameHeight = 593;

    ~WizardFrame() override;

    void goTo(int index);
    void next();
    // The page before the last move; the first page when there is none.
    void back();

    // The message bar: a warning with the text (hidden when empty), or no message. A message
    // stays while the user moves between pages: only clearMessage (a measurement's start), a
    // new message or the bar's close button (which hides the bar and keeps its text) change it.
    void showMessage(const juce::String& text);
    void clearMessage();

    void paint(juce::Graphics& g) override;
    void resized() override;

    int getPageIndex() const noexcept { return pageIndex; }
    const std::vector<int>& getHistory() const noexcept { return history; }
    DeviceRoot* getDeviceRoot() const noexcept { return deviceRoot; }
    const MillisecondClock& getClock() const noexcept { return clock; }
    InformationBar& getInformationBar() noexcept { return infoBar; }
    VarnelTextButton& getBackButton() noexcept { return backButton; }

protected:
    // parent: the identity the pages' paths resolve below; clock: the time source of the
    // measurement pages' countdowns; closableMessages: the message bar has a close button.
    // The wizard shows its first page (createPage) once it is built.
    WizardFrame(ref::Identity* parent, DeviceRoot* deviceRoot, MillisecondClock clock, bool closableMessages);

    // Shows the page of the page index (showPage); an index without a page keeps the page shown.
    virtual void createPage() = 0;
    // Replaces the page shown (the frame owns the new one) and binds the new page to the page's
    // parameter tree when it uses parameters. The message bar keeps its message.
    void showPage(std::unique_ptr<WizardPanel> page, bool backVisible);
    WizardPanel* getShownPage() const noexcept { return page.get(); }

private:
    void dropLeftPages();

    DeviceRoot* deviceRoot;
    int pageIndex = 0;
    std::vector<int> history;
    VarnelTextButton backButton;
    InformationBar infoBar;
    std::unique_ptr<WizardPanel> page;
    std::vector<std::unique_ptr<WizardPanel>> leftPages; // replaced, deleted once their handlers returned
    MillisecondClock clock;

    JUCE_DECLARE_NON_COPYABLE(WizardFrame)
};
} // namespace varnel::component
