/*
 * Stores an identity's paths and finds its parent and absolute path. The parent is the explicit
 * one when set, else the nearest identity among the enclosing components. An absolute path joins a
 * relative own path onto the parent's absolute path, recursing up to the top.
 */
#include "model/Identity.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace varnel::ref
{

Identity::Identity(const juce::Identifier& name) : paths(name) {}

Identity::Identity(PropertyPathList pathsToUse, Identity* explicitParent)
    : paths(std::move(pathsToUse)), parent(explicitParent)
{
}

std::size_t Identity::addPath(PropertyPath path)
{
    paths.push_back(std::move(path));
    return paths.size() - 1;
}

Identity* Identity::getParent() const
{
    if (parent != nullptr)
        return parent;

    const auto* self = dynamic_cast<const juce::Component*>(this);
    if (self == nullptr)
        return nullptr;

    for (auto* c = self->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* identity = dynamic_cast<Identity*>(c))
            return identity;

    return nullptr;
}

PropertyPath Identity::getAbsolutePath() const
{
    if (paths.empty())
        return {};

    const auto& own = paths.front();
    if (own.isRelative())
        if (const auto* up = getParent())
            return PropertyPath::join(up->getAbsolutePath(), own);

    // An absolute own path, or a relative one with no parent, is returned as it stands.
    return own;
}

PropertyPath Identity::getParentPath() const
{
    if (const auto* up = getParent())
        return up->getAbsolutePath();
    return {};
}

} // namespace varnel::ref
