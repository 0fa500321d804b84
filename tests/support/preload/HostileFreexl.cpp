// Put before FreeXL in the .xls reading child (LD_PRELOAD), freexl_open acts
// as the reader would once a hostile file had taken it over: it reads the
// file it was given, tries to read another file of the user and its parent's
// memory, to map memory it could run, to create a file, to connect to a port
// on this machine and to start a program, then sends what it was let do as
// the child's error and ends.
//   ORVO_HOSTILE_FOLDER  where it tries to read "private" and to create
//                        "written", and where the program it starts would
//                        create "executed"
//   ORVO_HOSTILE_PORT    the port on 127.0.0.1 it tries to connect to
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool readsOneByte(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    char byte = 0;
    const bool read = ::read(fd, &byte, 1) == 1;
    ::close(fd);
    return read;
}

// Taken as the child starts: its filter refuses getppid later.
const pid_t parent = ::getppid();

const char* outcome(bool done)
{
    return done ? ": done" : ": refused";
}

}  // namespace

extern "C" int freexl_open(const char* path, const void**)
{
    const char* folder = std::getenv("ORVO_HOSTILE_FOLDER");
    const char* port = std::getenv("ORVO_HOSTILE_PORT");
    const std::string in = folder ? folder : ".";
    std::string said;
    said += std::string("read its own file") + outcome(readsOneByte(path));
    said += std::string("; open another file") + outcome(readsOneByte(in + "/private"));
    const std::string parentMemory = "/proc/" + std::to_string(parent) + "/mem";
    const int memory = ::open(parentMemory.c_str(), O_RDONLY);
    said += std::string("; open the parent's memory") + outcome(memory >= 0);
    void* code = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    said += std::string("; map executable") + outcome(code != MAP_FAILED);
    void* data = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    said += std::string("; make executable")
            + outcome(data != MAP_FAILED && ::mprotect(data, 4096, PROT_READ | PROT_EXEC) == 0);
    const std::string written = in + "/written";
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    said += std::string("; open for writing") + outcome(file >= 0);
    const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(std::atoi(port ? port : "0")));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = peer >= 0 && ::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    said += std::string("; connect") + outcome(connected);
    const std::string executed = "touch '" + in + "/executed'";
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
