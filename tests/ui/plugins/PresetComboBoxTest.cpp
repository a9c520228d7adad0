// The preset selector driven as the user drives it: choosing entries from the
// list, typing a new name into the text field, answering the overwrite
// question, and the messages of failed saves and deletes.
#include "PresetTestSupport.h"
#include "app/toolkit/WidgetTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/plugins/PresetComboBox.h"
#include "ui/plugins/PresetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <set>

namespace varnel::component
{
namespace
{
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::PresetTree;
using testing::TemporaryHome;
using varnel::testing::deliverQueuedMessages;
using varnel::testing::pumpFor;
using varnel::testing::pumpUntil;
namespace ids = tree::ids;

// The program's look-and-feel, recording every message box it is asked to make.
class RecordingLookAndFeel : public KVLookAndFeel
{
public:
    // One requested message box: its title, text, icon and number of buttons.
    struct Box
    {
        juce::String title;
        juce::String message;
        juce::MessageBoxIconType icon;
        int buttons;
    };

    // Records the request and then builds the real window, so the tests can still find it as the
    // modal component and click its buttons.
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType icon, int buttons,
                                         juce::Component* associated) override
    {
        boxes.push_back({title, message, icon, buttons});
        return KVLookAndFeel::createAlertWindow(title, message, button1, button2, button3, icon, buttons, associated);
    }

    std::vector<Box> boxes;
};

// Entries as "text#id", separators as "---".
std::vector<std::string> entriesOf(juce::ComboBox& box)
{
    // Walks the top level of the box's menu in order; no nested menus are expected.
    std::vector<std::string> entries;
    for (juce::PopupMenu::MenuItemIterator it(*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back(item.isSeparator ? "---" : (item.text + "#" + juce::String(item.itemID)).toStdString());
    }
    return entries;
}

// The fixed tail of the list with its ids: Save 1, Delete 2, a separator, then "+ Add new" 3.
// Preset entries carry ids above addNewItemId.
std::vector<std::string> commandEntries()
{
    return {"Save#1", "Delete#2", "---", "+ Add new#3"};
}

class PresetComboBoxTest : public ::testing::Test
{
protected:
    // The recording look-and-feel becomes the default before any box is made, so every alert a box
    // raises passes through it.
    PresetComboBoxTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        owner.setSize(300, 40);
    }

    // Leftover modal windows, such as an unanswered question, are closed and their queued
    // callbacks delivered while the box still exists, so none of them runs later against a
    // destroyed box. The box then goes before the default look-and-feel is cleared.
    ~PresetComboBoxTest() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        deliverQueuedMessages();
        box.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // A version-2 file scoped to the compressor. An empty name gives the file name
    // ".compressor.preset".
    void writePreset(const juce::String& name, const juce::String& payload)
    {
        home.presetFolder().createDirectory();
        const auto text = "{\"name\": \"" + name
                          + "\", \"presetVersion\": 2, \"scope\": \"Compressor\", \"payload\": " + payload + "}";
        ASSERT_TRUE(home.presetFolder().getChildFile(name + ".compressor.preset").replaceWithText(text));
    }

    // The store lists at construction: write files first.
    PresetComboBox& makeBox()
    {
        // The old box is destroyed before the store it was built on is replaced.
        box.reset();
        store = std::make_unique<PresetManager>("compressor", juce::String(),
                                                ref::PropertyPath({ids::Main, ids::Input1, ids::Compressor}, false));
        // The box reads and writes through the small preset tree, whose device records what gets
        // applied.
        box = std::make_unique<PresetComboBox>(*store, small.tree);
        owner.addAndMakeVisible(*box);
        box->setBounds(10, 8, 200, 24);
        return *box;
    }

    // A choice from the list, as the framework's popup makes it.
    void choose(int id)
    {
        // JUCE's setSelectedId notifies asynchronously by default, so the change reaches the box
        // only once the queue is delivered.
        box->setSelectedId(id);
        deliverQueuedMessages();
    }

    int idOf(const juce::String& text) const
    {
        // Only ids above addNewItemId belong to presets, so a preset sharing a command's text is
        // not confused with the command. When no entry has the text, a failure is recorded and 0
        // returned.
        for (juce::PopupMenu::MenuItemIterator it(*box->getRootMenu()); it.next();)
            if (it.getItem().text == text && it.getItem().itemID > PresetComboBox::addNewItemId)
                return it.getItem().itemID;
        ADD_FAILURE() << "no entry " << text;
        return 0;
    }

    juce::TextEditor* openEditor() const
    {
        // The text field is the ComboBox's child label, and it has an editor only while it is
        // being edited.
        for (auto* child : box->getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return label->getCurrentTextEditor();
        return nullptr;
    }

    // "+ Add new", then the name typed and the key pressed in the open editor.
    void typeNewName(const juce::String& name, int key = juce::KeyPress::returnKey)
    {
        // Choosing "+ Add new" makes the box's label editable and shows its editor, which then
        // gets the text and the key directly.
        choose(PresetComboBox::addNewItemId);
        auto* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(name, false);
        editor->keyPressed(juce::KeyPress(key));
        deliverQueuedMessages();
    }

    // The revert timer's delay, and more on a busy machine.
    void waitForRevert() const
    {
        // Polls until the box has left naming mode, so a slow machine only makes the wait longer.
        pumpUntil([this] { return !box->isTextEditable(); });
    }

    // The alert window, if the currently modal component is one.
    static juce::AlertWindow* openBox()
    {
        return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
    }

    // Clicks the named button, waits for the alert to go away, then delivers whatever the answer
    // queued, such as a save.
    static void answer(const juce::String& button)
    {
        auto* alert = openBox();
        ASSERT_NE(alert, nullptr);
        alert->triggerButtonClick(button);
        pumpUntil([] { return openBox() == nullptr; });
        deliverQueuedMessages();
    }

    juce::String fileText(const juce::String& name) const
    {
        return home.presetFolder().getChildFile(name + ".compressor.preset").loadFileAsString();
    }

    // Sets a compressor leaf straight in the tree's ValueTree, so a later save has a new value to
    // capture.
    void setCompressor(const juce::Identifier& leaf, const juce::var& value)
    {
        small.tree.root->getTree()
            .getChildWithName(ids::Input1)
            .getChildWithName(ids::Compressor)
            .setProperty(leaf, value, nullptr);
    }

    // Paths are relative to the small tree's root.
    juce::var compressor(const char* leaf) const { return small.valueAt(juce::String("Input1/Compressor/") + leaf); }

    // Declared first, the temporary home outlives everything below it. The box is declared last,
    // so it is destroyed first, before the store it uses.
    TemporaryHome home;
    RecordingLookAndFeel lookAndFeel;
    PresetTree small;
    juce::Component owner;
    std::unique_ptr<PresetManager> store;
    std::unique_ptr<PresetComboBox> box;
};

// With no presets and no current one, Save and Delete have nothing to act on: no folder is made,
// no message appears, and the text stays empty.
TEST_F(PresetComboBoxTest, NewBoxWithoutPresetsOffersOnlyTheCommandsAndTheyDoNothing)
{
    auto& b = makeBox();
    EXPECT_EQ(entriesOf(b), commandEntries());
    EXPECT_EQ(b.getSelectedId(), 0);
    EXPECT_EQ(b.getText(), "");
    EXPECT_FALSE(b.isTextEditable());
    EXPECT_EQ(b.getBoundProperty(), nullptr);
    EXPECT_FALSE(b.hasIcons());
    EXPECT_EQ(b.iconWidth(), 0);

    for (const int command : {PresetComboBox::saveItemId, PresetComboBox::deleteItemId})
    {
        choose(command);
        EXPECT_FALSE(home.presetFolder().exists()) << command;
        EXPECT_THAT(lookAndFeel.boxes, IsEmpty()) << command;
        EXPECT_EQ(b.getCurrentPreset(), "") << command;
        EXPECT_EQ(b.getText(), "") << command << ": a command is not shown as the choice";
    }
    EXPECT_THAT(small.device.writes, IsEmpty());
}

TEST_F(PresetComboBoxTest, ListsTheStoresNamesBeforeTheCommandsWithGrowingIds)
{
    writePreset("Vocal", "{}");
    writePreset("Drums", "{}");
    writePreset("", "{}"); // ".compressor.preset": listed with an empty name, which gets no entry
    auto& b = makeBox();

    // Ids come from the store's counter, starting at firstItemId. Every listed name takes a
    // number, an entry's id is that number plus one, and the empty name's number is spent without
    // an entry.
    std::vector<std::string> expected;
    int nextOptionId = PresetManager::firstItemId;
    for (const auto& name : store->presetNames)
    {
        const int optionId = nextOptionId++; // every listed name takes an id, also the empty one
        if (name.isNotEmpty())
            expected.push_back((name + "#" + juce::String(optionId + 1)).toStdString());
    }
    ASSERT_EQ(expected.size(), 2u);
    expected.push_back("---");
    for (const auto& command : commandEntries())
        expected.push_back(command);
    EXPECT_EQ(entriesOf(b), expected);
    EXPECT_EQ(b.getSelectedId(), 0);

    // Every rebuild takes new ids from the store's counter.
    typeNewName("Bass");
    std::set<int> presetIds;
    for (juce::PopupMenu::MenuItemIterator it(*b.getRootMenu()); it.next();)
        if (it.getItem().itemID > PresetComboBox::addNewItemId)
            presetIds.insert(it.getItem().itemID);
    // Vocal, Drums and Bass; the empty name still has no entry.
    EXPECT_EQ(presetIds.size(), 3u);
    // The rebuild after saving Bass starts beyond every id of the first build.
    EXPECT_GE(*presetIds.begin(), nextOptionId + 1);
}

// The empty-named preset is listed but has no entry, so idOf finds only named ones. Loading writes
// each payload value to the device and the tree, 12.9 becoming 12.
TEST_F(PresetComboBoxTest, ChoosingAnEntryLoadsThePresetItShowsAtOnce)
{
    writePreset("", "{\"Ratio\": 2.0}");
    writePreset("Soft", "{\"Ratio\": 8.0, \"Attack\": 12.9, \"Active\": false}");
    writePreset("Hard", "{\"Ratio\": 20.0}");
    auto& b = makeBox();

    choose(idOf("Soft"));
    EXPECT_EQ(b.getCurrentPreset(), "Soft");
    EXPECT_EQ(b.getText(), "Soft");
    EXPECT_EQ(compressor("Ratio"), juce::var(8.0));
    EXPECT_EQ(compressor("Attack"), juce::var(12));
    EXPECT_EQ(compressor("Active"), juce::var(false));
    EXPECT_THAT(small.device.writes,
                ::testing::UnorderedElementsAre("Compressor/Ratio=8.0", "Compressor/Attack=12", "Compressor/Active=0"));
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
    EXPECT_TRUE(fileText("Soft").startsWith("{\"name\": \"Soft\"")); // a load never rewrites the file

    choose(idOf("Hard"));
    EXPECT_EQ(b.getCurrentPreset(), "Hard");
    EXPECT_EQ(compressor("Ratio"), juce::var(20.0));
}

// Gone is deleted after the box has listed it, and Broken no longer parses. Either way the name
// becomes current, Ratio keeps the tree's 4.0, and no message appears.
TEST_F(PresetComboBoxTest, AFailedLoadIsSilentAndStillMakesTheChoiceCurrent)
{
    writePreset("Gone", "{\"Ratio\": 8.0}");
    writePreset("Broken", "{\"Ratio\": 8.0}");
    ASSERT_TRUE(home.presetFolder().getChildFile("Broken.compressor.preset").replaceWithText("{ not json"));
    auto& b = makeBox();
    ASSERT_TRUE(home.presetFolder().getChildFile("Gone.compressor.preset").deleteFile());

    for (const char* name : {"Gone", "Broken"})
    {
        choose(idOf(name));
        EXPECT_EQ(b.getCurrentPreset(), name);
        EXPECT_EQ(compressor("Ratio"), juce::var(4.0)) << name;
    }
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
    EXPECT_THAT(small.device.writes, IsEmpty());
}

TEST_F(PresetComboBoxTest, AddNewOpensAnEmptyEditorAndANewNameIsSavedListedAndSelected)
{
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    auto& b = makeBox();
    // A preset is loaded first, so the test can show that saving the new name leaves it untouched.
    choose(idOf("Vocal"));

    choose(PresetComboBox::addNewItemId);
    EXPECT_TRUE(b.isTextEditable());
    // The edit field opens empty rather than with the current preset's name, and no entry stays
    // selected.
    EXPECT_EQ(b.getText(), "");
    EXPECT_EQ(b.getSelectedId(), 0);
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getText(), "");

    // The ratio changes after the editor opens, so the saved file must hold the tree's values at
    // the moment of confirming.
    setCompressor(ids::Ratio, 3.5);
    // The spaces and the tab around the name are trimmed off before saving.
    editor->setText("  Lead vocal \t", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    deliverQueuedMessages();

    EXPECT_FALSE(b.isTextEditable());
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(b.getCurrentPreset(), "Lead vocal");
    EXPECT_EQ(b.getText(), "Lead vocal");
    EXPECT_EQ(b.getSelectedId(), idOf("Lead vocal"));
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
    EXPECT_TRUE(fileText("Lead vocal").contains("\"Ratio\": 3.5"));
    EXPECT_TRUE(fileText("Vocal").contains("8.0")); // the preset loaded before is untouched

    // After the save the list is rebuilt in the store's order, with the new name included and
    // fresh ids throughout.
    std::vector<std::string> names;
    for (const auto& name : store->presetNames)
        names.push_back((name + "#" + juce::String(idOf(name))).toStdString());
    names.push_back("---");
    for (const auto& command : commandEntries())
        names.push_back(command);
    EXPECT_EQ(entriesOf(b), names);

    // The box stays usable for the next choice.
    choose(idOf("Vocal"));
    EXPECT_EQ(b.getCurrentPreset(), "Vocal");
    EXPECT_EQ(compressor("Ratio"), juce::var(8.0));
}

// Names not in the list save at once. A name that trims to nothing saves nothing and asks nothing,
// and non-ASCII letters pass through UTF-8 unchanged.
TEST_F(PresetComboBoxTest, TypedNamesThatAreNotListedSaveWithoutAQuestion)
{
    const struct
    {
        const char* typed;
        const char* savedAs; // empty: nothing saved
    } cases[] = {
        {" Drums\t", "Drums"},
        {"   ", ""}, // blanks only
        {"Neu \xc3\xa4", "Neu \xc3\xa4"},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a folder holding only Vocal.
        home.presetFolder().deleteRecursively();
        writePreset("Vocal", "{\"Ratio\": 8.0}");
        auto& b = makeBox();
        lookAndFeel.boxes.clear();

        typeNewName(juce::CharPointer_UTF8(c.typed));
        const juce::String savedAs = juce::CharPointer_UTF8(c.savedAs);
        EXPECT_FALSE(b.isTextEditable()) << c.typed;
        if (savedAs.isNotEmpty())
        {
            EXPECT_THAT(lookAndFeel.boxes, IsEmpty()) << c.typed;
            EXPECT_TRUE(home.presetFolder().getChildFile(savedAs + ".compressor.preset").existsAsFile()) << c.typed;
            EXPECT_EQ(b.getCurrentPreset(), savedAs) << c.typed;
            EXPECT_EQ(b.getText(), savedAs) << c.typed;
            EXPECT_TRUE(fileText("Vocal").contains("8.0")) << c.typed;
        }
        else
        {
            // Only Vocal's file is left.
            EXPECT_EQ(home.presetFolder().getNumberOfChildFiles(juce::File::findFiles), 1) << c.typed;
            EXPECT_EQ(b.getCurrentPreset(), "") << c.typed;
            if (juce::String(c.typed).trim().isEmpty())
            {
                EXPECT_THAT(lookAndFeel.boxes, IsEmpty()) << c.typed;
                EXPECT_EQ(b.getSelectedId(), 0) << c.typed;
                EXPECT_EQ(b.getText().trim(), "") << c.typed;
            }
        }
        // Leaves no modal window behind for the next case's box.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        deliverQueuedMessages();
    }
}

TEST_F(PresetComboBoxTest, ATypedNameIsSavedAlsoWhenItsMessageArrivesAfterTheRevertDelay)
{
    // The editor closes with the name (as Return or a change of focus closes it) and the box
    // hears of the new text through a message. A busy machine delivers that message late, and
    // the framework's timer may then fire before it: the message loop is held here on purpose
    // past the naming's 200 ms revert delay, and the timers that are due run first.
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    auto& b = makeBox();
    choose(PresetComboBox::addNewItemId);
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("Drums", false);
    juce::Label* field = nullptr;
    for (auto* child : b.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            field = label;
    ASSERT_NE(field, nullptr);
    // false keeps the typed text, so the label reports "Drums" as its new text, while the message
    // carrying it is still queued when the timers run.
    field->hideEditor(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(PresetComboBox::revertDelayMs + 200));
    // Due timers run first, then the queued message: the late order this test is about.
    juce::Timer::callPendingTimersSynchronously();
    deliverQueuedMessages();

    EXPECT_TRUE(home.presetFolder().getChildFile("Drums.compressor.preset").existsAsFile());
    EXPECT_EQ(b.getCurrentPreset(), "Drums");
    EXPECT_EQ(b.getText(), "Drums");
    EXPECT_FALSE(b.isTextEditable());
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
}

TEST_F(PresetComboBoxTest, ANameDifferingFromAListedOneOnlyInLetterCase)
{
    // Where file names keep letter case "vocal" is a preset of its own. Where
    // they ignore it, its file is Vocal's: the box asks before overwriting it
    // and keeps the listed spelling.
    const struct
    {
        bool ignoreCase;
        const char* reply; // nullptr: no question
        std::vector<std::string> files;
        const char* current;
    } cases[] = {
        {false, nullptr, {"Vocal.compressor.preset", "vocal.compressor.preset"}, "vocal"},
        {true, "Yes", {"Vocal.compressor.preset"}, "Vocal"},
        {true, "No", {"Vocal.compressor.preset"}, ""},
    };
    for (const auto& c : cases)
    {
        // A file system that ignores letter case cannot be made to keep it.
        if (!c.ignoreCase && !juce::File::areFileNamesCaseSensitive())
            continue;
        SCOPED_TRACE(c.reply == nullptr ? "names keep case" : c.reply);
        home.presetFolder().deleteRecursively();
        writePreset("Vocal", "{\"Ratio\": 8.0}");
        auto& b = makeBox();
        // The store's flag is overridden so that both kinds of file system can be tried on one
        // machine.
        store->fileNamesIgnoreCase = c.ignoreCase;
        lookAndFeel.boxes.clear();
        setCompressor(ids::Ratio, 5.5);

        // Typed in lower case; when case is ignored it collides with Vocal.
        typeNewName("vocal");
        if (c.reply != nullptr)
        {
            // The question comes through the message loop, so the test waits for it.
            pumpUntil([this] { return !lookAndFeel.boxes.empty(); });
            ASSERT_EQ(lookAndFeel.boxes.size(), 1u);
            EXPECT_EQ(lookAndFeel.boxes[0].title, "Overwrite preset?");
            EXPECT_TRUE(fileText("Vocal").contains("8.0"));
            answer(c.reply);
        }
        EXPECT_THAT(lookAndFeel.boxes, ::testing::SizeIs(c.reply == nullptr ? 0u : 1u));
        EXPECT_THAT(testing::filesBelow(home.presetFolder()), ElementsAreArray(c.files));
        EXPECT_EQ(b.getCurrentPreset(), c.current);
        EXPECT_EQ(b.getText(), c.current);
        const bool overwritten = c.reply != nullptr && juce::String(c.reply) == "Yes";
        EXPECT_EQ(fileText("Vocal").contains("\"Ratio\": 5.5"), overwritten);
        // The store writes its files on several lines with CRLF endings, unlike writePreset's
        // one-line text, so this start shows whether Vocal was rewritten.
        EXPECT_EQ(fileText("Vocal").startsWith("{\r\n  \"name\": \"Vocal\",\r\n"), overwritten);
    }
}

TEST_F(PresetComboBoxTest, AnEntryChosenWhileANameIsTypedIsAChoiceNotAName)
{
    // The user opened "+ Add new", maybe typed a little, and then picked an
    // entry from the list instead of confirming a name.
    const struct
    {
        const char* entry;
        bool editableAfter;
        const char* currentAfter;
    } cases[] = {
        {"Save", false, "Vocal"},     // saves the current preset, under its own name
        {"Delete", false, ""},        // deletes the current preset
        {"+ Add new", true, "Vocal"}, // starts naming afresh
        {"Drums", false, "Drums"},    // loads that preset
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        home.presetFolder().deleteRecursively();
        writePreset("Vocal", "{\"Ratio\": 8.0}");
        writePreset("Drums", "{\"Ratio\": 2.0}");
        auto& b = makeBox();
        choose(idOf("Vocal"));
        choose(PresetComboBox::addNewItemId);
        ASSERT_TRUE(b.isTextEditable());
        // The half-typed text is optional: with or without it, the chosen entry must win over the
        // name.
        if (auto* editor = openEditor())
            editor->setText("Half typed", false);

        const juce::String entry(c.entry);
        // Command texts map to their fixed ids; any other entry is a preset looked up by name.
        int id = entry == "Save"        ? PresetComboBox::saveItemId
                 : entry == "Delete"    ? PresetComboBox::deleteItemId
                 : entry == "+ Add new" ? PresetComboBox::addNewItemId
                                        : idOf(entry);
        choose(id);
        // Nothing happens past the naming's 200 ms revert delay either.
        pumpFor(PresetComboBox::revertDelayMs + 50);

        // Neither an entry's text nor the half-typed name may have turned into a file.
        for (const char* never : {"Save", "Delete", "+ Add new", "Half typed"})
            EXPECT_FALSE(home.presetFolder().getChildFile(juce::String(never) + ".compressor.preset").exists())
                << never;
        EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
        EXPECT_EQ(b.isTextEditable(), c.editableAfter);
        EXPECT_EQ(b.getCurrentPreset(), c.currentAfter);
        // Drums' file stays unchanged in every case, including the one that loads it.
        EXPECT_TRUE(fileText("Drums").contains("2.0"));
    }
}

// Drums is current when "Vocal" is typed, so Yes makes Vocal current, while No leaves Drums
// current and Vocal's file as it was.
TEST_F(PresetComboBoxTest, AListedNameAsksBeforeOverwritingAndOnlyYesSaves)
{
    for (const char* reply : {"Yes", "No"})
    {
        home.presetFolder().deleteRecursively();
        writePreset("Vocal", "{\"Ratio\": 8.0}");
        writePreset("Drums", "{\"Ratio\": 2.0}");
        auto& b = makeBox();
        lookAndFeel.boxes.clear();
        choose(idOf("Drums"));
        setCompressor(ids::Ratio, 5.5);

        typeNewName("Vocal");
        // The box's change reaches it through the message loop, late on a busy machine.
        pumpUntil([this] { return !lookAndFeel.boxes.empty(); });
        ASSERT_EQ(lookAndFeel.boxes.size(), 1u) << reply;
        EXPECT_EQ(lookAndFeel.boxes[0].title, "Overwrite preset?");
        EXPECT_EQ(lookAndFeel.boxes[0].message,
                  "A preset with the same name already exists.\nDo you want to overwrite it?");
        // Two buttons, one to overwrite and one to decline.
        EXPECT_EQ(lookAndFeel.boxes[0].buttons, 2);
        // The question does not block: the box already shows the current preset again.
        EXPECT_FALSE(b.isTextEditable());
        EXPECT_EQ(b.getText(), "Drums");
        EXPECT_TRUE(fileText("Vocal").contains("8.0"));

        answer(reply);
        if (juce::String(reply) == "Yes")
        {
            EXPECT_TRUE(fileText("Vocal").contains("\"Ratio\": 5.5"));
            EXPECT_EQ(b.getCurrentPreset(), "Vocal");
            EXPECT_EQ(b.getText(), "Vocal");
        }
        else
        {
            EXPECT_TRUE(fileText("Vocal").contains("8.0"));
            EXPECT_EQ(b.getCurrentPreset(), "Drums");
            EXPECT_EQ(b.getText(), "Drums");
        }
        EXPECT_TRUE(fileText("Drums").contains("2.0")) << reply;
    }
}

// The box is destroyed while its question is still open, and answering Yes afterwards must not
// write the file.
TEST_F(PresetComboBoxTest, AnAnswerAfterTheBoxIsGoneDoesNothing)
{
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    makeBox();
    setCompressor(ids::Ratio, 5.5);
    typeNewName("Vocal");
    ASSERT_NE(openBox(), nullptr);

    box.reset();
    answer("Yes");
    EXPECT_TRUE(fileText("Vocal").contains("8.0"));
}

// Escape after typing, and Return on an empty field, both close the editor at once. The box stays
// in naming mode until the revert timer fires, then shows the current preset again.
TEST_F(PresetComboBoxTest, LeavingTheEditorWithoutAChangeRevertsAfterTheDelay)
{
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    auto& b = makeBox();
    choose(idOf("Vocal"));

    const struct
    {
        const char* how;
        std::function<void(juce::TextEditor&)> leave;
    } cases[] = {
        {"escape",
         [](juce::TextEditor& e) {
             e.setText("Half typed", false);
             e.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
         }},
        {"empty return", [](juce::TextEditor& e) { e.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)); }},
    };
    for (const auto& c : cases)
    {
        choose(PresetComboBox::addNewItemId);
        auto* editor = openEditor();
        ASSERT_NE(editor, nullptr) << c.how;
        // Taken just before leaving, to tell a slow machine apart from a revert that fired too
        // early.
        const auto left = juce::Time::getMillisecondCounter();
        c.leave(*editor);
        deliverQueuedMessages(); // the editor handles its keys asynchronously
        EXPECT_EQ(openEditor(), nullptr) << c.how;
        // A busy machine may have let the revert delay pass already.
        const bool delayPassed = juce::Time::getMillisecondCounter() - left >= PresetComboBox::revertDelayMs;
        EXPECT_TRUE(b.isTextEditable() || delayPassed) << c.how << ": still naming until the timer";

        waitForRevert();
        EXPECT_FALSE(b.isTextEditable()) << c.how;
        EXPECT_EQ(b.getText(), "Vocal") << c.how;
        EXPECT_EQ(b.getCurrentPreset(), "Vocal") << c.how;
    }
    EXPECT_EQ(home.presetFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
}

// JUCE's ComboBox makes a new label when its look-and-feel changes, and the revert must work on
// that new label too.
TEST_F(PresetComboBoxTest, ANewLookAndFeelKeepsTheRevertOfItsNewTextField)
{
    auto& b = makeBox();
    KVLookAndFeel other;
    b.setLookAndFeel(&other);

    choose(PresetComboBox::addNewItemId);
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    waitForRevert();
    EXPECT_FALSE(b.isTextEditable());
    // Detached before other goes out of scope, since the box lives on in the fixture.
    b.setLookAndFeel(nullptr);
}

// Save writes the tree's current values over the current preset's file in the version-2 format,
// without asking.
TEST_F(PresetComboBoxTest, SaveRewritesTheCurrentPresetWithoutAQuestion)
{
    writePreset("Vocal", "{\"Ratio\": 8.0, \"Attack\": 12}");
    auto& b = makeBox();
    choose(idOf("Vocal"));
    setCompressor(ids::Ratio, 6.25);

    choose(PresetComboBox::saveItemId);
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
    EXPECT_TRUE(fileText("Vocal").contains("\"Ratio\": 6.25"));
    EXPECT_TRUE(fileText("Vocal").contains("\"presetVersion\": 2"));
    EXPECT_EQ(b.getCurrentPreset(), "Vocal");
    EXPECT_EQ(b.getText(), "Vocal");
}

TEST_F(PresetComboBoxTest, DeleteRemovesTheCurrentPresetAndThenSaveDoesNothing)
{
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    writePreset("Drums", "{\"Ratio\": 2.0}");
    auto& b = makeBox();
    choose(idOf("Vocal"));

    // Delete asks nothing, clears the current preset, and drops the name from the store and from
    // the list.
    choose(PresetComboBox::deleteItemId);
    EXPECT_THAT(lookAndFeel.boxes, IsEmpty());
    EXPECT_FALSE(home.presetFolder().getChildFile("Vocal.compressor.preset").exists());
    EXPECT_EQ(b.getCurrentPreset(), "");
    EXPECT_EQ(b.getSelectedId(), 0);
    EXPECT_EQ(b.getText(), "");
    EXPECT_THAT(store->presetNames, ElementsAre("Drums"));
    std::vector<std::string> expected{"Drums#" + std::to_string(idOf("Drums")), "---"};
    for (const auto& command : commandEntries())
        expected.push_back(command);
    EXPECT_EQ(entriesOf(b), expected);

    // With no current preset, Save writes nothing and Drums stays the only file.
    choose(PresetComboBox::saveItemId);
    EXPECT_FALSE(home.presetFolder().getChildFile("Vocal.compressor.preset").exists());
    EXPECT_EQ(home.presetFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
    EXPECT_EQ(b.getText(), "");
}

// Each case forces one failure and then puts the file back, so every case starts with Vocal
// current and its file in place.
TEST_F(PresetComboBoxTest, FailedSaveAndDeleteSayWhatFailedAndChangeNothing)
{
    writePreset("Vocal", "{\"Ratio\": 8.0}");
    auto& b = makeBox();
    choose(idOf("Vocal"));
    const auto entriesBefore = entriesOf(b);

    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"name the store refuses", [this] { typeNewName("sub/name"); }, "Saving preset failed."},
        {"file gone before delete",
         [this] {
             // Vocal's file is moved out of the folder so that the delete finds nothing, then
             // moved back.
             ASSERT_TRUE(home.presetFolder()
                             .getChildFile("Vocal.compressor.preset")
                             .moveFileTo(home.home().getChildFile("kept")));
             choose(PresetComboBox::deleteItemId);
             ASSERT_TRUE(home.home().getChildFile("kept").moveFileTo(
                 home.presetFolder().getChildFile("Vocal.compressor.preset")));
         },
         "Deleting preset failed."},
        {"folder in the way of the save",
         [this] {
             ASSERT_TRUE(home.presetFolder()
                             .getChildFile("Vocal.compressor.preset")
                             .moveFileTo(home.home().getChildFile("kept")));
             // A folder now stands at the file's name with a file inside it, so the save cannot
             // replace it. Both are removed before Vocal's file returns.
             ASSERT_TRUE(home.presetFolder().getChildFile("Vocal.compressor.preset/inside").create());
             choose(PresetComboBox::saveItemId);
             home.presetFolder().getChildFile("Vocal.compressor.preset").deleteRecursively();
             ASSERT_TRUE(home.home().getChildFile("kept").moveFileTo(
                 home.presetFolder().getChildFile("Vocal.compressor.preset")));
         },
         "Saving preset failed."},
    };
    for (const auto& c : cases)
    {
        lookAndFeel.boxes.clear();
        c.act();
        // One box per failure, with no title, no icon and a single button.
        ASSERT_EQ(lookAndFeel.boxes.size(), 1u) << c.what;
        EXPECT_EQ(lookAndFeel.boxes[0].message, c.message) << c.what;
        EXPECT_EQ(lookAndFeel.boxes[0].title, "") << c.what;
        EXPECT_EQ(lookAndFeel.boxes[0].icon, juce::MessageBoxIconType::NoIcon) << c.what;
        EXPECT_EQ(lookAndFeel.boxes[0].buttons, 1) << c.what;
        answer("OK");
        // The failure leaves the current preset, the list and the file as they were.
        EXPECT_EQ(b.getCurrentPreset(), "Vocal") << c.what;
        EXPECT_EQ(b.getText(), "Vocal") << c.what;
        EXPECT_EQ(entriesOf(b), entriesBefore) << c.what;
        EXPECT_TRUE(fileText("Vocal").contains("8.0")) << c.what;
    }
}

// Save and "+ Add new" get translations and Delete an empty one. The empty one drops the Delete
// entry, while the separator before "+ Add new" stays.
TEST_F(PresetComboBoxTest, CommandTextsAreTranslatedAndAnEmptyTranslationLeavesTheEntryOut)
{
    auto* german =
        new juce::LocalisedStrings("language: German\n\"Save\" = \"Speichern\"\n\"+ Add new\" = \"+ Neu\"\n", false);
    // A translation file cannot hold an empty text; a mapping can.
    const_cast<juce::StringPairArray&>(german->getMappings()).set("Delete", "");
    // setCurrentMappings takes ownership of the object, so it is not deleted here.
    juce::LocalisedStrings::setCurrentMappings(german);
    writePreset("Vocal", "{}");
    auto& b = makeBox();
    const auto entries = entriesOf(b);
    // The mappings are reset right after the list is read, so no later test sees them.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_THAT(entries, ElementsAre("Vocal#11", "---", "Speichern#1", "---", "+ Neu#3"));
}

// The empty name listed first takes an id without an entry. The current preset must still be found
// and shown by its own id.
TEST_F(PresetComboBoxTest, ShowsTheCurrentPresetAlsoWhenAnEmptyNameIsListedBeforeIt)
{
    writePreset("", "{}");
    auto& b = makeBox();
    typeNewName("Zeta");
    typeNewName("Alpha");
    EXPECT_EQ(b.getCurrentPreset(), "Alpha");
    EXPECT_EQ(b.getText(), "Alpha");
    EXPECT_EQ(b.getSelectedId(), idOf("Alpha"));

    choose(idOf("Zeta"));
    // Rebuilding the items keeps the text on the chosen preset.
    b.refreshItems();
    EXPECT_EQ(b.getText(), "Zeta");
}

TEST_F(PresetComboBoxTest, LooksLikeTheKitsBoxWithItsList)
{
    writePreset("Vocal", "{}");
    writePreset("Drums", "{}");
    auto& b = makeBox();
    choose(idOf("Vocal"));

    // Keeps a picture of the closed box, showing the chosen preset, for comparison by eye.
    varnel::testing::keepSnapshot(varnel::testing::snapshot(owner, lookAndFeel.findColour(palette::windowBackground)),
                                  "preset-combo-box");

    // The box needs a real window on screen before it can open its list.
    juce::DocumentWindow window("Presets", juce::Colours::black, 0, true);
    window.setContentNonOwned(&owner, true);
    window.setVisible(true);
    pumpUntil([&b] { return b.isShowing(); });
    b.showPopup();
    // The list is a window of its own; a busy X server takes a while to show it.
    juce::Component* menu = nullptr;
    // The list is taken to be any showing desktop component other than the window itself.
    pumpUntil([&] {
        for (int c = 0; c < juce::Desktop::getInstance().getNumComponents(); ++c)
            if (auto* shown = juce::Desktop::getInstance().getComponent(c); shown != &window && shown->isShowing())
                menu = shown;
        return menu != nullptr;
    });
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menu->getHeight(), 4 * 18);
    varnel::testing::keepSnapshot(menu->createComponentSnapshot(menu->getLocalBounds()), "preset-combo-box-list");
    b.hidePopup();
    deliverQueuedMessages();
    // The window does not own owner, so it lets go of it before both go out of scope.
    window.clearContentComponent();
}
} // namespace
} // namespace varnel::component
