/*
 * Each check funnels through require into fail, which throws std::logic_error naming the panel and
 * the widget. Only tip keeps state, the set of numbers already seen, so one instance must check a
 * whole panel.
 */
#include "ui/pello/WidgetTableCheck.h"

#include <stdexcept>

namespace varnel::component::pello
{
WidgetTableCheck::WidgetTableCheck(std::string panelName, int panelWidth, int panelHeight, int tipLimitToUse)
    : panel(std::move(panelName)), area(0, 0, panelWidth, panelHeight), tipLimit(tipLimitToUse)
{
}

void WidgetTableCheck::fail(const char* widget, const std::string& what) const
{
    throw std::logic_error("PELLO " + panel + " table, \"" + widget + "\": " + what);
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
    // The area starts at 0,0, so bounds are in panel coordinates. For example, a 200x100 panel
    // rejects x 150 with width 60.
    require(widget, bounds.isEmpty() || area.contains(bounds), "bounds outside the panel");
}

void WidgetTableCheck::tip(const char* widget, int number)
{
    // Zero means no tooltip: it is neither range-checked nor recorded.
    if (number == 0)
        return;
    require(widget, number > 0 && number < tipLimit, "tooltip number outside the panel's block");
    require(widget, tips.insert(number).second, "tooltip number used twice");
}

void WidgetTableCheck::boundIff(const char* widget, bool hasProperty, bool kindBinds) const
{
    require(widget, hasProperty == kindBinds,
            kindBinds ? "this kind of widget needs a property" : "this kind of widget binds no property");
}
} // namespace varnel::component::pello
