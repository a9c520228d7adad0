#pragma once
// Flashes a DFU file into a device on a thread of its own, so the message
// thread can show the progress. The device must not be driven by any other
// thread meanwhile (the page has stopped polling and the hot-plug watcher).

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

namespace VRN
{
class VarnelDevice;
}

namespace varnel::component
{
class UpdateThread final : public juce::Thread
{
public:
    // Status texts; the status stays "OK" on success.
    static constexpr const char* ok = "OK";
    static constexpr const char* invalidFile = "Firmware file is invalid";
    static constexpr const char* wrongDevice = "Firmware is not meant for this device.";
    static constexpr const char* downloadFailed = "Firmware download failed.";
    static constexpr const char* checksumMismatch =
        "The downloaded firmware is damaged (its checksum does not match). Please try again later.";

    // Progress (percent) and status belong to the caller and must outlive the
    // thread; the status is written once, before the thread ends, and must be
    // read only after isThreadRunning() turned false. With an expected MD5
    // digest (a downloaded file) the file's content must match it before
    // anything is flashed; an empty or malformed digest never matches.
    UpdateThread(VRN::VarnelDevice* device, juce::String filePath, std::atomic<int>* progress, juce::String* status,
                 std::optional<juce::String> expectedMd5 = std::nullopt);
    // Waits until a running flashing has ended: it cannot be interrupted.
    ~UpdateThread() override;

    void run() override;

private:
    juce::String filePath;
    VRN::VarnelDevice* device;
    std::atomic<int>* progress;
    juce::String* status;
    std::optional<juce::String> expectedMd5;
};
} // namespace varnel::component
