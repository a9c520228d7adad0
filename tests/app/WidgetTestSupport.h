#pragma once
// Helpers of the widget kit tests: the program's look-and-feel as default,
// snapshots of components, images made in code, a tooltip display, and a
// small parameter tree to bind widgets to.

#include "app/Tooltips.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/toolkit/MultiRes.h"
#include "model/Binding.h"
#include "model/ParameterTree.h"
#include "model/StateIds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace varnel::test
{
// Makes the program's look-and-feel the default for the life of the object.
class DefaultLookAndFeel
{
public:
    DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
    ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
    KVLookAndFeel lookAndFeel;
};

inline juce::Colour palette(int id)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
}

// The component painted over a background at a display scale.
inline juce::Image snapshot(juce::Component& component, juce::Colour background = juce::Colour(0xFFFF00FF),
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

// Writes the image as PNG into $VARNEL_SNAPSHOT_DIR when that is set, to
// look at the widgets.
inline void keepSnapshot(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("VARNEL_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;
    const juce::File file = juce::File(folder).getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
}

inline juce::Image solidImage(int width, int height, juce::Colour colour,
                              juce::Image::PixelFormat format = juce::Image::ARGB)
{
    juce::Image image(format, width, height, false);
    image.clear(image.getBounds(), colour);
    return image;
}

// True when the two colours differ by at most the tolerance per channel.
inline bool near(juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}

// A page stand-in that shows tooltips, with a store holding some texts.
class TooltipDisplay : public juce::Component, public tooltips::TooltipDisplayComponent
{
public:
    TooltipDisplay() { store.loadFromText("100=\"panel\"\n101=\"panel name\"\n110=\"knob\"\n120=\"button\"\n"); }
    void displayTooltip(const juce::String& text) override { shown.push_back(text); }

    tooltips::TooltipKey key(int number) { return {number, number + 1, &store}; }

    tooltips::TooltipStore store;
    std::vector<juce::String> shown;
};

// A mouse event over the component, for calling its mouse handlers.
inline juce::MouseEvent mouseEventOver(juce::Component& component, juce::Point<float> position = {1.0f, 1.0f},
                                       juce::ModifierKeys modifiers = {})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent(source, position, modifiers, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, juce::Time::getCurrentTime(), position,
                            juce::Time::getCurrentTime(), 1, false);
}

// A parameter tree of plain values held in this object, to bind widgets to.
// Every leaf is writable; writes are recorded in the order they arrive.
class SmallTree
{
public:
    SmallTree();

    tree::ParameterTree tree;
    bool flag = false;
    int number = 0;
    double level = 0.0;
    int colour = 0;
    std::vector<juce::String> writes; // "Name=value" per device write

    // The leaf of Main/Box/<name>.
    tree::Property& leaf(const juce::Identifier& name);

    // The path Main/Box/<name>.
    static ref::PropertyPath path(const juce::Identifier& name);

    // Brings every leaf up to the values above (the page's tick pull).
    void pull() { tree.pull(); }
};
} // namespace varnel::test
