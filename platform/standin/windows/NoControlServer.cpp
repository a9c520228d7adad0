// The Windows build of the stand-in library has no control socket: its bus holds the devices
// named by VARNEL_STANDIN_DEVICES at start, and a program that loaded the library can still
// change the bus in-process through VarnelStandin_bus.
#include "platform/standin/ControlServer.h"

namespace varnel::standin
{

void startControlServer(IStandinBus&) {}

} // namespace varnel::standin
