/*
 * Binds a window's content to the page's parameter tree, only when the content is a ref::Identity
 * and both the page and its tree root exist.
 */
#include "ui/marsk/StripWindows.h"

#include "model/Binding.h"

namespace varnel::component::marsk
{
void bindWindowContent(juce::Component* content, DeviceRoot* page)
{
    auto* identity = dynamic_cast<ref::Identity*>(content);
    if (identity == nullptr || page == nullptr)
        return;
    if (auto* root = page->getParameterTree().root.get())
        tree::bindComponentTree(identity, root);
}
} // namespace varnel::component::marsk
