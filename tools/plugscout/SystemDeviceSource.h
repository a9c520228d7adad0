#pragma once

// The device source of the system the tool is built for.
#ifdef _WIN32
#include "SetupApiDeviceSource.h"
namespace plugscout
{
using SystemDeviceSource = SetupApiDeviceSource;
}
#else
#include "SysfsDeviceSource.h"
namespace plugscout
{
using SystemDeviceSource = SysfsDeviceSource;
}
#endif
