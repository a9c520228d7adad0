#pragma once
// The one-time check of a panel's widget table: rows in the order of their enumeration, bounds
// inside the panel, tooltip numbers unique within the panel's block, a property exactly where
// the widget kind binds one. A mistake throws std::logic_error naming the panel and the widget.

#include <juce_graphics/juce_graphics.h>

#include <set>
#include <string>

namespace varnel::component::pello
{
class WidgetTableCheck
{
public:
    // Tooltip numbers of a panel lie in 1 .. tipLimit - 1 of its block.
    WidgetTableCheck(std::string panelName, int panelWidth, int panelHeight, int tipLimit = 100);

    void inOrder(const char* widget, std::size_t enumValue, std::size_t rowIndex) const;
    // Empty bounds mean "not on this panel" and pass.
    void inside(const char* widget, juce::Rectangle<int> bounds) const;
    void tip(const char* widget, int number);
    void boundIff(const char* widget, bool hasProperty, bool kindBinds) const;
    void require(const char* widget, bool condition, const std::string& what) const;

    [[noreturn]] void fail(const char* widget, const std::string& what) const;

private:
    std::string panel;
    juce::Rectangle<int> area;
    int tipLimit;
    std::set<int> tips;
};
} // namespace varnel::component::pello
