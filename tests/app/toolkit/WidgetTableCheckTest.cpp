// The one-time check of the pages' widget tables: each kind of mistake in a row throws naming
// the table and the widget, and a sound table passes.
#include "app/toolkit/WidgetTableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace varnel::component
{
namespace
{
// Runs the given rows against a fresh check and returns the text of the first std::logic_error
// they throw, or an empty string when every row passes; any other exception leaves the test.
std::string errorOf(const std::function<void(WidgetTableCheck&)>& rows)
{
    // The cases below show what the numbers bound: bounds must stay within 100 by 50, so {0, 0,
    // 100, 50} passes and {90, 0, 11, 10} fails, and tooltip numbers must lie in 0 to 9, so 9
    // passes and 10 fails.
    WidgetTableCheck check("Test panel", 100, 50, 10);
    try
    {
        rows(check);
    }
    catch (const std::logic_error& error)
    {
        return error.what();
    }
    return "";
}

TEST(WidgetTableCheck, ASoundTablePasses)
{
    EXPECT_EQ(errorOf([](WidgetTableCheck& check) {
                  check.inOrder("first", 0, 0);
                  check.inOrder("second", 1, 1);
                  check.inside("whole panel", {0, 0, 100, 50});
                  // An empty rectangle passes with no edge check.
                  check.inside("not on this panel", {});
                  check.tip("first", 1);
                  check.tip("second", 9);
                  // Number 0 may appear on several rows; a repeated 3 throws in the next test.
                  check.tip("no tooltip", 0);
                  check.tip("no tooltip either", 0);
                  // A shared tooltip may reuse number 1, which "first" already holds; only its
                  // range is checked.
                  check.sharedTip("shares the first's", 1);
                  // The row passes when the two flags agree: the first says whether the row has a
                  // property, the second whether its kind binds one.
                  check.boundIff("switch", true, true);
                  check.boundIff("picture", false, false);
              }),
              "");
}

TEST(WidgetTableCheck, EachMistakeThrowsNamingTheTableAndTheWidget)
{
    // Each case gives the label printed when it fails, the rows that make the mistake, and the
    // exact message expected.
    const struct
    {
        const char* mistake;
        std::function<void(WidgetTableCheck&)> rows;
        const char* error;
    } cases[] = {
        {"row out of order", [](auto& check) { check.inOrder("knob", 2, 1); },
         "Test panel table, \"knob\": row out of the order of the widget list"},
        {"past the right edge",
         [](auto& check) {
             // 90 plus a width of 11 ends at 101, one past the right edge at 100.
             check.inside("meter", {90, 0, 11, 10});
         },
         "Test panel table, \"meter\": bounds outside the panel"},
        {"above the top",
         [](auto& check) {
             // A top of -1 lies one pixel above the panel.
             check.inside("meter", {0, -1, 10, 10});
         },
         "Test panel table, \"meter\": bounds outside the panel"},
        {"tooltip past the block", [](auto& check) { check.tip("mute", 10); },
         "Test panel table, \"mute\": tooltip number outside the panel's block"},
        {"negative tooltip", [](auto& check) { check.tip("mute", -1); },
         "Test panel table, \"mute\": tooltip number outside the panel's block"},
        {"shared tooltip past the block", [](auto& check) { check.sharedTip("mute", 10); },
         "Test panel table, \"mute\": tooltip number outside the panel's block"},
        {"tooltip used twice",
         [](auto& check) {
             check.tip("mute", 3);
             // The error names the second row to take number 3, not the first.
             check.tip("phase", 3);
         },
         "Test panel table, \"phase\": tooltip number used twice"},
        {"a binding kind without a property", [](auto& check) { check.boundIff("fader", false, true); },
         "Test panel table, \"fader\": this kind of widget needs a property"},
        {"a property on a kind that binds none", [](auto& check) { check.boundIff("icon", true, false); },
         "Test panel table, \"icon\": this kind of widget binds no property"},
        {"a table's own rule", [](auto& check) { check.require("Clean", false, "only buttons are centred"); },
         "Test panel table, \"Clean\": only buttons are centred"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.rows), c.error) << c.mistake;
}

TEST(WidgetTableCheck, ATableWithoutBoundsChecksItsTooltipBlock)
{
    // Built with a name and a block of 10 and no bounds, the check still checks tooltip ranges.
    WidgetTableCheck check("Buttons", 10);
    check.sharedTip("ducker switch", 6);
    // Two rows may share number 6 through sharedTip without the used-twice error.
    check.sharedTip("Ducker", 6);
    // 10 lies one past a block of 10 numbers.
    EXPECT_THROW(check.sharedTip("link", 10), std::logic_error);
}
} // namespace
} // namespace varnel::component
