/*
 * Builds one output strip from a constant table. Each row holds, for each output kind indexed by
 * the OutputKind value 0..2, the image, the bounds and the tooltip number of one widget. An empty
 * rectangle for a kind means that strip lacks the widget: the constructor stores a null slot,
 * keeping the vector indexed by OutputWidget, and resized and widget skip it or return null.
 * outputWidgetRows checks the table once before giving it out. makeWidget builds faders, pictures,
 * mute buttons and meters from a row and the strip's kind.
 */
#include "ui/pello/OutputChannelPanel.h"

#include "app/toolkit/Fonts.h"
#include "model/StateIds.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloImages.h"
#include "app/toolkit/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
using OutputRowKind = OutputWidgetRow::Kind;
using namespace pageImages::names;
namespace ids = tree::ids;

// Meters and fader share the range of the tree's levels and volumes.
constexpr double outputLevelMinimum = -60.0;
// The fader runs from -60 to 0 and the meters use the same limits, so a fader position and a meter
// level at the same value line up.
constexpr double levelMaximum = 0.0;

// The same bounds on every strip kind.
constexpr std::array<juce::Rectangle<int>, 3> onAll(juce::Rectangle<int> r)
{
    return {r, r, r};
}

// The same value for every strip kind, e.g. same(0) means no tooltip on any strip.
template <typename T>
constexpr std::array<T, 3> same(T value)
{
    return {value, value, value};
}

// clang-format off
const OutputWidgetRow kOutputRows[] = {
    {OutputWidget::volumeFader, "volume fader", OutputRowKind::fader,      &ids::Volume,     same(faderTrack),                           {juce::Rectangle<int>(), {59, 47, 24, 198}, {59, 47, 24, 198}},             same(0),   false},
    {OutputWidget::icon,        "icon",         OutputRowKind::picture,    nullptr,          {loopbackIcon, speakerIcon, headphoneIcon}, {juce::Rectangle<int>{30, 15, 32, 22}, {31, 15, 30, 22}, {36, 12, 21, 25}}, {2, 0, 0}, true},
    {OutputWidget::levelScale,  "level scale",  OutputRowKind::picture,    nullptr,          same(outputScale),                          onAll({21, 50, 13, 196}),                                                   same(0),   true},
    {OutputWidget::mute,        "MUTE",         OutputRowKind::muteButton, &ids::Mute,       same(outputMuteButton),                     onAll({19, 256, 55, 26}),                                                   same(1),   false},
    {OutputWidget::leftMeter,   "left meter",   OutputRowKind::meter,      &ids::LeftLevel,  same(meterEmpty),                           onAll({36, 48, 9, 198}),                                                    same(0),   false},
    {OutputWidget::rightMeter,  "right meter",  OutputRowKind::meter,      &ids::RightLevel, same(meterEmpty),                           onAll({48, 48, 9, 198}),                                                    same(0),   false},
};
// clang-format on

void checkOutputRows()
{
    // A function-local static, so the checks run only on the first call.
    static const bool checked = [] {
        WidgetTableCheck check("PELLO output strip", OutputChannelPanel::width, OutputChannelPanel::height);
        for (std::size_t i = 0; i < std::size(kOutputRows); ++i)
        {
            const auto& row = kOutputRows[i];
            // Row index must equal the enum value, so the widgets vector can be indexed by
            // OutputWidget.
            check.inOrder(row.name, static_cast<std::size_t>(row.widget), i);
            // Every row except pictures must name a property.
            check.boundIff(row.name, row.property != nullptr, row.kind != OutputRowKind::picture);
            for (std::size_t k = 0; k < 3; ++k)
            {
                check.inside(row.name, row.at[k]);
                // A kind with no widget (empty bounds) must have tooltip 0. The fader row, empty
                // for the loopback, meets this with same(0).
                check.require(row.name, !row.at[k].isEmpty() || row.tips[k] == 0, "a tooltip on a missing widget");
                if (row.sizedByImage && !row.at[k].isEmpty())
                {
                    // For rows sized by their image, the bounds must match the image's size, e.g.
                    // the loopback icon's 32 x 22.
                    const auto& spec = pageImages::table.specOf(row.images[k]);
                    check.require(row.name, spec.width == row.at[k].getWidth() && spec.height == row.at[k].getHeight(),
                                  "bounds not of the image's size");
                }
            }
        }
        // The tooltip numbers of each strip kind.
        for (std::size_t k = 0; k < 3; ++k)
        {
            // The tooltip numbers are checked per strip kind, each against a check built with 10,
            // matching the ten numbers each strip's range spans on the page.
            WidgetTableCheck tips("PELLO output strip", 10);
            for (const auto& row : kOutputRows)
                tips.tip(row.name, row.tips[k]);
        }
        return true;
    }();
    (void)checked;
}

std::unique_ptr<juce::Component> makeWidget(const OutputWidgetRow& row, std::size_t kind, tooltips::TooltipKey key)
{
    // Picks this kind's tooltip number. 0 gives noTooltip, any other number is taken relative to
    // the strip's key.
    const auto tip = row.tips[kind] != 0 ? key.single(row.tips[kind]) : tooltips::noTooltip;
    const auto paths = row.property != nullptr ? ref::PropertyPathList(*row.property) : ref::PropertyPathList();
    switch (row.kind)
    {
        case OutputRowKind::fader:
            // The fader's images are fixed rather than read from the row, and it receives no
            // tooltip.
            return std::make_unique<VertSlider>(
                paths, outputLevelMinimum, levelMaximum, ImageButtonPictures(pageImages::image(faderTrack), MultiRes()),
                ImageButtonPictures(pageImages::image(faderTrackFilled), MultiRes()),
                ThumbImages{pageImages::image(faderThumb), pageImages::image(faderThumbPressed), MultiRes()}, nullptr,
                nullptr, nullptr);
        case OutputRowKind::picture:
            // Pictures take the kind's tooltip, e.g. tip 2 on the loopback icon.
            return std::make_unique<Picture>(tip, pageImages::image(row.images[kind]), true,
                                             MultiRes::logicalSizeCentred);
        case OutputRowKind::muteButton:
            return std::make_unique<Button>(Button::Spec{.key = tip,
                                                         .paths = paths,
                                                         .images = pageImages::buttonImages(row.images[kind]),
                                                         .toggleable = true,
                                                         .text = juce::translate("MUTE"),
                                                         .font = regularFont(12.0f)});
        case OutputRowKind::meter:
            // Meters take no tooltip and use the fader's range converted to float.
            return std::make_unique<Meter>(
                Meter::Spec{.paths = paths,
                            .minimum = static_cast<float>(outputLevelMinimum),
                            .maximum = static_cast<float>(levelMaximum),
                            .images = ImageButtonPictures(pageImages::image(meterEmpty), pageImages::image(meterLit))});
    }
    // Only reached for a kind outside the switch above. The constructor would then add a null
    // child.
    return nullptr;
}
} // namespace

std::span<const OutputWidgetRow> outputWidgetRows()
{
    checkOutputRows();
    return kOutputRows;
}

OutputChannelPanel::OutputChannelPanel(tooltips::TooltipKey key, ref::PropertyPath path,
                                       const juce::String& defaultName, MultiRes background, OutputKind outputKind)
    : NamedPanel(tooltips::noTooltip, defaultName, true, ref::PropertyPath(tree::ids::Name), std::move(background)),
      ref::Identity(ref::PropertyPathList(std::move(path))), kind(outputKind), tooltipKey(key)
{
    // The kind selects the column read from each row's three-element arrays.
    const auto k = static_cast<std::size_t>(kind);
    for (const auto& row : outputWidgetRows())
    {
        if (row.at[k].isEmpty())
        {
            // The null slot keeps later widgets at their enum index; for the loopback strip this
            // is the volume fader.
            widgets.push_back(nullptr);
            continue;
        }
        // Built with the strip's own tooltip key and this kind's column of the row.
        widgets.push_back(makeWidget(row, k, tooltipKey));
        addAndMakeVisible(*widgets.back());
    }
    setOpaque(true);
    setSize(width, height);
}

void OutputChannelPanel::resized()
{
    // The base class lays out its own name part first; the table's widgets are placed after it.
    NamedPanel::resized();
    const auto k = static_cast<std::size_t>(kind);
    // Missing widgets return null from widget() and are skipped.
    for (const auto& row : kOutputRows)
        if (auto* shown = widget(row.widget))
            shown->setBounds(row.at[k]);
}

juce::Component* OutputChannelPanel::widget(OutputWidget which) const
{
    // Null when this strip kind has no such widget.
    return widgets[static_cast<std::size_t>(which)].get();
}
} // namespace varnel::component::pello
