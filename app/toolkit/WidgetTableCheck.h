#pragma once
// The one-time check of a widget table: rows in the order of their enumeration, bounds inside
// the panel, tooltip numbers inside the panel's block (each used once, or shared where a table
// lets two widgets show one tooltip), a property exactly where the widget kind binds one. A
// mistake throws std::logic_error naming the table and the widget.

#include <juce_graphics/juce_graphics.h>

#include <set>
#include <string>

namespace varnel::component
{
class WidgetTableCheck
{
public:
    // A table that places its widgets on a panel of the given size. Tooltip numbers of the panel
    // lie in 1 .. tipLimit - 1 of its block.
    WidgetTableCheck(std::string tableName, int panelWidth, int panelHeight, int tipLimit = 100);
    // A table whose rows carry no bounds.
    WidgetTableCheck(std::string tableName, int tipLimit);

    void inOrder(const char* widget, std::size_t enumValue, std::size_t rowIndex) const;
    // Empty bounds mean "not on this panel" and pass.
    void inside(const char* widget, juce::Rectangle<int> bounds) const;
    // 0 is no tooltip; any other number is one of the block that no other row uses.
    void tip(const char* widget, int number);
    // 0 is no tooltip; any other number is one of the block, which other rows may share.
    void sharedTip(const char* widget, int number) const;
    void boundIff(const char* widget, bool hasProperty, bool kindBinds) const;
    void require(const char* widget, bool condition, const std::string& what) const;

    [[noreturn]] void fail(const char* widget, const std::string& what) const;

private:
    std::string table;
    juce::Rectangle<int> area;
    int tipLimit;
    std::set<int> tips;
};
} // namespace varnel::component
