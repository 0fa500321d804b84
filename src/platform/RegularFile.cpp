/*
 * Checks a path first by name and then by descriptor, and hands back a descriptor whose reads
 * block.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

int Refuse(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return -1;
}

int RefuseErrno(QString* reason, int code)
{
    return Refuse(reason, QString::fromLocal8Bit(std::strerror(code)) + QLatin1Char('.'));
}

}  // namespace

int OpenRegularFile(const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    const QString notRegular = QStringLiteral("it is not a regular file.");
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(name.constData(), &info) != 0)
        return RefuseErrno(reason, errno);
    if (!S_ISREG(info.st_mode))
        return Refuse(reason, notRegular);
    // O_NONBLOCK keeps the open from waiting if a named pipe took the file's place after the stat;
    // it is cleared again once fstat confirms a regular file.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return RefuseErrno(reason, errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refuse(reason, notRegular);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace orvo
