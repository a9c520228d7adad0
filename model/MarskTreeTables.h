#pragma once

// The rows of the MARSK parameter tree: every leaf with its binding kind, value type and
// field(s), in tree order. Inputs and mixes are tables with one column per group; the
// equalizer bands, the stereo channels with their duckers and the loopbacks and outputs are
// group templates whose fields come from one table row per group.

#include "model/TreeBindings.h"

#include <span>

namespace varnel::tree::marsk
{

using bind::Row;
using bind::TemplateRow;

// A group built from a template: its name, its fields by template column, the indexes of its
// path placeholders and the kind of the template's per-instance rows. An empty column drops
// the rows that use it.
struct Instance
{
    const juce::Identifier* group;
    std::array<bind::FieldSpec, 10> columns{};
    bind::PathIndexes indexes{};
    bind::Kind perInstanceKind = bind::Kind::perInstance;
};

// Main's own leaf.
std::span<const Row<1>> mainRows();

// Input1 | Input2
std::span<const Row<2>> inputRows();
std::span<const Row<2>> compressorRows();
std::span<const Row<2>> expanderRows();
std::span<const Row<2>> equalizerRows();
// Equalizer bands Channel1 ... Channel4 (placeholders {i} input, {b} band).
std::span<const TemplateRow> bandRows();

// AuxIn, MobileIn, Out12 ... Out78 and their Ducker subgroups.
std::span<const TemplateRow> channelRows();
std::span<const TemplateRow> duckerRows();
std::span<const Instance> channels();

// MixerA | MixerB
std::span<const Row<2>> mixRows();

// Loopback, Loopback2, Loopback3, Speakers, Headphone1, Headphone2, MobileOut.
std::span<const TemplateRow> outputRows();
std::span<const Instance> outputs();

std::span<const Row<1>> hardwareBoxRows();

} // namespace varnel::tree::marsk
