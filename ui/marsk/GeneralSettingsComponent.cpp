/*
 * Lays out the MARSK general settings: three bound combo boxes, the mobile streaming switch, and
 * the overwrite-input-1/2 switch with its source box. The overwrite switch has no property of its
 * own. Its state comes from Input12Source (binding index 1), where 0 means inputs 1/2 are not
 * replaced. followSource runs once the bindings are complete and after each change of that value,
 * setting the switch and the overlay that greys the source box. onOverwriteToggled writes the
 * value back: the remembered source when the switch is turned on, 0 when it is turned off, while
 * the box keeps showing the earlier choice.
 */
#include "ui/marsk/GeneralSettingsComponent.h"

#include "app/toolkit/OptionTables.h"
#include "app/toolkit/Palette.h"
#include "model/StateIds.h"
#include "ui/marsk/SettingsLabels.h"

namespace varnel::component::marsk
{
namespace
{
namespace ids = tree::ids;

constexpr int margin = 20;
constexpr int rowPitch = 44;
constexpr int rowHeight = 27;
constexpr int labelColumn = 240; // the combo boxes' labels, at most
constexpr int switchWidth = 34;
constexpr int switchHeight = 18;
constexpr int lineHeight = 15;
constexpr int mobileSwitchY = 129;
constexpr int overwriteSwitchY = 174;
constexpr int sourceBoxY = 215;
// The source box shows this text when the bound value matches none of its options.
constexpr const char* nothingChosen = " - - - ";

// Each row holds a label and a property; its options function is called once, when the box is
// built.
struct ComboRow
{
    const char* label;
    const juce::Identifier* property;
    const OptionList& (*options)();
};

// clang-format off
const ComboRow kComboRows[] = {
    {"Map native volume controls to:", &ids::MasterSliderMap, &masterSliderOptions},
    {"Buffer size:",                   &ids::BufferSize,      &bufferSizeOptions},
    {"LED brightness:",                &ids::LEDBrightness,   &ledBrightnessOptions},
};
// clang-format on

constexpr const char* kOverwriteNotes[] = {
    "in case your OS or software can only",
    "use input 1/2 and you want another",
    "channel as input",
};

const ref::PropertyPath& sourcePath()
{
    static const ref::PropertyPath path(ids::Input12Source);
    return path;
}

// 0 leaves inputs 1/2 as they are; any other value is the source of an option that replaces them.
bool replacesInputs(int source)
{
    return source != 0;
}
} // namespace

OptionList input12SourceOptions()
{
    OptionList options;
    const auto& table = usbChannelMappingOptions();
    for (const auto& row : table)
    {
        // The inputs themselves and the extra pair are no replacement for inputs 1/2.
        if (&row == &table.front() || &row == &table.back())
            continue;
        // Each option's id is the table row's source value, the same number written to
        // Input12Source.
        options.push_back({row.source, channelName(row.nameKey, row.defaultName), nullptr});
    }
    return options;
}

GeneralSettingsComponent::GeneralSettingsComponent(DeviceRoot* page)
    : ref::ListeningPropertyBinder(ref::PropertyPathList{ref::PropertyPath(), sourcePath()}), DeviceRootReferrer(page),
      overlay(tooltips::noTooltip)
{
    // combos must not hold more entries than kComboRows, which is indexed by the same i.
    for (std::size_t i = 0; i < combos.size(); ++i)
    {
        const auto& row = kComboRows[i];
        styleSettingsLabel(comboLabels[i], row.label);
        combos[i] =
            std::make_unique<ComboBox>(ref::PropertyPathList{ref::PropertyPath(*row.property)}, row.options(), false);
        addAndMakeVisible(comboLabels[i]);
        addAndMakeVisible(*combos[i]);
    }

    styleSettingsLabel(mobileStreamingLabel, "Mobile streaming mode");
    mobileStreamingSwitch =
        std::make_unique<CapsuleToggleButton>(ref::PropertyPathList{ref::PropertyPath(ids::MobileStreamingMode)});
    styleSettingsLabel(mobileStreamingNote, "Inputs 1 & 2 summed to mono", palette::descriptionText);
    addAndMakeVisible(mobileStreamingLabel);
    addAndMakeVisible(*mobileStreamingSwitch);
    addAndMakeVisible(mobileStreamingNote);

    styleSettingsLabel(overwriteLabel, "Overwrite input 1/2");
    // The switch is bound to no property. Its state follows Input12Source through followSource and
    // is written back by onOverwriteToggled.
    overwriteSwitch = std::make_unique<CapsuleToggleButton>(ref::PropertyPathList());
    overwriteSwitch->onClick = [this] { onOverwriteToggled(); };
    addAndMakeVisible(overwriteLabel);
    addAndMakeVisible(*overwriteSwitch);

    // The box and this component are bound to the same property, so a choice in the box reaches
    // followSource through refresh.
    sourceBox = std::make_unique<ComboBox>(ref::PropertyPathList{sourcePath()}, input12SourceOptions(), false);
    sourceBox->setTextWhenNothingSelected(nothingChosen);
    addAndMakeVisible(*sourceBox);

    for (std::size_t i = 0; i < overwriteNotes.size(); ++i)
    {
        styleSettingsLabel(overwriteNotes[i], kOverwriteNotes[i], palette::descriptionText);
        addAndMakeVisible(overwriteNotes[i]);
    }

    // The overlay is added hidden and last, so when shown it lies above the source box; resized
    // gives it the box's bounds.
    addChildComponent(overlay);
    setSize(width, height);
}

void GeneralSettingsComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(palette::windowBackground));
}

void GeneralSettingsComponent::resized()
{
    // a is the width between the margins and is never negative. With a width of 400, a is 360,
    // labels are 240 wide, boxes sit at x = 260 and are 120 wide, and the switches sit at x = 346.
    const int a = juce::jmax(getWidth() - 2 * margin, 0);
    const int labelWidth = juce::jmin(a, labelColumn);
    const int boxX = labelWidth + margin;
    const int s = juce::jmin(a, switchWidth);
    const int switchX = margin + a - s;

    for (std::size_t i = 0; i < combos.size(); ++i)
    {
        // Row i sits at y = 44 × i, so 0, 44 and 88 for three rows.
        const int y = rowPitch * static_cast<int>(i);
        comboLabels[i].setBounds(margin, y, labelWidth, rowHeight);
        combos[i]->setBounds(boxX, y, a - labelWidth, rowHeight);
    }

    mobileStreamingSwitch->setBounds(switchX, mobileSwitchY, switchWidth, switchHeight);
    mobileStreamingLabel.setBounds(margin, mobileSwitchY + 1, a - s, lineHeight);
    mobileStreamingNote.setBounds(margin, mobileSwitchY + 1 + lineHeight, a, lineHeight);

    overwriteSwitch->setBounds(switchX, overwriteSwitchY, switchWidth, switchHeight);
    overwriteLabel.setBounds(margin, overwriteSwitchY + 1, a - s, lineHeight);
    for (std::size_t i = 0; i < overwriteNotes.size(); ++i)
        overwriteNotes[i].setBounds(margin, overwriteSwitchY + 1 + lineHeight * static_cast<int>(i + 1), a, lineHeight);

    sourceBox->setBounds(boxX, sourceBoxY, a - labelWidth, rowHeight);
    overlay.setBounds(sourceBox->getBounds());
}

int GeneralSettingsComponent::boundSource() const
{
    // The value is narrowed to 8 bits, so 256 reads as 0.
    return static_cast<std::uint8_t>(ref::getInt(*this, sourcePath()));
}

void GeneralSettingsComponent::bindingsComplete()
{
    // The first sync waits for this point, because until then the source property may not be
    // found.
    followSource();
}

void GeneralSettingsComponent::refresh(juce::Value& value)
{
    if (indexOf(value) == 1)
        followSource();
}

void GeneralSettingsComponent::valueChanged(juce::Value& value)
{
    refresh(value);
}

void GeneralSettingsComponent::followSource()
{
    // Nothing happens until the source property is bound.
    if (findProperty(sourcePath()) == nullptr)
        return;
    const int source = boundSource();
    // Only a nonzero source is remembered, so turning the switch back on restores the last
    // replacement.
    if (replacesInputs(source))
        rememberedSource = static_cast<std::uint8_t>(source);
    // No notification is sent, so setting the state here does not run onClick again.
    overwriteSwitch->setToggleState(replacesInputs(source), juce::dontSendNotification);
    overlay.setVisible(!replacesInputs(source));
}

void GeneralSettingsComponent::onOverwriteToggled()
{
    if (findProperty(sourcePath()) == nullptr)
        return;
    // When the switch is on, the remembered source is written back; that change reaches
    // followSource like any other.
    if (overwriteSwitch->getToggleState())
    {
        overwriteSwitch->setToggleState(true, juce::dontSendNotification);
        overlay.setVisible(false);
        ref::setInt(*this, sourcePath(), rememberedSource);
        return;
    }
    overwriteSwitch->setToggleState(false, juce::dontSendNotification);
    overlay.setVisible(true);
    // The current source is kept before 0 is written, so a later switch-on restores it.
    rememberedSource = static_cast<std::uint8_t>(boundSource());
    // The box keeps showing the source it had, greyed by the overlay.
    const int shownItem = sourceBox->getSelectedItemIndex();
    // Right after 0 is written, the box is set back to the captured index, and the queued call
    // below does it again.
    ref::setInt(*this, sourcePath(), 0);
    sourceBox->setSelectedItemIndex(shownItem, juce::dontSendNotification);
    // The box hears of the 0 through the leaf's asynchronous change message, queued before this.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<GeneralSettingsComponent>(this), shownItem] {
        // SafePointer becomes null if the component is deleted before the call runs. The box is
        // reset only while the source is still 0, so a choice made in the meantime is kept.
        if (safe != nullptr && safe->boundSource() == 0)
            safe->sourceBox->setSelectedItemIndex(shownItem, juce::dontSendNotification);
    });
}
} // namespace varnel::component::marsk
