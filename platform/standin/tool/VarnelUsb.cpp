// varnel-usb: plugs, unplugs and changes emulated devices in a running program that uses the
// stand-in driver library, through that process's control socket.
//
//   varnel-usb [--pid PID] COMMAND [ARGUMENTS...]     ("varnel-usb help" lists the commands)
//
// Without --pid the command goes to the only running process with a control socket.

#include "platform/standin/ControlSocketFolder.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Returns a connected stream socket, or -1 when the path does not fit or nothing listens there.
int connectTo(const std::filesystem::path& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the terminating null, so a path of exactly its size is
    // rejected; this keeps the strcpy below in bounds.
    if (socketPath.native().size() >= sizeof address.sun_path)
        return -1;
    std::strcpy(address.sun_path, socketPath.c_str());
    // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The command name of a process from /proc; empty when the process is gone or the file cannot be
// read.
std::string processName(const std::string& pid)
{
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    std::string pid;
    int first = 1;
    // --pid counts only as the first argument with a value after it; for example "--pid 1234 plug
    // pello" gives pid "1234" and command "plug pello".
    if (argc > 2 && std::strcmp(argv[1], "--pid") == 0)
    {
        pid = argv[2];
        first = 3;
    }
    std::string command;
    for (int i = first; i < argc; ++i)
        command += std::string(i > first ? " " : "") + argv[i];
    if (command.empty())
        command = "help";

    const auto folder = varnel::standin::controlSocketFolder();
    if (!folder)
    {
        std::fprintf(stderr, "varnel-usb: no private control folder\n");
        return 2;
    }
    int fd = -1;
    if (!pid.empty())
    {
        fd = connectTo(*folder / (pid + ".sock"));
    }
    else
    {
        // Every .sock file is probed by connecting; sockets that refuse are deleted as stale, and
        // those that accept stay open as candidates.
        std::vector<std::pair<std::string, int>> live;
        for (const auto& entry : std::filesystem::directory_iterator(*folder))
        {
            if (entry.path().extension() != ".sock")
                continue;
            const int candidate = connectTo(entry.path());
            if (candidate < 0)
            {
                std::filesystem::remove(entry.path()); // left behind by a process that ended
                continue;
            }
            live.emplace_back(entry.path().stem().string(), candidate);
        }
        // Exactly one live socket is used on its open connection; with none or several, each
        // candidate is listed with its name and closed, and the tool exits with 2.
        if (live.size() == 1)
            fd = live.front().second;
        else
        {
            for (const auto& [p, f] : live)
            {
                std::fprintf(stderr, "  --pid %s  (%s)\n", p.c_str(), processName(p).c_str());
                ::close(f);
            }
            std::fprintf(stderr, live.empty() ? "varnel-usb: no running program with the stand-in driver\n"
                                              : "varnel-usb: several programs run; choose one with --pid\n");
            return 2;
        }
    }
    // Only a --pid connection can still be missing here.
    if (fd < 0)
    {
        std::fprintf(stderr, "varnel-usb: cannot reach process %s\n", pid.c_str());
        return 2;
    }
    command += "\n";
    // The command goes out as one newline-terminated line; a short write ends with status 2.
    if (::write(fd, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
        return 2;
    std::string answer;
    char buffer[4096];
    // The answer is read until the server closes the connection.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    std::fputs(answer.c_str(), stdout);
    // Exit status 0 only when the answer begins with "ok", as in "ok\n"; any other answer gives 1.
    return answer.rfind("ok", 0) == 0 ? 0 : 1;
}
