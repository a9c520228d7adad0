#include "app/toolkit/WindowSlot.h"

#include "model/Binding.h"

namespace varnel::component
{
void bindWindowContent(juce::Component* content, DeviceRoot* page)
{
    auto* identity = dynamic_cast<ref::Identity*>(content);
    if (identity == nullptr || page == nullptr)
        return;
    if (auto* root = page->getParameterTree().root.get())
        tree::bindComponentTree(identity, root);
    else
        page->bindWhenTreeExists(*content);
}
} // namespace varnel::component
