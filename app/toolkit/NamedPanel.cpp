/*
 * Gives a channel panel a name strip 8 pixels below its top: either a label the user may rename or
 * a caption picture, never both. An edit to an editable label is written to ApplicationSettings
 * under a key built from the channelNames section and the label's first property path, resolved
 * against its parent. Once the label reports its bindings complete, loadStoredName reads that key
 * back and shows the stored name. setNameChangedCallback installs the callback that loadStoredName
 * also fires, so watchers follow both user edits and restored names.
 */
#include "app/toolkit/NamedPanel.h"

#include "app/ApplicationSettings.h"
#include "app/SettingsKeys.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"

namespace varnel::component
{
namespace
{
// A panel with no tooltip, judged by first and last both matching noTooltip, gives its label none
// too; any other key is narrowed with single(1).
tooltips::TooltipKey nameLabelKey(const tooltips::TooltipKey& panelKey)
{
    const bool none = panelKey.first() == tooltips::noTooltip.first() && panelKey.last() == tooltips::noTooltip.last();
    return none ? panelKey : panelKey.single(1);
}

// The label's first path as the binding pass resolves it.
ref::PropertyPath resolvedNamePath(const Label& label)
{
    // Only the first path counts. A relative one is joined onto the parent's absolute path, so
    // equal relative paths under different parents give different keys; without a parent it is
    // returned unchanged. No paths gives an empty path and therefore no key.
    const auto& paths = label.getPaths();
    if (paths.empty())
        return {};
    const auto& first = paths.front();
    if (first.isRelative())
        if (const auto* parent = label.getParent())
            return ref::PropertyPath::join(parent->getAbsolutePath(), first);
    return first;
}
} // namespace

NamedPanel::NamedPanel(tooltips::TooltipKey key, const juce::String& nameText, bool editable,
                       ref::PropertyPath namePath, MultiRes background)
    : Panel(std::move(background), true), settingsSection(keys::channelNames)
{
    nameLabel =
        std::make_unique<LabelWithTooltip>(nameLabelKey(key), ref::PropertyPathList{std::move(namePath)}, "Panel Name",
                                           nameText, juce::Justification::centredLeft, regularFont(13.0f));
    // The stored name can only be looked up once binding has resolved the path, so loading waits
    // for this callback rather than running in the constructor.
    nameLabel->onBindingsComplete = [this] { loadStoredName(); };
    addAndMakeVisible(*nameLabel);
    // Replaces the 13-point font and left justification passed to the constructor.
    nameLabel->setFont(regularFont(11.0f));
    nameLabel->setJustificationType(juce::Justification::centred);
    // Never on single click, on double click only when editable; leaving focus keeps the typed
    // text.
    nameLabel->setEditable(false, editable, false);
    nameLabel->setColour(juce::TextEditor::textColourId, findColour(palette::standardText));
    nameLabel->setColour(juce::TextEditor::backgroundColourId, findColour(palette::transparent));
    nameLabel->setMinimumHorizontalScale(1.0f);
    nameLabel->addListener(this);
}

// Without a name label, every name method here returns early or empty.
NamedPanel::NamedPanel(tooltips::TooltipKey key, MultiRes background, MultiRes caption)
    : Panel(std::move(background), true), settingsSection(keys::channelNames)
{
    captionPicture = std::make_unique<Picture>(key.single(1), std::move(caption), false, MultiRes::logicalSizeCentred);
    addAndMakeVisible(*captionPicture);
}

NamedPanel::~NamedPanel()
{
    if (nameLabel != nullptr)
        nameLabel->removeListener(this);
}

void NamedPanel::resized()
{
    // 8 pixels above and below the strip. Height 20 gives room 4, so the strip is 4 high; height
    // 40 gives room 24, capped at 16 for the label or at the caption's logical height.
    const int room = juce::jmax(getHeight() - 16, 0);
    if (nameLabel != nullptr)
        nameLabel->setBounds(0, 8, getWidth(), juce::jmin(room, 16));
    if (captionPicture != nullptr)
        captionPicture->setBounds(0, 8, getWidth(), juce::jmin(room, captionPicture->getImage().getHeight()));
}

bool NamedPanel::nameIsEditable() const
{
    // Dereferences nameLabel, so callers check for null first.
    return nameLabel->isEditableOnSingleClick() || nameLabel->isEditableOnDoubleClick();
}

juce::String NamedPanel::nameSettingsKey() const
{
    if (nameLabel == nullptr)
        return {};
    // An empty path's text is empty, which yields no key and stops both storing and loading.
    const auto pathText = resolvedNamePath(*nameLabel).toString(".");
    if (pathText.isEmpty())
        return {};
    return settingsKey(settingsSection, pathText);
}

void NamedPanel::labelTextChanged(juce::Label* label)
{
    // Other labels and read-only names never write to the settings.
    if (nameLabel == nullptr || label != nameLabel.get() || !nameIsEditable())
        return;
    const auto key = nameSettingsKey();
    if (key.isEmpty())
        return;
    // Without a settings instance the edit is shown but not remembered.
    if (auto* settings = ApplicationSettings::getInstance())
        settings->setValue(key, juce::var(nameLabel->getText()));
}

void NamedPanel::loadStoredName()
{
    if (nameLabel == nullptr || !nameIsEditable())
        return;
    const auto key = nameSettingsKey();
    if (key.isEmpty())
        return;
    auto* settings = ApplicationSettings::getInstance();
    if (settings == nullptr)
        return;
    // The current text is the default, so with nothing stored the comparison below returns early.
    const auto stored = settings->getValue(key, nameLabel->getText());
    if (stored == nameLabel->getText())
        return;
    // Without notification, so the name is not stored again; but whatever shows the panel's name
    // (the connection overlay's caption) takes the remembered one too.
    nameLabel->setText(stored, juce::dontSendNotification);
    if (nameLabel->onTextChange)
        nameLabel->onTextChange();
}

void NamedPanel::setNameChangedCallback(std::function<void()> callback)
{
    if (nameLabel == nullptr)
        return;
    nameLabel->onTextChange = std::move(callback);
    // An empty callback is stored but not called.
    if (nameLabel->onTextChange)
        nameLabel->onTextChange();
}

juce::String NamedPanel::getPanelName() const
{
    return nameLabel != nullptr ? nameLabel->getText() : juce::String();
}
} // namespace varnel::component
