#pragma once
// The window of the MARSK auto-setup wizard and the page's hold on it.
//
// The MARSK page has at most one wizard window, opened from either input strip. The page
// holds it in an AutoSetupWindowHolder, declared after the page's parameter tree and its input
// strips (or closed in the page's destructor before they go), so the wizard never outlives the
// page: a wizard closed while it measures puts the input's gain and mute back through the tree.
//
// Wiring on the MARSK page:
//   class MarskComponent : ..., public AutoSetupHost
//       AutoSetupWindowHolder& getAutoSetupWindows() override { return autoSetupWindows; }
//       AutoSetupWindowHolder autoSetupWindows; // after the tree and the strips
//   and the input strip's "Autosetup" button:
//       autoSetupButton.onClick = [this] { openAutoSetupWizard(*this, getPanelName(), getDeviceRoot()); };

#include "app/toolkit/DeviceRoot.h"
#include "app/toolkit/MillisecondClock.h"
#include "app/toolkit/PopupWindow.h"
#include "app/toolkit/WindowSlot.h"
#include "model/Identity.h"

namespace varnel::component::marsk
{
class AutoSetupBaseComponent;
class CalibrationAftermath;

// A pop-up window with its close button whose content is the wizard's frame; it deletes
// itself when closed. Its class tells the page's holder that a wizard is open. It opens
// centred on the page (a component) when one is given.
class AutoSetupWindow : public PopupWindow
{
public:
    AutoSetupWindow(const juce::String& title, std::unique_ptr<AutoSetupBaseComponent> frame,
                    juce::Component* page = nullptr);

    AutoSetupBaseComponent& getFrame() const;
};

// The page's one wizard window.
class AutoSetupWindowHolder
{
public:
    AutoSetupWindowHolder();
    ~AutoSetupWindowHolder();
    AutoSetupWindowHolder(const AutoSetupWindowHolder&) = delete;
    AutoSetupWindowHolder& operator=(const AutoSetupWindowHolder&) = delete;

    // Closes the open wizard (whichever input it serves), opens a new one at its first page on
    // the input, titled "Autosetup wizard - <input name>", and binds it to the page's tree.
    AutoSetupWindow& open(ref::Identity& input, const juce::String& inputName, DeviceRoot& page,
                          MillisecondClock clock = systemMillisecondClock());
    // Deletes the open wizard window, if any.
    void close();

    AutoSetupWindow* getWindow() const noexcept { return window.getComponent(); }

    // The longest the device may take to answer a calibration the wizard let go of: its 15 s
    // from Start, and some.
    static constexpr int lateAnswerMs = 20000;

    // A gain measurement was left while the device still calibrates: when the device reports
    // its end, it has set the gain it found, so the gain and mute put back are written again,
    // once. This outlives the wizard window, not the input strip nor the page; it ends with that
    // one answer, after lateAnswerMs on the clock, or when a new measurement starts.
    void keepAfterCalibration(DeviceRoot& page, ref::Identity& input, double gain, bool muted,
                              MillisecondClock clock = systemMillisecondClock());
    void forgetCalibration();
    // Still waiting for the answer.
    bool keepsAfterCalibration() const;

private:
    std::unique_ptr<CalibrationAftermath> aftermath;
    WindowSlot<AutoSetupWindow> window; // last: a wizard that goes may leave an aftermath
};

// What the MARSK page offers the input strips: its wizard window holder.
class AutoSetupHost
{
public:
    virtual AutoSetupWindowHolder& getAutoSetupWindows() = 0;

protected:
    ~AutoSetupHost() = default;
};

// The holder of the page the frame belongs to; null when the page offers none.
AutoSetupWindowHolder* holderOf(const AutoSetupBaseComponent& frame);

// The input strip's "Autosetup" click: opens the wizard on the input when the page is an
// AutoSetupHost; null (and nothing opened) otherwise.
AutoSetupWindow* openAutoSetupWizard(ref::Identity& input, const juce::String& inputName, DeviceRoot* page);

// "<translated 'Autosetup wizard'> - <input name>".
juce::String autoSetupWindowTitle(const juce::String& inputName);
} // namespace varnel::component::marsk
