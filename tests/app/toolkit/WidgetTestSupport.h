#pragma once
// Helpers of the widget tests: the program's look-and-feel as default,
// snapshots of components (kept as PNG files when VARNEL_SNAPSHOT_DIR names a
// folder), images made in code, mouse events, a tooltip display, and a small
// parameter tree to bind widgets to.

#include "app/Tooltips.h"
#include "app/toolkit/KVLookAndFeel.h"
#include "app/toolkit/MultiRes.h"
#include "app/toolkit/Palette.h"
#include "model/Binding.h"
#include "model/ParameterTree.h"
#include "model/StateIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varnel::testing
{
// Makes the program's look-and-feel the default for the life of the object.
// The typeface cache is cleared on both ends so text is laid out with the
// fonts of the look-and-feel in use, not with ones cached by an earlier test.
class DefaultLookAndFeel
{
public:
    DefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }
    ~DefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }
    DefaultLookAndFeel(const DefaultLookAndFeel&) = delete;
    DefaultLookAndFeel& operator=(const DefaultLookAndFeel&) = delete;

    KVLookAndFeel lookAndFeel;
};

inline juce::Colour paletteColour(palette::ColourId id)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
}

// The component painted with its children over a background at a display
// scale. The default magenta is a colour no widget paints.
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

// Writes the image as "<name>.png" into the folder $VARNEL_SNAPSHOT_DIR names,
// when it is set, to look at the widgets.
inline void keepSnapshot(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable("VARNEL_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;
    const juce::File directory(folder);
    directory.createDirectory();
    const juce::File file = directory.getChildFile(name + ".png");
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

// An image whose every pixel differs from its neighbours, so that a pixel taken from the wrong
// place shows. With a translucent alpha the corners are translucent too, so the image stays ARGB.
// Images of another seed differ in every pixel.
inline juce::Image patternedImage(int width, int height, juce::Image::PixelFormat format = juce::Image::RGB,
                                  juce::uint8 alpha = 255, int seed = 0)
{
    juce::Image image(format, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>(x * 37 + y * 11 + seed * 101),
                                          static_cast<juce::uint8>(y * 23 + 5), static_cast<juce::uint8>((x ^ y) * 13),
                                          alpha));
    return image;
}

// Empty when the two images have the same size and pixels; else where they first differ.
inline std::string firstDifference(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return "sizes " + a.getBounds().toString().toStdString() + " and " + b.getBounds().toString().toStdString();
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": "
                       + a.getPixelAt(x, y).toString().toStdString() + " and "
                       + b.getPixelAt(x, y).toString().toStdString();
    return {};
}

// The pixels of the area that satisfy the predicate.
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

// True when the two colours differ by at most the tolerance per channel.
inline bool near(juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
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

// A mouse event on the component at a position, for calling its mouse handlers.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position = {1.0f, 1.0f},
                                     juce::ModifierKeys modifiers = {}, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, position, now, 1, dragged);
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
} // namespace varnel::testing
