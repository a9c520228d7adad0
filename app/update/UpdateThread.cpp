/*
 * Runs one flashing on its own thread. It reads the file's bytes once, checks them against the
 * expected MD5 digest when one was given, parses the same bytes as a DFU file, checks its vendor
 * and product ids against the device, then flashes it. Progress goes to the caller's counter, and
 * failures go to the caller's status text.
 */
#include "app/update/UpdateThread.h"

#include "app/update/Md5.h"
#include "device/DfuFile.h"
#include "device/VarnelDevice.h"

#include <filesystem>
#include <optional>

namespace varnel::component
{
namespace
{
std::filesystem::path toPath(const juce::String& text)
{
#if JUCE_WINDOWS
    return std::filesystem::path(text.toWideCharPointer());
#else
    return std::filesystem::path(text.toStdString());
#endif
}
} // namespace

UpdateThread::UpdateThread(VRN::VarnelDevice* deviceToFlash, juce::String path, std::atomic<int>* progressOut,
                           juce::String* statusOut, std::optional<juce::String> md5)
    : juce::Thread("UpdateThread"), filePath(std::move(path)), device(deviceToFlash), progress(progressOut),
      status(statusOut), expectedMd5(std::move(md5))
{
}

UpdateThread::~UpdateThread()
{
    // A timeout of -1 waits without limit, so the destructor blocks until run() has returned.
    stopThread(-1);
}

void UpdateThread::run()
{
    // The content is read once: what is checked is what is flashed.
    std::optional<VRN::DfuFile> file;
    try
    {
        auto bytes = VRN::DfuFile::readBytes(toPath(filePath));
        // Only failures write the status; on success it keeps what the caller put there.
        if (expectedMd5 && !update::matchesMd5(bytes, *expectedMd5))
        {
            *status = checksumMismatch;
            return;
        }
        file = VRN::DfuFile::fromBytes(std::move(bytes));
    }
    catch (const std::exception&)
    {
        *status = invalidFile;
        return;
    }

    if (device == nullptr || !device->matchesIds(file->vendor, file->product))
    {
        *status = wrongDevice;
        return;
    }
    try
    {
        // A result of 0 counts as failure, as does any exception thrown while flashing.
        if (device->updateFirmware(*file, *progress) == 0)
            *status = downloadFailed;
    }
    catch (const std::exception&)
    {
        *status = downloadFailed;
    }
}
} // namespace varnel::component
