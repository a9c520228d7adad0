#pragma once
// The preset selector of a DSP editor and of the six-channel header: lists
// the presets of one store followed by "Save", "Delete" and "+ Add new".
// Choosing a name loads that preset into the page's tree at once; "Save"
// rewrites the current preset, "Delete" removes it, and "+ Add new" turns the
// box's text field into an editor for the name of a new preset.
//
// Two states: choosing (text field read-only) and naming (text field
// editable, entered by "+ Add new", left by the next selection change or,
// when the editor closes without a change, by a 200 ms timer).

#include "app/toolkit/ComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::tree
{
class ParameterTree;
}

namespace varnel::component
{
class PresetManager;

class PresetComboBox : public ComboBox, private juce::Timer
{
public:
    // Entry ids of the commands; preset entries take option id + 1 (11 and up).
    static constexpr int saveItemId = 1;
    static constexpr int deleteItemId = 2;
    static constexpr int addNewItemId = 3;
    static constexpr int revertDelayMs = 200;

    // The store and the tree belong to the owner and outlive the box.
    PresetComboBox(PresetManager& store, tree::ParameterTree& tree);
    ~PresetComboBox() override;

    void lookAndFeelChanged() override;
    // The user's choice from the list, or the end of typing a new name.
    void applySelection() override;

    // Saves the tree's current values under the name; on success the name
    // becomes the current preset and the entries are rebuilt.
    void savePreset(const juce::String& name);
    // Deletes the preset's file; on success no preset is current any more.
    void deletePreset(const juce::String& name);
    // Rebuilds every entry from the store and selects the current preset.
    void refreshItems();
    // The separator and the three command entries.
    void addCommandItems();
    // Selects the current preset's entry without notification, or nothing.
    void selectCurrentPreset();
    void startRevertTimer();

    const juce::String& getCurrentPreset() const noexcept { return currentPreset; }

private:
    void timerCallback() override;
    // Gives the framework's (newly made) text field its editor-hidden callback.
    void hookTextField();
    juce::Label* textField() const;
    // The entry id of the preset entry showing the name, or 0.
    int presetEntryId(const juce::String& name) const;
    void askToOverwrite(const juce::String& name);

    PresetManager* store;
    tree::ParameterTree* tree;
    juce::String currentPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetComboBox)
};
} // namespace varnel::component
