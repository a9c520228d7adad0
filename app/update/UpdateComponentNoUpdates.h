#pragma once
// The remote update page when nothing on the server is newer, or when the
// check got no usable answer (it then says so instead).

#include "app/update/BaseUpdateComponent.h"
#include "app/update/UpdatablePage.h"
#include "app/update/UpdateServer.h"

namespace varnel::component
{
class UpdateComponentNoUpdates final : public BaseUpdateComponent
{
public:
    UpdateComponentNoUpdates(update::UpdatablePage* page, update::DeviceModel deviceKind, bool checkFailed = false);
    // However the window goes, the page may check again.
    ~UpdateComponentNoUpdates() override;

    void resized() override;
    // "OK": clears the page's update flag and deletes the window.
    void onButtonClicked() override;

    const juce::Label& getTextLabel() const { return textLabel; }

    static constexpr const char* checkFailedTitle = "Update check failed:";
    static constexpr const char* checkFailedText =
        "The update server could not be reached or gave no usable answer.\nPlease try again later.";

private:
    void clearPageFlag();

    juce::WeakReference<update::UpdatablePage> page;
    juce::Label textLabel;
    update::DeviceModel deviceKind;
};
} // namespace varnel::component
