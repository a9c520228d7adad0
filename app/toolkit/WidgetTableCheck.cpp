/*
 * Checks a widget table's rows once: each helper reduces its rule to a condition for require, and
 * require turns a false condition into fail's std::logic_error naming the table, the widget and
 * the reason. tip remembers every number it has accepted, so one checker must check one whole
 * table.
 */
#include "app/toolkit/WidgetTableCheck.h"

#include <stdexcept>

namespace varnel::component
{
WidgetTableCheck::WidgetTableCheck(std::string tableName, int panelWidth, int panelHeight, int tipLimitToUse)
    : table(std::move(tableName)), area(0, 0, panelWidth, panelHeight), tipLimit(tipLimitToUse)
{
}

WidgetTableCheck::WidgetTableCheck(std::string tableName, int tipLimitToUse)
    : table(std::move(tableName)), tipLimit(tipLimitToUse)
{
}

void WidgetTableCheck::fail(const char* widget, const std::string& what) const
{
    throw std::logic_error(table + " table, \"" + widget + "\": " + what);
}

void WidgetTableCheck::require(const char* widget, bool condition, const std::string& what) const
{
    if (!condition)
        fail(widget, what);
}

void WidgetTableCheck::inOrder(const char* widget, std::size_t enumValue, std::size_t rowIndex) const
{
    require(widget, enumValue == rowIndex, "row out of the order of the widget list");
}

void WidgetTableCheck::inside(const char* widget, juce::Rectangle<int> bounds) const
{
    // Empty bounds pass before the containment test. The constructor without a panel size leaves
    // area empty, so any non-empty bounds fail there.
    require(widget, bounds.isEmpty() || area.contains(bounds), "bounds outside the panel");
}

void WidgetTableCheck::sharedTip(const char* widget, int number) const
{
    // The range includes 0, so "no tooltip" passes. With the default limit of 100, the numbers 0
    // to 99 pass and 100 fails.
    require(widget, number >= 0 && number < tipLimit, "tooltip number outside the panel's block");
}

void WidgetTableCheck::tip(const char* widget, int number)
{
    sharedTip(widget, number);
    // 0 never enters the set, so any number of rows may have no tooltip. insert's second member is
    // false on a repeat: tip("a", 5) followed by tip("b", 5) throws.
    if (number != 0)
        require(widget, tips.insert(number).second, "tooltip number used twice");
}

void WidgetTableCheck::boundIff(const char* widget, bool hasProperty, bool kindBinds) const
{
    require(widget, hasProperty == kindBinds,
            kindBinds ? "this kind of widget needs a property" : "this kind of widget binds no property");
}
} // namespace varnel::component
