#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace orvo::test {

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvo-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QString FixturePath(const QString& relative)
{
    return QDir(QStringLiteral(ORVO_TEST_FIXTURES)).filePath(relative);
}

}  // namespace orvo::test
