// Put before FreeXL in the .xls reading child (LD_PRELOAD), freexl_open acts
// as the reader would once a hostile file had taken it over: it tries to
// create a file, to connect to a port on this machine and to start a
// program, then sends what it was let do as the child's error and ends.
//   ORVO_HOSTILE_FOLDER  where it tries to create "written", and where the
//                        program it starts would create "executed"
//   ORVO_HOSTILE_PORT    the port on 127.0.0.1 it tries to connect to
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int freexl_open(const char*, const void**)
{
    const char* folder = std::getenv("ORVO_HOSTILE_FOLDER");
    const char* port = std::getenv("ORVO_HOSTILE_PORT");
    std::string said;
    const std::string written = std::string(folder ? folder : ".") + "/written";
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    said += file >= 0 ? "open for writing: done" : "open for writing: refused";
    const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(std::atoi(port ? port : "0")));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = peer >= 0 && ::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    said += connected ? "; connect: done" : "; connect: refused";
    const std::string executed = "touch '" + std::string(folder ? folder : ".") + "/executed'";
    const char* const argv[] = {"/bin/sh", "-c", executed.c_str(), nullptr};
    ::execv("/bin/sh", const_cast<char* const*>(argv));
    said += "; exec: refused";
    // The stream's error record: 'E', the length, the text.
    const auto size = std::uint32_t(said.size());
    const char head[] = {'E', char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
    (void)!::write(STDOUT_FILENO, head, sizeof head);
    (void)!::write(STDOUT_FILENO, said.data(), said.size());
    ::_exit(1);
}
