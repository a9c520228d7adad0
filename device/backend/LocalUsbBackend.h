#pragma once
// A back end that reaches the device through USB requests of its own: messages travel as
// audio-class memory requests whose request codes depend on the request-code selector.

#include "device/backend/IVarnelDeviceBackend.h"

#include <cstdint>

namespace VRN
{

class LocalUSBVarnelDeviceBackend : public IVarnelDeviceBackend
{
public:
    // Selector value that picks the USB Audio Class 1.0 codes (GET_MEM 0x85, SET_MEM 0x05);
    // every other value picks the Audio Class 2.0 MEM request 0x03.
    static constexpr std::uint8_t kAudioClass1Codes = 1;

    int readMessage(IMessage& message) override;
    int writeMessage(IMessage& message) override;

    virtual int memGet(std::uint8_t* data, std::uint16_t size, std::uint16_t address) = 0;
    virtual int memSet(const std::uint8_t* data, std::uint16_t size, std::uint16_t address) = 0;
    virtual int controlOut(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, const std::uint8_t* data,
                           std::uint16_t length) = 0;
    virtual int controlIn(std::uint8_t request, std::uint16_t index, std::uint8_t valueHigh, std::uint8_t* data,
                          std::uint16_t length) = 0;

    std::uint8_t getRequestCodeSelector() const { return requestCodeSelector; }
    void setRequestCodeSelector(std::uint8_t selector) { requestCodeSelector = selector; }

    std::uint8_t memGetRequestCode() const { return requestCodeSelector == kAudioClass1Codes ? 0x85 : 0x03; }
    std::uint8_t memSetRequestCode() const { return requestCodeSelector == kAudioClass1Codes ? 0x05 : 0x03; }

private:
    std::uint8_t requestCodeSelector = 2;
};

} // namespace VRN
