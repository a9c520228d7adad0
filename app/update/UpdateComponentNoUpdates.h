#pragma once
// The remote update page when nothing on the server is newer.

#include "app/update/BaseUpdateComponent.h"
#include "app/update/UpdateServer.h"

namespace varnel::update
{
class UpdatablePage;
}

namespace varnel::component
{
class UpdateComponentNoUpdates final : public BaseUpdateComponent
{
public:
    UpdateComponentNoUpdates(update::UpdatablePage* page, update::DeviceModel deviceKind);

    void resized() override;
    // "OK": clears the page's update flag and deletes the window.
    void onButtonClicked() override;

    const juce::Label& getTextLabel() const { return textLabel; }

private:
    update::UpdatablePage* page;
    juce::Label textLabel;
    update::DeviceModel deviceKind;
};
} // namespace varnel::component
