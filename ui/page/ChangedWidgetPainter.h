#pragma once
// Draws a page's frame by painting only the widgets that changed.
//
// The framework draws a frame by walking the page's whole tree: for each child it narrows the clip
// to the child, cuts out every opaque sibling above it and looks for opaque grandchildren, work
// that grows with the number of children times the number of dirty rectangles. On a page whose
// thirty meters move with every frame that walk costs more than drawing the meters. Where the
// area to draw lies wholly within opaque widgets that nothing drawn after them overlaps, the
// framework's walk ends in each such widget painting itself over its part of the area and nothing
// else showing there; the painter paints just those widgets. Anything else in the area (a window
// uncovered, a button's hover, a banner over a meter, a widget gone) takes the framework's walk.
//
// It is the page's cached component image, which the framework asks to paint the page inside its
// parent; it keeps no image. The page owns it. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace varnel::component
{
class ChangedWidgetPainter final : public juce::CachedComponentImage
{
public:
    // More changed widgets than this between two frames, and the frame takes the framework's walk.
    static constexpr std::size_t maxChangedWidgets = 256;

    explicit ChangedWidgetPainter(juce::Component& pageToPaint);
    ChangedWidgetPainter(const ChangedWidgetPainter&) = delete;
    ChangedWidgetPainter& operator=(const ChangedWidgetPainter&) = delete;

    // Puts a painter on the page, unless the page has a cached image of another kind.
    static void installOn(juce::Component& page);
    // The page's painter, or null.
    static ChangedWidgetPainter* of(juce::Component& page);

    // A widget of the page is repainted with the next frame. It is drawn by itself when opaque,
    // else by an opaque sibling above it that covers it (the mix panel's input ring is drawn by the
    // gain ring over it); a widget that neither covers sends the next frame the framework's way.
    // Widgets outside the page are not the painter's.
    void widgetChanged(juce::Component& widget);

    // Paints the changed widgets within the graphics' clip, when they alone fill it and each is
    // drawn alone; false, having drawn nothing, otherwise. Forgets the changed widgets either way.
    bool paintChangedWidgets(juce::Graphics& g);

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override { return true; }
    bool invalidate(const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    struct Drawer
    {
        juce::Component* widget;
        juce::Rectangle<int> bounds; // in the page
    };

    bool collectDrawers(juce::Graphics& g);
    // The widget's bounds in the page when the framework would draw it alone: it and every
    // component between it and the page shown plainly (no transform, effect, transparency or
    // cached image), each inside its parent, and nothing drawn after it overlapping it.
    std::optional<juce::Rectangle<int>> drawnAlone(const juce::Component& widget) const;

    juce::Component& page;
    std::vector<juce::Component::SafePointer<juce::Component>> changed;
    bool frameNeedsWalk = false;
    std::vector<Drawer> drawers; // kept between frames for its storage
};
} // namespace varnel::component
