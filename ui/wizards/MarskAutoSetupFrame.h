#pragma once
// The frame of the MARSK auto-setup wizard: the wizard frame with the MARSK's pages and the
// advanced flag chosen on page 1.
//
// The frame is bound below the input strip that opened it (its explicit parent), so every
// page's relative paths resolve in that input's group: one wizard serves both inputs.
//
// Lifetime: the frame lives in an AutoSetupWindow that the MARSK page deletes before its
// parameter tree (AutoSetupWindowHolder).

#include "ui/wizards/WizardFrame.h"

namespace varnel::component::marsk
{
class AutoSetupPanel;

class AutoSetupBaseComponent : public WizardFrame
{
public:
    // channel: the input strip's identity; clock: the time source of the measurement pages'
    // countdowns.
    AutoSetupBaseComponent(ref::Identity* channel, DeviceRoot* deviceRoot,
                           MillisecondClock clock = systemMillisecondClock());

    // Builds the page of the page index and shows it; nothing for an index outside the pages.
    void createPage() override;

    bool& advancedFlag() noexcept { return advanced; }
    AutoSetupPanel* getPage() const noexcept;

private:
    bool advanced = false;
};
} // namespace varnel::component::marsk
