// The lock that lets one running copy of the program at a time use a database
// folder: a lock file in the folder, held with flock() for the whole run. The
// operating system drops it when the process ends in any way, a crash or a
// kill included, so no stale lock can keep the laboratory out.
#pragma once

#include <QString>

namespace orvo {

class InstanceLock {
public:
    enum class State {
        Held,    // this object holds the lock
        Busy,    // another holder has it (another copy of the program)
        Failed,  // the lock file could not be made or locked; error() says why
    };

    // Tries once, without waiting. The folder must exist.
    explicit InstanceLock(const QString& folder);
    // Releases the lock; the lock file stays for the next run.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    QString error() const { return m_error; }

    // The lock file's name inside the folder.
    static QString FileName();

private:
    int m_fd = -1;
    State m_state = State::Failed;
    QString m_error;
};

}  // namespace orvo
