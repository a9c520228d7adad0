/*
 * Builds the MARSK parameter tree from the row tables in MarskTreeTables. marskLayout describes
 * the six device blocks, and resolveRow and resolveLeaf turn each row into a Leaf against that
 * layout. The DeviceAccess<Marsk> specialisation gives the generic binding code raw payload bytes
 * for a block and copy, and it builds the leaves whose kinds need device calls rather than plain
 * bytes. buildMarskTree puts the groups together bottom-up and passes the device pointer down to
 * every entry through makeEntries and makeSpecial.
 */
#include "model/MarskTree.h"

#include "device/marsk/MarskDevice.h"
#include "model/MarskTreeTables.h"
#include "model/StateIds.h"

namespace varnel::tree
{

namespace
{
using namespace bind;
using Marsk = VRN::Marsk::MarskDevice;
namespace api = VRN::Marsk::APIv1;

// Picks one of the block's three messages: current or previous when asked for, and pending for any
// other Copy value.
template <typename Message>
std::uint8_t* copyBytes(VRN::ThreeCopyBlock<Message>& block, Copy copy)
{
    auto& message = copy == Copy::current    ? block.current()
                    : copy == Copy::previous ? block.previous()
                                             : block.pending();
    return VRN::payloadBytes(message.payload);
}

// Fills one entry per block. Only settings, mixer and dsp carry their API field metadata. Levels,
// status and command get an empty field list and only their payload size, with different trailing
// flags.
Layout marskLayout()
{
    Layout layout{};
    layout[blockIndex(Block::settings)] = {true, api::Meta<api::iface_settings_t>::fields,
                                           sizeof(api::iface_settings_t), true, true};
    layout[blockIndex(Block::mixer)] = {true, api::Meta<api::iface_mixer_t>::fields, sizeof(api::iface_mixer_t), true,
                                        true};
    layout[blockIndex(Block::dsp)] = {true, api::Meta<api::iface_dsp_tweaking_t>::fields,
                                      sizeof(api::iface_dsp_tweaking_t), true, true};
    layout[blockIndex(Block::levels)] = {true, {}, sizeof(api::iface_levels_t), true, false};
    layout[blockIndex(Block::status)] = {true, {}, sizeof(api::iface_status_t), false, false};
    layout[blockIndex(Block::command)] = {true, {}, sizeof(api::iface_dsp_event_t), false, false};
    return layout;
}

// The mix volume binds the maximizer fields that the device layer's mix-volume functions use.
void checkMixVolumeFields(const Leaf& leaf)
{
    // For a mix-volume leaf, leaf.index holds the mix number, which is cast to api::Mix here and
    // again in makeSpecial.
    const auto mix = static_cast<api::Mix>(leaf.index);
    // The three slots must be, in this order, the mix's target dB, its threshold dB and its
    // maximizer setting. These are the exact offsets that getMixVolume and setMixVolume touch, so
    // reordering the Cell in the kMix table fails while the tree is built instead of binding the
    // wrong bytes.
    const bool same = leaf.fieldCount == 3 && leaf.slots[0].offset == api::dsp::mtweak_targetdb(mix).field.offset
                      && leaf.slots[1].offset == api::dsp::mtweak_thrdb(mix).field.offset
                      && leaf.slots[2].offset == api::settings::dsp_maximizer(mix).field.offset;
    if (!same)
        throw std::logic_error("Parameter tree table: the mix volume's fields are not those of its mix");
}

} // namespace

namespace bind
{
template <>
struct DeviceAccess<Marsk>
{
    // Levels keeps only a current and a previous message, so a pending request for levels returns
    // the current payload. Status and command have a single message, and the copy is ignored for
    // them. The throw after the switch is reached only for a block value outside the enum.
    static std::uint8_t* bytes(Marsk& device, Block block, Copy copy)
    {
        switch (block)
        {
            case Block::settings: return copyBytes(device.settings(), copy);
            case Block::mixer: return copyBytes(device.mixer(), copy);
            case Block::dsp: return copyBytes(device.dsp(), copy);
            case Block::levels:
                return VRN::payloadBytes(copy == Copy::previous ? device.levels().previous().payload
                                                                : device.levels().current().payload);
            case Block::status: return VRN::payloadBytes(device.status().payload);
            case Block::command: return VRN::payloadBytes(device.dspCommand().payload);
        }
        throw std::logic_error("the MARSK has no such block");
    }

    // Builds the entries whose kind is not a plain field read. The lambdas capture the raw device
    // pointer, which is why the tree must be destroyed before the device.
    static PropertyEntry makeSpecial(Marsk* device, const Leaf& leaf)
    {
        const juce::Identifier& name = *leaf.name;
        switch (leaf.kind)
        {
            case Kind::sampleRate: return sampleRateEntry(device, name);
            case Kind::bufferSize: return bufferSizeEntry(device, name);
            case Kind::autoMakeup:
            {
                // leaf.index is the input number for the autoMakeup rows, which bind no fields of
                // their own. No third function is passed, whereas the mix volume passes a change
                // check there.
                const int input = leaf.index;
                return {name,
                        dev::Value<bool>([device, input] { return device->getAutoMakeup(input); },
                                         [device, input](bool on) { device->setAutoMakeup(input, on); }, nullptr)};
            }
            case Kind::mixVolume:
            {
                checkMixVolumeFields(leaf);
                const auto mix = static_cast<api::Mix>(leaf.index);
                // Reads the volume from the current dsp copy. A write updates the current dsp, the
                // pending dsp and the pending settings together, and a change is found by
                // comparing the current dsp with the previous one.
                return {name, dev::Value<double>(
                                  [device, mix] { return api::getMixVolume(device->dsp().current().payload, mix); },
                                  [device, mix](double volume) {
                                      api::setMixVolume(device->dsp().current().payload,
                                                        device->dsp().pending().payload,
                                                        device->settings().pending().payload, mix, volume);
                                  },
                                  [device, mix] {
                                      return api::isMixVolumeChanged(device->dsp().current().payload,
                                                                     device->dsp().previous().payload, mix);
                                  })};
            }
            default: break;
        }
        // Any other kind that reaches makeSpecial goes to detail::unsupported along with the leaf.
        detail::unsupported(leaf, "this kind on the MARSK");
    }
};
} // namespace bind

namespace
{

using Leaves = std::vector<Leaf>;
using Groups = std::vector<std::unique_ptr<Group>>;

// Makes one leaf per row from the given table column; the column also goes into resolveRow as its
// final int argument.
template <std::size_t Columns>
void addRows(Leaves& leaves, const Layout& layout, std::span<const Row<Columns>> rows, std::size_t column)
{
    for (const auto& row : rows)
        leaves.push_back(resolveRow(layout, row, column, {}, static_cast<int>(column)));
}

// A row with a column of zero or more takes its field from the instance, so the instance must not
// be null for such rows. The band rows use only -1 columns and are built with a null instance.
void addTemplateRows(Leaves& leaves, const Layout& layout, std::span<const TemplateRow> rows,
                     const marsk::Instance* instance, const PathIndexes& indexes)
{
    for (const TemplateRow& row : rows)
    {
        Cell cell = row.own;
        if (row.column >= 0)
        {
            const FieldSpec& field = instance->columns.at(static_cast<std::size_t>(row.column));
            // For example, only AuxIn fills the Connected column, so the other five channels get
            // no Connected leaf.
            if (field.isEmpty())
                continue; // a leaf this group does not have
            cell = Cell{field};
        }
        // Replaces a perInstance row's kind with the instance's own kind. With a null instance the
        // kind stays perInstance.
        const Kind kind = row.kind == Kind::perInstance && instance != nullptr ? instance->perInstanceKind : row.kind;
        leaves.push_back(
            resolveLeaf(layout, *row.name, kind, row.type, cell, indexes, 0, VRN::kMinDbCount, VRN::kMaxDbCount, 0));
    }
}

// Turns leaves that are already resolved into entries bound to the device, then wraps them in a
// group with the given subgroups.
std::unique_ptr<Group> makeGroup(Marsk* device, const juce::Identifier& name, const Leaves& leaves,
                                 Groups subgroups = {})
{
    return std::make_unique<Group>(name, makeEntries(device, std::span<const Leaf>(leaves)), std::move(subgroups));
}

// Resolves the leaves of one table column first, then builds the group as above.
template <std::size_t Columns>
std::unique_ptr<Group> makeGroup(Marsk* device, const Layout& layout, const juce::Identifier& name,
                                 std::span<const Row<Columns>> rows, std::size_t column, Groups subgroups = {})
{
    Leaves leaves;
    addRows(leaves, layout, rows, column);
    return makeGroup(device, name, leaves, std::move(subgroups));
}

// Looked up by loop index, so their sizes must match the loop bounds: 4 bands, 2 inputs and 2
// mixes.
const juce::Identifier* const kBandGroups[] = {&ids::Channel1, &ids::Channel2, &ids::Channel3, &ids::Channel4};
const juce::Identifier* const kInputGroups[] = {&ids::Input1, &ids::Input2};
const juce::Identifier* const kMixGroups[] = {&ids::MixerA, &ids::MixerB};

// Groups are built bottom-up: a group's subgroups exist before its own leaves are read.
std::unique_ptr<Group> buildInput(Marsk* device, const Layout& layout, int input)
{
    // The input number serves both as the column of the two-column tables and as the first path
    // index of the band template.
    const auto column = static_cast<std::size_t>(input);

    Groups bands;
    for (int band = 0; band < 4; ++band)
    {
        Leaves leaves;
        addTemplateRows(leaves, layout, marsk::bandRows(), nullptr, PathIndexes{input, band, -1});
        bands.push_back(makeGroup(device, *kBandGroups[band], leaves));
    }

    Groups stages;
    stages.push_back(makeGroup(device, layout, ids::Compressor, marsk::compressorRows(), column));
    stages.push_back(makeGroup(device, layout, ids::Expander, marsk::expanderRows(), column));
    // The four bands become subgroups of the Equalizer. The input group then holds Compressor,
    // Expander and Equalizer, in that order.
    stages.push_back(makeGroup(device, layout, ids::Equalizer, marsk::equalizerRows(), column, std::move(bands)));
    return makeGroup(device, layout, *kInputGroups[input], marsk::inputRows(), column, std::move(stages));
}

// The channel's Ducker is its only subgroup. Both are built from template rows using the same
// instance and indexes, so {N} is the channel's ducker number in both.
std::unique_ptr<Group> buildChannel(Marsk* device, const Layout& layout, const marsk::Instance& channel)
{
    Leaves duckerLeaves;
    addTemplateRows(duckerLeaves, layout, marsk::duckerRows(), &channel, channel.indexes);
    Groups ducker;
    ducker.push_back(makeGroup(device, ids::Ducker, duckerLeaves));

    Leaves leaves;
    addTemplateRows(leaves, layout, marsk::channelRows(), &channel, channel.indexes);
    return makeGroup(device, *channel.group, leaves, std::move(ducker));
}

} // namespace

// Main gets 18 direct groups in this order: two inputs, six channels, two mixers, seven outputs
// and HardwareBox. One layout is built and shared by all rows.
std::unique_ptr<Group> buildMarskTree(VRN::Marsk::MarskDevice* device)
{
    const Layout layout = marskLayout();
    Groups groups;
    for (int input = 0; input < 2; ++input)
        groups.push_back(buildInput(device, layout, input));
    for (const marsk::Instance& channel : marsk::channels())
        groups.push_back(buildChannel(device, layout, channel));
    for (std::size_t mix = 0; mix < 2; ++mix)
        groups.push_back(makeGroup(device, layout, *kMixGroups[mix], marsk::mixRows(), mix));
    for (const marsk::Instance& output : marsk::outputs())
    {
        Leaves leaves;
        addTemplateRows(leaves, layout, marsk::outputRows(), &output, output.indexes);
        groups.push_back(makeGroup(device, *output.group, leaves));
    }
    groups.push_back(makeGroup(device, layout, ids::HardwareBox, marsk::hardwareBoxRows(), 0));
    return makeGroup(device, layout, ids::Main, marsk::mainRows(), 0, std::move(groups));
}

} // namespace varnel::tree
