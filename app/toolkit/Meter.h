#pragma once
// A level meter drawn from two images: the background (empty meter) whole,
// the foreground (full meter) from the bottom up to the level, or, for
// reduction meters, from the top down to it. It paints nothing outside its bounds.

#include "app/toolkit/Component.h"
#include "app/toolkit/ImageButtonPictures.h"
#include "model/ListeningPropertyBinder.h"

#include <functional>

namespace varnel::component
{
class Meter : public Component, public ref::ListeningPropertyBinder
{
public:
    // Computes the shown level when set; the bound value is then only the trigger.
    using LevelSource = std::function<float(Meter&)>;

    // images: {background, foreground}.
    Meter(ref::PropertyPathList paths, float minimum, float maximum, ImageButtonPictures images,
          LevelSource levelSource, bool fillFromTop);

    // The same arguments by name: Meter({.paths = ..., .minimum = ..., ...}). Those with a default
    // may be left out: the bound value is the level, filled from the bottom up.
    struct Spec
    {
        ref::PropertyPathList paths;
        float minimum;
        float maximum;
        ImageButtonPictures images;
        LevelSource levelSource = {};
        bool fillFromTop = false;
    };
    explicit Meter(Spec spec);

    float getLevel() const noexcept { return level; }
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    // The empty meter's image; its size is the meter's size for layout.
    const MultiRes& getBackgroundImage() const noexcept { return background; }

    // The part of the meter in which the foreground shows at the current level.
    juce::Rectangle<int> foregroundArea() const;
    // What changes on screen when the foreground area changes from one to the other: the rows
    // between their moving edges (both areas share the other three edges); empty when equal.
    static juce::Rectangle<int> changedArea(juce::Rectangle<int> before, juce::Rectangle<int> after);

    void refresh(juce::Value& value) override;
    void valueChanged(juce::Value& value) override { refresh(value); }
    void paint(juce::Graphics&) override;

private:
    float level;
    float minimum;
    float maximum;
    MultiRes background;
    MultiRes foreground;
    LevelSource levelSource;
    bool fillFromTop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Meter)
};
} // namespace varnel::component
