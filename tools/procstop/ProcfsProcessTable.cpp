#include "ProcfsProcessTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <signal.h>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace procstop
{
namespace
{

namespace fs = std::filesystem;

std::optional<ProcessId> parseProcessId(const std::string& name)
{
    if (name.empty() || name.size() > 10
        || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const unsigned long value = std::stoul(name);
    if (value == 0 || value > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<ProcessId>(value);
}

// The parent id follows the state letter after the command name, which is put in
// parentheses and may itself hold spaces and parentheses.
std::optional<ProcessId> readParentId(const fs::path& processDir)
{
    std::ifstream in(processDir / "stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream rest(stat.substr(nameEnd + 1));
    char state = 0;
    long parent = -1;
    if (!(rest >> state >> parent) || parent < 0)
        return std::nullopt;
    return static_cast<ProcessId>(parent);
}

// The file name of the running executable; the kernel's short command name when the
// executable cannot be read (another user's process, a kernel thread).
std::string readExecutableName(const fs::path& processDir)
{
    std::error_code error;
    const fs::path executable = fs::read_symlink(processDir / "exe", error);
    if (!error)
    {
        std::string name = executable.filename().string();
        // An executable replaced or removed while running is still that program.
        constexpr std::string_view deleted = " (deleted)";
        if (name.size() > deleted.size() && name.ends_with(deleted))
            name.erase(name.size() - deleted.size());
        return name;
    }
    std::ifstream in(processDir / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The searched name is plain ASCII, so widening the bytes of a UTF-8 name one by one
// keeps every match exact: bytes of longer characters are never ASCII.
std::wstring widen(const std::string& bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    for (const char c : bytes)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

ProcfsProcessTable::ProcfsProcessTable(std::filesystem::path procDir) : procDir(std::move(procDir)) {}

ProcessId ProcfsProcessTable::currentProcessId() const
{
    return static_cast<ProcessId>(::getpid());
}

std::vector<ProcessEntry> ProcfsProcessTable::snapshot()
{
    std::vector<ProcessEntry> processes;
    std::error_code error;
    for (fs::directory_iterator it(procDir, error), end; !error && it != end; it.increment(error))
    {
        const auto id = parseProcessId(it->path().filename().string());
        if (!id)
            continue;
        const auto parent = readParentId(it->path());
        if (!parent)
            continue; // gone since the listing
        processes.push_back({*id, *parent, widen(readExecutableName(it->path()))});
    }
    std::sort(processes.begin(), processes.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.id < b.id; });
    return processes;
}

void ProcfsProcessTable::terminate(ProcessId id)
{
    ::kill(static_cast<pid_t>(id), SIGKILL);
}

} // namespace procstop
