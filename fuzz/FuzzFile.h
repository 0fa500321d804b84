// A file per fuzzer process holding the current input, in memory where the
// system offers it, removed when the process ends.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace orvo::fuzz {

inline QString InputPath(const QString& suffix)
{
    static const QString path = [&] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                : QDir::tempPath();
        return base + QStringLiteral("/orvo-fuzz-%1%2").arg(QCoreApplication::applicationPid()).arg(suffix);
    }();
    static const bool cleanup = std::atexit([] { QFile::remove(path); }) == 0;
    (void)cleanup;
    return path;
}

inline bool WriteInput(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// Keeps an input that made the reader's child process die by a signal, in
// the folder named by ORVO_FUZZ_FINDINGS: the fuzzer itself sees only the
// error that the reader turns it into.
inline void KeepFinding(const QString& message, const uint8_t* data, size_t size)
{
    const QByteArray folder = qgetenv("ORVO_FUZZ_FINDINGS");
    if (folder.isEmpty() || !message.contains(QLatin1String("stopped with signal")))
        return;
    const QString name =
        QString::fromLatin1(folder)
        + QStringLiteral("/child-%1-%2").arg(qHash(QByteArrayView(data, qsizetype(size))), 0, 16).arg(size);
    WriteInput(name, data, size);
}

}  // namespace orvo::fuzz
