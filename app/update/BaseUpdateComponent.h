#pragma once
// The common ground of the remote update pages: title, one action button and
// the program's logo, laid out the same on every page.

#include "app/toolkit/Component.h"
#include "app/update/UpdateWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace varnel::component
{
class BaseUpdateComponent : public Component
{
public:
    BaseUpdateComponent();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The action button's click. Base: deletes the window that holds the page.
    virtual void onButtonClicked();

    juce::Label& getTitleLabel() { return *titleLabel; }
    VarnelTextButton& getActionButton() { return *actionButton; }

protected:
    // Deletes the top-level window holding this page (and the page with it);
    // nothing when the page is not in a window. Return at once afterwards.
    void deleteTopLevelWindow();

    std::shared_ptr<juce::Label> titleLabel;
    std::shared_ptr<VarnelTextButton> actionButton;
    juce::ImageComponent logo;
};
} // namespace varnel::component
