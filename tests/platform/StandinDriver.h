/*
 * Driver::get loads the library whose path is the default value under tusb::kLibraryRegistryKey,
 * once per process. It binds each function named by TUSBAUDIO_FOR_EACH_FUNCTION into a pointer of
 * the matching type. A missing value, file or library leaves the library or pointers null instead
 * of throwing. StandinTest checks in SetUp that both bus and library are present and resets the
 * bus around each test. It wraps the driver calls tests use most: plug then open by serial, and
 * reading or writing a message by 16-bit address.
 */
#pragma once
// Test helper: the stand-in driver library reached the way the driver back end reaches the
// real one (registry, file check, load, version check, functions bound by name), plus a
// fixture that starts every test with an empty emulated bus.

#include "platform/DynamicLibrary.h"
#include "platform/FileExists.h"
#include "platform/Registry.h"
#include "platform/driver/TusbAudioApi.h"
#include "platform/standin/StandinBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::testing
{

struct Driver
{
// One pointer per driver function, named as the function. The binder below walks the same list, so
// a function added to the list gets both a field and a binding.
#define STANDIN_TEST_POINTER(Name) tusb::Name##Fn Name = nullptr;
    TUSBAUDIO_FOR_EACH_FUNCTION(STANDIN_TEST_POINTER)
#undef STANDIN_TEST_POINTER
    std::unique_ptr<varnel::platform::DynamicLibrary> library;

    static Driver& get()
    {
        // The static local is built on the first call only. Each early return hands back the
        // Driver as filled so far, and SetUp then reports the null library.
        static Driver driver = [] {
            Driver d;
            const auto path = varnel::platform::readClassesRootDefaultValue(tusb::kLibraryRegistryKey);
            if (!path || !varnel::platform::fileExists(*path))
                return d;
            d.library = varnel::platform::DynamicLibrary::load(*path);
            if (!d.library)
                return d;
#define STANDIN_TEST_BIND(Name) d.Name = d.library->function<tusb::Name##Fn>(TUSBAUDIO_SYMBOL_NAME(Name));
            TUSBAUDIO_FOR_EACH_FUNCTION(STANDIN_TEST_BIND)
#undef STANDIN_TEST_BIND
            return d;
        }();
        return driver;
    }
};

class StandinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(varnel::standin::findBus(), nullptr) << "stand-in library not registered";
        ASSERT_NE(driver.library, nullptr);
        // Resetting here makes each test start from the state reset gives, whatever an earlier
        // test left on the bus.
        bus.reset();
    }
    void TearDown() override { bus.reset(); }

    // Plugs a device, refreshes the driver's list and opens it; returns the handle.
    tusb::Handle plugAndOpen(const varnel::standin::DeviceSpec& spec, int* deviceId = nullptr)
    {
        const int id = bus.plug(spec);
        if (deviceId != nullptr)
            *deviceId = id;
        // Meters are frozen when a device is plugged so level reads repeat exactly; tests that
        // want moving meters switch them on afterwards.
        bus.setMetersMoving(id, false);
        return openById(id);
    }

    // Enumerates, then opens each listed index and keeps the handle whose serial matches the
    // device, closing the others. A device the driver does not list records a failure and gives
    // handle 0.
    tusb::Handle openById(int id)
    {
        EXPECT_EQ(driver.EnumerateDevices(), tusb::kStatusOk);
        const auto serial = bus.device(id)->serial;
        for (std::uint32_t i = 0; i < driver.GetDeviceCount(); ++i)
        {
            tusb::Handle h = 0;
            if (driver.OpenDeviceByIndex(i, &h) != tusb::kStatusOk)
                continue;
            tusb::DeviceProperties p{};
            if (driver.GetDeviceProperties(h, &p) == tusb::kStatusOk && text(p.serialNumber) == serial)
                return h;
            driver.CloseDevice(h);
        }
        ADD_FAILURE() << "device " << id << " not in the driver's list";
        return 0;
    }

    // Reads up to the first zero or kDeviceTextChars and narrows each char16_t to one char, so
    // only ASCII text compares correctly.
    static std::string text(const char16_t* chars)
    {
        std::string s;
        for (std::size_t i = 0; i < tusb::kDeviceTextChars && chars[i] != 0; ++i)
            s += static_cast<char>(chars[i]);
        return s;
    }

    struct Answer
    {
        tusb::Status status;
        std::uint32_t transferred;
        std::vector<std::uint8_t> bytes;
    };

    // The address goes as high byte then low byte, so 0x0111 is sent as 1 and 0x11. The buffer
    // starts zeroed at the requested size, and the timeout is 500.
    Answer get(tusb::Handle h, std::uint16_t address, std::uint32_t size, std::uint8_t request = tusb::kRequestMem,
               std::uint8_t entity = 0x33)
    {
        Answer a{0, 0, std::vector<std::uint8_t>(size, 0)};
        a.status = driver.AudioControlRequestGet(h, entity, request, static_cast<std::uint8_t>(address >> 8),
                                                 static_cast<std::uint8_t>(address & 0xFF), a.bytes.data(), size,
                                                 &a.transferred, 500);
        return a;
    }

    // Unlike get, the entity is always 0x33. The returned bytes are a copy of what was sent.
    Answer set(tusb::Handle h, std::uint16_t address, std::vector<std::uint8_t> bytes,
               std::uint8_t request = tusb::kRequestMem)
    {
        Answer a{0, 0, bytes};
        a.status = driver.AudioControlRequestSet(h, 0x33, request, static_cast<std::uint8_t>(address >> 8),
                                                 static_cast<std::uint8_t>(address & 0xFF), bytes.data(),
                                                 static_cast<std::uint32_t>(bytes.size()), &a.transferred, 500);
        return a;
    }

    Driver& driver = Driver::get();
    varnel::standin::IStandinBus& bus = varnel::standin::bus();
};

// Combines two bytes little-endian and sign-extends through int16_t: bytes 0x00, 0xFF give -256.
inline int le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace varnel::testing
