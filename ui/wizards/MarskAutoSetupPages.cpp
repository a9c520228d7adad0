/*
 * Keeps the wizard's page table: one row per page with its enum value, its untranslated title and
 * a factory that makes that page type for a frame. autoSetupPages checks the table on the first
 * call and caches the span. Titles and page building go through that span, and makeAutoSetupPage
 * returns null for any index outside the table.
 */
#include "ui/wizards/MarskAutoSetupPages.h"

#include "ui/wizards/MarskAutoSetupMeasurementPages.h"
#include "ui/wizards/MarskAutoSetupQuestionPages.h"
#include "ui/wizards/MarskAutoSetupSummaryPage.h"
#include "ui/wizards/MarskAutoSetupSwitchPages.h"

#include <stdexcept>
#include <string>

namespace varnel::component::marsk
{
namespace
{
// Every instantiation fits the row's plain function-pointer type, so the table needs no captured
// state.
template <typename Page>
std::unique_ptr<AutoSetupPanel> make(AutoSetupBaseComponent* frame)
{
    return std::make_unique<Page>(frame);
}

using P = AutoSetupPage;
constexpr AutoSetupPageEntry kPages[] = {
    {P::connect, "What did you connect?", make<AutoSetupConnectPanel>},
    {P::advancedOrBasic, "Which settings do you want to optimize?", make<AutoSetupAdvancedOrBasicPanel>},
    {P::singOrTalk, "What would you like to do?", make<AutoSetupSingOrTalkPanel>},
    {P::lowCut, "Would you like to use a low-cut filter?", make<AutoSetupLowCutPanel>},
    {P::soundTest, "Let's test your sound!", make<AutoSetupSoundTestPanel>},
    {P::compressor, "Would you like to use a compressor?", make<AutoSetupCompressorPanel>},
    {P::expander, "Would you like to use an expander?", make<AutoSetupExpanderPanel>},
    {P::ambientNoiseTest, "Now test your ambient noise", make<AutoSetupAmbientNoiseTestPanel>},
    {P::confirmation, "Autosetup has optimized these settings for you:", make<AutoSetupConfirmationPanel>},
};

// Rows in index order, each complete: checked once, on first use.
std::span<const AutoSetupPageEntry> checkedPages()
{
    // Catches a missing or extra row at compile time. The loop then checks the order.
    static_assert(std::size(kPages) == autoSetupPageCount);
    for (int i = 0; i < autoSetupPageCount; ++i)
    {
        const auto& row = kPages[i];
        // Each row's enum must equal its position, its title must be non-empty and its factory
        // must be set. Swapping the sound-test and compressor rows throws, naming row 4.
        if (indexOfPage(row.page) != i || row.title == nullptr || *row.title == '\0' || row.make == nullptr)
            throw std::logic_error("MARSK auto-setup page table: row " + std::to_string(i) + " ("
                                   + (row.title != nullptr ? row.title : "no title") + ") is out of place");
    }
    return kPages;
}
} // namespace

std::span<const AutoSetupPageEntry> autoSetupPages()
{
    // A function-local static: the check runs once. If it throws, the next call tries again,
    // because a static whose initialization failed is initialized anew.
    static const auto pages = checkedPages();
    return pages;
}

juce::String autoSetupPageTitle(AutoSetupPage page)
{
    // The page's enum value is its position, which the check guarantees. The title is translated
    // on each call.
    return juce::translate(autoSetupPages()[static_cast<std::size_t>(indexOfPage(page))].title);
}

std::unique_ptr<AutoSetupPanel> makeAutoSetupPage(int index, AutoSetupBaseComponent* frame)
{
    if (index < 0 || index >= autoSetupPageCount)
        return nullptr;
    return autoSetupPages()[static_cast<std::size_t>(index)].make(frame);
}
} // namespace varnel::component::marsk
