#include "app/update/BaseUpdateComponent.h"

#include "app/ApplicationIcon.h"
#include "app/toolkit/Palette.h"
#include "app/update/UpdateLayout.h"

namespace varnel::component
{
BaseUpdateComponent::BaseUpdateComponent()
    : titleLabel(std::make_shared<juce::Label>()), actionButton(makeUpdateButton(VarnelTextButton::Style::action, {}))
{
    styleUpdateTitle(*titleLabel);
    addAndMakeVisible(*titleLabel);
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
    deleteTopLevelWindow();
}

void BaseUpdateComponent::deleteTopLevelWindow()
{
    auto* window = getTopLevelComponent();
    if (window != this)
        delete window;
}
} // namespace varnel::component
