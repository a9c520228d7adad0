/*
 * Builds one input strip of the PELLO page from a fixed table of widget rows, one per InputWidget
 * in enum order, and runs the strip's measurement and 96 kHz logic. The constructor makes one
 * widget per row for its channel, or a null slot where that channel has no bounds, so `widgets`
 * can be indexed by InputWidget; resized places each one from the same table. Clicking Denoise or
 * Autogain sends the opening command to the page, shows its banner and opens a window whose
 * content the page's factory makes. The window's callback comes back to the onXFinished method,
 * which hides the banner and sends the closing command.
 */
#include "ui/pello/InputChannelPanel.h"

#include "app/toolkit/ClipMark.h"
#include "app/toolkit/Fonts.h"
#include "app/toolkit/Meter.h"
#include "app/toolkit/Overlays.h"
#include "device/pello/PelloDevice.h"
#include "model/StateIds.h"
#include "app/toolkit/Palette.h"
#include "ui/pello/PelloComponent.h"
#include "ui/pello/PelloImages.h"
#include "ui/pello/PelloWindows.h"
#include "app/toolkit/WidgetTableCheck.h"

namespace varnel::component::pello
{
namespace
{
using Kind = InputWidgetRow::Kind;
using namespace pageImages::names;
namespace ids = tree::ids;
namespace api = VRN::Pello::APIv1;

// An empty rectangle in a row's `at` marks the widget as absent on that channel: the phantom power
// row uses it for the instrument, and the constructor then stores a null slot.
constexpr juce::Rectangle<int> none;

// Gives both channels the same bounds, for rows placed identically on the microphone and
// instrument strips.
constexpr std::array<juce::Rectangle<int>, 2> both(juce::Rectangle<int> r)
{
    return {r, r};
}

// Gives both channels the same image name, for rows whose picture does not differ by channel.
constexpr std::array<std::string_view, 2> both(std::string_view name)
{
    return {name, name};
}

// clang-format off
const InputWidgetRow kInputRows[] = {
    {InputWidget::phantomPower,  "phantom power",       Kind::imageSwitch, &ids::PhantomPower,    both(phantomButton),              nullptr,   {juce::Rectangle<int>{81, 48, 31, 22}, none},              11, false},
    {InputWidget::lowCut,        "low cut",             Kind::imageSwitch, &ids::HighPassFilter,  both(lowCutButton),               nullptr,   {juce::Rectangle<int>{47, 48, 31, 22}, {64, 48, 31, 22}},  2,  false},
    {InputWidget::clean,         "Clean",               Kind::styleSwitch, &ids::CleanPreampType, both(styleButton),                "Clean",   both({33, 192, 43, 22}),                                   4,  true},
    {InputWidget::warm,          "Warm",                Kind::styleSwitch, &ids::WarmPreampType,  both(styleButton),                "Warm",    both({76, 192, 43, 22}),                                   5,  true},
    {InputWidget::vivid,         "Vivid",               Kind::styleSwitch, &ids::VividPreampType, both(styleButton),                "Vivid",   both({119, 192, 43, 22}),                                  6,  true},
    {InputWidget::denoise,       "Denoise",             Kind::styleSwitch, &ids::Denoise,         both(dspButton),                  "Denoise", both({32, 224, 63, 22}),                                   7,  false},
    {InputWidget::compress,      "Comp",                Kind::styleSwitch, &ids::Compress,        both(dspButton),                  "Comp",    both({98, 224, 63, 22}),                                   8,  false},
    {InputWidget::mute,          "MUTE",                Kind::muteSwitch,  &ids::Mute,            both(inputMuteButton),            "MUTE",    both({62, 256, 69, 26}),                                   9,  false},
    {InputWidget::gainKnob,      "gain knob",           Kind::knob,        &ids::Volume,          {microphoneKnob, instrumentKnob}, nullptr,   both({51, 86, 92, 94}),                                    1,  false},
    {InputWidget::autogain,      "Autogain",            Kind::momentary,   nullptr,               both(autogainDefault),            nullptr,   both({37, 159, 19, 21}),                                   10, false},
    {InputWidget::gainReduction, "gain-reduction ring", Kind::ring,        &ids::Gain,            {},                               nullptr,   both({51, 86, 92, 94}),                                    0,  false},
    {InputWidget::levelScale,    "level scale",         Kind::picture,     nullptr,               both(inputScale),                 nullptr,   both({2, 50, 13, 196}),                                    0,  false},
    {InputWidget::levelMeter,    "level meter",         Kind::meter,       &ids::Level,           both(meterEmpty),                 nullptr,   both({18, 48, 9, 198}),                                    0,  false},
    {InputWidget::clipMark,      "clip mark",           Kind::clipMark,    &ids::Clipping,        {},                               nullptr,   both({18, 43, 9, 4}),                                      0,  false},
    {InputWidget::clipguard,     "clipguard",           Kind::imageSwitch, &ids::ClipGain,        both(clipguardButton),            nullptr,   {juce::Rectangle<int>{115, 48, 31, 22}, {98, 48, 31, 22}}, 3,  false},
    {InputWidget::channelIcon,   "channel icon",        Kind::picture,     nullptr,               {microphoneIcon, instrumentIcon}, nullptr,   {juce::Rectangle<int>{91, 11, 10, 27}, {83, 12, 27, 25}},  0,  false},
    {InputWidget::denoiseLock,   "denoise lock",        Kind::lockOverlay, nullptr,               {},                               nullptr,   both({32, 224, 63, 22}),                                   12, false},
    {InputWidget::compressLock,  "compressor lock",     Kind::lockOverlay, nullptr,               {},                               nullptr,   both({98, 224, 63, 22}),                                   13, false},
};
// clang-format on

// Gain knob and ring: the pointer turns over the knob arc from the minimum to the maximum; the
// ring grows from the maximum end back with the reported value.
constexpr std::array<double, 2> gainMaximum{72.0, 60.0};
constexpr float knobPointerRadius = 27.0f;
constexpr float knobPointerWidth = 2.7f;
// The gain-reduction ring spans 0 to 20: a reported value of 10 fills half of the knob arc, and
// anything from 20 up fills all of it.
constexpr float ringMaximum = 20.0f;
constexpr float ringRadius = 36.5f;
constexpr float ringThickness = 2.0f;
// The level meter spans -60 to 0, so a reading of -30 lights half of the meter.
constexpr double levelMinimum = -60.0;

// Rows of these three kinds carry no property, and every other kind must carry one; checkRows
// holds each row to this through boundIff.
bool binds(Kind kind)
{
    return kind != Kind::momentary && kind != Kind::picture && kind != Kind::lockOverlay;
}

// These are the kinds makeWidget builds as a Button, and resized static_casts a centred widget to
// Button, so only these kinds may set centredAtImageSize.
bool isButton(Kind kind)
{
    return kind == Kind::imageSwitch || kind == Kind::styleSwitch || kind == Kind::muteSwitch
           || kind == Kind::momentary;
}

// The checks run once, on the first call, in the initialiser of a function-local static; later
// calls only read the flag.
void checkRows()
{
    static const bool checked = [] {
        WidgetTableCheck check("PELLO input strip", InputChannelPanel::width, InputChannelPanel::height);
        for (std::size_t i = 0; i < std::size(kInputRows); ++i)
        {
            const auto& row = kInputRows[i];
            // A row's position must equal its InputWidget value, because the constructor pushes
            // widgets in row order and widget() indexes them by that value.
            check.inOrder(row.name, static_cast<std::size_t>(row.widget), i);
            check.boundIff(row.name, row.property != nullptr, binds(row.kind));
            check.tip(row.name, row.tip);
            check.require(row.name, !row.centredAtImageSize || isButton(row.kind),
                          "only buttons are centred at their image's size");
            // makeWidget translates `text` only for style and mute switches, so exactly those rows
            // may carry a text.
            check.require(row.name,
                          (row.text != nullptr) == (row.kind == Kind::styleSwitch || row.kind == Kind::muteSwitch),
                          "a text exactly on the buttons that show one");
            for (std::size_t c = 0; c < 2; ++c)
            {
                check.inside(row.name, row.at[c]);
                // Pictures and the momentary button are drawn at their image's size, so their
                // bounds must match it; empty bounds are skipped because that channel has no such
                // widget.
                if (!row.at[c].isEmpty() && (row.kind == Kind::picture || row.kind == Kind::momentary))
                {
                    const auto& spec = pageImages::table.specOf(row.images[c]);
                    check.require(row.name, spec.width == row.at[c].getWidth() && spec.height == row.at[c].getHeight(),
                                  "bounds not of the image's size");
                }
            }
        }
        return true;
    }();
    (void)checked;
}

// A row's `tip` is an offset from the strip's base key, and 0 gives no tooltip; for example, low
// cut's 2 becomes base.single(2). A row without a property gets an empty path list.
std::unique_ptr<juce::Component> makeWidget(const InputWidgetRow& row, std::size_t channel, tooltips::TooltipKey base)
{
    const auto key = row.tip != 0 ? base.single(row.tip) : tooltips::noTooltip;
    const auto paths = row.property != nullptr ? ref::PropertyPathList(*row.property) : ref::PropertyPathList();
    // Four text colour ids per button: style switches take the green accent in the last three, and
    // mute switches take transparent there, keeping only the standard text colour.
    const std::array<palette::ColourId, 4> accentText{palette::standardText, palette::greenAccent, palette::greenAccent,
                                                      palette::greenAccent};
    const std::array<palette::ColourId, 4> plainText{palette::standardText, palette::transparent, palette::transparent,
                                                     palette::transparent};
    switch (row.kind)
    {
        case Kind::imageSwitch:
            return std::make_unique<Button>(Button::Spec{.key = key,
                                                         .paths = paths,
                                                         .images = pageImages::buttonImages(row.images[channel]),
                                                         .toggleable = true});
        case Kind::styleSwitch:
        case Kind::muteSwitch:
            return std::make_unique<Button>(
                Button::Spec{.key = key,
                             .paths = paths,
                             .images = pageImages::buttonImages(row.images[channel]),
                             .toggleable = true,
                             .text = juce::translate(row.text),
                             .textColourIds = row.kind == Kind::styleSwitch ? accentText : plainText,
                             .font = regularFont(12.0f)});
        // The momentary case always uses the autogain images rather than the row's names, since
        // autogain is the only row of this kind.
        case Kind::momentary:
            // Auto-gain is a command: the button shows its pressed image only while held.
            return std::make_unique<Button>(Button::Spec{
                .key = key,
                .paths = paths,
                .images = ButtonImageSet{pageImages::image(autogainDefault), pageImages::image(autogainPressed),
                                         pageImages::image(autogainHover), MultiRes()},
                .toggleable = false});
        // The face image and the maximum both follow the channel: the microphone knob turns from 0
        // to 72 and the instrument knob from 0 to 60.
        case Kind::knob:
            return std::make_unique<Knob>(Knob::Spec{.key = key,
                                                     .paths = paths,
                                                     .face = pageImages::image(row.images[channel]),
                                                     .minimum = 0.0,
                                                     .maximum = gainMaximum[channel],
                                                     .pointerRadius = knobPointerRadius,
                                                     .pointerWidth = knobPointerWidth,
                                                     .withLabels = true,
                                                     .valueFont = regularFont(13.0f)});
        case Kind::ring:
            // Grows with the value from the knob's maximum end back towards its minimum end: the
            // ring starts at the arc's end and turns the other way, so 0 shows nothing and 20 the
            // whole arc.
            return std::make_unique<RotaryMeter>(RotaryMeter::Spec{.paths = paths,
                                                                   .minimum = 0.0f,
                                                                   .maximum = ringMaximum,
                                                                   .colourId = palette::orangeAccent,
                                                                   .radius = ringRadius,
                                                                   .thickness = ringThickness,
                                                                   .startAngle = knobArc.end,
                                                                   .endAngle = knobArc.start});
        case Kind::picture:
            return std::make_unique<Picture>(pageImages::image(row.images[channel]), false,
                                             MultiRes::logicalSizeCentred);
        // The meter takes the empty image as its background and the lit image for the level.
        case Kind::meter:
            return std::make_unique<Meter>(
                Meter::Spec{.paths = paths,
                            .minimum = static_cast<float>(levelMinimum),
                            .maximum = 0.0f,
                            .images = ImageButtonPictures(pageImages::image(meterEmpty), pageImages::image(meterLit))});
        case Kind::clipMark: return std::make_unique<ClipMark>(paths);
        // A lock overlay is bound to nothing and takes only the tooltip key.
        case Kind::lockOverlay: return std::make_unique<ButtonDisabledOverlay>(key);
    }
    return nullptr;
}
} // namespace

// Each caller of the table passes through checkRows, so the table is checked before the first
// strip builds its widgets.
std::span<const InputWidgetRow> inputWidgetRows()
{
    checkRows();
    return kInputRows;
}

// Any channel number other than 0 is treated as the instrument (1). It also chooses the strip's
// background image, and the panel's name is bound to the Name leaf.
InputChannelPanel::InputChannelPanel(tooltips::TooltipKey key, ref::PropertyPathList paths,
                                     const juce::String& defaultName, DeviceRoot* pageRoot, int channelNumber)
    : NamedPanel(tooltips::noTooltip, defaultName, true, ref::PropertyPath(tree::ids::Name),
                 pageImages::image(channelNumber == 0 ? microphoneStrip : instrumentStrip)),
      ref::Identity(std::move(paths)), DeviceRootReferrer(pageRoot), channel(channelNumber == 0 ? 0 : 1)
{
    const auto c = static_cast<std::size_t>(channel);
    for (const auto& row : inputWidgetRows())
    {
        // A null placeholder keeps each later widget at the index of its InputWidget; on the
        // instrument strip, for example, widgets[0] (phantom power) is null.
        if (row.at[c].isEmpty())
        {
            widgets.push_back(nullptr);
            continue;
        }
        widgets.push_back(makeWidget(row, c, key));
        // Lock overlays start hidden and are shown only by setDspLockedForHighRate.
        if (row.kind == Kind::lockOverlay)
            addChildComponent(*widgets.back());
        else
            addAndMakeVisible(*widgets.back());
    }
    // Autogain, Denoise and Comp have bounds on both channels, so button() finds a Button for each
    // of them.
    button(InputWidget::autogain).onClick = [this] { onAutogainClicked(); };
    button(InputWidget::denoise).onClick = [this] { onDenoiseClicked(); };
    button(InputWidget::compress).onClick = [this] { onCompressClicked(); };
    // Until the page has read its device (enableMeasurements).
    for (auto which : {InputWidget::autogain, InputWidget::denoise})
        button(which).setEnabled(false);
    // The strip paints its whole area, so components behind it need no repaint.
    setOpaque(true);
    setSize(width, height);
}

// Comp is not disabled in the constructor, so only these two buttons need enabling here.
void InputChannelPanel::enableMeasurements()
{
    for (auto which : {InputWidget::autogain, InputWidget::denoise})
        button(which).setEnabled(true);
}

void InputChannelPanel::resized()
{
    NamedPanel::resized();
    const auto c = static_cast<std::size_t>(channel);
    // A row with its centredAtImageSize flag set is a button by the table check, so the
    // static_cast to Button is sound for every row that reaches it.
    for (const auto& row : kInputRows)
    {
        auto* shown = widget(row.widget);
        if (shown == nullptr)
            continue;
        if (row.centredAtImageSize)
            static_cast<Button*>(shown)->placeCentred(row.at[c]);
        else
            shown->setBounds(row.at[c]);
    }
}

juce::Component* InputChannelPanel::widget(InputWidget which) const
{
    // `which` must be an enumerator. After construction, `widgets` holds one slot per row, so
    // every enumerator indexes a slot, which may be null.
    return widgets[static_cast<std::size_t>(which)].get();
}

Button& InputChannelPanel::button(InputWidget which) const
{
    // Callers pass only button rows that exist on this strip; anything else fails the assertion.
    auto* found = dynamic_cast<Button*>(widget(which));
    jassert(found != nullptr);
    return *found;
}

Knob& InputChannelPanel::getGainKnob() const
{
    // The gain knob row is a knob with bounds on both channels, so the slot always holds a Knob.
    return static_cast<Knob&>(*widget(InputWidget::gainKnob));
}

RotaryMeter& InputChannelPanel::getGainReductionRing() const
{
    return static_cast<RotaryMeter&>(*widget(InputWidget::gainReduction));
}

PelloComponent* InputChannelPanel::page() const
{
    return getDeviceRootAs<PelloComponent>();
}

// ---- measurements ----

void InputChannelPanel::onDenoiseClicked()
{
    auto& denoise = button(InputWidget::denoise);
    // The click has already flipped the toggle, so an off state means the user switched Denoise
    // off, and that needs no measurement.
    if (!denoise.getToggleState())
    {
        denoise.setToggleState(false, juce::dontSendNotification);
        return;
    }
    auto* owner = page();
    // A measurement needs the device's answers: none before the page has read the device.
    if (owner == nullptr || !owner->isLive())
    {
        // Without a live page the click is undone: the button goes back to off and no command is
        // sent.
        denoise.setToggleState(false, juce::dontSendNotification);
        return;
    }
    // One denoise window for the page: an open one (of either strip) ends first, as every
    // measurement ends, so the device hears its closing command before this one's opening.
    if (owner->denoiseWindow.isOpen())
    {
        owner->denoiseWindow.close();
        // Its end switched this strip's Denoise off when the window was this strip's own.
        denoise.setToggleState(true, juce::dontSendNotification);
        // Its end may have written false to the Denoise leaf, so the leaf is set back on to agree
        // with the toggle before the new measurement starts.
        if (!ref::getBool(denoise, ref::PropertyPath(ids::Denoise)))
            ref::setBool(denoise, ref::PropertyPath(ids::Denoise), true);
    }
    // Every opening command here is matched by the closing command in onDenoiseFinished, including
    // when no window can be made.
    owner->sendCommand(api::Command::MeasurementWindowOpened);
    owner->showMeasurementBanner(true, MeasurementKind::denoise);

    // The window's callback may run after the strip has been deleted; the SafePointer turns that
    // case into a no-op.
    juce::Component::SafePointer<InputChannelPanel> self(this);
    // The page's factory may be empty, or may return null; both cases end the measurement at once.
    const auto& makeContent = owner->windowContents.denoise;
    auto content = makeContent ? makeContent(*this,
                                             [self](bool keep) {
                                                 if (self != nullptr)
                                                     self->onDenoiseFinished(keep);
                                             })
                               : nullptr;
    if (content == nullptr)
    {
        // Finishing with keep false hides the banner, switches Denoise off in both the button and
        // the leaf, and sends the closing command.
        onDenoiseFinished(false); // no window: the measurement ends unrun
        return;
    }
    // The new window takes over the content made above.
    owner->denoiseWindow.replace([&content] { return std::make_unique<DenoiseWindow>(std::move(content)); }, owner);
}

void InputChannelPanel::onAutogainClicked()
{
    auto* owner = page();
    if (owner == nullptr || !owner->isLive()) // as for denoise
        return;
    // Autogain has no toggle to restore: the button only starts the measurement.
    owner->autoGainWindow.close(); // one for the page: an open one ends first
    owner->sendCommand(api::Command::MeasurementWindowOpened);
    owner->showMeasurementBanner(true, MeasurementKind::autoGain);

    juce::Component::SafePointer<InputChannelPanel> self(this);
    const auto& makeContent = owner->windowContents.autoGain;
    auto content = makeContent ? makeContent(*this,
                                             [self] {
                                                 if (self != nullptr)
                                                     self->onAutogainFinished();
                                             })
                               : nullptr;
    if (content == nullptr)
    {
        onAutogainFinished(); // no window: the measurement ends unrun
        return;
    }
    owner->autoGainWindow.replace([&content] { return std::make_unique<AutoGainWindow>(std::move(content)); }, owner);
}

// Without a page nothing is sent, and the toggle keeps whatever the click left it at.
void InputChannelPanel::onDenoiseFinished(bool keep)
{
    auto* owner = page();
    if (owner == nullptr)
        return;
    owner->showMeasurementBanner(false, MeasurementKind::denoise);
    auto& denoise = button(InputWidget::denoise);
    // For example, if a measurement reports keep false after the click switched Denoise on, the
    // button goes off, the leaf is written false, and then the window is reported closed.
    denoise.setToggleState(keep, juce::dontSendNotification);
    // The device follows what the button shows: a measurement that did not succeed switches
    // denoise off again (the click had switched it on). Sent with the closing command below.
    if (ref::getBool(denoise, ref::PropertyPath(ids::Denoise)) != keep)
        ref::setBool(denoise, ref::PropertyPath(ids::Denoise), keep);
    owner->sendCommand(api::Command::MeasurementWindowClosed);
}

void InputChannelPanel::onAutogainFinished()
{
    auto* owner = page();
    if (owner == nullptr)
        return;
    owner->showMeasurementBanner(false, MeasurementKind::autoGain);
    // Autogain changes no switch of its own, so ending it only removes the banner and closes the
    // device's window.
    owner->sendCommand(api::Command::MeasurementWindowClosed);
}

void InputChannelPanel::onCompressClicked()
{
    // Switching the compressor on leaves the ring to its binding. Switching it off clears the ring
    // at once rather than leaving its last level drawn.
    if (button(InputWidget::compress).getToggleState())
        return;
    auto& ring = getGainReductionRing();
    ring.level = 0.0f;
    ring.repaint();
}

// ---- 96 kHz ----

void InputChannelPanel::writePendingSwitch(InputWidget which, bool on) const
{
    auto* owner = page();
    // Only a device the page has read: its pending copy then starts from what the device holds.
    if (owner == nullptr || owner->getDevice() == nullptr || !owner->isLive())
        return;
    // The change goes into the pending settings rather than a bound leaf.
    auto& pending = owner->getDevice()->settings().pending().get();
    namespace settings = api::settings;
    // Denoise maps to the expander setting and Comp to the compressor, each chosen by channel: 0
    // for microphone, 1 for instrument.
    if (which == InputWidget::denoise)
        (channel == 0 ? settings::mic_expander_enabled : settings::inst_expander_enabled).set(pending, on);
    else
        (channel == 0 ? settings::mic_compressor_enabled : settings::inst_compressor_enabled).set(pending, on);
}

void InputChannelPanel::setDspLockedForHighRate(bool locked)
{
    if (locked)
    {
        // The states are read from the buttons at lock time. This method does not change the
        // buttons; it writes only the pending settings.
        rememberedDenoise = button(InputWidget::denoise).getToggleState();
        rememberedCompress = button(InputWidget::compress).getToggleState();
        if (rememberedDenoise)
            writePendingSwitch(InputWidget::denoise, false);
        if (rememberedCompress)
            writePendingSwitch(InputWidget::compress, false);
    }
    else
    {
        // Unlocking switches on only what was on at the last lock; a switch that was off then
        // stays untouched.
        if (rememberedDenoise)
            writePendingSwitch(InputWidget::denoise, true);
        if (rememberedCompress)
            writePendingSwitch(InputWidget::compress, true);
    }
    dspLocked = locked;
    // Both lock rows have bounds on both channels, so these slots are never null.
    widget(InputWidget::denoiseLock)->setVisible(locked);
    widget(InputWidget::compressLock)->setVisible(locked);
}
} // namespace varnel::component::pello
