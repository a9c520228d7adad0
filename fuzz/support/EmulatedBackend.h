#pragma once
// A device back end whose device is an emulated PELLO or MARSK of the stand-in driver and whose
// transport the fuzz input controls: every request takes an answer code from the back of the
// input, which may pass the device's real answer on, change it, cut it short or fail the request
// as a broken device or driver would.
//
// Answer codes of a read (the low three bits of the code byte; the bytes they use follow it):
//   0, 7  the device's answer as it is
//   1     one byte changed: offset, value
//   2     the whole answer replaced by the next bytes (zeros once the input is used up)
//   3     only the first 1 + (next byte % size) bytes transferred
//   4     a transfer of no bytes
//   5     the request fails
//   6     one byte's bits flipped: offset, mask
// A write fails on 4 and 5 and reaches the device otherwise. The driver's sample rate and buffer
// size fail on 4 and 5; on 2 a get reports the next four bytes as its value.

#include "ByteReader.h"

#include "device/backend/LocalUsbBackend.h"
#include "platform/standin/EmulatedDevice.h"

#include <cstdint>

namespace varnel::fuzz
{

enum class Answer : std::uint8_t
{
    real = 0,
    changeByte = 1,
    replace = 2,
    partial = 3,
    zeroBytes = 4,
    failure = 5,
    flipBits = 6,
    alsoReal = 7
};

class EmulatedBackend final : public VRN::LocalUSBVarnelDeviceBackend
{
public:
    // Both must outlive the back end.
    EmulatedBackend(standin::EmulatedDevice& device, ByteReader& answers);

    int memGet(std::uint8_t* data, std::uint16_t size, std::uint16_t address) override;
    int memSet(const std::uint8_t* data, std::uint16_t size, std::uint16_t address) override;
    int controlOut(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, const std::uint8_t* data,
                   std::uint16_t length) override;
    int controlIn(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, std::uint8_t* data,
                  std::uint16_t length) override;

    int setSampleRate(std::uint32_t rateHz) override;
    int getSampleRate(std::uint32_t& rateHz) override;
    bool setBufferSize(std::uint32_t frames) override;
    bool getBufferSize(std::uint32_t& frames) override;
    int open(const VRN::VarnelDeviceID& id) override;
    int close() override;
    std::vector<VRN::VarnelDeviceID> enumerateDevices(const VRN::DeviceFilter& filter) override;
    std::vector<VRN::VarnelDeviceID> enumerateUsbDevices(const VRN::DeviceFilter& filter) override;
    std::optional<VRN::DeviceInfo> readDeviceInfo() override;
    int downloadFirmware(const VRN::VarnelDeviceID& id, const VRN::UsbIdList& idList,
                         std::span<const std::uint8_t> image, std::atomic<int>& progress, bool clearFlags) override;
    bool isInDfuMode() override;
    bool setDfuMode(bool enter) override;

    // The device left the bus (a write made it restart): every request fails until it is opened again.
    bool deviceGone() const { return gone; }

private:
    Answer nextAnswer() { return static_cast<Answer>(answers.back() & 7); }
    // The bytes a read transfers: the device's answer as the answer code makes it.
    std::size_t shape(std::vector<std::uint8_t>& answer, Answer code);
    void requireOpen() const;

    standin::EmulatedDevice& device;
    ByteReader& answers;
    bool opened = false;
    bool gone = false;
    std::uint8_t dfuInterface = 4; // as the driver back end: kept when no DFU interface is found
    std::uint32_t bufferFrames = 512;
};

} // namespace varnel::fuzz
