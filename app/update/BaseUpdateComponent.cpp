/*
 * Builds the title, action button and logo shared by the update pages. The button's click goes
 * through the virtual onButtonClicked, and the base version closes the holding window later.
 */
#include "app/update/BaseUpdateComponent.h"

#include "app/ApplicationIcon.h"
#include "app/toolkit/Palette.h"
#include "app/update/UpdateLayout.h"
#include "app/update/UpdateWindowClose.h"

namespace varnel::component
{
BaseUpdateComponent::BaseUpdateComponent()
    : titleLabel(std::make_shared<juce::Label>()), actionButton(makeUpdateButton(VarnelTextButton::Style::action, {}))
{
    styleUpdateTitle(*titleLabel);
    addAndMakeVisible(*titleLabel);
    // The lambda calls the virtual function, so a click reaches the override of whatever page
    // subclass this is.
    actionButton->onClick = [this] { onButtonClicked(); };
    addAndMakeVisible(*actionButton);
    logo.setImage(applicationIcon(), juce::RectanglePlacement::centred);
    addAndMakeVisible(logo);
}

void BaseUpdateComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void BaseUpdateComponent::resized()
{
    actionButton->setBounds(updateLayout::actionButton);
    titleLabel->setBounds(updateLayout::title);
    logo.setBounds(updateLayout::logo);
}

void BaseUpdateComponent::onButtonClicked()
{
    closeTopLevelWindowSoon();
}

void BaseUpdateComponent::closeTopLevelWindowSoon(std::function<void()> afterwards)
{
    // When the page is its own top-level component it lies in no window, so only afterwards runs,
    // at once.
    if (auto* window = getTopLevelComponent(); window != this)
        update::closeUpdateWindowSoon(*window, std::move(afterwards));
    else if (afterwards)
        afterwards();
}
} // namespace varnel::component
