#include "platform/standin/ControlServer.h"

#include "platform/standin/ControlCommands.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace varnel::standin
{
namespace
{

std::string socketPath; // removed at exit

void removeSocket()
{
    ::unlink(socketPath.c_str());
}

void serve(IStandinBus& bus, int listener)
{
    for (;;)
    {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Only the owner may talk to the bus (the folder is private, this checks once more).
        ucred peer{};
        socklen_t size = sizeof peer;
        std::string line;
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid())
        {
            char buffer[512];
            while (line.size() < 4096 && line.find('\n') == std::string::npos)
            {
                const auto n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                line.append(buffer, static_cast<std::size_t>(n));
            }
            // A client that went before it sent a whole line asked for nothing.
            if (const auto end = line.find('\n'); end != std::string::npos)
            {
                const std::string answer = runControlCommand(bus, line.substr(0, end));
                // A client that went before its answer must not end this process with SIGPIPE.
                std::size_t sent = 0;
                while (sent < answer.size())
                {
                    const auto n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            }
        }
        ::close(client);
    }
}

} // namespace

void startControlServer(IStandinBus& bus)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const auto folder = controlSocketFolder();
    if (!folder)
        return;
    const auto path = *folder / (std::to_string(::getpid()) + ".sock");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path)
        return;
    std::strcpy(address.sun_path, path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    ::unlink(path.c_str()); // a socket left by an earlier process with the same id
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0)
    {
        ::close(listener);
        return;
    }
    socketPath = path.native();
    std::atexit(removeSocket);
    std::thread(serve, std::ref(bus), listener).detach();
}

} // namespace varnel::standin
