/*
 * Builds the compressor and the expander editor from one constructor, using one of two static
 * settings tables. The constructor binds the knobs, meters, graph and threshold handle to paths
 * relative to the editor's group below the input. The helper functions here compute derived levels
 * for the meters and the graph, reading the bound values in the order the settings list the paths.
 * resized lays out the panels from DynamicsLayout and then places the handle over the graph.
 */
#include "ui/plugins/DynamicsComponents.h"

#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/plugins/PluginLayout.h"

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;

// Each name becomes a one-step path and the order is kept, because meters and the graph index
// their values by position; an empty list gives an empty path list.
ref::PropertyPathList relativePaths(const std::vector<juce::Identifier>& names)
{
    ref::PropertyPathList paths;
    for (const auto& name : names)
        paths.add(ref::PropertyPath(name));
    return paths;
}

// The meters read their bound values in path order.
float boundDb(Meter& meter, std::size_t index)
{
    // The index is the position in the meter's path list. For the compressor's middle meter, bound
    // to {Gain, Makeup}, index 0 is Gain and index 1 is Makeup.
    return static_cast<float>(meter.valueAsDouble(index));
}

// Gain - Makeup: the compressor's reduction without its makeup gain.
float compressorReduction(Meter& meter)
{
    // Example: Gain -5 and Makeup 3 give -8.
    return boundDb(meter, 0) - boundDb(meter, 1);
}

// InLevel + Gain.
float dynamicsOutputLevel(Meter& meter)
{
    // Used as the output meter's level source, with paths {InLevel, Gain}. Example: input -20 dB
    // and gain -6 dB give -26 dB.
    return boundDb(meter, 0) + boundDb(meter, 1);
}

float compressorSecondTrace(float, float gain, float makeup)
{
    // The level argument is unused. Gain and makeup arrive as the second and third traced values,
    // following graphPaths {InLevel, Gain, Makeup}.
    return gain - makeup;
}

// Below the threshold the expanded level, else the level itself.
float expanderSecondTrace(float level, float gain, float threshold)
{
    // Example with threshold -40: level -50 and gain -10 give -60, while level -30 stays -30. A
    // level equal to the threshold also stays unchanged.
    return threshold > level ? level + gain : level;
}
} // namespace

const DynamicsEditorSettings& compressorEditorSettings()
{
    // Built on the first call and then shared. Values follow the field order of
    // DynamicsEditorSettings: ratio 1 to 20 shown as compression text, ratio not held while
    // dragging, attack 1 to 300, release 50 to 1000. The middle meter shows Gain minus Makeup with
    // the reduction fill, the third knob is Makeup from 0 to 20 dB, and the second trace is
    // orange.
    static const DynamicsEditorSettings settings{
        ids::Compressor,
        "compressor",
        "Compressor",
        1.0,
        20.0,
        true,
        false,
        1.0,
        300.0,
        50.0,
        1000.0,
        "Source",
        {ids::Gain, ids::Makeup},
        compressorReduction,
        pluginImages::MeterFill::reduction,
        "GR",
        ids::Makeup,
        0.0,
        20.0,
        "Makeup gain",
        {ids::InLevel, ids::Gain, ids::Makeup},
        compressorSecondTrace,
        palette::orangeAccent,
    };
    return settings;
}

const DynamicsEditorSettings& expanderEditorSettings()
{
    // Ratio 1 to 3 uses the other text form and is held while dragging; attack is 1 to 200 and
    // release 1 to 1000. The middle-level function is empty, so the middle meter shows its bound
    // Gain directly. The third knob is Reduction from 0 to 60 dB, and the second trace receives
    // Threshold as its third value.
    static const DynamicsEditorSettings settings{
        ids::Expander,
        "expander",
        "Expander",
        1.0,
        3.0,
        false,
        true,
        1.0,
        200.0,
        1.0,
        1000.0,
        "In",
        {ids::Gain},
        {},
        pluginImages::MeterFill::expansion,
        "Expansion",
        ids::Reduction,
        0.0,
        60.0,
        "Maximum reduction",
        {ids::InLevel, ids::Gain, ids::Threshold},
        expanderSecondTrace,
        palette::blueAccent,
    };
    return settings;
}

// The knob, the graph and the handle all use the same dynamicsThreshold range, so the knob and the
// handle cover the same span. The handle's callback highlights the graph's threshold line while
// the handle is pressed. The graph member is declared before the slider, so it already exists when
// the lambda can run.
DynamicsComponent::DynamicsComponent(const DynamicsEditorSettings& s, ref::Identity* channel, DeviceRoot* page)
    : PluginBaseComponent(ref::PropertyPath(s.group), channel, page, ref::PropertyPath(ids::Active),
                          juce::translate(s.title), {s.scope, {}, groupPathBelow(channel, s.group)},
                          pluginImages::dynamicsBackground()),
      knobsPanel(ref::PropertyPathList(ids::Threshold), ref::PropertyPathList(ids::Ratio),
                 ref::PropertyPathList(ids::Attack), ref::PropertyPathList(ids::Release), dynamicsThresholdMinimum,
                 dynamicsThresholdMaximum, s.ratioMinimum, s.ratioMaximum, s.compressionRatioText,
                 s.holdRatioWhileDragging, s.attackMinimum, s.attackMaximum, s.releaseMinimum, s.releaseMaximum),
      metersPanel(ref::PropertyPathList(ids::InLevel), relativePaths(s.middlePaths),
                  relativePaths({ids::InLevel, ids::Gain}), pluginImages::meter(pluginImages::MeterFill::level),
                  pluginImages::meter(s.middleFill), pluginImages::meter(pluginImages::MeterFill::level), s.middleLevel,
                  dynamicsOutputLevel, pluginImages::dynamicsScaleLeft(), pluginImages::dynamicsScaleRight(),
                  juce::translate(s.middleCaption), juce::translate(s.inputCaption), juce::translate("Out"),
                  juce::translate(s.thirdKnobCaption), ref::PropertyPathList(s.thirdKnobPath), s.thirdKnobMinimum,
                  s.thirdKnobMaximum, juce::translate("dB")),
      graph(relativePaths(s.graphPaths), ref::PropertyPath(ids::Threshold), page, s.secondTrace, dynamicsGraphMinimumDb,
            dynamicsGraphMaximumDb, static_cast<float>(dynamicsThresholdMinimum),
            static_cast<float>(dynamicsThresholdMaximum), s.secondTraceColourId),
      thresholdSlider(
          ref::PropertyPathList(ids::Threshold), dynamicsThresholdMinimum, dynamicsThresholdMaximum,
          [this](bool pressed) { graph.setThresholdHighlighted(pressed); }, pluginImages::thresholdHandle())
{
    addAndMakeVisible(metersPanel);
    addAndMakeVisible(knobsPanel);
    addAndMakeVisible(graph);
    addAndMakeVisible(thresholdSlider);
    // Called once here so the children get bounds from whatever size the component already has.
    resized();
}

DynamicsComponent::~DynamicsComponent() = default;

void DynamicsComponent::resized()
{
    // placeThresholdSlider runs after graph.setBounds, so it works from the graph's new bounds.
    PluginBaseComponent::resized();
    const DynamicsLayout layout(getWidth(), getHeight());
    metersPanel.setBounds(layout.meters);
    knobsPanel.setBounds(layout.knobs);
    graph.setBounds(layout.graph);
    graph.placeThresholdSlider(thresholdSlider);
}

// Differs from the expander only in the settings table it passes.
CompressorComponent::CompressorComponent(ref::Identity* channel, DeviceRoot* page)
    : DynamicsComponent(compressorEditorSettings(), channel, page)
{
}

CompressorComponent::~CompressorComponent() = default;

ExpanderComponent::ExpanderComponent(ref::Identity* channel, DeviceRoot* page)
    : DynamicsComponent(expanderEditorSettings(), channel, page)
{
}

ExpanderComponent::~ExpanderComponent() = default;
} // namespace varnel::component
