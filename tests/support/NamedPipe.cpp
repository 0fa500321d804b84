#include "support/NamedPipe.h"

#include <QFile>

#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::test {

NamedPipe::NamedPipe(const QString& path, int guardMs)
    : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0)
        throw std::runtime_error(("cannot make the named pipe " + path).toStdString());
    m_guard = std::thread([this, name, guardMs] {
        std::unique_lock lock(m_mutex);
        while (!m_stop.wait_for(lock, std::chrono::milliseconds(guardMs), [this] { return m_stopping; })) {
            // Opening to write without waiting succeeds only when a reader is
            // there: one that is waiting for a writer to come.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_readerWaited = true;
                ::close(fd);
            }
        }
    });
}

NamedPipe::~NamedPipe()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_guard.join();
}

}  // namespace orvo::test
