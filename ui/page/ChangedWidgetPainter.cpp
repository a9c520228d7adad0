#include "ui/page/ChangedWidgetPainter.h"

#include "app/toolkit/ChildPainting.h"

#include <algorithm>
#include <functional>

namespace varnel::component
{
namespace
{
// Drawn by the framework as by its own paint: nothing between the component and the graphics.
bool isPlain(const juce::Component& component)
{
    return !component.isTransformed() && component.getAlpha() == 1.0f && component.getComponentEffect() == nullptr;
}
} // namespace

ChangedWidgetPainter::ChangedWidgetPainter(juce::Component& pageToPaint) : page(pageToPaint)
{
    changed.reserve(64);
    drawers.reserve(64);
}

void ChangedWidgetPainter::installOn(juce::Component& page)
{
    if (page.getCachedComponentImage() == nullptr)
        page.setCachedComponentImage(new ChangedWidgetPainter(page));
}

ChangedWidgetPainter* ChangedWidgetPainter::of(juce::Component& page)
{
    return dynamic_cast<ChangedWidgetPainter*>(page.getCachedComponentImage());
}

void ChangedWidgetPainter::widgetChanged(juce::Component& widget)
{
    if (!page.isParentOf(&widget))
        return;
    juce::Component* drawer = widget.isOpaque() ? &widget : nullptr;
    if (drawer == nullptr)
    {
        auto* parent = widget.getParentComponent();
        const int index = parent->getIndexOfChildComponent(&widget);
        for (int i = parent->getNumChildComponents(); --i > index;)
            if (auto* sibling = parent->getChildComponent(i);
                sibling->isVisible() && sibling->isOpaque() && sibling->getBounds().contains(widget.getBounds()))
            {
                drawer = sibling;
                break;
            }
    }
    if (drawer == nullptr || changed.size() >= maxChangedWidgets)
        frameNeedsWalk = true;
    else
        changed.emplace_back(drawer);
}

std::optional<juce::Rectangle<int>> ChangedWidgetPainter::drawnAlone(const juce::Component& widget) const
{
    if (!widget.isVisible() || !widget.isOpaque() || !isPlain(widget) || widget.getCachedComponentImage() != nullptr)
        return {};
    auto bounds = widget.getBounds(); // in the parent of the node below
    for (const juce::Component* node = &widget;;)
    {
        const auto* parent = node->getParentComponent();
        if (parent == nullptr || !parent->getLocalBounds().contains(bounds))
            return {};
        // The framework draws the children after this one over it.
        const auto& siblings = parent->getChildren();
        for (auto later = std::find(siblings.begin(), siblings.end(), node) + 1; later < siblings.end(); ++later)
            if ((*later)->isVisible() && ((*later)->isTransformed() || (*later)->getBounds().intersects(bounds)))
                return {};
        if (parent == &page)
            return bounds;
        if (!parent->isVisible() || !isPlain(*parent) || parent->getCachedComponentImage() != nullptr)
            return {};
        bounds += parent->getPosition();
        node = parent;
    }
}

bool ChangedWidgetPainter::collectDrawers(juce::Graphics& g)
{
    drawers.clear();
    if (frameNeedsWalk || changed.empty())
        return false;
    for (const auto& pointer : changed)
    {
        auto* widget = pointer.getComponent();
        if (widget == nullptr)
            return false; // gone: what it showed is drawn by what lies beneath
        if (std::any_of(drawers.begin(), drawers.end(), [widget](const Drawer& d) { return d.widget == widget; }))
            continue;
        const auto bounds = drawnAlone(*widget);
        if (!bounds)
            return false;
        // A widget whose area the frame does not draw draws nothing: the clip leaves it out.
        drawers.push_back({widget, *bounds});
    }
    // The area to draw must lie within the drawers: anything else is drawn the framework's way.
    const juce::Graphics::ScopedSaveState outside(g);
    for (const auto& drawer : drawers)
        g.excludeClipRegion(drawer.bounds);
    return g.isClipEmpty();
}

bool ChangedWidgetPainter::paintChangedWidgets(juce::Graphics& g)
{
    const bool alone = collectDrawers(g);
    changed.clear();
    frameNeedsWalk = false;
    if (!alone)
        return false;
    // Narrowing the clip, and every drawing within it, costs more the more rectangles it holds:
    // the widgets of one parent (a strip's meters) are drawn within their joint area. Within it,
    // widgets that paint unclipped are drawn without narrowing the clip again.
    std::stable_sort(drawers.begin(), drawers.end(), [](const Drawer& a, const Drawer& b) {
        return std::less<const juce::Component*>{}(a.widget->getParentComponent(), b.widget->getParentComponent());
    });
    for (auto first = drawers.begin(); first != drawers.end();)
    {
        auto* parent = first->widget->getParentComponent();
        auto joint = first->bounds;
        auto end = first + 1;
        for (; end != drawers.end() && end->widget->getParentComponent() == parent; ++end)
            joint = joint.getUnion(end->bounds);
        const bool narrow = end - first > 1 || first->widget->isPaintingUnclipped();
        const juce::Graphics::ScopedSaveState siblings(g);
        if (!narrow || g.reduceClipRegion(joint))
            for (auto drawer = first; drawer != end; ++drawer)
                paintAsChild(g, *drawer->widget, drawer->bounds.getPosition());
        first = end;
    }
    return true;
}

void ChangedWidgetPainter::paint(juce::Graphics& g)
{
    if (!paintChangedWidgets(g))
        page.paintEntireComponent(g, false);
}
} // namespace varnel::component
