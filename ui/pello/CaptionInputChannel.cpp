#include "ui/pello/CaptionInputChannel.h"

#include "app/toolkit/Fonts.h"
#include "device/pello/PelloApiV1.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloWindows.h"

namespace varnel::component::pello
{
namespace
{
namespace api = VRN::Pello::APIv1;

// The Autosetup button, at the caption's left; the caption's label fills the whole strip.
const juce::Rectangle<int> autosetupButtonBounds{14, 5, 77, 22};
} // namespace

CaptionInputChannel::CaptionInputChannel(tooltips::TooltipKey key, ref::PropertyPathList paths, DeviceRoot* pageRoot,
                                         const juce::String& title, MultiRes background, ButtonImageSet autosetupImages)
    : ChannelsCaption(title, std::move(background)), ref::Identity(std::move(paths)), DeviceRootReferrer(pageRoot),
      autosetupButton(key, {}, std::move(autosetupImages), true, false, juce::translate("Autosetup"),
                      {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                      boldFont(13.0f), 0)
{
    addAndMakeVisible(autosetupButton);
    autosetupButton.onClick = [this] { onAutosetupClicked(); };
}

void CaptionInputChannel::resized()
{
    ChannelsCaption::resized();
    autosetupButton.setBounds(autosetupButtonBounds);
}

PelloComponent* CaptionInputChannel::page() const
{
    return getDeviceRootAs<PelloComponent>();
}

void CaptionInputChannel::onAutosetupClicked()
{
    auto* owner = page();
    if (owner == nullptr)
        return;
    // A wizard still open ends first, and the device hears of it before the new one starts:
    // its window's end leaves the closing command pending, which goes out here.
    if (owner->autoSetupWindow.isOpen())
    {
        owner->autoSetupWindow.close();
        owner->sendCommand(api::Command::MeasurementWindowClosed);
    }
    owner->showMeasurementBanner(true, MeasurementKind::autoSetup);
    owner->sendCommand(api::Command::MeasurementWindowOpened);
    autosetupButton.setToggleState(false, juce::dontSendNotification);

    const auto& makeContent = owner->windowContents.autoSetup;
    auto content = makeContent ? makeContent(*this, *owner) : nullptr;
    if (content == nullptr)
    {
        onAutosetupFinished(); // no wizard: the run ends at once
        return;
    }
    owner->autoSetupWindow.replace(
        [&content, owner] { return std::make_unique<AutoSetupWindow>(std::move(content), owner); }, owner);
}

void CaptionInputChannel::onAutosetupFinished()
{
    auto* owner = page();
    if (owner == nullptr)
        return;
    owner->queueCommand(api::Command::MeasurementWindowClosed);
    owner->showMeasurementBanner(false, MeasurementKind::autoSetup);
}
} // namespace varnel::component::pello
