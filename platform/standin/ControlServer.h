#pragma once
// The control socket through which the varnel-usb tool reaches the bus of a running program.
//
// Each process that loads the stand-in library listens on a Unix socket named "<pid>.sock" in
// the per-user folder controlSocketFolder() (created with mode 0700 and refused when another
// user owns it). A client sends one command line (ControlCommands.h) and reads the answer
// until the server closes the connection. VARNEL_STANDIN_CONTROL=off disables the socket.
// The Windows build of the library serves the same commands over a named pipe instead
// (windows/ControlPipe.h).

#if !defined(_WIN32)
#include "platform/standin/ControlSocketFolder.h"
#endif
#include "platform/standin/StandinBus.h"

#include <filesystem>
#include <optional>

namespace varnel::standin
{

// Starts the listener thread (once per process). Failures only disable the socket.
void startControlServer(IStandinBus& bus);

} // namespace varnel::standin
