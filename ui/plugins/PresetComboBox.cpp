#include "ui/plugins/PresetComboBox.h"

#include "app/toolkit/AlertBox.h"
#include "ui/plugins/PresetManager.h"

namespace varnel::component
{
namespace
{
bool isCommandId(int id)
{
    return id == PresetComboBox::saveItemId || id == PresetComboBox::deleteItemId || id == PresetComboBox::addNewItemId;
}

void showFailure(const char* text)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::NoIcon, {}, juce::translate(text));
}
} // namespace

PresetComboBox::PresetComboBox(PresetManager& presetStore, tree::ParameterTree& parameterTree)
    : ComboBox({}, presetStore.getComboItems(), false), store(&presetStore), tree(&parameterTree)
{
    setEditableText(false);
    addCommandItems();
    // The framework made the text field while this class was not yet built;
    // later look-and-feel changes hook their new field themselves.
    hookTextField();
}

PresetComboBox::~PresetComboBox()
{
    stopTimer();
}

void PresetComboBox::lookAndFeelChanged()
{
    ComboBox::lookAndFeelChanged();
    hookTextField();
}

void PresetComboBox::hookTextField()
{
    if (auto* field = textField())
        field->onEditorHide = [this] { startRevertTimer(); };
}

juce::Label* PresetComboBox::textField() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}

void PresetComboBox::addCommandItems()
{
    auto addCommand = [this](const char* text, int id) {
        const auto translated = juce::translate(text);
        if (translated.isNotEmpty())
            addItem(translated, id);
    };

    bool lastIsSeparator = true; // also true for an empty list: no separator on top
    for (juce::PopupMenu::MenuItemIterator entries(*getRootMenu()); entries.next();)
        lastIsSeparator = entries.getItem().isSeparator;
    if (!lastIsSeparator)
        addSeparator();

    addCommand("Save", saveItemId);
    addCommand("Delete", deleteItemId);
    addSeparator();
    addCommand("+ Add new", addNewItemId);
}

void PresetComboBox::refreshItems()
{
    setOptions(store->getComboItems());
    addCommandItems();
    selectCurrentPreset();
}

int PresetComboBox::presetEntryId(const juce::String& name) const
{
    for (juce::PopupMenu::MenuItemIterator entries(*getRootMenu()); entries.next();)
    {
        const auto& entry = entries.getItem();
        if (entry.itemID != 0 && !isCommandId(entry.itemID) && entry.text == name)
            return entry.itemID;
    }
    return 0;
}

void PresetComboBox::selectCurrentPreset()
{
    // By the entry's text, not its position: a listed file whose name came
    // out empty has no entry, so positions in the store and in the box differ.
    const int id = store->indexOfPreset(currentPreset) >= 0 ? presetEntryId(currentPreset) : 0;
    setSelectedId(id, juce::dontSendNotification);
}

void PresetComboBox::startRevertTimer()
{
    startTimer(revertDelayMs);
}

void PresetComboBox::timerCallback()
{
    stopTimer();
    // Only an editor closed without a name reverts. A name it closed with is already the box's
    // text and reaches applySelection as a change message, which on a busy machine may come
    // after this timer: it must not be dropped here.
    if (isTextEditable() && getText().trim().isEmpty())
    {
        setEditableText(false);
        selectCurrentPreset();
    }
}

void PresetComboBox::applySelection()
{
    ComboBox::applySelection(); // bound to nothing: writes nothing

    // While a name is typed, an entry chosen from the list is a choice, not
    // a name: a typed text selects no entry (not even one of the same text).
    if (isTextEditable() && getSelectedId() != 0)
    {
        if (auto* field = textField())
            field->hideEditor(true); // what was typed is dropped
        stopTimer();                 // hiding the editor started the revert
        setEditableText(false);
    }

    if (isTextEditable())
    {
        const auto name = getText().trim();
        stopTimer();
        setEditableText(false);
        if (name.isEmpty())
        {
            setSelectedId(0, juce::dontSendNotification);
            return;
        }
        // Where file names ignore letter case, "vocal" names the file of the
        // listed "Vocal": that preset is overwritten, under its own spelling,
        // only when the user says so.
        if (const int listed = store->indexOfPresetFile(name); listed < 0)
            savePreset(name);
        else
            askToOverwrite(store->presetNames[static_cast<size_t>(listed)]);
        selectCurrentPreset();
        return;
    }

    const int id = getSelectedId();
    if (id == addNewItemId)
    {
        setEditableText(true);
        setText({}, juce::dontSendNotification);
        showEditor();
    }
    else if (id == saveItemId || id == deleteItemId)
    {
        if (currentPreset.isNotEmpty())
        {
            if (id == saveItemId)
                savePreset(currentPreset);
            else
                deletePreset(currentPreset);
        }
        // A command is no preset: the box goes back to showing the current
        // one (or none) when the command changed nothing.
        selectCurrentPreset();
    }
    else if (id != 0)
    {
        const auto name = getItemText(indexOfItemId(id));
        store->loadPreset(name, *tree);
        currentPreset = name;
    }
}

void PresetComboBox::askToOverwrite(const juce::String& name)
{
    const auto message = juce::translate("A preset with the same name already exists.") + "\n"
                         + juce::translate("Do you want to overwrite it?");
    box::askYesNo(juce::translate("Overwrite preset?"), message,
                  [box = juce::Component::SafePointer<PresetComboBox>(this), name] {
                      if (box != nullptr)
                          box->savePreset(name);
                  });
}

void PresetComboBox::savePreset(const juce::String& name)
{
    if (store->savePreset(name, *tree))
    {
        currentPreset = name;
        refreshItems();
    }
    else
    {
        showFailure("Saving preset failed.");
    }
}

void PresetComboBox::deletePreset(const juce::String& name)
{
    if (store->deletePreset(name))
    {
        currentPreset.clear();
        refreshItems();
    }
    else
    {
        showFailure("Deleting preset failed.");
    }
}
} // namespace varnel::component
