#pragma once
// The common ground of the remote update pages: title, one action button and
// the program's logo, laid out the same on every page.

#include "app/toolkit/Component.h"
#include "app/update/UpdateWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace varnel::component
{
class BaseUpdateComponent : public Component
{
public:
    BaseUpdateComponent();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The action button's click. Base: closes the window that holds the page.
    virtual void onButtonClicked();

    juce::Label& getTitleLabel() { return *titleLabel; }
    VarnelTextButton& getActionButton() { return *actionButton; }

protected:
    // Closes the top-level window holding this page (and the page with it) once the handler
    // that runs now has returned, then runs `afterwards`; without a window, runs `afterwards`
    // at once.
    void closeTopLevelWindowSoon(std::function<void()> afterwards = {});

    std::shared_ptr<juce::Label> titleLabel;
    std::shared_ptr<VarnelTextButton> actionButton;
    juce::ImageComponent logo;
};
} // namespace varnel::component
