#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

QString InstanceLock::FileName()
{
    return QStringLiteral("ORVO_Lab.lock");
}

InstanceLock::InstanceLock(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(FileName()));
    // flock() belongs to this open file description alone: a second holder in
    // the same process is refused just like another process.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::Held;
        return;
    }
    const int code = errno;
    ::close(m_fd);
    m_fd = -1;
    if (code == EWOULDBLOCK) {
        m_state = State::Busy;
        return;
    }
    m_error = QString::fromLocal8Bit(std::strerror(code));
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the only descriptor releases the lock
}

}  // namespace orvo
