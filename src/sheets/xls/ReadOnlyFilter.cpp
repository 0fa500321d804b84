#include "sheets/xls/ReadOnlyFilter.h"

#include <seccomp.h>

#include <cerrno>
#include <initializer_list>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace orvo::xls {

bool InstallReadOnlyFilter()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        return false;
    bool ok = true;
    auto allow = [&](int call, unsigned count = 0, const scmp_arg_cmp* compare = nullptr) {
        ok = ok && seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, count, compare) == 0;
    };
    // Reading, memory, and ending.
    for (const int call : {SCMP_SYS(read),         SCMP_SYS(pread64),       SCMP_SYS(readv),
                           SCMP_SYS(lseek),        SCMP_SYS(fstat),         SCMP_SYS(newfstatat),
                           SCMP_SYS(statx),        SCMP_SYS(stat),          SCMP_SYS(lstat),
                           SCMP_SYS(close),        SCMP_SYS(munmap),        SCMP_SYS(mremap),
                           SCMP_SYS(brk),          SCMP_SYS(madvise),       SCMP_SYS(futex),
                           SCMP_SYS(getrandom),    SCMP_SYS(clock_gettime), SCMP_SYS(getpid),
                           SCMP_SYS(gettid),       SCMP_SYS(rt_sigaction),  SCMP_SYS(rt_sigprocmask),
                           SCMP_SYS(rt_sigreturn), SCMP_SYS(exit),          SCMP_SYS(exit_group)})
        allow(call);
    // Memory that can never hold code: all the code the child runs, the
    // character-set modules among it, is loaded before the filter.
    const scmp_arg_cmp notExecutable = SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    allow(SCMP_SYS(mmap), 1, &notExecutable);
    allow(SCMP_SYS(mprotect), 1, &notExecutable);
    // Output to the pipe only.
    const scmp_arg_cmp toStdout = SCMP_A0(SCMP_CMP_EQ, STDOUT_FILENO);
    allow(SCMP_SYS(write), 1, &toStdout);
    // Files opened for reading only: no write access, no creating, no
    // truncating, no appending.
    constexpr scmp_datum_t kWriting = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND;
    const scmp_arg_cmp openatReading = SCMP_A2(SCMP_CMP_MASKED_EQ, kWriting, O_RDONLY);
    allow(SCMP_SYS(openat), 1, &openatReading);
    const scmp_arg_cmp openReading = SCMP_A1(SCMP_CMP_MASKED_EQ, kWriting, O_RDONLY);
    allow(SCMP_SYS(open), 1, &openReading);
    // abort() signals the process itself.
    const scmp_arg_cmp self = SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid()));
    allow(SCMP_SYS(tgkill), 1, &self);
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

}  // namespace orvo::xls
