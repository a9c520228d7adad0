#include "ui/wizards/MarskAutoSetupFrame.h"

#include "app/Glyphs.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/LayoutHelpers.h"
#include "app/toolkit/Palette.h"
#include "model/Binding.h"
#include "ui/wizards/MarskAutoSetupPages.h"
#include "ui/wizards/MarskAutoSetupPanel.h"

namespace varnel::component::marsk
{
namespace
{
constexpr int sideMargin = 30;
constexpr int backButtonTop = 37;
constexpr int titleStripHeight = 100;
constexpr int backButtonMinimumWidth = 80;
constexpr int messageBarStrip = 24;
constexpr int messageBarInset = 10;
} // namespace

AutoSetupBaseComponent::AutoSetupBaseComponent(ref::Identity* channel, DeviceRoot* root, MillisecondClock timeSource)
    : ref::Identity(ref::PropertyPathList{ref::PropertyPath()}, channel), deviceRoot(root),
      backButton(VarnelTextButton::Style::back, {}, regularFont(13.0f)), infoBar(true), clock(std::move(timeSource))
{
    addAndMakeVisible(backButton);
    addChildComponent(infoBar);
    infoBar.setVisible(false);

    backButton.setButtonText(glyphs::leftArrow + " " + juce::translate("Back"));
    backButton.setFont(boldFont(15.0f));
    backButton.onClick = [this] { back(); };

    setSize(frameWidth, frameHeight);
    createPage();
}

AutoSetupBaseComponent::~AutoSetupBaseComponent()
{
    // The page shown and those left behind go while the tree they are bound to still exists
    // (the page deletes the window before its tree).
    if (auto* panel = dynamic_cast<AutoSetupPanel*>(page.get()))
        panel->pageLeft();
    page.reset();
    leftPages.clear();
}

void AutoSetupBaseComponent::createPage()
{
    auto built = makeAutoSetupPage(pageIndex, this);
    if (built == nullptr)
        return;
    showPage(std::move(built), pageIndex != indexOfPage(AutoSetupPage::connect));
}

void AutoSetupBaseComponent::showPage(std::unique_ptr<juce::Component> newPage, bool backVisible)
{
    if (page != nullptr)
    {
        removeChildComponent(page.get());
        if (auto* panel = dynamic_cast<AutoSetupPanel*>(page.get()))
            panel->pageLeft();
        // The old page may be the one whose handler is running: it goes once the message loop
        // comes back.
        leftPages.push_back(std::move(page));
        juce::MessageManager::callAsync([frame = juce::Component::SafePointer<AutoSetupBaseComponent>(this)] {
            if (frame != nullptr)
                frame->dropLeftPages();
        });
    }
    page = std::move(newPage);

    if (page != nullptr)
    {
        addAndMakeVisible(*page);
        page->toBack();
        if (auto* identity = dynamic_cast<ref::Identity*>(page.get()); identity != nullptr && deviceRoot != nullptr)
            tree::bindComponentTree(identity, deviceRoot->getParameterTree().root.get());
    }
    backButton.setVisible(backVisible);
    resized();
    repaint();
}

void AutoSetupBaseComponent::dropLeftPages()
{
    leftPages.clear();
}

void AutoSetupBaseComponent::goTo(int index)
{
    if (index == pageIndex)
        return;
    history.push_back(pageIndex);
    pageIndex = index;
    createPage();
}

void AutoSetupBaseComponent::next()
{
    history.push_back(pageIndex);
    ++pageIndex;
    createPage();
}

void AutoSetupBaseComponent::back()
{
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

void AutoSetupBaseComponent::showMessage(const juce::String& text)
{
    infoBar.setMessage(text, InformationBar::MessageKind::warning);
}

void AutoSetupBaseComponent::clearMessage()
{
    infoBar.setMessage({}, InformationBar::MessageKind::plain);
}

void AutoSetupBaseComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void AutoSetupBaseComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (page != nullptr)
        page->setBounds(0, 0, w, h);

    const int titleStrip = juce::jmin(h, titleStripHeight);
    fitTextButtonWidth(
        backButton,
        {sideMargin, backButtonTop, juce::jmax(0, w - 2 * sideMargin), juce::jmax(0, titleStrip - 2 * backButtonTop)},
        backButtonMinimumWidth);

    const int g = juce::jmin(h - titleStrip, messageBarStrip);
    infoBar.placeIn({messageBarInset, h - g, w - messageBarInset, g});
    infoBar.resized();
}
} // namespace varnel::component::marsk
