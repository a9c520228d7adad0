/*
 * Turns a parameter-tree group into a JSON payload and back, and reads and writes preset texts.
 * collectPayload walks the group's children into nested juce::DynamicObjects. applyPayload walks
 * such an object back over the group's juce::ValueTree, converting values with assignKeepingType
 * so each property keeps its type. parseJsonObject refuses over-deep or over-long-integer texts
 * before the JUCE parser sees them. replaceFileWithText writes a temporary file first and moves it
 * over the target only after the write reported no error.
 */
#include "ui/plugins/PresetFile.h"

#include "app/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace varnel::component
{
namespace
{
bool isLeftOut(const juce::Identifier& name, const std::vector<juce::Identifier>& leaveOut)
{
    return std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end();
}

// A double as an integer of type T: truncated toward zero and limited to T's
// range; nothing for NaN and infinities.
template <typename T>
std::optional<T> doubleToInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // The limits of T as doubles: the upper one rounds up to 2^(bits-1),
    // which itself no longer fits.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    // For int, lowest is -2147483648, so beyondHighest is 2147483648 (2^31), the first value that
    // no longer fits.
    constexpr double beyondHighest = -lowest;
    if (truncated < lowest)
        return std::numeric_limits<T>::min();
    // For example, 3e9 gives INT_MAX and -3e9 gives INT_MIN, with no undefined cast of an
    // out-of-range double.
    if (truncated >= beyondHighest)
        return std::numeric_limits<T>::max();
    return static_cast<T>(truncated);
}

template <typename T>
std::optional<T> toInteger(const juce::var& value)
{
    if (value.isDouble())
        return doubleToInteger<T>(static_cast<double>(value));
    const auto wide = static_cast<juce::int64>(value); // int, int64 or bool
    // The 64-bit value is clamped into T, so an int64 of 5000000000 read as int becomes
    // 2147483647; true becomes 1.
    return static_cast<T>(std::clamp<juce::int64>(wide, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The deepest nesting of objects and arrays in a JSON text, outside strings.
int jsonNestingDepth(const juce::String& text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // Characters inside strings, including escaped quotes, are skipped, so {"a":"{["} counts depth
    // 1, while {"a":[1]} counts depth 2.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            depth = std::max(depth - 1, 0);
    }
    return deepest;
}
} // namespace

juce::DynamicObject::Ptr collectPayload(tree::Group& group, const std::vector<juce::Identifier>& leaveOut)
{
    // A child that is neither a Property nor a Group adds nothing; members follow the group's
    // child order.
    juce::DynamicObject::Ptr payload = new juce::DynamicObject();
    for (auto* child : group.getChildren())
    {
        const auto name = child->getIdentifier();
        if (isLeftOut(name, leaveOut))
            continue;
        if (auto* property = dynamic_cast<tree::Property*>(child))
        {
            // Read-only leaves are left out, since applying them later could not change anything.
            if (!property->getAdapter().isReadOnly())
                payload->setProperty(name, property->getValue().getValue());
        }
        else if (auto* subgroup = dynamic_cast<tree::Group*>(child))
        {
            // leaveOut is passed down, so a left-out identifier is dropped at every depth, not
            // only at the top.
            payload->setProperty(name, juce::var(collectPayload(*subgroup, leaveOut).get()));
        }
    }
    return payload;
}

void applyPayload(juce::ValueTree node, juce::DynamicObject& payload)
{
    const auto& members = payload.getProperties();
    for (int i = 0; i < members.size(); ++i)
    {
        const juce::Identifier name = members.getName(i);
        const juce::var& value = members.getValueAt(i);

        if (auto* object = value.getDynamicObject())
        {
            // An object member whose child tree is missing is dropped along with everything nested
            // in it.
            if (auto child = node.getChildWithName(name); child.isValid())
                applyPayload(child, *object);
            continue;
        }

        // Only the leaves the group has: a member of another name would
        // otherwise add a property that no leaf reads.
        if (!node.hasProperty(name))
            continue;

        juce::var current = node.getProperty(name);
        if (isNumericOrBool(current) && isNumericOrBool(value))
        {
            // Numbers and bools are converted into the node's existing type, so 2.7 sent to an int
            // property stores 2, and a NaN sent to an int property changes nothing.
            if (assignKeepingType(current, value))
                node.setProperty(name, current, nullptr);
        }
        else if (current.hasSameTypeAs(value))
        {
            // Any other pairing must match types exactly; a string offered for a number property
            // is skipped.
            node.setProperty(name, value, nullptr);
        }
    }
}

bool assignKeepingType(juce::var& target, const juce::var& value)
{
    if (!isNumericOrBool(target) || !isNumericOrBool(value))
        return false;

    // The bool check comes first: a value of 0.5 stored into a bool target gives true.
    if (target.isBool())
    {
        target = static_cast<bool>(value);
        return true;
    }
    if (target.isDouble())
    {
        target = static_cast<double>(value);
        return true;
    }
    if (target.isInt())
    {
        const auto converted = toInteger<int>(value);
        if (converted)
            target = *converted;
        return converted.has_value();
    }
    // The only type left here is a 64-bit int.
    const auto converted = toInteger<juce::int64>(value);
    if (converted)
        target = *converted;
    return converted.has_value();
}

bool isNumericOrBool(const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble() || value.isBool();
}

juce::String toPresetJson(juce::DynamicObject& object)
{
    juce::MemoryOutputStream stream;
    stream.setNewLineString("\r\n");
    // The 15 limits the decimal places written for doubles.
    object.writeAsJSON(stream, 0, false, 15);
    return stream.toUTF8();
}

bool writeTextToFile(const juce::File& file, const juce::String& text)
{
    juce::FileOutputStream stream(file, 16384);
    if (!stream.openedOk())
        return false;
    // The stream appends to an existing file: the text is to be all of it.
    if (!stream.setPosition(0) || stream.truncate().failed())
        return false;
    const auto utf8 = text.toUTF8();
    // The terminating null byte is left out of the file, hence the minus one.
    stream.write(utf8.getAddress(), utf8.sizeInBytes() - 1);
    // Flushing before reading the status lets an error in the buffered write show up in the
    // result.
    stream.flush();
    return stream.getStatus().wasOk();
}

bool replaceFileWithText(const juce::File& file, const juce::String& text)
{
    const juce::TemporaryFile temporary(file);
    const bool written = writeTextToFile(temporary.getFile(), text);
    // The && skips the move when writing failed, so the old file stays as it was.
    return written && temporary.overwriteTargetFileWithTemporary();
    // The temporary file is removed when `temporary` goes.
}

juce::DynamicObject::Ptr parseJsonObject(const juce::String& text)
{
    // These checks run first because the parser itself recurses on nesting.
    if (jsonNestingDepth(text) > maximumPresetNesting || hasOverlongJsonInteger(text))
        return nullptr;
    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed())
        return nullptr;
    // An array or a scalar at the top has no dynamic object, so it yields null.
    return parsed.getDynamicObject();
}

int readInteger(const juce::var& value)
{
    // A NaN or an infinity gives no integer and reads as 0.
    if (isNumericOrBool(value))
        return toInteger<int>(value).value_or(0);
    if (value.isString())
    {
        // Plain decimal texts only: longer digit runs would overflow the parser.
        const auto text = value.toString().trim();
        const auto digits = text.startsWithChar('-') ? text.substring(1) : text;
        // Nine digits at most always fit an int (999999999). A leading '+' fails the digit test,
        // and "-" alone leaves nothing, so both read as 0.
        if (digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly("0123456789"))
            return text.getIntValue();
    }
    return 0;
}
} // namespace varnel::component
