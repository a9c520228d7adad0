#pragma once
// Helpers of the widget kit's tests: the program's look-and-feel as default,
// rendering components into images, test images made in code, and snapshots
// written as PNG files when VARNEL_KIT_SNAPSHOTS names a folder.

#include "app/toolkit/KVLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnel::kittest
{
class DefaultLookAndFeel
{
public:
    DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
    DefaultLookAndFeel(const DefaultLookAndFeel&) = delete;
    DefaultLookAndFeel& operator=(const DefaultLookAndFeel&) = delete;

    KVLookAndFeel lookAndFeel;
};

// The component painted with its children on a background, at a scale.
inline juce::Image render(juce::Component& component, juce::Colour background = juce::Colours::black,
                          float scale = 1.0f)
{
    const int w = juce::roundToInt(static_cast<float>(component.getWidth()) * scale);
    const int h = juce::roundToInt(static_cast<float>(component.getHeight()) * scale);
    juce::Image image(juce::Image::ARGB, juce::jmax(w, 1), juce::jmax(h, 1), true);
    juce::Graphics g(image);
    g.fillAll(background);
    g.addTransform(juce::AffineTransform::scale(scale));
    component.paintEntireComponent(g, false);
    return image;
}

// A plain image of one colour, or painted by the function.
inline juce::Image solidImage(int width, int height, juce::Colour colour,
                              juce::Image::PixelFormat format = juce::Image::ARGB)
{
    juce::Image image(format, width, height, true);
    juce::Graphics g(image);
    g.fillAll(colour);
    return image;
}

inline int countPixels(const juce::Image& image, juce::Rectangle<int> area,
                       const std::function<bool(juce::Colour)>& predicate)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += predicate(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}

inline int countColour(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return countPixels(image, area, [colour](juce::Colour c) { return c.getARGB() == colour.getARGB(); });
}

// Writes the image as "<name>.png" into the folder VARNEL_KIT_SNAPSHOTS names.
inline void saveSnapshot(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("VARNEL_KIT_SNAPSHOTS", {});
    if (folder.isEmpty())
        return;
    const juce::File directory(folder);
    directory.createDirectory();
    auto file = directory.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
}

// Runs the message loop for a while (timers, asynchronous updates).
inline void pumpMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace varnel::kittest

#include "model/PropertyInterface.h"

namespace varnel::kittest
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

// A mouse event on the component at a position.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys modifiers = {}, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &component,
            &component,
            now,
            position,
            now,
            1,
            dragged};
}
} // namespace varnel::kittest
