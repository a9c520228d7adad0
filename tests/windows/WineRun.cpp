// Starts a Windows program and reports how it ended, for checks under Wine, whose own exit
// status is not reliable. Every report is one line on stdout beginning with "wine_run: ".
//
//   wine_run.exe exit <limit ms> <program> [arguments...]
//       Runs the program to its end: "wine_run: exit code N", or "wine_run: timed out"
//       (the program is then terminated).
//
//   wine_run.exe window <limit ms> <go file> <program> [arguments...]
//       Waits until the program shows a visible top-level window and reports it as
//       'wine_run: window "title" WIDTHxHEIGHT', then waits until the go file exists (the
//       caller checks the shown program meanwhile, for up to ten minutes), asks the program to
//       end the way the system does when the session ends (WM_QUERYENDSESSION) and reports its
//       exit code as above. "wine_run: no window" or "wine_run: did not end" when a step of the
//       program exceeds the limit.
//
//   wine_run.exe usb <instance id>
//       Adds a USB device of that instance id (e.g. "USB\VID_E4B9&PID_0005\MK0000AA0001") to
//       the system's device list, with its USB-device interface enabled, as the bus driver does
//       when the device is plugged in; it stays for the Wine prefix's life. Reports
//       "wine_run: usb device <interface path>" or "wine_run: cannot add the usb device".
//
// The started program shares this program's standard handles.
#include <windows.h>

#include <setupapi.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
// How long the caller's checks of a shown program may take before it writes the go file.
constexpr DWORD goFileLimitMs = 600000;

void report(const char* format, ...)
{
    std::printf("wine_run: ");
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

// One argument quoted for CommandLineToArgvW-style parsing.
std::wstring quoteArgument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

PROCESS_INFORMATION start(const std::vector<std::wstring>& commandLine)
{
    std::wstring text;
    for (const auto& argument : commandLine)
        text += (text.empty() ? L"" : L" ") + quoteArgument(argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(commandLine.front().c_str(), text.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info))
        return {};
    return info;
}

// Reports the exit code of a process that ends within the limit; ends it otherwise.
int finish(HANDLE process, DWORD limitMs, const char* lateReport)
{
    if (WaitForSingleObject(process, limitMs) != WAIT_OBJECT_0)
    {
        report("%s", lateReport);
        TerminateProcess(process, 1);
        return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    report("exit code %lu", static_cast<unsigned long>(code));
    return code == 0 ? 0 : 1;
}

struct WindowSearch
{
    DWORD processId = 0;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND waitForWindow(const PROCESS_INFORMATION& process, DWORD limitMs)
{
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < limitMs)
    {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            return nullptr;
        WindowSearch search{process.dwProcessId, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

bool waitForFile(const std::wstring& path, DWORD limitMs)
{
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < limitMs)
    {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(100);
    }
    return false;
}

int runToExit(DWORD limitMs, const std::vector<std::wstring>& commandLine)
{
    const PROCESS_INFORMATION process = start(commandLine);
    if (!process.hProcess)
    {
        report("cannot start (error %lu)", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    const int result = finish(process.hProcess, limitMs, "timed out");
    CloseHandle(process.hProcess);
    return result;
}

int runWithWindow(DWORD limitMs, const std::wstring& goFile, const std::vector<std::wstring>& commandLine)
{
    const PROCESS_INFORMATION process = start(commandLine);
    if (!process.hProcess)
    {
        report("cannot start (error %lu)", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);

    const HWND window = waitForWindow(process, limitMs);
    if (!window)
    {
        report("no window");
        finish(process.hProcess, 0, "still running");
        CloseHandle(process.hProcess);
        return 1;
    }
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    std::string narrowTitle;
    for (const wchar_t* c = title; *c; ++c)
        narrowTitle.push_back(*c < 128 ? static_cast<char>(*c) : '?');
    report("window \"%s\" %ldx%ld", narrowTitle.c_str(), bounds.right - bounds.left, bounds.bottom - bounds.top);

    if (!waitForFile(goFile, goFileLimitMs))
        report("no go file; ending the program anyway");
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, limitMs, &answer);
    const int result = finish(process.hProcess, limitMs, "did not end");
    CloseHandle(process.hProcess);
    return result;
}

// GUID_DEVINTERFACE_USB_DEVICE and the setup class of USB devices.
const GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
const GUID kUsbSetupClass = {0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

int addUsbDevice(const std::wstring& instanceId)
{
    const HDEVINFO set = SetupDiCreateDeviceInfoList(&kUsbSetupClass, nullptr);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    if (set == INVALID_HANDLE_VALUE
        || !SetupDiCreateDeviceInfoW(set, instanceId.c_str(), &kUsbSetupClass, nullptr, nullptr, 0, &device)
        || !SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr)
        || !SetupDiCreateDeviceInterfaceW(set, &device, &kUsbDeviceInterface, nullptr, 0, &interfaceData))
    {
        report("cannot add the usb device");
        return 1;
    }
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &size, nullptr);
    std::vector<BYTE> buffer(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)
        || !SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, size, nullptr, nullptr))
    {
        report("cannot add the usb device");
        return 1;
    }
    const std::wstring path = detail->DevicePath;
    SetupDiDestroyDeviceInfoList(set);

    // What the bus driver does when it enables the interface: mark it as linked in the
    // interface's registry entry ("##?#" + the path after "\\?\", then "#\Control").
    const std::wstring key = L"System\\CurrentControlSet\\Control\\DeviceClasses\\"
                             L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}\\##?#"
                             + path.substr(4) + L"\\#\\Control";
    HKEY control = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &control, nullptr)
        != ERROR_SUCCESS)
    {
        report("cannot add the usb device");
        return 1;
    }
    const DWORD linked = 1;
    RegSetValueExW(control, L"Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&linked), sizeof linked);
    RegCloseKey(control);
    std::string narrowPath;
    for (const wchar_t c : path)
        narrowPath.push_back(c < 128 ? static_cast<char>(c) : '?');
    report("usb device %s", narrowPath.c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == L"exit")
        return runToExit(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)),
                         {args.begin() + 2, args.end()});
    if (args.size() >= 4 && args[0] == L"window")
        return runWithWindow(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)), args[2],
                             {args.begin() + 3, args.end()});
    if (args.size() == 2 && args[0] == L"usb")
        return addUsbDevice(args[1]);
    report("usage: wine_run.exe exit <limit ms> <program> [arguments...] | "
           "window <limit ms> <go file> <program> [arguments...] | usb <instance id>");
    return 2;
}
