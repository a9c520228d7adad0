#pragma once
// Text commands that control the emulated bus: the language of the varnel-usb tool, of the
// control socket and of VARNEL_STANDIN_DEVICES. runControlCommand("help") lists them.

#include "platform/standin/StandinBus.h"

#include <string>
#include <string_view>

namespace varnel::standin
{

// Runs one command line; the answer starts with "ok" or "error: ".
std::string runControlCommand(IStandinBus& bus, std::string_view line);

// Plugs the devices of a ';'-separated list of "plug" arguments, e.g. "marsk; pello fw=1.11.0";
// "none" or an empty text plugs nothing. Items that do not parse are skipped.
void plugStartupDevices(IStandinBus& bus, std::string_view list);

} // namespace varnel::standin
