/*
 * Builds the equalizer editor: four band columns, a side panel with the In and Out meters and the
 * gain knob, and a response graph fed with every band's settings plus the device sample rate.
 * EqualizerComponent owns the three parts and places them in the area left between its header and
 * its status strip. The band columns sit under the graph, left of x 745, and the meter panel takes
 * the whole height to the right of it. The type selectors of all four bands share one option list,
 * built once by equalizerFilterTypeOptions.
 */
#include "ui/plugins/EqualizerComponent.h"

#include "app/toolkit/Fonts.h"
#include "app/toolkit/Palette.h"
#include "device/marsk/MarskApiV1.h"
#include "model/StateIds.h"
#include "ui/plugins/EqualizerResponse.h"
#include "ui/plugins/PluginImages.h"
#include "ui/plugins/PluginLayout.h"

namespace varnel::component
{
namespace
{
namespace ids = tree::ids;
using FilterType = VRN::Marsk::APIv1::EqualizerFilterType;

// The band groups, band 1 first (made on use: the identifiers are globals of another file).
std::array<juce::Identifier, 4> bandGroups()
{
    return {ids::Channel1, ids::Channel2, ids::Channel3, ids::Channel4};
}

// Reads the colour with that id from the default look-and-feel, not from this component's own, so
// the result is the same wherever it is called.
juce::Colour paletteColour(int id)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
}

// Frequency, Q, Gain, Type and Enabled of each band, then the device's sample rate.
ref::PropertyPathList graphPaths()
{
    // Four bands times five fields make 20 paths (indices 0 to 19), then the sample rate at index
    // 20: 21 in all, band by band in the order of bandGroups.
    ref::PropertyPathList paths;
    for (const auto& band : bandGroups())
        for (const auto& field : {ids::Frequency, ids::Q, ids::Gain, ids::Type, ids::Enabled})
            paths.add(ref::PropertyPath(band, field));
    paths.add(ref::PropertyPath({ids::Main, ids::HardwareBox, ids::SampleRate}, false));
    return paths;
}

constexpr float minimumFrequency = 20.0f;
constexpr float maximumFrequency = 20000.0f;
constexpr float minimumGraphGain = -20.0f;
constexpr float maximumGraphGain = 20.0f;
constexpr float curveThickness = 1.5f;
constexpr double minimumGain = -20.0;
constexpr double maximumGain = 20.0;
constexpr int graphX = 81;
constexpr int graphTopBelowHeader = 58;
constexpr int graphWidth = 619;
constexpr int graphHeight = 329;
constexpr int metersLeft = 745;
constexpr int graphAreaHeight = 397;
// A band's block: the power button and the name on one row, the type selector under them, each
// gap 5 pixels.
constexpr int bandBlockGap = 5;
// The four bands side by side between a left margin of 10 and a right margin of 20.
constexpr int bandsLeftMargin = 10;
constexpr int bandsRightMargin = 20;
// The meter panel: the meter block centred in its upper 375 pixels, the In and Out captions 8
// below the meters; under that the gain caption's strip of 20 and the knob centred in the rest.
constexpr int meterAreaHeight = 375;
constexpr int meterCaptionGap = 8;
constexpr int gainCaptionHeight = 20;
} // namespace

const OptionList& equalizerFilterTypeOptions()
{
    // A function-local static, so the list and its icons are built on the first call only, and C++
    // makes that first build thread-safe.
    static const OptionList options = [] {
        // The order of these rows is the order the selectors show. Note that HighPass is captioned
        // "Low cut" and LowPass "High cut".
        const std::pair<FilterType, const char*> rows[] = {
            {FilterType::HighPass, "Low cut"}, {FilterType::LowShelf, "Low shelf"},   {FilterType::Peak, "Peak"},
            {FilterType::Notch, "Notch"},      {FilterType::HighShelf, "High shelf"}, {FilterType::LowPass, "High cut"},
        };
        OptionList list;
        for (const auto& [type, text] : rows)
        {
            // The device value is the enum's underlying byte; the same byte picks the icon, so the
            // text and icon of a row always belong to one type.
            const auto value = static_cast<std::uint8_t>(type);
            list.push_back(
                {value, juce::translate(text), std::make_shared<MultiRes>(pluginImages::equalizerTypeIcon(value))});
        }
        return list;
    }();
    return options;
}

// ---- EqualizerBandPanel ----

EqualizerBandPanel::EqualizerBandPanel(ref::PropertyPath place, const juce::String& name)
    : ref::Identity(ref::PropertyPathList(std::move(place))),
      enableButton(tooltips::noTooltip, ref::PropertyPathList(ids::Enabled), pluginImages::powerButton(), true, false,
                   {}, {palette::standardText, palette::transparent, palette::transparent, palette::transparent},
                   regularFont(12.0f), 0),
      nameLabel({}, name), typeSelector(ref::PropertyPathList(ids::Type), equalizerFilterTypeOptions(), false)
{
    // The 1-pixel border and the outline colour draw a frame around the name in the window's
    // background colour.
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setBorderSize({1, 1, 1, 1});
    nameLabel.setColour(juce::Label::outlineColourId, paletteColour(palette::windowBackground));
    nameLabel.setFont(regularFont(15.0f));

    addAndMakeVisible(enableButton);
    addAndMakeVisible(nameLabel);
    addAndMakeVisible(typeSelector);
}

void EqualizerBandPanel::resized()
{
    // The power button's image sets the row height, and the type selector reuses that height. The
    // block is therefore two image heights plus one 5-pixel gap tall, centred in the column.
    const auto& image = enableButton.getImages().defaultImage;
    const int bw = image.getWidth();
    const int bh = image.getHeight();
    const int x0 = (getWidth() - blockWidth) / 2;
    const int y0 = (getHeight() - (2 * bh + bandBlockGap)) / 2;
    // b and g are clamped so that a button image wider than the 125-pixel block leaves the name
    // label zero width rather than a negative one. For example, a 30-pixel image gives b = 30, g =
    // 5 and a label 90 wide at x0 + 35.
    const int b = juce::jmin(bw, blockWidth);
    const int g = juce::jmin(bandBlockGap, blockWidth - b);
    enableButton.setBounds(x0, y0, bw, bh);
    nameLabel.setBounds(x0 + b + g, y0, blockWidth - b - g, bh);
    typeSelector.setBounds(x0, y0 + bh + bandBlockGap, blockWidth, bh);
}

// ---- EqualizerBandsPanel ----

EqualizerBandsPanel::EqualizerBandsPanel() : Panel({}, false)
{
    for (std::size_t band = 0; band < bands.size(); ++band)
    {
        // The band number is joined in before translate(), so each whole "Band n" is its own
        // translation key.
        bands[band] = std::make_unique<EqualizerBandPanel>(
            ref::PropertyPath(bandGroups()[band]), juce::translate("Band " + juce::String(static_cast<int>(band) + 1)));
        addAndMakeVisible(*bands[band]);
    }
}

void EqualizerBandsPanel::resized()
{
    const int w = getWidth();
    // Example at the editor's usual width of 745: left = 10 and column = (745 - 30) / 4 = 178.
    // remaining starts at 715 and falls to 537, 359, 181 and then 3, so each band gets a full 178.
    const int left = juce::jmin(w, bandsLeftMargin);
    const int column = (w - bandsLeftMargin - bandsRightMargin) / static_cast<int>(bands.size());
    // remaining is the width between the two margins, each margin clamped to what the panel has.
    // On a narrow panel it runs out before the fourth band, and the later bands get width 0
    // instead of running past the right margin.
    int remaining = w - left - juce::jmin(w - bandsLeftMargin, bandsRightMargin);
    for (std::size_t band = 0; band < bands.size(); ++band)
    {
        // jmax keeps the upper limit of jlimit at or above its lower limit of 0 once remaining has
        // gone negative.
        const int width = juce::jlimit(0, juce::jmax(remaining, 0), column);
        bands[band]->setBounds(left + static_cast<int>(band) * column, 0, width, getHeight());
        remaining -= width;
    }
}

// ---- EqualizerInOutMetersPanel ----

EqualizerInOutMetersPanel::EqualizerInOutMetersPanel(ref::PropertyPath inPath, ref::PropertyPath outPath,
                                                     const juce::String& inText, const juce::String& outText,
                                                     const juce::String& gainText, ref::PropertyPath gainPath,
                                                     double minimumGainToUse, double maximumGainToUse,
                                                     const juce::String& unitText)
    : Panel({}, false), inLabel({}, inText), outLabel({}, outText), gainLabel({}, gainText),
      inMeter(ref::PropertyPathList(std::move(inPath)), -60.0f, 0.0f,
              pluginImages::meter(pluginImages::MeterFill::level), {}, false),
      outMeter(ref::PropertyPathList(std::move(outPath)), -60.0f, 0.0f,
               pluginImages::meter(pluginImages::MeterFill::level), {}, false),
      scale(pluginImages::equalizerMeterScale(), true, MultiRes::logicalSizeCentred),
      gainKnob(Knob::Spec{.paths = ref::PropertyPathList(std::move(gainPath)),
                          .face = pluginImages::knob(),
                          .minimum = minimumGainToUse,
                          .maximum = maximumGainToUse,
                          .pointerRadius = 27.0f,
                          .pointerWidth = 2.7f,
                          .withLabels = true,
                          .valueFont = regularFont(16.0f),
                          .caption = unitText})
{
    // The three captions share one 15-point font; only their texts differ.
    for (auto* label : {&inLabel, &outLabel, &gainLabel})
        label->setFont(regularFont(15.0f));

    addAndMakeVisible(scale);
    addAndMakeVisible(inLabel);
    addAndMakeVisible(outLabel);
    addAndMakeVisible(gainLabel);
    addAndMakeVisible(gainKnob);
    addAndMakeVisible(inMeter);
    addAndMakeVisible(outMeter);
}

void EqualizerInOutMetersPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int mw = inMeter.getBackgroundImage().getWidth();
    const int mh = inMeter.getBackgroundImage().getHeight();
    // The Out meter's width is read on its own, so the two meters may differ in width; the Out
    // meter is right-aligned in the 111-pixel block.
    const int mw2 = outMeter.getBackgroundImage().getWidth();
    const int pw = scale.getImage().getWidth();
    const int ph = scale.getImage().getHeight();
    const int kw = gainKnob.getFace().getWidth();
    const int kh = gainKnob.getFace().getHeight();

    // The meters are centred in at most the top 375 pixels. On a shorter panel upper becomes h,
    // and the gain caption and knob get no space.
    const int upper = juce::jmin(h, meterAreaHeight);
    const int x0 = (w - meterBlockWidth) / 2;
    const int y0 = (upper - mh) / 2;
    inMeter.setBounds(x0, y0, mw, mh);
    outMeter.setBounds(x0 + meterBlockWidth - mw2, y0, mw2, mh);
    // The scale is centred horizontally in the gap between the two meters and vertically on the
    // meters. For example, meters 20 wide and a scale 51 wide give (111 - 20 - 51 - 20) / 2 = 10,
    // so the scale starts 10 pixels after the In meter.
    scale.setBounds(x0 + mw + (meterBlockWidth - mw - pw - mw2) / 2, y0 + (mh - ph) / 2, pw, ph);
    // Each caption's box starts 8 pixels under its meter and has the meter's width and height.
    centreLabelOnText(inLabel, {x0, y0 + mh + meterCaptionGap, mw, mh});
    centreLabelOnText(outLabel, {x0 + meterBlockWidth - mw2, y0 + mh + meterCaptionGap, mw2, mh});
    // The gain caption's strip is 20 pixels, or whatever is left under the meter area if that is
    // less. The knob is then centred in the space below the strip.
    const int g = juce::jmin(h - upper, gainCaptionHeight);
    centreLabelOnText(gainLabel, {0, upper, w, g});
    gainKnob.setBounds((w - kw) / 2, upper + g + (h - upper - g - kh) / 2, kw, kh);
}

// ---- EqualizerComponent ----

EqualizerComponent::EqualizerComponent(ref::Identity* channel, DeviceRoot* page)
    : PluginBaseComponent(ref::PropertyPath(ids::Equalizer), channel, page, ref::PropertyPath(ids::Active),
                          juce::translate("Equalizer"), {"equalizer", {}, groupPathBelow(channel, ids::Equalizer)},
                          pluginImages::equalizerBackground()),
      metersPanel(ref::PropertyPath(ids::InLevel), ref::PropertyPath(ids::OutLevel), juce::translate("In"),
                  juce::translate("Out"), juce::translate("Gain"), ref::PropertyPath(ids::Gain), minimumGain,
                  maximumGain, juce::translate("dB")),
      graph(graphPaths(), minimumFrequency, maximumFrequency, minimumGraphGain, maximumGraphGain,
            response::equalizerCurveFunction, curveThickness)
{
    addAndMakeVisible(bandsPanel);
    addAndMakeVisible(metersPanel);
    addAndMakeVisible(graph);
    getStatusLine().setText(
        juce::translate("Pull and drag the knobs to set gain/frequency. Hold Ctrl to change Q factor."));
    // Runs the layout once here, so the panels and graph get bounds from whatever size the
    // component already has, without waiting for a size change.
    resized();
}

void EqualizerComponent::resized()
{
    // The base class lays out its own parts first; only the three children here are placed
    // afterwards.
    PluginBaseComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    // Each step is clamped to what is left, so a very small component gives zero-sized areas
    // instead of negative ones. For example, with rest = 500, upper = 397 and the bands panel is
    // 103 high.
    const int top = juce::jmin(h, headerHeight);
    int rest = h - top;
    rest -= juce::jmin(rest, statusHeight);
    const int left = juce::jmin(w, metersLeft);
    const int upper = juce::jmin(rest, graphAreaHeight);
    bandsPanel.setBounds(0, top + upper, left, rest - upper);
    metersPanel.setBounds(left, top, w - left, rest);
    // The graph's bounds are fixed offsets from the header, matched to the grid in the background
    // picture; they do not follow the component's size.
    graph.setBounds(graphX, top + graphTopBelowHeader, graphWidth, graphHeight);
}
} // namespace varnel::component
