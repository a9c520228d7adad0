#pragma once
// Frames drawn as a window draws them, to hold a page's painter against the framework's walk.

#include "app/toolkit/WidgetTestSupport.h"
#include "ui/page/ChangedWidgetPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace varnel::testing
{
// Draws over a copy of the window's earlier pixels with the clip a window gives a frame: the dirty
// region (in the top component) turned into whole device pixels.
template <typename Draw>
juce::Image drawWithin(const std::vector<juce::Rectangle<int>>& region, float scale, const juce::Image& before,
                       Draw&& draw)
{
    auto image = before.createCopy();
    juce::RectangleList<int> pixels;
    for (const auto& area : region)
        pixels.add((area.toFloat() * scale).getSmallestIntegerContainer());
    juce::LowLevelGraphicsSoftwareRenderer context(image, {}, pixels);
    juce::Graphics g(context);
    g.addTransform(juce::AffineTransform::scale(scale));
    draw(g);
    return image;
}

// The top component painted whole within the frame's clip.
inline juce::Image drawFrame(juce::Component& top, const std::vector<juce::Rectangle<int>>& region, float scale,
                             const juce::Image& before)
{
    return drawWithin(region, scale, before, [&top](juce::Graphics& g) { top.paintEntireComponent(g, true); });
}

// The window's earlier pixels: a colour no widget paints, so that a pixel left undrawn shows.
inline juce::Image unpaintedWindow(const juce::Component& top, float scale)
{
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(top.getWidth()) * scale),
                      juce::roundToInt(static_cast<float>(top.getHeight()) * scale), false);
    image.clear(image.getBounds(), juce::Colour(0xFFFF00FF));
    return image;
}

// The page's widgets of the kind T, wherever they sit below it.
template <typename T>
std::vector<T*> widgetsOf(juce::Component& parent)
{
    std::vector<T*> found;
    for (auto* child : parent.getChildren())
    {
        if (auto* widget = dynamic_cast<T*>(child))
            found.push_back(widget);
        const auto below = widgetsOf<T>(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// Draws a frame of the page, put in a window's content, in which every listed widget changed over
// its whole area: through the page's painter and by the framework's walk. Empty when the painter
// drew the frame by the changed widgets alone and both frames show the same; else what went wrong.
inline std::string frameOfChangedWidgetsAgainstTheWalk(juce::Component& page,
                                                       const std::vector<juce::Component*>& changed, float scale)
{
    auto* painter = component::ChangedWidgetPainter::of(page);
    if (painter == nullptr)
        return "the page has no painter";
    juce::Component content;
    content.setSize(page.getWidth(), page.getHeight());
    content.addAndMakeVisible(page);
    std::vector<juce::Rectangle<int>> region;
    for (auto* widget : changed)
        region.push_back(content.getLocalArea(widget, widget->getLocalBounds()));
    const auto before = unpaintedWindow(content, scale);
    auto announce = [&] {
        for (auto* widget : changed)
            painter->widgetChanged(*widget);
    };

    std::string problem;
    announce();
    drawWithin(region, scale, before, [&](juce::Graphics& g) {
        if (!painter->paintChangedWidgets(g))
            problem = "the frame was left to the walk";
    });
    announce();
    const auto drawn = drawFrame(content, region, scale, before);
    const auto walked = drawFrame(content, region, scale, before); // nothing announced: the walk
    if (const auto difference = firstDifference(drawn, walked); problem.empty() && !difference.empty())
        problem = "differs from the walk " + difference;
    content.removeChildComponent(&page);
    return problem;
}
} // namespace varnel::testing
