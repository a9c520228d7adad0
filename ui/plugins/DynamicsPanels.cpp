/*
 * Builds the two panels of the dynamics editors: a row of four captioned knobs, and a block of
 * three meters with two scale pictures and one more knob. dynamicsKnob gives every knob except the
 * ratio knob the same face, pointer and value font. The ratio knob is a HackyKnob built with the
 * same style but a ratio formatter. Each panel adds its children in its constructor and positions
 * them only in resized, the knob row through layoutKnobColumns and the meter block through
 * MeterBlock.
 */
#include "ui/plugins/DynamicsPanels.h"

#include "app/toolkit/Fonts.h"
#include "ui/plugins/PluginImages.h"
#include "ui/plugins/PluginLayout.h"
#include "ui/plugins/ValueTexts.h"

namespace varnel::component
{
namespace
{
// dontSendNotification keeps label listeners from firing when the text is set. Captions that are
// not centred keep the Label's own justification.
void setUpPanelCaption(juce::Label& label, const juce::String& text, bool centred)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(regularFont(15.0f));
    if (centred)
        label.setJustificationType(juce::Justification::centred);
}
} // namespace

// An empty formatter is passed through unchanged, as it is for the threshold and third knobs.
// unitText becomes the knob's caption and is empty for attack and release.
Knob dynamicsKnob(ref::PropertyPathList paths, double minimum, double maximum, Knob::Formatter formatter,
                  const juce::String& unitText)
{
    return Knob(Knob::Spec{.paths = std::move(paths),
                           .face = pluginImages::knob(),
                           .minimum = minimum,
                           .maximum = maximum,
                           .pointerRadius = DynamicsKnobStyle::pointerRadius,
                           .pointerWidth = DynamicsKnobStyle::pointerWidth,
                           .withLabels = true,
                           .valueFont = regularFont(16.0f),
                           .formatter = std::move(formatter),
                           .caption = unitText});
}

// ---- PluginKnobsPanel ----

PluginKnobsPanel::PluginKnobsPanel(ref::PropertyPathList thresholdPaths, ref::PropertyPathList ratioPaths,
                                   ref::PropertyPathList attackPaths, ref::PropertyPathList releasePaths,
                                   double thresholdMinimum, double thresholdMaximum, double ratioMinimum,
                                   double ratioMaximum, bool compressionRatioText, bool holdRatioWhileDragging,
                                   double attackMinimum, double attackMaximum, double releaseMinimum,
                                   double releaseMaximum)
    : Panel({}, false), thresholdKnob(dynamicsKnob(std::move(thresholdPaths), thresholdMinimum, thresholdMaximum, {},
                                                   juce::translate("dB"))),
      ratioKnob(HackyKnob::Spec{.paths = std::move(ratioPaths),
                                .face = pluginImages::knob(),
                                .minimum = ratioMinimum,
                                .maximum = ratioMaximum,
                                .pointerRadius = DynamicsKnobStyle::pointerRadius,
                                .pointerWidth = DynamicsKnobStyle::pointerWidth,
                                .withLabels = true,
                                .valueFont = regularFont(16.0f),
                                .formatter = ratioValueText(ratioMaximum, compressionRatioText)}),
      attackKnob(dynamicsKnob(std::move(attackPaths), attackMinimum, attackMaximum, timeValueText, {})),
      releaseKnob(dynamicsKnob(std::move(releasePaths), releaseMinimum, releaseMaximum, timeValueText, {}))
{
    // Set after construction from the settings flag: true for the expander, false for the
    // compressor.
    ratioKnob.decoupled = holdRatioWhileDragging;

    // This order matches the caption indices and the knob order used in resized.
    const char* texts[] = {"Threshold", "Ratio", "Attack", "Release"};
    for (std::size_t i = 0; i < captions.size(); ++i)
    {
        setUpPanelCaption(captions[i], juce::translate(texts[i]), true);
        addAndMakeVisible(captions[i]);
    }
    // The cast is needed because ratioKnob is a HackyKnob; without it the braced list would have
    // mixed pointer types and no single element type could be deduced.
    for (Knob* knob : {&thresholdKnob, static_cast<Knob*>(&ratioKnob), &attackKnob, &releaseKnob})
        addAndMakeVisible(*knob);
}

void PluginKnobsPanel::resized()
{
    // Captions and knobs are passed in the same column order, so column i pairs caption i with its
    // knob.
    layoutKnobColumns(getLocalBounds(), {&captions[0], &captions[1], &captions[2], &captions[3]},
                      {&thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob});
}

// ---- PluginInOutMetersPanel ----

PluginInOutMetersPanel::PluginInOutMetersPanel(ref::PropertyPathList inPaths, ref::PropertyPathList middlePaths,
                                               ref::PropertyPathList outPaths, ImageButtonPictures inImages,
                                               ImageButtonPictures middleImages, ImageButtonPictures outImages,
                                               Meter::LevelSource middleLevel, Meter::LevelSource outLevel,
                                               MultiRes leftScaleImage, MultiRes rightScaleImage,
                                               const juce::String& middleText, const juce::String& inText,
                                               const juce::String& outText, const juce::String& knobText,
                                               ref::PropertyPathList knobPaths, double knobMinimum, double knobMaximum,
                                               const juce::String& unitText)
    : Panel({}, false),
      inMeter(
          Meter::Spec{.paths = std::move(inPaths), .minimum = -60.0f, .maximum = 0.0f, .images = std::move(inImages)}),
      middleMeter(Meter::Spec{.paths = std::move(middlePaths),
                              .minimum = -60.0f,
                              .maximum = 0.0f,
                              .images = std::move(middleImages),
                              .levelSource = std::move(middleLevel),
                              .fillFromTop = true}),
      outMeter(Meter::Spec{.paths = std::move(outPaths),
                           .minimum = -60.0f,
                           .maximum = 0.0f,
                           .images = std::move(outImages),
                           .levelSource = std::move(outLevel)}),
      leftScale(std::move(leftScaleImage), false, MultiRes::logicalSizeCentred),
      rightScale(std::move(rightScaleImage), false, MultiRes::logicalSizeCentred),
      knob(dynamicsKnob(std::move(knobPaths), knobMinimum, knobMaximum, {}, unitText))
{
    // No caption is centred here; resized positions each one with centreLabelOnText.
    setUpPanelCaption(middleCaption, middleText, false);
    setUpPanelCaption(inCaption, inText, false);
    setUpPanelCaption(outCaption, outText, false);
    setUpPanelCaption(knobCaption, knobText, false);

    // The initializer_list type is spelled out because the pointers are to different component
    // classes.
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&middleCaption, &inCaption, &outCaption, &knobCaption, &inMeter,
                                                 &middleMeter, &outMeter, &leftScale, &rightScale, &knob})
        addAndMakeVisible(child);
}

void PluginInOutMetersPanel::resized()
{
    // All three meters take the size of inMeter's background image, so the middle and output
    // images must have the same size.
    const MeterBlock block(getLocalBounds());
    const int mw = inMeter.getBackgroundImage().getWidth();
    const int mh = inMeter.getBackgroundImage().getHeight();

    centreLabelOnText(middleCaption, block.captionOverMeters());
    inMeter.setBounds(block.meterX(0), block.y0, mw, mh);
    middleMeter.setBounds(block.meterX(1), block.y0, mw, mh);
    outMeter.setBounds(block.meterX(2), block.y0, mw, mh);
    const auto& left = leftScale.getImage();
    const auto& right = rightScale.getImage();
    leftScale.setBounds(block.leftScale({left.getWidth(), left.getHeight()}));
    rightScale.setBounds(block.rightScale({right.getWidth(), right.getHeight()}));
    // Only the input and output meters get captions underneath; the middle caption sits above the
    // meters.
    centreLabelOnText(inCaption, block.captionUnderMeter(0, mw));
    centreLabelOnText(outCaption, block.captionUnderMeter(2, mw));

    const auto area = block.bottomArea;
    // The caption height is capped at 20 px: an area 100 px high gives c = 20, and one 12 px high
    // gives c = 12.
    const int c = juce::jmin(area.getHeight(), 20);
    centreLabelOnText(knobCaption, area.withHeight(c));
    const int kw = knob.getFace().getWidth();
    const int kh = knob.getFace().getHeight();
    // The knob is centred across the panel width and vertically in the space below its caption.
    // Example: area y 200, height 100, kh 60, c 20 gives y = 200 + 20 + (100 - 60 - 20) / 2 = 230.
    // If kh + c is greater than the area's height, the offset goes negative and the knob overlaps
    // the caption.
    knob.setBounds((getWidth() - kw) / 2, area.getY() + c + (area.getHeight() - kh - c) / 2, kw, kh);
}
} // namespace varnel::component
