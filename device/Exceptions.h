#pragma once
// Failures of the USB transport and of opening a device.

#include <stdexcept>
#include <string>

namespace VRN::Exceptions
{

class USBBackendException : public std::runtime_error
{
public:
    explicit USBBackendException(const std::string& text) : std::runtime_error(text) {}
    explicit USBBackendException(const char* text) : std::runtime_error(text) {}
};

} // namespace VRN::Exceptions
