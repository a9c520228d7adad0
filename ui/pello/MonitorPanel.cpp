/*
 * Builds the monitoring panel from a constant table with one row per MonitorWidget, in enum order.
 * Each row gives the widget's kind, bound property, image, text, bounds, tooltip number and
 * whether it is centred at its image's size. monitorWidgetRows checks the table once before
 * handing it out. The constructor makes one child per row through makeWidget and stores them in a
 * vector indexed by the enum, and resized applies each row's bounds. The accessors fetch children
 * by enum and cast them to the kind the table gives them.
 */
#include "ui/pello/MonitorPanel.h"

#include "app/toolkit/Fonts.h"
#include "model/StateIds.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloImages.h"
#include "app/toolkit/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
using MonitorRowKind = MonitorWidgetRow::Kind;
using namespace pageImages::names;
namespace ids = tree::ids;

// The panel's size, which is also the area the table check requires every row's bounds to lie
// inside.
constexpr int panelWidth = 166;
constexpr int panelHeight = 292;

// The balance knob: -100 (direct input only) at its left stop, 0 (computer only) at its right.
constexpr double balanceMinimum = -100.0;
// Range of the balance knob from its left stop to its right stop. The knob's value moves within
// these limits.
constexpr double balanceMaximum = 0.0;
// Geometry of the pointer drawn over the knob face.
constexpr float balancePointerRadius = 35.0f;
constexpr float balancePointerWidth = 2.5f;

// clang-format off
const MonitorWidgetRow kMonitorRows[] = {
    {MonitorWidget::upperPicture,     "mix picture",               MonitorRowKind::picture,     nullptr,                 monitorUpper,            nullptr,            {68, 14, 28, 24},   0, false},
    {MonitorWidget::mixLabel,         "mix label",                 MonitorRowKind::label,       nullptr,                 {},                      "Input / playback", {40, 46, 100, 20},  0, false},
    {MonitorWidget::balanceKnob,      "balance knob",              MonitorRowKind::knob,        &ids::Balance,           balanceKnob,             nullptr,            {26, 77, 112, 110}, 2, false},
    {MonitorWidget::directLabel,      "direct label",              MonitorRowKind::label,       nullptr,                 {},                      "Direct",           {26, 195, 40, 14},  0, false},
    {MonitorWidget::inputSignalLabel, "input signal label",        MonitorRowKind::label,       nullptr,                 {},                      "input signal",     {13, 208, 70, 14},  0, false},
    {MonitorWidget::computerLabel,    "computer label",            MonitorRowKind::label,       nullptr,                 {},                      "Computer",         {89, 195, 60, 14},  0, false},
    {MonitorWidget::audioLabel,       "audio label",               MonitorRowKind::label,       nullptr,                 {},                      "audio",            {100, 208, 40, 14}, 0, false},
    {MonitorWidget::lowerPicture,     "direct monitoring picture", MonitorRowKind::picture,     nullptr,                 monitorLower,            nullptr,            {102, 224, 31, 20}, 0, false},
    {MonitorWidget::microphoneSwitch, "microphone monitoring",     MonitorRowKind::imageSwitch, &ids::MonitorMicrophone, monitorMicrophoneButton, nullptr,            {48, 224, 23, 22},  4, false},
    {MonitorWidget::instrumentSwitch, "instrument monitoring",     MonitorRowKind::imageSwitch, &ids::MonitorInstrument, monitorInstrumentButton, nullptr,            {21, 224, 23, 22},  5, false},
    {MonitorWidget::dimSwitch,        "Dim",                       MonitorRowKind::textSwitch,  &ids::Dim,               monitorSwitchButton,     "Dim",              {25, 256, 55, 26},  6, false},
    {MonitorWidget::monoSwitch,       "Mono",                      MonitorRowKind::textSwitch,  &ids::Mono,              monitorSwitchButton,     "Mono",             {85, 256, 55, 26},  7, true},
};
// clang-format on

std::unique_ptr<juce::Component> makeWidget(const MonitorWidgetRow& row, tooltips::TooltipKey section,
                                            juce::Component& owner)
{
    // A tip of 0 gives noTooltip. Any other number is taken relative to the panel's tooltip
    // section, e.g. the Dim row's 6 becomes section.single(6).
    const auto key = row.tip != 0 ? section.single(row.tip) : tooltips::noTooltip;
    // A null property gives an empty path list, so pictures and labels are bound to nothing.
    const auto paths = row.property != nullptr ? ref::PropertyPathList(*row.property) : ref::PropertyPathList();
    switch (row.kind)
    {
        case MonitorRowKind::picture:
            // Pictures take no tooltip, even if a row gave one; the table check keeps their tip at
            // 0 anyway.
            return std::make_unique<Picture>(pageImages::image(row.image), true, MultiRes::logicalSizeCentred);
        case MonitorRowKind::label:
        {
            // The label gets an empty component name; its shown text is the row's text run through
            // juce::translate.
            auto label = std::make_unique<juce::Label>(juce::String(), juce::translate(row.text));
            label->setFont(regularFont(12.0f));
            label->setColour(juce::Label::textColourId, owner.findColour(palette::descriptionText));
            label->setJustificationType(juce::Justification::centred);
            // BorderSize takes top, left, bottom and right, so only the right side is inset, by 5
            // pixels.
            label->setBorderSize(juce::BorderSize<int>(0, 0, 0, 5));
            return label;
        }
        case MonitorRowKind::knob:
            // The table has only the balance row of this kind, so the knob range is fixed here
            // rather than read from the row.
            return std::make_unique<Knob>(Knob::Spec{.key = key,
                                                     .paths = paths,
                                                     .face = pageImages::image(row.image),
                                                     .minimum = balanceMinimum,
                                                     .maximum = balanceMaximum,
                                                     .pointerRadius = balancePointerRadius,
                                                     .pointerWidth = balancePointerWidth});
        case MonitorRowKind::imageSwitch:
            // The image switches toggle and carry no text.
            return std::make_unique<Button>(Button::Spec{
                .key = key, .paths = paths, .images = pageImages::buttonImages(row.image), .toggleable = true});
        case MonitorRowKind::textSwitch:
            return std::make_unique<Button>(Button::Spec{.key = key,
                                                         .paths = paths,
                                                         .images = pageImages::buttonImages(row.image),
                                                         .toggleable = true,
                                                         .text = juce::translate(row.text),
                                                         .textColourIds = {palette::standardText, palette::greenAccent,
                                                                           palette::greenAccent, palette::greenAccent},
                                                         .font = regularFont(12.0f)});
    }
    // Only reached for a kind outside the switch above. It would leave a null child that the
    // constructor dereferences.
    return nullptr;
}

void checkMonitorRows()
{
    // A function-local static, so the table checks run on the first call only and later calls cost
    // nothing.
    static const bool checked = [] {
        WidgetTableCheck check("PELLO monitor panel", panelWidth, panelHeight);
        for (std::size_t i = 0; i < std::size(kMonitorRows); ++i)
        {
            const auto& row = kMonitorRows[i];
            // Requires each row's enum value to equal its index. This is what lets widget() index
            // the vector by MonitorWidget.
            check.inOrder(row.name, static_cast<std::size_t>(row.widget), i);
            check.inside(row.name, row.bounds);
            check.tip(row.name, row.tip);
            // Only knobs and switches take a property. boundIff requires a property exactly on
            // those rows.
            const bool bound = row.kind == MonitorRowKind::knob || row.kind == MonitorRowKind::imageSwitch
                               || row.kind == MonitorRowKind::textSwitch;
            check.boundIff(row.name, row.property != nullptr, bound);
            // resized static_casts a centred row to Button, so the flag must stay off every other
            // kind.
            check.require(row.name,
                          !row.centredAtImageSize || row.kind == MonitorRowKind::textSwitch
                              || row.kind == MonitorRowKind::imageSwitch,
                          "only buttons are centred at their image's size");
        }
        return true;
    }();
    (void)checked;
}
} // namespace

// Every path to the table from outside passes through the one-time check first.
std::span<const MonitorWidgetRow> monitorWidgetRows()
{
    checkMonitorRows();
    return kMonitorRows;
}

// The default name argument is taken and not used.
MonitorPanel::MonitorPanel(tooltips::TooltipKey section, ref::PropertyPathList paths, const juce::String&,
                           DeviceRoot* page)
    : Panel(pageImages::image(monitorPanel), true), ref::Identity(std::move(paths)), deviceRoot(page)
{
    setOpaque(true);
    // Widgets are pushed in table order, which the check ties to enum order, so widgets[n] is the
    // widget for MonitorWidget n.
    for (const auto& row : monitorWidgetRows())
    {
        widgets.push_back(makeWidget(row, section, *this));
        addAndMakeVisible(*widgets.back());
    }
    // Sets the size the table check measured every row against.
    setSize(panelWidth, panelHeight);
}

void MonitorPanel::resized()
{
    // Walks the same table as the constructor, so each row meets the widget made from it.
    for (const auto& row : kMonitorRows)
    {
        auto& shown = widget(row.widget);
        if (row.centredAtImageSize)
            static_cast<Button&>(shown).placeCentred(row.bounds);
        else
            shown.setBounds(row.bounds);
    }
}

juce::Component& MonitorPanel::widget(MonitorWidget which) const
{
    // No range check: which must be one of the enum's values, each of which has a slot.
    return *widgets[static_cast<std::size_t>(which)];
}

Knob& MonitorPanel::getBalanceKnob() const
{
    // A static_cast that relies on the table making the balance row a Knob.
    return static_cast<Knob&>(widget(MonitorWidget::balanceKnob));
}

Button& MonitorPanel::getSwitch(MonitorWidget which) const
{
    // Checked with dynamic_cast and asserted in debug builds, since only the switch rows hold
    // Buttons.
    auto* button = dynamic_cast<Button*>(&widget(which));
    jassert(button != nullptr);
    return *button;
}
} // namespace varnel::component::pello
