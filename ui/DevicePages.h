#pragma once
// The program's device pages, one class per interface model. The application
// shell below only knows the DevicePageFactory interface; this layer knows the
// page classes and hands the factory to it at start-up.

#include "app/shell/DevicePage.h"

#include <memory>

namespace varnel
{
std::unique_ptr<DevicePageFactory> makeDevicePageFactory();
} // namespace varnel
