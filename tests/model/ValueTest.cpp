/*
 * Checks the dev::Value adapters that the tree's leaves wrap. Whether a value is read-only or has
 * a change test depends on which callables were given. get wraps the getter's result in a
 * juce::var of matching type, and getIfDifferent agrees with juce::var comparison. set converts
 * with saturation into the int range and keeps the low eight bits for one-byte enumerations.
 * defaultValue is zero without calling the getter, and empty callables throw. It also checks that
 * PropertyEntry moves an adapter into an owned one, plus the 24-bit colour and meter clamp
 * helpers.
 */
#include "model/Conversions.h"
#include "model/PropertyEntry.h"
#include "model/Value.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Stand-ins for the device enumerations: one byte, signed or unsigned.
enum class UnsignedSource : std::uint8_t
{
    First = 0,
    // The two ends of the unsigned byte, so 255 must read back as 255 and not as -1.
    Last = 255
};

enum class SignedSource : std::int8_t
{
    // A negative value checks that the adapter sign-extends signed enumerations.
    None = -1,
    MixA = 0,
    Playback = 10
};

// Declared over an unsigned byte but shown with sign.
enum class SignedByDeclaration : std::uint8_t
{
    // Stored as 0xFF, but read as -1 because of the EnumIsSigned specialization below.
    None = 0xFF
};
} // namespace

// Marks this enumeration as signed even though its storage type is unsigned; the test at the end
// shows the adapter reading it as -1.
template <>
struct dev::EnumIsSigned<SignedByDeclaration> : std::true_type
{
};

namespace
{

TEST(TypedValue, ReadOnlyAndChangeTestFollowTheCallablesGiven)
{
    // An empty setter ({}) makes a value read-only, and an empty change test makes hasChangeTest
    // false.
    const dev::Value<int, 0> writableNoTest([] { return 1; }, [](int) {}, {});
    EXPECT_FALSE(writableNoTest.isReadOnly());
    EXPECT_FALSE(writableNoTest.hasChangeTest());

    const dev::Value<double, 0> meter([] { return -12.0; }, {}, {});
    EXPECT_TRUE(meter.isReadOnly());
    EXPECT_FALSE(meter.hasChangeTest());

    bool differs = true;
    const dev::Value<bool, 0> full([] { return true; }, [](bool) {}, [&differs] { return differs; });
    EXPECT_FALSE(full.isReadOnly());
    EXPECT_TRUE(full.hasChangeTest());
    EXPECT_TRUE(full.changed());
    differs = false;
    // changed() calls the change test each time rather than caching its answer, so flipping
    // differs flips the result.
    EXPECT_FALSE(full.changed());
}

TEST(TypedValue, GetWrapsTheGetterResultInItsOwnType)
{
    const dev::Value<bool, 0> flag([] { return true; }, {}, {});
    const dev::Value<int, 0> count([] { return -7; }, {}, {});
    const dev::Value<double, 0> gain([] { return 3.25; }, {}, {});

    EXPECT_TRUE(flag.get().isBool());
    EXPECT_TRUE(static_cast<bool>(flag.get()));
    EXPECT_TRUE(count.get().isInt());
    EXPECT_EQ(static_cast<int>(count.get()), -7);
    EXPECT_TRUE(gain.get().isDouble());
    EXPECT_DOUBLE_EQ(static_cast<double>(gain.get()), 3.25);
}

// The pull asks every leaf whether the device's value differs from the one shown: the answer must
// be the framework's comparison of the two, whatever type the shown value has (a widget may have
// written a double into an int leaf, the tree display a text), and a differing value is the one
// get gives.
TEST(TypedValue, GetIfDifferentAnswersAsTheFrameworksComparison)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 14 adapters against 21 shown values gives 294 pairs, each compared with the adapter's
    // current value.
    std::vector<std::pair<const char*, std::unique_ptr<dev::ValueInterface>>> adapters;
    // The generic lambda moves each adapter into a heap copy of its own concrete type, held
    // through ValueInterface.
    const auto add = [&adapters](const char* label, auto adapter) {
        adapters.emplace_back(label, std::make_unique<decltype(adapter)>(std::move(adapter)));
    };
    add("true", dev::Value<bool, 0>([] { return true; }, {}, {}));
    add("false", dev::Value<bool, 0>([] { return false; }, {}, {}));
    add("int 0", dev::Value<int, 0>([] { return 0; }, {}, {}));
    add("int 5", dev::Value<int, 0>([] { return 5; }, {}, {}));
    add("int -1", dev::Value<int, 0>([] { return -1; }, {}, {}));
    add("int max", dev::Value<int, 0>([] { return std::numeric_limits<int>::max(); }, {}, {}));
    add("double 0", dev::Value<double, 0>([] { return 0.0; }, {}, {}));
    add("double 5", dev::Value<double, 0>([] { return 5.0; }, {}, {}));
    add("double 3.25", dev::Value<double, 0>([] { return 3.25; }, {}, {}));
    add("double tiny", dev::Value<double, 0>([] { return 1e-17; }, {}, {}));
    add("double NaN", dev::Value<double, 0>([nan] { return nan; }, {}, {}));
    add("unsigned enumeration 255", dev::Value<UnsignedSource>([] { return UnsignedSource::Last; }, {}, {}));
    add("signed enumeration -1", dev::Value<SignedSource>([] { return SignedSource::None; }, {}, {}));
    add("action", dev::Action([] {}));

    const std::vector<juce::var> shownValues{juce::var(),
                                             juce::var(true),
                                             juce::var(false),
                                             juce::var(0),
                                             juce::var(1),
                                             juce::var(5),
                                             juce::var(-1),
                                             juce::var(255),
                                             juce::var(std::numeric_limits<int>::max()),
                                             juce::var(juce::int64{5}),
                                             juce::var(0.0),
                                             juce::var(5.0),
                                             juce::var(3.25),
                                             juce::var(-1.0),
                                             juce::var(1e-17),
                                             juce::var(5.0000001),
                                             juce::var(nan),
                                             juce::var("5"),
                                             juce::var("3.25"),
                                             juce::var("-1"),
                                             juce::var("text")};

    for (const auto& [label, adapter] : adapters)
        for (const auto& shown : shownValues)
        {
            SCOPED_TRACE(std::string(label) + " against " + shown.toString().toStdString());
            const auto current = adapter->get();
            const auto differing = adapter->getIfDifferent(shown);
            // ASSERT ends the whole test at the first pair whose answer differs from juce::var's
            // !=.
            ASSERT_EQ(differing.has_value(), current != shown);
            if (differing)
            {
                // A differing value must match get in both type and text.
                EXPECT_TRUE(differing->hasSameTypeAs(current));
                EXPECT_EQ(differing->toString(), current.toString());
            }
        }
}

// Doubles truncate toward zero (3.7 gives 3, -3.7 gives -3), "12" is parsed as a number, and a
// void var gives 0, 0.0 and false.
TEST(TypedValue, SetConvertsWithTheFrameworkConversions)
{
    struct Case
    {
        juce::var written;
        int asInt;
        double asDouble;
        bool asBool;
    };
    const std::array<Case, 6> cases{{
        {juce::var(3.7), 3, 3.7, true},
        {juce::var(-3.7), -3, -3.7, true},
        {juce::var(true), 1, 1.0, true},
        {juce::var(0), 0, 0.0, false},
        {juce::var("12"), 12, 12.0, true},
        {juce::var(), 0, 0.0, false},
    }};

    for (const auto& c : cases)
    {
        int gotInt = -99;
        double gotDouble = -99.0;
        // Starts each result at a value other than the expected one, so a setter that never ran
        // fails the check.
        bool gotBool = !c.asBool;
        dev::Value<int, 0> i([] { return 0; }, [&](int v) { gotInt = v; }, {});
        dev::Value<double, 0> d([] { return 0.0; }, [&](double v) { gotDouble = v; }, {});
        dev::Value<bool, 0> b([] { return false; }, [&](bool v) { gotBool = v; }, {});
        i.set(c.written);
        d.set(c.written);
        b.set(c.written);
        SCOPED_TRACE(c.written.toString());
        EXPECT_EQ(gotInt, c.asInt);
        EXPECT_DOUBLE_EQ(gotDouble, c.asDouble);
        EXPECT_EQ(gotBool, c.asBool);
    }
}

TEST(TypedValue, NumbersBeyondTheIntRangeAreLimitedToIt)
{
    // A double or 64-bit number written into an int or enumeration leaf (a
    // preset value, say) must never reach an undefined conversion.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        juce::var written;
        int asInt;
        std::uint8_t asByte;
    };
    // Values outside the int range saturate, and the enumeration keeps the low byte of the
    // saturated int. INT_MAX 0x7FFFFFFF gives 0xFF and INT_MIN gives 0. 2147483646.9 truncates to
    // 0x7FFFFFFE, so 0xFE. NaN gives 0.
    const std::array<Case, 10> cases{{
        {juce::var(1e300), most, 0xFF},
        {juce::var(-1e300), least, 0},
        {juce::var(2147483648.0), most, 0xFF},
        {juce::var(-2147483649.0), least, 0},
        {juce::var(2147483646.9), most - 1, 0xFE},
        {juce::var(infinity), most, 0xFF},
        {juce::var(-infinity), least, 0},
        {juce::var(std::numeric_limits<double>::quiet_NaN()), 0, 0},
        {juce::var(static_cast<juce::int64>(5000000000)), most, 0xFF},
        {juce::var(static_cast<juce::int64>(-5000000000)), least, 0},
    }};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written.toString());
        int gotInt = -99;
        std::uint8_t gotByte = 0xAA;
        dev::Value<int, 0> number([] { return 0; }, [&](int v) { gotInt = v; }, {});
        dev::Value<UnsignedSource, 1> byte([] { return UnsignedSource::First; },
                                           [&](UnsignedSource v) { gotByte = static_cast<std::uint8_t>(v); }, {});
        number.set(c.written);
        byte.set(c.written);
        EXPECT_EQ(gotInt, c.asInt);
        // dev::saturatingInt must give the same result as the int setter.
        EXPECT_EQ(dev::saturatingInt(c.written), c.asInt);
        EXPECT_EQ(gotByte, c.asByte);
    }
}

// Each get calls the getter again, so the changes made below are seen. The unsigned byte 0xFF
// reads as 255 and the signed one as -1.
TEST(TypedValue, EnumerationsReadTheirByteWithOrWithoutSign)
{
    auto unsignedByte = static_cast<UnsignedSource>(0xFF);
    auto signedByte = static_cast<SignedSource>(-1);
    const dev::Value<UnsignedSource, 1> output([&] { return unsignedByte; }, {}, {});
    const dev::Value<SignedSource, 1> mixer([&] { return signedByte; }, {}, {});

    EXPECT_TRUE(output.get().isInt());
    EXPECT_EQ(static_cast<int>(output.get()), 255);
    EXPECT_EQ(static_cast<int>(mixer.get()), -1);

    unsignedByte = static_cast<UnsignedSource>(7);
    signedByte = SignedSource::Playback;
    EXPECT_EQ(static_cast<int>(output.get()), 7);
    EXPECT_EQ(static_cast<int>(mixer.get()), 10);
}

TEST(TypedValue, SignednessOfAnEnumerationCanBeDeclaredApartFromItsStorage)
{
    std::uint8_t stored = 0;
    dev::Value<SignedByDeclaration, 1> source(
        [] { return SignedByDeclaration::None; },
        [&stored](SignedByDeclaration v) { stored = static_cast<std::uint8_t>(v); }, {});
    EXPECT_EQ(static_cast<int>(source.get()), -1);
    source.set(juce::var(-2));
    // -2 written into the one-byte enumeration is stored as the byte 0xFE.
    EXPECT_EQ(stored, 0xFE);
}

TEST(TypedValue, EnumerationsStoreTheLowEightBits)
{
    struct Case
    {
        juce::var written;
        std::uint8_t stored;
    };
    // Only the low eight bits are kept: 257 gives 1, -1 gives 0xFF and -256 gives 0. 4.9 truncates
    // to 4, and a void var stores 0.
    const std::array<Case, 6> cases{{
        {juce::var(257), 1},
        {juce::var(255), 0xFF},
        {juce::var(-1), 0xFF},
        {juce::var(-256), 0},
        {juce::var(4.9), 4},
        {juce::var(), 0},
    }};

    for (const auto& c : cases)
    {
        std::uint8_t unsignedStored = 0xAA;
        std::uint8_t signedStored = 0xAA;
        dev::Value<UnsignedSource, 1> output([] { return UnsignedSource::First; },
                                             [&](UnsignedSource v) { unsignedStored = static_cast<std::uint8_t>(v); },
                                             {});
        dev::Value<SignedSource, 1> mixer(
            [] { return SignedSource::MixA; },
            [&](SignedSource v) { signedStored = static_cast<std::uint8_t>(static_cast<std::int8_t>(v)); }, {});
        output.set(c.written);
        mixer.set(c.written);
        SCOPED_TRACE(c.written.toString());
        EXPECT_EQ(unsignedStored, c.stored);
        EXPECT_EQ(signedStored, c.stored);
    }
}

// Each getter counts its calls. The defaults must be the zero of each var type whatever the getter
// would return, and the count must stay 0.
TEST(TypedValue, DefaultIsTheZeroOfTheTypeWithoutAskingTheDevice)
{
    int getterCalls = 0;
    auto counting = [&getterCalls] {
        ++getterCalls;
        return 5;
    };
    const dev::Value<bool, 0> flag(
        [&] {
            ++getterCalls;
            return true;
        },
        {}, {});
    const dev::Value<int, 0> count(counting, {}, {});
    const dev::Value<double, 0> gain(
        [&] {
            ++getterCalls;
            return 9.0;
        },
        {}, {});
    const dev::Value<UnsignedSource, 1> output(
        [&] {
            ++getterCalls;
            return UnsignedSource::Last;
        },
        {}, {});
    const dev::Value<SignedSource, 1> mixer(
        [&] {
            ++getterCalls;
            return SignedSource::None;
        },
        {}, {});

    EXPECT_TRUE(flag.defaultValue().isBool());
    EXPECT_FALSE(static_cast<bool>(flag.defaultValue()));
    EXPECT_TRUE(count.defaultValue().isInt());
    EXPECT_EQ(static_cast<int>(count.defaultValue()), 0);
    EXPECT_TRUE(gain.defaultValue().isDouble());
    EXPECT_EQ(static_cast<double>(gain.defaultValue()), 0.0);
    for (const dev::ValueInterface* e :
         {static_cast<const dev::ValueInterface*>(&output), static_cast<const dev::ValueInterface*>(&mixer)})
    {
        EXPECT_TRUE(e->defaultValue().isInt());
        EXPECT_EQ(static_cast<int>(e->defaultValue()), 0);
    }
    EXPECT_EQ(getterCalls, 0);
}

TEST(TypedValue, ActionRunsOnAnyWriteAndReadsAsNothing)
{
    int runs = 0;
    // An action takes a single callable and no getter or change test.
    dev::Value<void, 0> action([&runs] { ++runs; });

    EXPECT_FALSE(action.isReadOnly());
    EXPECT_FALSE(action.hasChangeTest());
    EXPECT_FALSE(action.changed());

    // Each set runs the action once, whatever the argument, so three writes give three runs.
    action.set(juce::var());
    action.set(juce::var(true));
    action.set(juce::var("anything"));
    EXPECT_EQ(runs, 3);

    EXPECT_TRUE(action.get().isVoid());
    EXPECT_TRUE(action.defaultValue().isVoid());
}

// Calling an empty std::function throws std::bad_function_call, so the adapter calls its callables
// without first checking them.
TEST(TypedValue, MissingCallablesThrow)
{
    dev::Value<int, 0> noCallables({}, {}, {});
    EXPECT_THROW(noCallables.get(), std::bad_function_call);
    EXPECT_THROW(noCallables.set(juce::var(1)), std::bad_function_call);
    EXPECT_THROW(noCallables.changed(), std::bad_function_call);

    dev::Value<void, 0> noAction{dev::Value<void, 0>::Action{}};
    EXPECT_THROW(noAction.set(juce::var(1)), std::bad_function_call);
}

TEST(PropertyEntry, MovesTheCallablesIntoAnOwnedAdapterOfTheSameKind)
{
    int stored = 0;
    dev::Value<int, 0> source([] { return 42; }, [&stored](int v) { stored = v; }, [] { return true; });
    // The adapter is passed as an rvalue, and the entry keeps an owned adapter that uses the moved
    // callables.
    varnel::tree::PropertyEntry entry(juce::Identifier("Volume"), std::move(source));

    EXPECT_EQ(entry.name, juce::Identifier("Volume"));
    ASSERT_NE(entry.value, nullptr);
    EXPECT_EQ(static_cast<int>(entry.value->get()), 42);
    entry.value->set(juce::var(9));
    EXPECT_EQ(stored, 9);
    EXPECT_TRUE(entry.value->changed());
    EXPECT_FALSE(static_cast<bool>(source.getter)); // moved out, not copied

    // takeValue hands over ownership and leaves the entry's value null.
    auto taken = entry.takeValue();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(entry.value, nullptr);
}

TEST(PropertyEntry, KeepsAnActionAnAction)
{
    int runs = 0;
    varnel::tree::PropertyEntry entry(juce::Identifier("FactoryReset"), dev::Value<void, 0>([&runs] { ++runs; }));
    // A void default shows the entry kept the action kind rather than turning it into a typed
    // value.
    EXPECT_TRUE(entry.value->defaultValue().isVoid());
    entry.value->set(juce::var(1));
    EXPECT_EQ(runs, 1);
}

// writeUint24BE writes exactly three bytes, most significant first, and returns the pointer it was
// given. The 0xEE guard bytes around them must stay unchanged.
TEST(ColourBytes, WriteKeepsTwentyFourBitsMostSignificantFirst)
{
    struct Case
    {
        int value;
        std::array<std::uint8_t, 3> bytes;
    };
    // Bits above 24 are dropped: 0x1234567 becomes 23 45 67, and -1 becomes FF FF FF.
    const std::array<Case, 5> cases{{
        {0x1234567, {0x23, 0x45, 0x67}},
        {0xFF8000, {0xFF, 0x80, 0x00}},
        {0, {0, 0, 0}},
        {-1, {0xFF, 0xFF, 0xFF}},
        {0x0000FF, {0x00, 0x00, 0xFF}},
    }};
    for (const auto& c : cases)
    {
        std::array<std::uint8_t, 5> buffer{0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(varnel::tree::writeUint24BE(buffer.data() + 1, c.value), buffer.data() + 1);
        EXPECT_EQ(buffer[0], 0xEE);
        EXPECT_EQ(buffer[1], c.bytes[0]);
        EXPECT_EQ(buffer[2], c.bytes[1]);
        EXPECT_EQ(buffer[3], c.bytes[2]);
        EXPECT_EQ(buffer[4], 0xEE);
        // readUint24BE gives the unsigned 24-bit value, so -1 reads back as 0xFFFFFF.
        EXPECT_EQ(varnel::tree::readUint24BE(buffer.data() + 1), c.value & 0xFFFFFF);
    }
}

TEST(MeterLevel, IsLimitedToMinusSixtyToZeroDecibels)
{
    struct Case
    {
        double level;
        double shown;
    };
    // Levels below -60 dB, -infinity included, become -60. Levels above 0 become 0, and levels in
    // between are kept exactly.
    const std::array<Case, 7> cases{{
        {-60.0, -60.0},
        {-75.5, -60.0},
        {-78.125, -60.0},
        {0.25, 0.0},
        {0.0, 0.0},
        {-12.5, -12.5},
        {-std::numeric_limits<double>::infinity(), -60.0},
    }};
    for (const auto& c : cases)
        EXPECT_EQ(varnel::tree::clampMeterDb(c.level), c.shown) << c.level;
}

} // namespace
