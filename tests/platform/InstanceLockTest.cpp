/*
 * Checks that InstanceLock lets only one holder take a given folder at a time, and that the folder
 * is free again once that holder's lock is destroyed or its process is killed. It also checks that
 * the lock file has no group or other read/write bits, and that a folder that does not exist gives
 * Failed with an error text.
 */
#include "platform/InstanceLock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace orvo;
using orvo::test::TempFolder;

namespace {

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo)
{
    TempFolder folder;
    TempFolder other;
    {
        InstanceLock first(folder.path());
        ASSERT_TRUE(first.held()) << first.error().toStdString();
        // A second holder is refused, in this process as in any other.
        InstanceLock second(folder.path());
        EXPECT_EQ(second.state(), InstanceLock::State::Busy);
        // A lock on a different folder is still granted, so the refusal above applies per folder.
        EXPECT_TRUE(InstanceLock(other.path()).held());
    }
    // Both locks of the inner scope are gone here, so the folder can be taken again.
    EXPECT_TRUE(InstanceLock(folder.path()).held());
    const QFileInfo file(QDir(folder.path()).filePath(InstanceLock::FileName()));
    // Masks out the owner bits. Only the group and other read/write bits must all be clear.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The folder "missing" is never created, so the lock cannot be made there.
    InstanceLock nowhere(folder.file(QStringLiteral("missing")));
    EXPECT_EQ(nowhere.state(), InstanceLock::State::Failed);
    EXPECT_FALSE(nowhere.error().isEmpty());
}

// The lock of a copy of the program that is killed goes with it.
TEST(InstanceLock, TheSystemDropsTheLockOfAKilledProcess)
{
    TempFolder folder;
    int pipeFds[2];
    // The pipe carries one byte from child to parent, so the parent looks at the lock only after
    // the child has tried to take it.
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        InstanceLock lock(folder.path());
        const char held = lock.held() ? 'y' : 'n';
        // _exit ends the child without running destructors or exit handlers copied from the
        // parent.
        if (::write(pipeFds[1], &held, 1) != 1)
            ::_exit(2);
        for (;;)
            ::pause();  // until killed
    }
    ::close(pipeFds[1]);
    char held = 0;
    // Blocks until the child has written. Without this wait, the Busy check below could run before
    // the child holds the lock.
    ASSERT_EQ(::read(pipeFds[0], &held, 1), 1);
    ::close(pipeFds[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(InstanceLock(folder.path()).state(), InstanceLock::State::Busy);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms the child died of the signal, rather than leaving through _exit(2), before the lock
    // is expected to be free.
    EXPECT_TRUE(WIFSIGNALED(status));
    // The child's destructor never ran, so the release can only have come from the system.
    EXPECT_TRUE(InstanceLock(folder.path()).held());
}

}  // namespace
