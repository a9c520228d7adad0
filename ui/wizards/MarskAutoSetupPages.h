#pragma once
// The pages of the MARSK auto-setup wizard by index: what each page is, its title and how it
// is made. The frame builds pages only through this table.

#include <juce_core/juce_core.h>

#include <memory>
#include <span>

namespace varnel::component::marsk
{
class AutoSetupBaseComponent;
class AutoSetupPanel;

enum class AutoSetupPage : int
{
    connect = 0,          // what is connected: phantom power
    advancedOrBasic = 1,  // all settings or only the gain
    singOrTalk = 2,       // what the input is for
    lowCut = 3,           // the high-pass filter
    soundTest = 4,        // the gain calibration
    compressor = 5,       // compressor on or off
    expander = 6,         // expander on or off
    ambientNoiseTest = 7, // the noise-level calibration
    confirmation = 8      // the summary
};

inline constexpr int autoSetupPageCount = 9;

struct AutoSetupPageEntry
{
    AutoSetupPage page;
    const char* title; // untranslated
    std::unique_ptr<AutoSetupPanel> (*make)(AutoSetupBaseComponent* frame);
};

// The table, one row per page in index order (checked once: a row out of place is a fault of
// the program, thrown as std::logic_error naming the row).
std::span<const AutoSetupPageEntry> autoSetupPages();

// The translated title of a page.
juce::String autoSetupPageTitle(AutoSetupPage page);

// A new page of that index for the frame; null for an index outside 0 to 8.
std::unique_ptr<AutoSetupPanel> makeAutoSetupPage(int index, AutoSetupBaseComponent* frame);

constexpr int indexOfPage(AutoSetupPage page) noexcept
{
    return static_cast<int>(page);
}
} // namespace varnel::component::marsk
