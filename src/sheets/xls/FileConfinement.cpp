#include "sheets/xls/FileConfinement.h"

#include <linux/landlock.h>

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <iconv.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvo::xls {

namespace {

// The conversions FreeXL opens for a workbook's code page, and for the
// UTF-16 text of newer workbooks.
constexpr const char* kCharacterSets[] = {
    "ASCII",  "CP437",  "CP720",  "CP737",  "CP775",  "CP850",  "CP852",    "CP855",    "CP857",
    "CP858",  "CP860",  "CP861",  "CP862",  "CP863",  "CP864",  "CP865",    "CP866",    "CP869",
    "CP874",  "CP932",  "CP936",  "CP949",  "CP950",  "CP1250", "CP1251",   "CP1252",   "CP1253",
    "CP1254", "CP1255", "CP1256", "CP1257", "CP1258", "CP1361", "MacRoman", "UTF-16LE",
};

class FileDescriptor {
public:
    explicit FileDescriptor(long fd)
        : m_fd(int(fd))
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The kinds of file access the ruleset refuses unless a rule allows them:
// all that Landlock of version `abi` knows, up to those of version 2.
// Truncating and device control, which came later, the system-call filter
// refuses anyway.
std::uint64_t handledAccess(long abi)
{
    std::uint64_t access = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE
                           | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR
                           | LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR
                           | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO
                           | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        access |= LANDLOCK_ACCESS_FS_REFER;
    return access;
}

}  // namespace

void LoadCharacterSets()
{
    for (const char* from : kCharacterSets)
        (void)iconv_open("UTF-8", from);  // never closed: closing may unload the module
}

bool ConfineToFile(const char* path)
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 0)
        return errno == ENOSYS || errno == EOPNOTSUPP;
    const FileDescriptor file(::open(path, O_PATH | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    const landlock_ruleset_attr ruleset{handledAccess(abi)};
    const FileDescriptor rules(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
    if (rules.get() < 0)
        return false;
    const landlock_path_beneath_attr reading{LANDLOCK_ACCESS_FS_READ_FILE, file.get()};
    return ::syscall(SYS_landlock_add_rule, rules.get(), LANDLOCK_RULE_PATH_BENEATH, &reading, 0) == 0
           && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::syscall(SYS_landlock_restrict_self, rules.get(), 0) == 0;
}

}  // namespace orvo::xls
