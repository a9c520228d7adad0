#pragma once

// A tree view over a parameter tree, for inspecting the model while developing.
// Groups show their name, leaves an editable text field bound to their value.

#include "model/TreeNodes.h"

namespace varnel::tree
{

class Tree : public juce::TreeView
{
public:
    // The root stays owned by its holder and must outlive this view.
    explicit Tree(Item* root);
    ~Tree() override;
};

} // namespace varnel::tree
