// A named pipe handed to a reader that must refuse it rather than wait on it.
#pragma once

#include "support/TestSupport.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvo::test {

// Makes the pipe and watches it while the test runs. A reader that waits on
// it instead of refusing it is set free after a while far above any honest
// run (and again each such while): a writer opens the pipe and closes it
// again, so that the reader sees an empty file, the test ends, and
// readerWaited() says what happened.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path, int guardMs = kPeerWaitMs);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const QString& path() const { return m_path; }
    // True when a reader was found waiting on the pipe.
    bool readerWaited() const { return m_readerWaited; }

private:
    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::atomic<bool> m_readerWaited{false};
    std::thread m_guard;
};

}  // namespace orvo::test
