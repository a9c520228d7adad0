#pragma once
// One emulated PELLO or MARSK: its USB identity, configuration descriptor and the firmware's
// message store with the behaviour of the real device (echoed settings, moving meters,
// measurements, calibrations, one-shot commands).

#include "platform/standin/StandinBus.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace varnel::standin
{

struct MessageSpec
{
    std::uint16_t address; // (API version << 8) | id
    std::uint16_t size;
    bool readable;
    bool writable;
};

// What a write made the device do beyond storing the bytes.
enum class AfterWrite
{
    nothing,
    reenumerate // the device left the bus and comes back (product id or mode changed)
};

// The PELLO's one-shot command words, as its firmware takes them from the triggers message.
enum class PelloCommand : std::uint16_t
{
    none = 0,
    autoGainMicrophone = 1,
    autoGainInstrument = 2,
    autoGainMicPlusInst = 3,
    measurementWindowOpened = 4,
    measurementWindowClosed = 5,
    denoiseMicrophone = 6,
    denoiseInstrument = 7,
    denoiseMicPlusInst = 8,
    resetLedColours = 0x103,
    switchToDeviceMode1 = 0x104,
    switchToDeviceMode0 = 0x105,
    factoryReset = 0x106,
};

class EmulatedDevice
{
public:
    EmulatedDevice(int id, const DeviceSpec& spec, std::string serial);

    int id;
    Model model;
    std::uint16_t productId;
    std::uint16_t applicationProductId; // the product id to come back with after DFU mode
    std::string serial;
    FirmwareVersion firmware;
    std::optional<FirmwareVersion> nextFirmware;
    bool dfuMode;
    bool listedByDriver;
    DescriptorVariant descriptor;
    int enumerations = 1;
    int generation = 0;            // grows whenever the device leaves the bus; old handles die with it
    bool holdAfterRestart = false; // stays away after a restart until returned
    bool onBus = true;
    std::uint32_t sampleRate = 48000;
    bool metersMoving = true;
    int measurementReads = 0; // 0: the model's own pace
    PelloMeasurementScript pelloScript;
    CalibrationBehaviour calibration;

    std::uint16_t bcdRevision() const;
    std::wstring interfacePath() const;
    std::vector<std::uint8_t> configDescriptor() const;
    std::uint8_t dfuInterfaceNumber() const; // in the current mode
    // The Audio Class 1.0 memory request codes instead of 0x03 (PELLO firmware minor > 10).
    bool usesUac1RequestCodes() const;

    const MessageSpec* findMessage(std::uint16_t address) const;
    std::vector<std::uint8_t>* store(std::uint16_t address);

    // The answer to a read: runs the firmware's per-read work first (meters, progress,
    // calibrations), then gives the message's own bytes. nowMs: the bus clock (a device without
    // one lives at time 0).
    const std::vector<std::uint8_t>& read(std::uint16_t address, std::uint64_t nowMs = 0);
    AfterWrite write(std::uint16_t address, std::span<const std::uint8_t> bytes, std::uint64_t nowMs = 0);

    void startMeasurement(PelloCommand command, bool startedOnHardware, std::uint64_t nowMs = 0);
    void pressCustomButton();
    // MARSK: the aux input's plug and the mobile port's state in the status; false for another model.
    bool setAuxConnected(bool connected);
    bool setMobileStatus(std::uint8_t status);
    // Moves the device into or out of its DFU image (product id and mode).
    void enterDfuMode();
    void leaveDfuMode();
    // The end of a firmware download: back in application mode with the new firmware.
    void finishDownload(std::span<const std::uint8_t> image);

private:
    void resetStore();
    void resetPelloSettings();
    void resetPelloLedColours();
    void advancePelloStatus(std::uint64_t nowMs);
    void runCustomButtonAction();
    void advancePelloMeasurement(std::vector<std::uint8_t>& status, std::uint64_t nowMs);
    void finishPelloMeasurement(std::vector<std::uint8_t>& status);
    int pelloMeasurementReads() const;
    void advanceMarskStatus(std::uint64_t nowMs);
    void advanceMarskLevels();
    void advanceMarskReadings(std::vector<std::uint8_t>& levels);
    AfterWrite runPelloCommand(PelloCommand command, std::uint64_t nowMs);
    void setMarskVersionBytes();

    std::map<std::uint16_t, std::vector<std::uint8_t>> messages;
    std::uint32_t meterTick = 0;
    // PELLO measurement
    PelloCommand measurementCommand = PelloCommand::none;
    int measurementReadsDone = 0;      // status reads since the reset of the measurement's status
    int measurementStaleReadsDone = 0; // status reads before it
    bool measurementReset = false;     // the status shows this measurement (progress, flags)
    std::uint64_t measurementStartedAt = 0;
    bool measurementRunning = false;
    bool measurementClipped = false;
    // MARSK calibrations of inputs 1 and 2: kind 0 = idle, 1 gain, 2 noise level
    int calibrationKind[2] = {0, 0};
    int calibrationReadsLeft[2] = {0, 0};
    std::uint64_t calibrationStartedAt[2] = {0, 0};
};

std::uint16_t dfuProductId(Model model);
std::uint16_t defaultProductId(Model model);
FirmwareVersion defaultFirmware(Model model);
std::string_view modelName(Model model);

} // namespace varnel::standin
