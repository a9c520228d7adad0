#pragma once

// Cases shared by the Linux tests and the Windows tests that run under Wine, so both
// builds of each tool are held to the same table.

#include <string>
#include <vector>

namespace varnel::testing
{

// Setup classes as the system names them. Index 0..2: MEDIA, the driver's class,
// USBDevice; index 3: a class the tool does not search (keyboards).
inline const std::vector<std::wstring> ClassGuidTexts = {
    L"{4d36e96c-e325-11ce-bfc1-08002be10318}",
    L"{d3f1e7a2-5c94-4b08-8e6d-19a0c47b2f55}",
    L"{88bae032-5a81-49f0-bc3d-a4ff138216d6}",
    L"{4d36e96b-e325-11ce-bfc1-08002be10318}",
};
enum SetupClassIndex
{
    Media = 0,
    DriverClass = 1,
    UsbDevice = 2,
    Keyboard = 3
};

struct PresentDevice
{
    int setupClass;
    std::vector<std::wstring> hardwareIds; // the property's strings, in order
};

struct PlugscoutCase
{
    const char* title;
    std::vector<PresentDevice> devices; // in enumeration order
    int expectedExitCode;
};

inline const std::vector<PlugscoutCase> PlugscoutCases = {
    {"nothing present", {}, 0},
    {"only other vendors",
     {{Media, {L"USB\\VID_046D&PID_0A44&REV_0100&MI_00", L"USB\\VID_046D&PID_0A44&MI_00"}},
      {UsbDevice, {L"USB\\VID_1D6B&PID_0002&REV_0510", L"USB\\VID_1D6B&PID_0002"}}},
     0},
    {"two-channel in streaming mode, USBDevice class",
     {{UsbDevice, {L"USB\\VID_E4B9&PID_0002&REV_0100", L"USB\\VID_E4B9&PID_0002"}}},
     2},
    {"six-channel in MEDIA class, interface id",
     {{Media, {L"USB\\VID_E4B9&PID_000B&REV_0204&MI_00", L"USB\\VID_E4B9&PID_000B&MI_00"}}},
     11},
    {"mobile six-channel in driver class", {{DriverClass, {L"USB\\VID_E4B9&PID_0006"}}}, 6},
    {"two-channel id 10 in MEDIA class", {{Media, {L"USB\\VID_E4B9&PID_000A&MI_01"}}}, 10},
    {"same class: earlier product id wins over enumeration order",
     {{Media, {L"USB\\VID_E4B9&PID_0004&REV_0100"}}, {Media, {L"USB\\VID_E4B9&PID_0005&REV_0100"}}},
     5},
    {"same class: 11 before 6, 4, 10 and 2",
     {{UsbDevice, {L"USB\\VID_E4B9&PID_0002"}},
      {UsbDevice, {L"USB\\VID_E4B9&PID_000A"}},
      {UsbDevice, {L"USB\\VID_E4B9&PID_0004"}},
      {UsbDevice, {L"USB\\VID_E4B9&PID_0006"}},
      {UsbDevice, {L"USB\\VID_E4B9&PID_000B"}}},
     11},
    {"driver class outranks MEDIA",
     {{Media, {L"USB\\VID_E4B9&PID_0004"}}, {DriverClass, {L"USB\\VID_E4B9&PID_000B"}}},
     11},
    {"driver class outranks MEDIA even with a later product id",
     {{Media, {L"USB\\VID_E4B9&PID_0005"}}, {DriverClass, {L"USB\\VID_E4B9&PID_0002"}}},
     2},
    {"USBDevice outranks driver class and MEDIA",
     {{Media, {L"USB\\VID_E4B9&PID_0005"}},
      {DriverClass, {L"USB\\VID_E4B9&PID_000B"}},
      {UsbDevice, {L"USB\\VID_E4B9&PID_000A"}}},
     10},
    {"MEDIA hit kept when later classes have nothing of ours",
     {{Media, {L"USB\\VID_E4B9&PID_0006"}}, {UsbDevice, {L"USB\\VID_046D&PID_0005"}}},
     6},
    {"lower-case hexadecimal digits do not match", {{Media, {L"USB\\VID_E4B9&PID_000b"}}}, 0},
    {"lower-case vendor text does not match", {{UsbDevice, {L"USB\\vid_e4b9&pid_0005"}}}, 0},
    {"id only in the second string does not match",
     {{DriverClass, {L"USB\\VID_1234&PID_0001", L"USB\\VID_E4B9&PID_0005"}}},
     0},
    {"id in the first string, others ignored",
     {{DriverClass, {L"USB\\VID_E4B9&PID_0004", L"USB\\VID_E4B9&PID_0005"}}},
     4},
    {"an unsearched class does not count", {{Keyboard, {L"USB\\VID_E4B9&PID_0005"}}}, 0},
    {"other product ids of the vendor do not count", {{UsbDevice, {L"USB\\VID_E4B9&PID_0003"}}}, 0},
    {"a substring match counts, whatever follows it", {{UsbDevice, {L"USB\\VID_E4B9&PID_00051"}}}, 5},
};

// One process the procstop tests start before the tool runs.
struct TestProcess
{
    std::string name; // executable file name without extension
    bool expectedEnded;
};

struct ProcstopScenario
{
    const char* title;
    std::vector<TestProcess> running;
    std::string toolName;   // the tool runs from an executable of this name
    std::string callerName; // empty: the test starts the tool; else a process of this name does
};

inline const std::vector<ProcstopScenario> ProcstopScenarios = {
    {"nothing to end", {{"Other Program", false}}, "procstop", ""},
    {"every instance and only those",
     {{"VARNEL KORVANE", true},
      {"Other Program", false},
      {"VARNEL KORVANE", true},
      {"VARNEL KORVANE Updater", true},
      {"Setup VARNEL KORVANE 5", true},
      {"varnel korvane", false},
      {"Varnel Korvane", false},
      {"VARNEL KORVAN", false},
      {"VARNEL  KORVANE", false}},
     "procstop",
     ""},
    {"a caller named like the program is not ended",
     {{"VARNEL KORVANE", true}, {"VARNEL KORVANE", true}},
     "procstop",
     "VARNEL KORVANE Setup"},
    {"the tool named like the program does not end itself",
     {{"VARNEL KORVANE", true}, {"Other Program", false}},
     "VARNEL KORVANE Stop",
     ""},
    {"tool and caller both named like the program",
     {{"VARNEL KORVANE", true}},
     "VARNEL KORVANE Stop",
     "VARNEL KORVANE Setup"},
};

} // namespace varnel::testing
