#pragma once

// The process table of the system the tool is built for.
#ifdef _WIN32
#include "ToolhelpProcessTable.h"
namespace procstop
{
using SystemProcessTable = ToolhelpProcessTable;
}
#else
#include "ProcfsProcessTable.h"
namespace procstop
{
using SystemProcessTable = ProcfsProcessTable;
}
#endif
