/*
 * Lays out a ducker plugin: a knob panel for threshold, gain reduction, attack and release, and a
 * meter panel with key, reduction and output meters plus four key-source switches. It also holds a
 * graph with a gain trace and an output trace, and a threshold slider that highlights the graph's
 * threshold while pressed. DuckerComponent hands the base the Ducker path and the channel
 * identity, builds each part on paths such as Threshold and Gain, and places them with
 * DynamicsLayout. The key sources come from one static table of the device's key bits, and
 * offersKeySource hides the switch of the strip's own input.
 */
#include "ui/plugins/DuckerComponent.h"

#include "app/toolkit/Fonts.h"
#include "device/marsk/MarskApiV1.h"
#include "model/StateIds.h"
#include "ui/plugins/DynamicsComponents.h"
#include "ui/plugins/DynamicsPanels.h"
#include "ui/plugins/PluginImages.h"
#include "ui/plugins/PluginLayout.h"
#include "ui/plugins/ValueTexts.h"

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;
using KeyMask = VRN::Marsk::APIv1::DuckerKeyMask;

// These are indices into duckerKeySources(), in that table's order.
constexpr std::size_t input1Key = 0;
constexpr std::size_t input2Key = 1;
constexpr std::size_t auxInKey = 2;
constexpr std::size_t mobileInKey = 3;

// These are the knob ranges for DuckerKnobsPanel; the threshold range comes from the shared
// dynamics constants.
constexpr double gainReductionMinimum = 1.0;
constexpr double gainReductionMaximum = 30.0;
constexpr double attackMinimum = 1.0;
constexpr double attackMaximum = 1000.0;
constexpr double releaseMinimum = 10.0;
constexpr double releaseMaximum = 8000.0;
// Levels at or below this mean the strip is silent: the output trace drops out.
constexpr float silentDb = -60.0f;
// This is the value outputTrace returns when either side is silent.
constexpr float belowGraphDb = -100.0f;

void setUpCaption(juce::Label& label, const juce::String& text, bool centred)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(regularFont(15.0f));
    if (centred)
        label.setJustificationType(juce::Justification::centred);
}

// Each name becomes its own path, and the order of names is the order the level functions read by
// index; for the output meter that is LeftLevel, RightLevel, Gain.
ref::PropertyPathList relativePaths(std::initializer_list<juce::Identifier> names)
{
    ref::PropertyPathList paths;
    for (const auto& name : names)
        paths.add(ref::PropertyPath(name));
    return paths;
}

// The reduction meter is bound to Gain alone, so index 0 is the gain, shown as it stands.
float reductionLevel(Meter& meter)
{
    return static_cast<float>(meter.valueAsDouble(0));
}

// (LeftLevel + RightLevel) / 2 + Gain.
float outputLevel(Meter& meter)
{
    // Example: left -12, right -18 and gain -6 give -15 - 6 = -21. Unlike outputTrace, there is no
    // silence cut-off here.
    return static_cast<float>((meter.valueAsDouble(0) + meter.valueAsDouble(1)) * 0.5 + meter.valueAsDouble(2));
}

// The gain trace shows the gain alone and ignores its first argument.
float gainTrace(float, float gain)
{
    return gain;
}
} // namespace

const std::array<DuckerKeySource, 4>& duckerKeySources()
{
    // The table is built once, on the first call, and shared by every panel; its order matches the
    // key indices above.
    static const std::array<DuckerKeySource, 4> sources{{
        {"Input 1", static_cast<std::uint8_t>(KeyMask::Input1)},
        {"Input 2", static_cast<std::uint8_t>(KeyMask::Input2)},
        {"Aux in", static_cast<std::uint8_t>(KeyMask::AuxIn)},
        {"Mobile in", static_cast<std::uint8_t>(KeyMask::MobileIn)},
    }};
    return sources;
}

bool offersKeySource(int channelNumber, std::size_t keySource)
{
    // Aux in and Mobile in are withheld only from the strip of that same input. Input 1 and Input
    // 2 are offered on every strip, and any index past the table is refused. For example, the
    // auxIn channel with key 2 gives false.
    if (keySource == auxInKey)
        return channelNumber != static_cast<int>(DuckerChannel::auxIn);
    if (keySource == mobileInKey)
        return channelNumber != static_cast<int>(DuckerChannel::mobileIn);
    return keySource < duckerKeySources().size();
}

// ---- DuckerKnobsPanel ----

DuckerKnobsPanel::DuckerKnobsPanel(ref::PropertyPathList thresholdPaths, ref::PropertyPathList reductionPaths,
                                   ref::PropertyPathList attackPaths, ref::PropertyPathList releasePaths,
                                   double thresholdMinimum, double thresholdMaximum, double reductionMinimum,
                                   double reductionMaximum, double attackMin, double attackMax, double releaseMin,
                                   double releaseMax)
    : Panel({}, false), thresholdKnob(dynamicsKnob(std::move(thresholdPaths), thresholdMinimum, thresholdMaximum, {},
                                                   juce::translate("dB"))),
      reductionKnob(
          dynamicsKnob(std::move(reductionPaths), reductionMinimum, reductionMaximum, {}, juce::translate("dB"))),
      attackKnob(dynamicsKnob(std::move(attackPaths), attackMin, attackMax, timeValueText, {})),
      releaseKnob(dynamicsKnob(std::move(releasePaths), releaseMin, releaseMax, timeValueText, {}))
{
    // The caption texts follow the order of the knobs as resized lays them out.
    const char* texts[] = {"Threshold", "Gain reduction", "Attack", "Release"};
    for (std::size_t i = 0; i < captions.size(); ++i)
    {
        setUpCaption(captions[i], juce::translate(texts[i]), true);
        addAndMakeVisible(captions[i]);
    }
    for (Knob* knob : {&thresholdKnob, &reductionKnob, &attackKnob, &releaseKnob})
        addAndMakeVisible(*knob);
}

void DuckerKnobsPanel::resized()
{
    // Captions and knobs are passed in matching order, one column per pair.
    layoutKnobColumns(getLocalBounds(), {&captions[0], &captions[1], &captions[2], &captions[3]},
                      {&thresholdKnob, &reductionKnob, &attackKnob, &releaseKnob});
}

// ---- DuckerMeterPanel ----

DuckerMeterPanel::DuckerMeterPanel(ref::PropertyPathList keyPaths, ref::PropertyPathList reductionPaths,
                                   ref::PropertyPathList outPaths, ImageButtonPictures keyImages,
                                   ImageButtonPictures reductionImages, ImageButtonPictures outImages,
                                   Meter::LevelSource reductionLevelSource, Meter::LevelSource outLevelSource,
                                   MultiRes leftScaleImage, MultiRes rightScaleImage, const juce::String& metersText,
                                   const juce::String& keyText, const juce::String& outText,
                                   const juce::String& buttonsText, int channelNumber,
                                   std::array<ref::PropertyPathList, 4> buttonPaths)
    : Panel({}, false), keyMeter(std::move(keyPaths), -60.0f, 0.0f, std::move(keyImages), {}, false),
      reductionMeter(std::move(reductionPaths), -60.0f, 0.0f, std::move(reductionImages),
                     std::move(reductionLevelSource), true),
      outMeter(std::move(outPaths), -60.0f, 0.0f, std::move(outImages), std::move(outLevelSource), false),
      leftScale(std::move(leftScaleImage), false, MultiRes::logicalSizeCentred),
      rightScale(std::move(rightScaleImage), false, MultiRes::logicalSizeCentred)
{
    setUpCaption(metersCaption, metersText, false);
    setUpCaption(keyCaption, keyText, false);
    setUpCaption(outCaption, outText, false);
    setUpCaption(buttonsCaption, buttonsText, false);

    const auto& sources = duckerKeySources();
    // All four switches are created, each with the DuckerButtons leaf and its own bit mask, so
    // resized can place them by index even when one is hidden.
    for (std::size_t i = 0; i < sources.size(); ++i)
        keySourceButtons[i] = std::make_unique<VarnelBitfieldButton>(std::move(buttonPaths[i]), sources[i].mask,
                                                                     juce::String(), regularFont(13.0f));

    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&leftScale, &rightScale, &metersCaption, &keyCaption, &outCaption,
                                                 &buttonsCaption, &keyMeter, &reductionMeter, &outMeter})
        addAndMakeVisible(child);
    // A strip never keys its own ducker: that switch is not added and stays hidden.
    for (std::size_t key : {input1Key, input2Key, mobileInKey, auxInKey})
        if (offersKeySource(channelNumber, key))
            addAndMakeVisible(*keySourceButtons[key]);
}

void DuckerMeterPanel::resized()
{
    const MeterBlock block(getLocalBounds());
    // All three meters take the key meter's background size.
    const int mw = keyMeter.getBackgroundImage().getWidth();
    const int mh = keyMeter.getBackgroundImage().getHeight();

    centreLabelOnText(metersCaption, block.captionOverMeters());
    keyMeter.setBounds(block.meterX(0), block.y0, mw, mh);
    reductionMeter.setBounds(block.meterX(1), block.y0, mw, mh);
    outMeter.setBounds(block.meterX(2), block.y0, mw, mh);
    const auto& left = leftScale.getImage();
    const auto& right = rightScale.getImage();
    leftScale.setBounds(block.leftScale({left.getWidth(), left.getHeight()}));
    rightScale.setBounds(block.rightScale({right.getWidth(), right.getHeight()}));
    centreLabelOnText(keyCaption, block.captionUnderMeter(0, mw));
    centreLabelOnText(outCaption, block.captionUnderMeter(2, mw));

    const auto area = block.bottomArea;
    // Below the meters come a gap of up to 20 px, a caption box of up to 30 px, then two rows of
    // switches of at most 30 px each. For example, a bottom area 100 high gives a gap of 20, a
    // caption of 30 and rows of 30.
    const int c = juce::jmin(area.getHeight(), 20);
    const juce::Rectangle<int> captionBox(0, area.getY() + c, getWidth(), juce::jmin(area.getHeight() - c, 30));
    centreLabelOnText(buttonsCaption, captionBox);
    const int row = juce::jmin(juce::jmin(area.getHeight() - c - captionBox.getHeight(), 40), 30);
    const int y1 = captionBox.getBottom();

    // The switch texts are the device's input names, shown untranslated.
    const auto& sources = duckerKeySources();
    // There are two columns at x 15 and 100 and two rows; switch i takes place i, so Input 1 and
    // Input 2 share the top row.
    const juce::Point<int> places[] = {{15, y1}, {100, y1}, {15, y1 + row}, {100, y1 + row}};
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        keySourceButtons[i]->setButtonText(sources[i].text);
        keySourceButtons[i]->setBounds(places[i].x, places[i].y, buttonWidth, buttonHeight);
    }
}

// ---- DuckerComponent ----

float DuckerComponent::outputTrace(float gain, float left, float right)
{
    // The output is drawn only while both sides are above -60 dB. For example, gain -4, left -20
    // and right -30 give -29; a right of -60 gives belowGraphDb.
    if (left > silentDb && right > silentDb)
        return (left + right) * 0.5f + gain;
    return belowGraphDb;
}

// The four switch path lists all name DuckerButtons, so the switches share one bit field and
// differ only by mask; the graph is given InLevel, Gain, LeftLevel and RightLevel in that order.
DuckerComponent::DuckerComponent(ref::Identity* channel, DeviceRoot* page, int number)
    : PluginBaseComponent(ref::PropertyPath(ids::Ducker), channel, page, ref::PropertyPath(ids::Active),
                          juce::translate("Ducker"), {"ducker", {}, groupPathBelow(channel, ids::Ducker)},
                          pluginImages::dynamicsBackground()),
      channelNumber(number),
      knobsPanel(ref::PropertyPathList(ids::Threshold), ref::PropertyPathList(ids::GainReduction),
                 ref::PropertyPathList(ids::Attack), ref::PropertyPathList(ids::Release), dynamicsThresholdMinimum,
                 dynamicsThresholdMaximum, gainReductionMinimum, gainReductionMaximum, attackMinimum, attackMaximum,
                 releaseMinimum, releaseMaximum),
      meterPanel(ref::PropertyPathList(ids::InLevel), ref::PropertyPathList(ids::Gain),
                 relativePaths({ids::LeftLevel, ids::RightLevel, ids::Gain}),
                 pluginImages::meter(pluginImages::MeterFill::level),
                 pluginImages::meter(pluginImages::MeterFill::reduction),
                 pluginImages::meter(pluginImages::MeterFill::level), reductionLevel, outputLevel,
                 pluginImages::dynamicsScaleLeft(), pluginImages::dynamicsScaleRight(), juce::translate("GR"),
                 juce::translate("Source"), juce::translate("Out"), juce::translate("Source"), number,
                 {ref::PropertyPathList(ids::DuckerButtons), ref::PropertyPathList(ids::DuckerButtons),
                  ref::PropertyPathList(ids::DuckerButtons), ref::PropertyPathList(ids::DuckerButtons)}),
      graph(relativePaths({ids::InLevel, ids::Gain, ids::LeftLevel, ids::RightLevel}),
            ref::PropertyPath(ids::Threshold), page, gainTrace, outputTrace, dynamicsGraphMinimumDb,
            dynamicsGraphMaximumDb, static_cast<float>(dynamicsThresholdMinimum),
            static_cast<float>(dynamicsThresholdMaximum)),
      thresholdSlider(
          ref::PropertyPathList(ids::Threshold), dynamicsThresholdMinimum, dynamicsThresholdMaximum,
          [this](bool pressed) { graph.setThresholdHighlighted(pressed); }, pluginImages::thresholdHandle())
{
    addAndMakeVisible(meterPanel);
    addAndMakeVisible(knobsPanel);
    addAndMakeVisible(graph);
    addAndMakeVisible(thresholdSlider);
    // Lays the children out at once, at whatever size the base has given.
    resized();
}

DuckerComponent::~DuckerComponent() = default;

void DuckerComponent::resized()
{
    // The base lays out first, then the parts are placed from a DynamicsLayout of the current
    // size.
    PluginBaseComponent::resized();
    const DynamicsLayout layout(getWidth(), getHeight());
    meterPanel.setBounds(layout.meters);
    knobsPanel.setBounds(layout.knobs);
    graph.setBounds(layout.graph);
    graph.placeThresholdSlider(thresholdSlider);
}
} // namespace varnel::component
