/*
 * Builds one MARSK mix panel: a named plate holding a toggle switch bound to Enabled, an amount
 * knob bound to Volume, and two level rings. The inner ring shows InLevel and the outer ring Gain.
 * The knob and both rings share one square, and the gain ring is added last so it lies on top.
 * Because that ring is opaque, it repaints the panel, the knob and the inner ring beneath itself
 * through an underlay, instead of the framework repainting them.
 */
#include "ui/marsk/MixerPanel.h"

#include "app/toolkit/ChildPainting.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/marsk/PageImages.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;
namespace art = pageImages::names;

// Tooltip numbers of the block the page passes.
constexpr int maximizerTip = 2;
constexpr int amountTip = 3;

// The knob turns from 0 to 10.
constexpr double amountMinimum = 0.0;
constexpr double amountMaximum = 10.0;
constexpr float pointerOuterRadius = 27.0f;
constexpr float pointerWidth = 2.7f;
// Both rings map −60 to 0 dB onto their arc; the gain ring, with fromEnd set, fills from the other
// end.
constexpr float levelFloor = -60.0f; // dB
constexpr float levelCeiling = 0.0f;
constexpr float inputRingRadius = 35.5f;
// Its radius of 40.5 is larger than the input ring's 35.5, so the gain ring sits outside it.
constexpr float gainRingRadius = 40.5f;
constexpr float ringThickness = 3.0f;

// The switch's top, and how far below it the knob's square starts.
constexpr int switchTop = 39;
constexpr int knobOffset = 48;

ref::PropertyPathList pathOf(const juce::Identifier& name)
{
    return ref::PropertyPathList{ref::PropertyPath(name)};
}
} // namespace

MixerPanel::MixerPanel(tooltips::TooltipKey section, ref::PropertyPathList paths, const juce::String& defaultName)
    : NamedPanel(tooltips::noTooltip, defaultName, true, ref::PropertyPath(ids::Name),
                 pageImages::image(art::mixPlate)),
      ref::Identity(std::move(paths)),
      maximizerSwitch(Button::Spec{
          .key = section.single(maximizerTip),
          .paths = pathOf(ids::Enabled),
          .images = pageImages::buttonImages(art::maximizerSwitch),
          .toggleable = true,
          .text = juce::translate("Maximizer"),
          .textColourIds = {palette::standardText, palette::greenAccent, palette::greenAccent, palette::greenAccent},
          .font = regularFont(12.0f)}),
      amountKnob(Knob::Spec{.key = section.single(amountTip),
                            .paths = pathOf(ids::Volume),
                            .face = pageImages::image(art::maximizerKnob),
                            .minimum = amountMinimum,
                            .maximum = amountMaximum,
                            .pointerRadius = pointerOuterRadius,
                            .pointerWidth = pointerWidth}),
      inputLevelRing(RotaryMeter::Spec{.paths = pathOf(ids::InLevel),
                                       .minimum = levelFloor,
                                       .maximum = levelCeiling,
                                       .colourId = palette::greenAccent,
                                       .radius = inputRingRadius,
                                       .thickness = ringThickness}),
      gainRing(RotaryMeter::Spec{.paths = pathOf(ids::Gain),
                                 .minimum = levelFloor,
                                 .maximum = levelCeiling,
                                 .colourId = palette::orangeAccent,
                                 .radius = gainRingRadius,
                                 .thickness = ringThickness,
                                 .fromEnd = true})
{
    setOpaque(true);
    // In this order, so that the gain ring lies on top.
    addAndMakeVisible(maximizerSwitch);
    addAndMakeVisible(amountKnob);
    addAndMakeVisible(inputLevelRing);
    addAndMakeVisible(gainRing);
    // The rings change with every frame: the top one, opaque, draws the square by itself, so a
    // level change does not paint the panel, the knob and the other ring through the framework.
    gainRing.setUnderlay([this](juce::Graphics& g) { paintBeneathGainRing(g); });
    // Keeps the panel's current position but takes the class's own fixed width and height.
    setBounds(getX(), getY(), width, height);
}

void MixerPanel::paintBeneathGainRing(juce::Graphics& g)
{
    // In the order, and with the origins, that the framework paints them.
    const auto origin = gainRing.getPosition();
    {
        // The saved state undoes the origin shift before the children are drawn.
        juce::Graphics::ScopedSaveState state(g);
        // Moves the origin back from the ring's position to the panel's, so paint draws in panel
        // coordinates.
        g.setOrigin(-origin);
        paint(g);
    }
    // Only the children below the gain ring are drawn, in the order they were added, and hidden
    // ones are skipped just as the framework would skip them.
    for (juce::Component* part : std::initializer_list<juce::Component*>{&amountKnob, &inputLevelRing})
        if (part->isVisible())
            paintAsChild(g, *part, part->getPosition() - origin);
}

void MixerPanel::resized()
{
    NamedPanel::resized();
    const int w = getWidth();
    const int h = getHeight();
    // Clamping keeps the switch and the square from starting below a panel that is too short.
    const int top = juce::jmin(h, switchTop);
    const auto& switchImage = maximizerSwitch.getImages().defaultImage;
    maximizerSwitch.setBounds((w - switchImage.getWidth()) / 2, top, switchImage.getWidth(), switchImage.getHeight());
    const auto& face = amountKnob.getFace();
    // With a panel 288 high, the switch starts at 39 and the square at 39 + 48 = 87. With a panel
    // 60 high, the square starts at 39 + min(21, 48) = 60.
    const juce::Rectangle<int> square((w - face.getWidth()) / 2, top + juce::jmin(h - top, knobOffset), face.getWidth(),
                                      face.getHeight());
    // All three share the square, so the knob and both rings stay concentric, and the underlay
    // paints the knob and the inner ring at offset zero.
    for (juce::Component* part : std::initializer_list<juce::Component*>{&amountKnob, &inputLevelRing, &gainRing})
        part->setBounds(square);
}
} // namespace varnel::component::marsk
