#pragma once

// Typed adapters between one device parameter and the user interface.
// A tree leaf reads, writes, tests and resets its parameter only through
// dev::ValueInterface; dev::Value holds the closures that the tree builders
// write over one device object.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace dev
{

struct ValueInterface
{
    virtual ~ValueInterface() = default;

    // True when the value cannot be written (no setter).
    virtual bool isReadOnly() const = 0;
    // True when `changed` has a test to run.
    virtual bool hasChangeTest() const = 0;
    // The device's current value, converted for display.
    virtual juce::var get() const = 0;
    // The same where it differs from `shown` as juce::var compares them (a number equals a number
    // of another type of the same value); nothing where they are equal. The pull asks this of
    // every leaf on every tick.
    virtual std::optional<juce::var> getIfDifferent(const juce::var& shown) const
    {
        auto current = get();
        if (current == shown)
            return std::nullopt;
        return current;
    }
    // Converts the value and hands it to the device (or runs the action).
    virtual void set(const juce::var& newValue) = 0;
    // Runs the change test.
    virtual bool changed() const = 0;
    // A zero of the value's type; void for an action.
    virtual juce::var defaultValue() const = 0;
};

// Whether an 8-bit device enumeration is widened with sign when shown.
// Follows the enumeration's underlying type: enumerations declared over
// int8_t read the byte 0xFF as -1, those over uint8_t as 255.
template <typename Enum>
struct EnumIsSigned : std::bool_constant<std::is_signed_v<std::underlying_type_t<Enum>>>
{
};

// The value as int: a double truncated toward zero and limited to the int
// range (NaN reads as 0), so that no value a preset or a widget puts into a
// leaf reaches an undefined conversion.
inline int saturatingInt(const juce::var& v)
{
    if (v.isDouble())
    {
        const double d = static_cast<double>(v);
        if (d != d)
            return 0;
        if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        return static_cast<int>(d);
    }
    if (v.isInt64())
        return static_cast<int>(std::clamp<juce::int64>(static_cast<juce::int64>(v), std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
    return static_cast<int>(v);
}

namespace detail
{
// Whether juce::var(value) == shown, without making the var: the framework's comparisons of a
// bool, an int and a double with a value of any type, written out for the numbers the device gives.
inline bool equalsShown(bool value, const juce::var& shown)
{
    return static_cast<bool>(shown) == value;
}

inline bool equalsShown(int value, const juce::var& shown)
{
    // An int against a double, a 64-bit int or a text is compared the other way round.
    return shown.isInt() ? static_cast<int>(shown) == value : juce::var(value) == shown;
}

inline bool equalsShown(double value, const juce::var& shown)
{
    return std::abs(static_cast<double>(shown) - value) < std::numeric_limits<double>::epsilon();
}

// Each conversion turns the device's value into the number shown (`display`, a bool, int or
// double) and back.
template <typename T, int N>
struct VarConversion;

template <>
struct VarConversion<bool, 0>
{
    static bool display(bool v) { return v; }
    static bool fromVar(const juce::var& v) { return static_cast<bool>(v); }
    static juce::var zero() { return juce::var(false); }
};

template <>
struct VarConversion<int, 0>
{
    static int display(int v) { return v; }
    static int fromVar(const juce::var& v) { return saturatingInt(v); }
    static juce::var zero() { return juce::var(0); }
};

template <>
struct VarConversion<double, 0>
{
    static double display(double v) { return v; }
    static double fromVar(const juce::var& v) { return static_cast<double>(v); }
    static juce::var zero() { return juce::var(0.0); }
};

// Device enumerations are stored in one byte: shown as an int widened with
// or without sign, written as the low 8 bits of the int (out-of-range wraps).
template <typename Enum>
struct EnumConversion
{
    static_assert(std::is_enum_v<Enum>, "N = 1 is for device enumerations");
    static_assert(sizeof(Enum) == 1, "device enumerations are stored in 8 bits");

    using Underlying = std::underlying_type_t<Enum>;

    static int display(Enum v)
    {
        const auto byte = static_cast<std::uint8_t>(static_cast<Underlying>(v));
        if constexpr (EnumIsSigned<Enum>::value)
            return static_cast<int>(static_cast<std::int8_t>(byte));
        else
            return static_cast<int>(byte);
    }

    static Enum fromVar(const juce::var& v)
    {
        const auto byte = static_cast<std::uint8_t>(saturatingInt(v) & 0xFF);
        return static_cast<Enum>(static_cast<Underlying>(byte));
    }

    static juce::var zero() { return juce::var(0); }
};

template <typename T, int N>
struct VarConversion : EnumConversion<T>
{
    static_assert(N == 1, "only bool, int, double, enumerations (N = 1) and void are supported");
};
} // namespace detail

// A parameter of type T (bool, int, double with N = 0; an 8-bit device
// enumeration with N = 1). Any of the three callables may be empty: no setter
// makes the value read-only; calling an empty one throws std::bad_function_call.
template <typename T, int N = (std::is_enum_v<T> ? 1 : 0)>
struct Value : ValueInterface
{
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using ChangeTest = std::function<bool()>;

    Getter getter;
    Setter setter;
    ChangeTest changeTest;

    Value(Getter getterToUse, Setter setterToUse, ChangeTest changeTestToUse)
        : getter(std::move(getterToUse)), setter(std::move(setterToUse)), changeTest(std::move(changeTestToUse))
    {
    }

    bool isReadOnly() const override { return !setter; }
    bool hasChangeTest() const override { return static_cast<bool>(changeTest); }
    juce::var get() const override { return juce::var(Conversion::display(getter())); }
    std::optional<juce::var> getIfDifferent(const juce::var& shown) const override
    {
        const auto current = Conversion::display(getter());
        if (detail::equalsShown(current, shown))
            return std::nullopt;
        return juce::var(current);
    }
    void set(const juce::var& newValue) override { setter(Conversion::fromVar(newValue)); }
    bool changed() const override { return changeTest(); }
    juce::var defaultValue() const override { return Conversion::zero(); }

private:
    using Conversion = detail::VarConversion<T, N>;
};

// The action form: writing anything runs the action; there is nothing to read.
template <>
struct Value<void, 0> : ValueInterface
{
    using Action = std::function<void()>;

    Action action;

    explicit Value(Action actionToRun) : action(std::move(actionToRun)) {}

    bool isReadOnly() const override { return false; }
    bool hasChangeTest() const override { return false; }
    juce::var get() const override { return {}; }
    void set(const juce::var&) override { action(); }
    bool changed() const override { return false; }
    juce::var defaultValue() const override { return {}; }
};

using Action = Value<void, 0>;

} // namespace dev
