// Runs the Windows executables of plugscout and procstop against devices written into
// the registry and against test processes, and reports every case on stdout. Meant for
// a throw-away Wine prefix: it writes below HKLM\System\CurrentControlSet\Enum\USB and
// ends processes whose names contain the program's name.
//
//   tools_wine_tests.exe <folder of plugscout.exe and procstop.exe>
//
// The last line is "tools_wine_tests: N passed, M failed". Wine's own exit status is not
// reliable, so callers read that line; every exit code of a tool is taken here with
// GetExitCodeProcess.
#include "support/ReactionDeadline.h"
#include "tools/ToolCases.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr const wchar_t* SleepMode = L"--sleep";
constexpr const wchar_t* RunMode = L"--run";
constexpr const wchar_t* EnumUsbKey = L"System\\CurrentControlSet\\Enum\\USB";

int passed = 0;
int failed = 0;

void report(bool ok, const std::string& what)
{
    (ok ? passed : failed)++;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
}

std::wstring widen(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::wstring quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// Starts a process; null when it could not be started, with the system's error code in
// `error` when the caller asks for it. Now and then Wine loses a new process before any of
// its code has run: the randomly placed memory of the new process happens to cover the fixed
// address of the system's shared user data ("failed to map the shared user data"), and
// CreateProcessW fails with ERROR_INTERNAL_ERROR. Another try gets a new layout, so such a
// start is tried again, a few times, and each retry is noted in the output.
HANDLE start(const std::wstring& executable, const std::wstring& arguments, DWORD* error = nullptr)
{
    constexpr int attempts = 3;
    std::wstring commandLine = quoted(executable);
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    DWORD lastError = 0;
    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        PROCESS_INFORMATION info{};
        std::wstring writableCommandLine = commandLine; // CreateProcessW may write into it
        if (CreateProcessW(executable.c_str(), writableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info))
        {
            CloseHandle(info.hThread);
            return info.hProcess;
        }
        lastError = GetLastError();
        if (lastError != ERROR_INTERNAL_ERROR)
            break;
        if (attempt < attempts)
            std::printf("note %s: not started (error %lu), trying again\n", narrow(executable).c_str(),
                        static_cast<unsigned long>(lastError));
        std::fflush(stdout);
    }
    if (error)
        *error = lastError;
    return nullptr;
}

// The exit code of a process that ends within the time limit; -1 otherwise.
long long waitForExitCode(HANDLE process, DWORD limitMs)
{
    if (WaitForSingleObject(process, limitMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
}

long long run(const std::wstring& executable, const std::wstring& arguments)
{
    const HANDLE process = start(executable, arguments);
    if (!process)
        return -2;
    const long long code = waitForExitCode(process, varnel::testing::reactionDeadlineMs);
    if (code == -1)
        TerminateProcess(process, 1);
    CloseHandle(process);
    return code;
}

std::wstring ownPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Copies an executable into a folder of its own under a new name; empty when it could not,
// with the system's error code in `error` when the caller asks for it.
std::wstring copyAs(const std::wstring& from, const std::wstring& folder, const std::string& name,
                    DWORD* error = nullptr)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring to = folder + L"\\" + widen(name) + L".exe";
    if (CopyFileW(from.c_str(), to.c_str(), FALSE))
        return to;
    if (error)
        *error = GetLastError();
    return {};
}

// ---- plugscout ------------------------------------------------------------------------

bool writeDevice(const std::wstring& deviceKey, const varnel::testing::PresentDevice& device)
{
    const std::wstring path = std::wstring(EnumUsbKey) + L"\\" + deviceKey + L"\\0";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    std::wstring multi;
    for (const std::wstring& id : device.hardwareIds)
        multi += id + L'\0';
    multi += L'\0';
    const std::wstring& guid = varnel::testing::ClassGuidTexts.at(static_cast<std::size_t>(device.setupClass));
    const bool ok = RegSetValueExW(key, L"ClassGUID", 0, REG_SZ, reinterpret_cast<const BYTE*>(guid.c_str()),
                                   static_cast<DWORD>((guid.size() + 1) * sizeof(wchar_t)))
                        == ERROR_SUCCESS
                    && RegSetValueExW(key, L"HardwareID", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                                      static_cast<DWORD>(multi.size() * sizeof(wchar_t)))
                           == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void removeDevice(const std::wstring& deviceKey)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(EnumUsbKey) + L"\\" + deviceKey).c_str());
}

void testPlugscout(const std::wstring& toolsFolder)
{
    const std::wstring plugscout = toolsFolder + L"\\plugscout.exe";
    int caseNumber = 0;
    for (const varnel::testing::PlugscoutCase& c : varnel::testing::PlugscoutCases)
    {
        std::vector<std::wstring> keys;
        bool written = true;
        for (const varnel::testing::PresentDevice& device : c.devices)
        {
            keys.push_back(L"VARNELTEST_" + std::to_wstring(caseNumber) + L"_" + std::to_wstring(keys.size()));
            written = writeDevice(keys.back(), device) && written;
        }
        const long long exitCode = written ? run(plugscout, L"") : -3;
        for (const std::wstring& key : keys)
            removeDevice(key);
        report(exitCode == c.expectedExitCode, std::string("plugscout: ") + c.title + " (exit code "
                                                   + std::to_string(exitCode) + ", expected "
                                                   + std::to_string(c.expectedExitCode) + ")");
        ++caseNumber;
    }
    report(run(plugscout, L"ignored arguments 5") == 0, "plugscout: arguments are ignored");
}

// ---- procstop -------------------------------------------------------------------------

void testProcstop(const std::wstring& toolsFolder, const std::wstring& workFolder)
{
    const std::wstring self = ownPath();
    const std::wstring procstop = toolsFolder + L"\\procstop.exe";
    int scenarioNumber = 0;
    for (const varnel::testing::ProcstopScenario& scenario : varnel::testing::ProcstopScenarios)
    {
        const std::wstring folder = workFolder + L"\\s" + std::to_wstring(scenarioNumber++);
        CreateDirectoryW(folder.c_str(), nullptr);

        std::vector<HANDLE> running;
        std::vector<std::string> whyNot; // for a process that could not be started
        for (std::size_t i = 0; i < scenario.running.size(); ++i)
        {
            DWORD error = 0;
            const std::wstring executable =
                copyAs(self, folder + L"\\p" + std::to_wstring(i), scenario.running[i].name, &error);
            if (executable.empty())
            {
                running.push_back(nullptr);
                whyNot.push_back("copy failed, error " + std::to_string(error));
                continue;
            }
            running.push_back(start(executable, SleepMode, &error));
            whyNot.push_back(running.back() ? "" : "CreateProcessW failed, error " + std::to_string(error));
        }
        const std::wstring tool = copyAs(procstop, folder + L"\\tool", scenario.toolName);
        long long exitCode = -3;
        if (scenario.callerName.empty())
        {
            exitCode = run(tool, L"");
        }
        else
        {
            // The caller passes on the tool's exit code; ended itself, it would report 9.
            const std::wstring caller = copyAs(self, folder + L"\\caller", scenario.callerName);
            exitCode = run(caller, std::wstring(RunMode) + L" " + quoted(tool));
        }
        report(exitCode == 0, std::string("procstop: ") + scenario.title + ": tool and caller exit with 0 (got "
                                  + std::to_string(exitCode) + ")");

        for (std::size_t i = 0; i < running.size(); ++i)
        {
            const varnel::testing::TestProcess& expected = scenario.running[i];
            if (!running[i])
            {
                report(false, std::string("procstop: ") + scenario.title + ": could not start " + expected.name + " ("
                                  + whyNot[i] + ")");
                continue;
            }
            // The tool has ended, so whatever it did has happened: a process it must spare is
            // checked to stay alive a short while longer, one it ends is waited for generously.
            const long long code =
                waitForExitCode(running[i], expected.expectedEnded ? varnel::testing::reactionDeadlineMs : 100);
            const bool ok = expected.expectedEnded ? code == 9 : code == -1;
            report(ok, std::string("procstop: ") + scenario.title + ": \"" + expected.name + "\" "
                           + (expected.expectedEnded ? "ended with 9" : "still running") + " (exit code "
                           + std::to_string(code) + ")");
            TerminateProcess(running[i], 0);
            WaitForSingleObject(running[i], 5000);
            CloseHandle(running[i]);
        }
    }
}

// ---- executable resources ------------------------------------------------------------

std::wstring versionText(const std::wstring& executable, const wchar_t* name)
{
    DWORD ignored = 0;
    std::vector<BYTE> data(GetFileVersionInfoSizeW(executable.c_str(), &ignored));
    if (data.empty() || !GetFileVersionInfoW(executable.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        return L"";
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return L"";
    return text;
}

std::string manifestOf(const std::wstring& executable)
{
    const HMODULE module = LoadLibraryExW(executable.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return "";
    std::string manifest;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (const HGLOBAL loaded = LoadResource(module, found))
            manifest.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    const bool hasIcon = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)) != nullptr;
    FreeLibrary(module);
    return hasIcon ? manifest : "no icon";
}

void testResources(const std::wstring& toolsFolder)
{
    for (const std::wstring name : {L"plugscout", L"procstop"})
    {
        const std::wstring executable = toolsFolder + L"\\" + name + L".exe";
        report(versionText(executable, L"OriginalFilename") == name + L".exe"
                   && versionText(executable, L"ProductName") == L"VARNEL KORVANE",
               narrow(name) + ": version resource");
        const std::string manifest = manifestOf(executable);
        report(manifest.find("level=\"asInvoker\"") != std::string::npos
                   && manifest.find("uiAccess=\"false\"") != std::string::npos,
               narrow(name) + ": icon and asInvoker manifest");
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && std::wstring(argv[1]) == SleepMode)
    {
        Sleep(INFINITE);
        return 0;
    }
    if (argc >= 3 && std::wstring(argv[1]) == RunMode)
        return static_cast<int>(run(argv[2], L""));
    if (argc < 2)
    {
        std::printf("usage: tools_wine_tests <folder of plugscout.exe and procstop.exe>\n");
        return 2;
    }

    const std::wstring toolsFolder = argv[1];
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring workFolder = std::wstring(temp) + L"tools_wine_tests_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(workFolder.c_str(), nullptr);

    testResources(toolsFolder);
    testPlugscout(toolsFolder);
    testProcstop(toolsFolder, workFolder);

    std::printf("tools_wine_tests: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
