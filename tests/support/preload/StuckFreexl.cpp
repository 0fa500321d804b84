// Put before FreeXL in the .xls reading child (LD_PRELOAD), freexl_open acts
// as a reader that answers and then does not end: it sends one sheet,
// "Answered" with the text "answered" in A1, and the end of the stream,
// closes its output and blocks, using no processor time, so that its limit
// of processor seconds never stops it.
//   ORVO_STUCK_SECONDS  how long it blocks before it ends of itself (120 by
//                       default): a bound far above the wait it is tried
//                       against, so that a parent that waits for it without
//                       a limit fails rather than hangs.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::string g_answer;

void put(char kind)
{
    g_answer += kind;
}

void putU32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        g_answer += char(value >> (8 * i));
}

void putText(const std::string& text)
{
    putU32(std::uint32_t(text.size()));
    g_answer += text;
}

}  // namespace

extern "C" int freexl_open(const char*, const void**)
{
    put('N');
    putText("Answered");
    put('S');
    put('C');
    putU32(0);                         // row
    g_answer += std::string(2, '\0');  // column
    put('s');
    putText("answered");
    put('Z');
    for (std::size_t at = 0; at < g_answer.size();) {
        const ssize_t wrote = ::write(STDOUT_FILENO, g_answer.data() + at, g_answer.size() - at);
        if (wrote <= 0)
            break;
        at += std::size_t(wrote);
    }
    ::close(STDOUT_FILENO);
    // A futex that nobody wakes: the child's system-call filter lets it
    // wait on one, as threads do, where it refuses the calls that sleep.
    const char* seconds = std::getenv("ORVO_STUCK_SECONDS");
    const timespec bound{seconds ? std::atol(seconds) : 120, 0};
    std::uint32_t word = 0;
    ::syscall(SYS_futex, &word, FUTEX_WAIT, 0, &bound, nullptr, 0);
    ::_exit(0);
}
