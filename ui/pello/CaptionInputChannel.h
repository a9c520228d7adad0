#pragma once
// The caption over the PELLO page's input strips: the title "Inputs" and the "Autosetup" button
// that opens the two-channel auto-setup wizard.

#include "app/Tooltips.h"
#include "app/toolkit/Button.h"
#include "app/toolkit/ChannelsCaption.h"
#include "app/toolkit/DeviceRoot.h"
#include "model/Identity.h"

namespace varnel::component::pello
{
class PelloComponent;

class CaptionInputChannel : public ChannelsCaption, public ref::Identity, public DeviceRootReferrer
{
public:
    CaptionInputChannel(tooltips::TooltipKey key, ref::PropertyPathList paths, DeviceRoot* page,
                        const juce::String& title, MultiRes background, ButtonImageSet autosetupImages);

    void resized() override;

    // Shows the banner, tells the device a measurement window opens, and opens the wizard in
    // place of one still open.
    void onAutosetupClicked();
    // The end of a wizard run: the device is told with the next poll, the banner goes.
    void onAutosetupFinished();

    Button& getAutosetupButton() noexcept { return autosetupButton; }

private:
    PelloComponent* page() const;

    Button autosetupButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CaptionInputChannel)
};
} // namespace varnel::component::pello
