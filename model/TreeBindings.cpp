/*
 * Checks parameter table rows against a device's block layout and turns each row into a resolved
 * leaf. resolveLeaf checks the kind against the shown type and counts the fields the kind needs.
 * It then looks each field up by path in a block with descriptors, or takes its offset in a block
 * without, and verifies width, bounds and the copies the block keeps before storing the slot and
 * the per-kind numbers. Any mismatch throws a logic_error naming the leaf and the broken rule.
 * substitutePath fills index placeholders in field paths before the lookup.
 */
#include "model/TreeBindings.h"

#include <stdexcept>

namespace varnel::tree::bind
{

namespace
{

[[noreturn]] void tableError(const juce::Identifier& name, const std::string& what)
{
    throw std::logic_error("Parameter tree table, leaf \"" + name.toString().toStdString() + "\": " + what);
}

// Gives the type each kind must show. byteValue and statusByte are checked separately, and
// perInstance is rejected before this is called.
Type expectedType(Kind kind)
{
    switch (kind)
    {
        case Kind::flag:
        case Kind::unsignedFlag:
        case Kind::invertedFlag:
        case Kind::preampStyle:
        case Kind::statusFlag:
        case Kind::clipIndicator:
        case Kind::directMonitor:
        case Kind::autoMakeup: return Type::boolean;
        case Kind::switchAsReal:
        case Kind::decibelWord:
        case Kind::magnitudeDecibelWord:
        case Kind::negatedDecibelWord:
        case Kind::meterLevel:
        case Kind::rawLevel:
        case Kind::statusByteAsReal:
        case Kind::mixVolume: return Type::real;
        case Kind::countWord:
        case Kind::colour:
        case Kind::sampleRate:
        case Kind::bufferSize: return Type::integer;
        case Kind::autosetupResult: return Type::pelloAutosetupResult;
        case Kind::command: return Type::action;
        case Kind::byteValue:
        case Kind::statusByte:
        case Kind::perInstance: break;
    }
    return Type::action; // not used: these kinds take an integer or an enumeration
}

// Plain types are the non-enumeration ones; a byte leaf may show as integer or as any type outside
// this set.
bool isPlainType(Type type)
{
    return type == Type::boolean || type == Type::integer || type == Type::real || type == Type::action;
}

// How many fields a kind binds (0: none, the device holds the value).
int fieldsOf(Kind kind)
{
    switch (kind)
    {
        case Kind::sampleRate:
        case Kind::bufferSize:
        case Kind::autoMakeup: return 0;
        case Kind::colour:
        case Kind::mixVolume: return 3;
        default: return 1;
    }
}

// Sizes are in bytes: the word kinds need 2, a clip indicator 2 or 4, commands and mix volumes 1
// or 2, and every other kind a single byte.
bool widthFits(Kind kind, int size)
{
    switch (kind)
    {
        case Kind::decibelWord:
        case Kind::magnitudeDecibelWord:
        case Kind::negatedDecibelWord:
        case Kind::countWord:
        case Kind::meterLevel:
        case Kind::rawLevel: return size == 2;
        case Kind::clipIndicator: return size == 2 || size == 4;
        case Kind::command: return size == 1 || size == 2;
        case Kind::mixVolume: return size == 1 || size == 2;
        default: return size == 1;
    }
}

bool writes(Kind kind)
{
    // Read-only kinds: meters and status values, plus commands, which go to the command message
    // rather than a block with a pending copy.
    switch (kind)
    {
        case Kind::meterLevel:
        case Kind::rawLevel:
        case Kind::statusByte:
        case Kind::statusFlag:
        case Kind::statusByteAsReal:
        case Kind::autosetupResult:
        case Kind::clipIndicator:
        case Kind::command: return false;
        default: return true;
    }
}

bool comparesCopies(Kind kind)
{
    // A clip indicator does not write, but its change test still needs a previous copy.
    return writes(kind) || kind == Kind::clipIndicator;
}

} // namespace

std::string substitutePath(std::string_view pattern, const PathIndexes& indexes)
{
    std::string path;
    path.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != '{')
        {
            path += pattern[i];
            continue;
        }
        // Example: "ch/{i}/gain" with i = 3 becomes "ch/3/gain"; a '}' without a matching '{' is
        // copied unchanged.
        const auto close = pattern.find('}', i);
        if (close == std::string_view::npos)
            throw std::logic_error("Unclosed placeholder in field path " + std::string(pattern));
        const auto key = pattern.substr(i + 1, close - i - 1);
        // -2 marks an unknown key; any other negative value means no index was supplied for that
        // key.
        const int index = key == "i" ? indexes.i : key == "b" ? indexes.b : key == "N" ? indexes.N : -2;
        if (index == -2)
            throw std::logic_error("Unknown placeholder in field path " + std::string(pattern));
        if (index < 0)
            throw std::logic_error("No index for the placeholder in field path " + std::string(pattern));
        path += std::to_string(index);
        // The loop's ++i then steps past the '}'.
        i = close;
    }
    return path;
}

Leaf resolveLeaf(const Layout& layout, const juce::Identifier& name, Kind kind, Type type, const Cell& cell,
                 const PathIndexes& indexes, int value, int low, int high, int index)
{
    Leaf leaf;
    leaf.name = &name;
    leaf.kind = kind;
    leaf.type = type;
    leaf.index = index;

    // Checks run before any slot is filled, and the first broken rule is the one reported.
    if (kind == Kind::perInstance)
        tableError(name, "the instance chose no kind");

    if (kind == Kind::byteValue || kind == Kind::statusByte)
    {
        if (type != Type::integer && isPlainType(type))
            tableError(name, "a byte is shown as an int or an enumeration");
    }
    else if (type != expectedType(kind))
        tableError(name, "the value type does not fit the kind");

    const int expectedFields = fieldsOf(kind);
    int given = 0;
    // Empty specs are not counted, and the loop below reads the first `given` entries of the cell.
    for (const auto& spec : cell)
        if (!spec.isEmpty())
            ++given;
    if (given != expectedFields)
        tableError(name, "the kind binds " + std::to_string(expectedFields) + " field(s), the row gives "
                             + std::to_string(given));

    for (int f = 0; f < given; ++f)
    {
        const FieldSpec& spec = cell[static_cast<std::size_t>(f)];
        const BlockLayout& block = layout[blockIndex(spec.block)];
        if (!block.present)
            tableError(name, "the device has no such block");

        Slot slot;
        slot.block = spec.block;
        // A named field takes its offset and size from the block's descriptor; decibel kinds also
        // need its declared type to be int16_t.
        if (!spec.path.empty())
        {
            if (block.fields.empty())
                tableError(name, "this block is addressed by offset");
            const std::string path = substitutePath(spec.path, indexes);
            const VRN::FieldDescriptor* field = VRN::findField(block.fields, path);
            if (field == nullptr)
                tableError(name, "unknown field " + path);
            const bool isDecibel =
                kind == Kind::decibelWord || kind == Kind::magnitudeDecibelWord || kind == Kind::negatedDecibelWord;
            if (isDecibel && field->type != "int16_t")
                tableError(name, "a decibel word must be a signed 16-bit field: " + path);
            slot.offset = field->offset;
            slot.size = static_cast<std::uint8_t>(field->size);
        }
        else
        {
            if (!block.fields.empty())
                tableError(name, "fields of this block are named by path");
            slot.offset = static_cast<std::uint16_t>(spec.offset);
            slot.size = static_cast<std::uint8_t>(spec.size);
        }
        // Example: offset 46 with size 2 needs a block of at least 48 bytes.
        if (std::size_t(slot.offset) + slot.size > block.size)
            tableError(name, "field outside the block");

        const bool isFirst = f == 0;
        if (!widthFits(kind, slot.size))
            tableError(name, "the field's width does not fit the kind");
        if (kind == Kind::command && spec.block != Block::command)
            tableError(name, "commands are written into the command message");
        if (kind != Kind::command && spec.block == Block::command)
            tableError(name, "only commands write the command message");
        // The block must keep the copy each kind relies on: a pending copy for writable kinds and
        // a previous copy for change tests.
        if (writes(kind) && !block.hasPending)
            tableError(name, "a writable leaf needs a block with a pending copy");
        if (comparesCopies(kind) && !block.hasPrevious)
            tableError(name, "a change test needs a block with a previous copy");

        // Decibel kinds keep their range, and a byte keeps its upper bound capped at 255, so a
        // table high of 300 gives 255. Preamp styles and commands keep the row's value in low.
        if (kind == Kind::decibelWord || kind == Kind::magnitudeDecibelWord || kind == Kind::negatedDecibelWord)
        {
            slot.low = static_cast<std::int16_t>(low);
            slot.high = static_cast<std::int16_t>(high);
        }
        else if (kind == Kind::byteValue)
            slot.high = static_cast<std::int16_t>(std::min(high, 255));
        else if (kind == Kind::preampStyle || kind == Kind::command)
            slot.low = static_cast<std::int16_t>(value);

        // Example: red at offset 10 needs green at 11 and blue at 12. Those two checks add no
        // slot, so a colour leaf ends with fieldCount 1.
        if (kind == Kind::colour && !isFirst)
        {
            // Red, green and blue follow each other; the first slot covers all three bytes.
            if (slot.block != leaf.slots[0].block || slot.offset != leaf.slots[0].offset + f)
                tableError(name, "the colour's bytes must follow each other");
            continue;
        }
        leaf.slots[static_cast<std::size_t>(leaf.fieldCount++)] = slot;
    }
    if (kind == Kind::colour)
        leaf.slots[0].size = 3;
    return leaf;
}

namespace detail
{
void unsupported(const Leaf& leaf, const char* what)
{
    // Throws through tableError, so the message names the leaf.
    tableError(*leaf.name, std::string("no binding for ") + what);
}
} // namespace detail

} // namespace varnel::tree::bind
