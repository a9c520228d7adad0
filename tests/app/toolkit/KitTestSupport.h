#pragma once
// Helpers of the widget kit's tests on top of the widget test helpers: tree
// leaves as binders see them, and the page's binding pass over them.

#include "WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include "model/PropertyInterface.h"

namespace varnel::testing
{
// A tree leaf as binders see it: one juce::Value.
struct FakeLeaf : ref::PropertyInterface
{
    explicit FakeLeaf(juce::var initial = {}) : value(initial) {}
    juce::Value& getValue() override { return value; }
    juce::Value value;
};

// What the page's binding pass does for one binder and its leaves: bind each
// at its index, then refresh once per bound leaf.
template <typename Binder>
void bindLeaves(Binder& binder, std::initializer_list<FakeLeaf*> leaves)
{
    std::size_t index = 0;
    for (auto* leaf : leaves)
    {
        if (leaf != nullptr)
            binder.bind(leaf, index);
        ++index;
    }
    binder.bindingsComplete();
    for (auto* leaf : leaves)
        if (leaf != nullptr)
            binder.refresh(leaf->getValue());
}
} // namespace varnel::testing
