#pragma once

#include "ProcessTable.h"

#include <string_view>

namespace procstop
{

// Searched, case-sensitively, in executable file names.
inline constexpr std::wstring_view InstanceName = L"VARNEL KORVANE";

// Ends every process whose executable name contains InstanceName, in snapshot order,
// except the tool's own process and the process that started it (the installer, whose
// name may well contain the text).
void stopInstances(ProcessTable& table);

} // namespace procstop
