#pragma once
// Numbered tooltip texts: each device page loads one tooltip file and shows
// the text of the widget under the mouse in its status line.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace varnel::tooltips
{
class TooltipStore
{
public:
    TooltipStore();

    // Replaces the texts with those of "tooltips_<language>.txt" in the
    // tooltip folder, or of the fallback language's file when that is
    // missing; with neither file the store stays empty.
    void load(const juce::String& language, const juce::String& fallbackLanguage);

    // Replaces the texts with those of a tooltip file's contents.
    void loadFromText(const juce::String& text);

    // The text of the number; empty when there is none or when the setting
    // "showTooltips" of the section "general" is off (read on every call).
    juce::String lookup(int number) const;

    const std::map<int, juce::String>& texts() const noexcept { return entries; }

private:
    std::map<int, juce::String> entries;
    juce::String settingsPrefix;
};

// Parses the text of a tooltip file: entries number="text", see the notes
// in Tooltips.cpp for the exact rules.
std::map<int, juce::String> parseTooltipText(const juce::String& text);

// Reads a tooltip file as text: byte-order marks are recognised, text that
// is not UTF-8 is read as Windows-1252, files are read up to a size limit.
juce::String readTooltipFile(const juce::File& file);

// A number or a block of numbers in a page's store. {first, first + 1}
// names one tooltip; a key whose first is 0 names nothing.
class TooltipKey
{
public:
    constexpr TooltipKey() = default;
    constexpr TooltipKey(int firstNumber, int lastNumber, TooltipStore* owningStore) noexcept
        : firstNumber(firstNumber), lastNumber(lastNumber), store(owningStore)
    {
    }

    constexpr int first() const noexcept { return firstNumber; }
    constexpr int last() const noexcept { return lastNumber; }
    constexpr TooltipStore* getStore() const noexcept { return store; }

    constexpr bool isSingle() const noexcept { return firstNumber != 0 && lastNumber - firstNumber == 1; }

    // The store's text of the first number; empty without a store or for 0.
    juce::String text() const;

    // The key of the n-th tooltip of this block.
    constexpr TooltipKey single(int n) const noexcept { return {firstNumber + n, firstNumber + n + 1, store}; }

    // The sub-block [first + a, first + b).
    constexpr TooltipKey range(int a, int b) const noexcept { return {firstNumber + a, firstNumber + b, store}; }

    friend constexpr bool operator==(const TooltipKey&, const TooltipKey&) = default;

private:
    int firstNumber = 0;
    int lastNumber = 0;
    TooltipStore* store = nullptr;
};

inline constexpr TooltipKey noTooltip{0, 0, nullptr};

// Implemented by the components that show tooltips (the device pages).
class TooltipDisplayComponent
{
public:
    virtual ~TooltipDisplayComponent() = default;
    // Shows the text; an empty text clears the display.
    virtual void displayTooltip(const juce::String& text) = 0;
};

// The component itself when it displays tooltips, else its nearest parent
// that does; null when there is none.
TooltipDisplayComponent* findTooltipDisplay(juce::Component* component);

// For a single key with a non-empty text: shows the text on the nearest
// display. Block keys, keys without a store and empty texts change nothing.
void showTooltip(juce::Component* component, const TooltipKey& key);

// For a single key: clears the nearest display, whatever the settings say.
void clearTooltip(juce::Component* component, const TooltipKey& key);

// The folder of the tooltip files: "VARNEL/KORVANE/Tooltips" below the
// user's Documents folder.
juce::File tooltipFolder();
} // namespace varnel::tooltips
