/*
 * Runs a wizard's frame and lays out its pages. A panel places its headings and returns the rest
 * of itself for its content. The frame shows one page at a time and keeps a history of indices for
 * Back. goTo, next and back update the index and then call the wizard's createPage, which hands a
 * new page to showPage; showPage binds that page to the device's parameter tree. A replaced page
 * is told it left and is deleted once the message loop returns.
 */
#include "ui/wizards/WizardFrame.h"

#include "app/Glyphs.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "model/Binding.h"

namespace varnel::component
{
namespace
{
constexpr int sideMargin = 30;
constexpr int backButtonTop = 37;
constexpr int titleStripHeight = 100;
constexpr int backButtonMinimumWidth = 80;
constexpr int messageBarStrip = 24;
constexpr int messageBarInset = 10;
// A page's headings and the strip at its bottom for its buttons and the message bar.
constexpr int subtitleGap = 35;
constexpr int subtitleHeight = 25;
constexpr int pageBottomReserve = 98;
} // namespace

WizardPanel::WizardPanel(MultiRes background, const juce::String& title, const juce::String& subtitle)
    : Picture(std::move(background), true, MultiRes::stretchToFit)
{
    const auto setUpHeading = [this](juce::Label& label, const juce::String& text, float height) {
        if (text.isEmpty())
            return;
        label.setText(text, juce::dontSendNotification);
        label.setFont(regularFont(height));
        label.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(label);
    };
    setUpHeading(titleLabel, title, 33.0f);
    setUpHeading(subtitleLabel, subtitle, 22.0f);
}

void WizardPanel::setSubtitle(const juce::String& text)
{
    subtitleLabel.setText(text, juce::dontSendNotification);
}

void WizardPanel::setHeadingColour(juce::Colour colour)
{
    titleLabel.setColour(juce::Label::textColourId, colour);
    subtitleLabel.setColour(juce::Label::textColourId, colour);
}

juce::Rectangle<int> WizardPanel::layoutContent()
{
    const int w = getWidth();
    const int h = getHeight();
    // Heights are clamped to the panel's, so a short panel squeezes the labels instead of giving
    // them negative sizes.
    const int t = juce::jmin(h, titleStripHeight);
    if (titleLabel.getParentComponent() == this)
        titleLabel.setBounds(0, 0, w, t);
    if (subtitleLabel.getParentComponent() == this)
    {
        // r is the height between the title strip and the bottom 24-pixel strip. At 945 x 593, t =
        // 100 and r = 469, so the subtitle lands at (0, 135, 945, 25).
        const int r = h - t - juce::jmin(h - t, messageBarStrip);
        subtitleLabel.setBounds(0, t + juce::jmin(r, subtitleGap), w,
                                juce::jmin(r - juce::jmin(r, subtitleGap), subtitleHeight));
    }
    // At 593 high, top = min(100, 495) = 100 and the content is 395 high. Below 198 high, top
    // becomes h - 98 and the height is 0.
    const int top = juce::jmin(t, h - pageBottomReserve);
    return {0, top, w, (h - pageBottomReserve) - top};
}

WizardFrame::WizardFrame(ref::Identity* parent, DeviceRoot* root, MillisecondClock timeSource, bool closableMessages)
    : ref::Identity(ref::PropertyPathList{ref::PropertyPath()}, parent), deviceRoot(root),
      backButton(VarnelTextButton::Style::back, {}, regularFont(13.0f)), infoBar(closableMessages),
      clock(std::move(timeSource))
{
    addAndMakeVisible(backButton);
    addChildComponent(infoBar);
    clearMessage();

    backButton.setButtonText(glyphs::leftArrow + " " + juce::translate("Back"));
    backButton.setFont(boldFont(15.0f));
    backButton.onClick = [this] { back(); };

    setSize(frameWidth, frameHeight);
}

WizardFrame::~WizardFrame()
{
    // The page shown and those left behind go while the tree they are bound to still exists
    // (the device page deletes the wizard's window before its tree).
    if (page != nullptr)
        page->leaveFrame();
    page.reset();
    // Pages left behind whose async deletion has not yet run go here too.
    leftPages.clear();
}

void WizardFrame::showPage(std::unique_ptr<WizardPanel> newPage, bool backVisible)
{
    // The message bar stays as it is: a warning goes with the user to the next pages (a gain
    // found on a clipping signal is still said there) until a measurement starts again.
    if (page != nullptr)
    {
        removeChildComponent(page.get());
        page->leaveFrame();
        // The old page may be the one whose handler is running: it goes once the message loop
        // comes back.
        leftPages.push_back(std::move(page));
        // The SafePointer makes the call do nothing if the frame is gone by then. When several
        // calls are pending, the first empties the list.
        juce::MessageManager::callAsync([frame = juce::Component::SafePointer<WizardFrame>(this)] {
            if (frame != nullptr)
                frame->dropLeftPages();
        });
    }
    page = std::move(newPage);

    if (page != nullptr)
    {
        addAndMakeVisible(*page);
        // The page covers the whole frame, so it goes behind the Back button and message bar added
        // earlier.
        page->toBack();
        auto* root = deviceRoot != nullptr ? deviceRoot->getParameterTree().root.get() : nullptr;
        // Only pages that are also identities are bound, and only when the frame has a device
        // root.
        if (auto* identity = dynamic_cast<ref::Identity*>(page.get()); identity != nullptr && root != nullptr)
            tree::bindComponentTree(identity, root);
    }
    backButton.setVisible(backVisible);
    resized();
    repaint();
}

void WizardFrame::dropLeftPages()
{
    leftPages.clear();
}

void WizardFrame::goTo(int index)
{
    // Moving to the shown index adds no history entry, so Back never returns to the same page.
    if (index == pageIndex)
        return;
    history.push_back(pageIndex);
    pageIndex = index;
    createPage();
}

void WizardFrame::next()
{
    history.push_back(pageIndex);
    ++pageIndex;
    createPage();
}

void WizardFrame::back()
{
    // From page 0, next() then goTo(4) leaves history [0, 1]; back() shows 1, then 0, and any
    // further back() stays on 0.
    if (history.empty())
    {
        pageIndex = 0;
    }
    else
    {
        pageIndex = history.back();
        history.pop_back();
    }
    createPage();
}

void WizardFrame::showMessage(const juce::String& text)
{
    infoBar.setMessage(text, InformationBar::MessageKind::warning);
}

void WizardFrame::clearMessage()
{
    infoBar.setMessage({}, InformationBar::MessageKind::plain);
}

void WizardFrame::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void WizardFrame::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (page != nullptr)
        page->setBounds(0, 0, w, h);

    const int titleStrip = juce::jmin(h, titleStripHeight);
    // At full size the button is 30 in and 37 down, at most 885 wide and 26 high. jmax keeps both
    // at 0 or more.
    fitTextButtonWidth(
        backButton,
        {sideMargin, backButtonTop, juce::jmax(0, w - 2 * sideMargin), juce::jmax(0, titleStrip - 2 * backButtonTop)},
        backButtonMinimumWidth);

    // At full size the bar gets (10, 569, 935, 24) and reaches the right edge.
    const int strip = juce::jmin(h - titleStrip, messageBarStrip);
    const int inset = juce::jmin(w, messageBarInset);
    infoBar.placeIn({inset, h - strip, w - inset, strip});
    infoBar.resized();
}
} // namespace varnel::component
