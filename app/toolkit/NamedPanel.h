#pragma once
// A panel with a name over its top: either a label the user may rename
// (the name is remembered in the settings per channel path) or a caption
// picture. Base of the channel panels.

#include "app/toolkit/Label.h"
#include "app/toolkit/Panel.h"

#include <functional>
#include <memory>

namespace varnel::component
{
class NamedPanel : public Panel, public juce::Label::Listener
{
public:
    // A name label bound to the name path; editable on double click when
    // editable is set. Its tooltip is the one after the panel's.
    NamedPanel(tooltips::TooltipKey key, const juce::String& nameText, bool editable, ref::PropertyPath namePath,
               MultiRes background);
    // A caption picture in place of the name label.
    NamedPanel(tooltips::TooltipKey key, MultiRes background, MultiRes caption);
    ~NamedPanel() override;

    void resized() override;
    void labelTextChanged(juce::Label* label) override;

    // Shows the name stored for the label's path; the label calls it once
    // its page has bound the widgets.
    void loadStoredName();

    // Called whenever the name label's text changes, and once now. Nothing
    // without a name label.
    void setNameChangedCallback(std::function<void()> callback);

    // The name label's text; empty without a name label.
    juce::String getPanelName() const;

    // The settings key under which the name is remembered; empty when there
    // is nothing to remember (no label, or an empty path).
    juce::String nameSettingsKey() const;

    LabelWithTooltip* getNameLabel() const noexcept { return nameLabel.get(); }
    Picture* getCaptionPicture() const noexcept { return captionPicture.get(); }

private:
    bool nameIsEditable() const;

    std::unique_ptr<LabelWithTooltip> nameLabel;
    std::unique_ptr<Picture> captionPicture;
    juce::String settingsSection;
};
} // namespace varnel::component
