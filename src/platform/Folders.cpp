#include "platform/Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {

namespace {

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString ProgramFolder(const QString& name)
{
    return QDir(DataRoot()).filePath(QStringLiteral("ZEMO/ORVO_Lab/") + name);
}

QString Sub(const QString& datastoreSetting, const QString& name)
{
    return QDir(DatastoreFolder(datastoreSetting)).filePath(name);
}

// Makes a rename or unlink in the folder itself durable.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SyncFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without renameat2 flags: a hard link is just as exclusive.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

}  // namespace

QString DataRoot()
{
    const QString home = qEnvironmentVariable("ORVO_LAB_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

namespace {

// The length of the valid UTF-8 sequence at bytes[at]; 0 for none.
qsizetype Utf8SequenceAt(const QByteArray& bytes, qsizetype at)
{
    for (qsizetype length = 1; length <= 4 && at + length <= bytes.size(); ++length) {
        if (QByteArrayView(bytes).sliced(at, length).isValidUtf8())
            return length;
    }
    return 0;
}

}  // namespace

QString ShownPathBytes(const QByteArray& path)
{
    QString shown;
    for (qsizetype at = 0; at < path.size();) {
        const qsizetype length = Utf8SequenceAt(path, at);
        if (length == 0) {
            shown += QStringLiteral("\\x") + QString::number(uchar(path[at]), 16).toUpper().rightJustified(2, u'0');
            ++at;
            continue;
        }
        shown += QString::fromUtf8(path.mid(at, length));
        at += length;
    }
    return shown;
}

QString DataRootProblem()
{
    const QByteArray home = qgetenv("ORVO_LAB_HOME");
    if (!home.isEmpty()) {
        if (QByteArrayView(home).isValidUtf8())
            return QString();
        return QStringLiteral(
                   "The data folder \"%1\" (ORVO_LAB_HOME) cannot be used: its name is not valid UTF-8. "
                   "Rename the folder, or set ORVO_LAB_HOME to another folder.")
            .arg(ShownPathBytes(home));
    }
    // The user's data home, read by Qt from the environment: a byte it could
    // not read is in it as the replacement character.
    const QString root = DataRoot();
    if (!root.contains(QChar::ReplacementCharacter))
        return QString();
    return QStringLiteral(
               "The data folder \"%1\" cannot be used: its name is not valid UTF-8. Rename the folder, or "
               "set ORVO_LAB_HOME to another folder.")
        .arg(root);
}

QString SettingsFilePath()
{
    return QDir(DataRoot()).filePath(QStringLiteral("ZEMO/ORVO-Lab/Settings.ini"));
}

QString DefaultDatabaseFolder()
{
    return ProgramFolder(QStringLiteral("Database"));
}

QString DefaultDatastoreFolder()
{
    return ProgramFolder(QStringLiteral("Datastore"));
}

QString DatabaseFolder(const QString& databaseSetting)
{
    return databaseSetting.isEmpty() ? DefaultDatabaseFolder() : databaseSetting;
}

QString DatastoreFolder(const QString& datastoreSetting)
{
    return datastoreSetting.isEmpty() ? DefaultDatastoreFolder() : datastoreSetting;
}

QString DatabaseFilePath(const QString& databaseSetting)
{
    return QDir(DatabaseFolder(databaseSetting)).filePath(QStringLiteral("ORVO_Lab.db"));
}

QString ScriptsFolder(const QString& datastoreSetting)
{
    return Sub(datastoreSetting, QStringLiteral("Scripts"));
}

QString TempFolder(const QString& datastoreSetting)
{
    return Sub(datastoreSetting, QStringLiteral("Temp"));
}

QString COAsFolder(const QString& datastoreSetting)
{
    return Sub(datastoreSetting, QStringLiteral("COAs"));
}

QString RegulationsFolder(const QString& datastoreSetting)
{
    return Sub(datastoreSetting, QStringLiteral("Regulations"));
}

namespace {
QString g_shippedData;
}  // namespace

QString FolderBesideProgram(const QString& name)
{
    if (!QCoreApplication::instance())
        return QString();
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString ShippedDataFolder()
{
    return g_shippedData.isEmpty() ? FolderBesideProgram(QStringLiteral("data")) : g_shippedData;
}

void SetShippedDataFolder(const QString& folder)
{
    g_shippedData = folder;
}

bool ProvideRegulationsFolder(const QString& datastoreSetting, QString* error)
{
    const QString folder = RegulationsFolder(datastoreSetting);
    if (QFileInfo::exists(folder))
        return true;
    if (!EnsureFolder(folder, error))
        return false;
    const QDir shipped(QDir(ShippedDataFolder()).filePath(QStringLiteral("Regulations")));
    for (const QString& name : shipped.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        // A copy would keep the shipped file's mode; the laboratory's copy is
        // its owner's alone, like every file the program writes there.
        QFile source(shipped.filePath(name));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = source.readAll();
        if (source.error() == QFileDevice::NoError)
            WritePrivateFile(QDir(folder).filePath(name), bytes, ExistingFile::Keep);
    }
    return true;
}

QString CredentialFilePath(const QString& datastoreSetting)
{
    return Sub(datastoreSetting, QStringLiteral("AutoLogin.dat"));
}

QString SafePathComponent(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    // Leading dots would make "." or "..", or else a hidden file that the
    // user never sees in the folder.
    for (QChar& c : safe) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return safe;
}

namespace {

// A temporary file beside <name> is ".<name>.tmp-" and the six letters or
// digits that mkstemp puts in place of its XXXXXX. The mark keeps the
// program's copies apart from a user's own ".<name>.backup" or the like.
constexpr char kTempMark[] = ".tmp-";
constexpr int kTempNameLetters = 6;
// What a temporary name adds to the name of its file.
constexpr qsizetype kTempNameExtraBytes = 1 + qsizetype(sizeof kTempMark - 1) + kTempNameLetters;
// What a file system takes as one name.
constexpr qsizetype kMostNameBytes = 255;

}  // namespace

QString FittedFileName(const QString& component, const QString& suffix)
{
    // Room is left for the temporary file that a writer makes beside the
    // file and renames into place: a name cut to the file system's limit
    // would leave none, and the file could never be written.
    constexpr qsizetype kMostBytes = kMostNameBytes - kTempNameExtraBytes;
    static_assert(kMostBytes == kFittedNameBytes);
    const QByteArray whole = (component + suffix).toUtf8();
    if (whole.size() <= kMostBytes)
        return component + suffix;
    const QByteArray hash = QCryptographicHash::hash(component.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString mark = QLatin1Char('~') + QString::fromLatin1(hash);
    const qsizetype room = kMostBytes - (mark + suffix).toUtf8().size();
    QString kept;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < component.size();) {
        // A character, with both halves of a surrogate pair.
        const qsizetype length = component[i].isHighSurrogate() && i + 1 < component.size() ? 2 : 1;
        const QString character = component.mid(i, length);
        bytes += character.toUtf8().size();
        if (bytes > room)
            break;
        kept += character;
        i += length;
    }
    return kept + mark + suffix;
}

QString FileInFolder(const QString& folder, const QString& name, const QString& suffix)
{
    const QString component = SafePathComponent(name);
    if (component.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(FittedFileName(component, suffix));
    if (QFileInfo(path).absolutePath() != QDir(folder).absolutePath())
        return QString();
    return path;
}

QString ImportScriptFilePath(const QString& datastoreSetting, const QString& scriptName)
{
    return FileInFolder(ScriptsFolder(datastoreSetting), scriptName, QStringLiteral(".ini"));
}

bool EnsureFolder(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        SetError(error, QStringLiteral("No folder given"));
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        SetError(error, path + QStringLiteral(" is not a folder"));
        return false;
    }
    // The missing folders from the top down, the user's own from the start.
    QStringList missing;
    for (QFileInfo at(QFileInfo(path).absoluteFilePath()); !at.exists() && !at.isRoot();
         at = QFileInfo(at.absolutePath()))
        missing.prepend(at.absoluteFilePath());
    for (const QString& folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            SetError(error, QStringLiteral("Cannot create the folder ") + path);
            return false;
        }
    }
    if (!QFileInfo(path).isDir()) {
        SetError(error, QStringLiteral("Cannot create the folder ") + path);
        return false;
    }
    return true;
}

namespace {

QString TempNamePrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QLatin1String(kTempMark);
}

// The name as the file system gives it, against the prefix in the same bytes.
bool IsTempNameOf(const char* name, const QByteArray& prefix)
{
    if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    const char* letters = name + prefix.size();
    if (std::strlen(letters) != size_t(kTempNameLetters))
        return false;
    for (const char* c = letters; *c; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

QString CreatePrivateTempFile(const QString& path, QString* error)
{
    const QFileInfo target(path);
    QByteArray pattern = QFile::encodeName(
        QDir(target.absolutePath())
            .filePath(TempNamePrefix(target.fileName()) + QString(kTempNameLetters, QLatin1Char('X'))));
    // mkstemp creates the file with mode 0600 whatever the umask.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return QString();
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    return QFile::decodeName(pattern);
}

int RemoveLeftoverTempFiles(const QString& path)
{
    const QFileInfo target(path);
    const QByteArray prefix = QFile::encodeName(TempNamePrefix(target.fileName()));
    const QString folder = target.absolutePath();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    // The folder may hold many files of the user's: its names are read once,
    // as the file system gives them, and only those with the mark are looked
    // at further.
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempNameOf(entry->d_name, prefix))
            continue;
        // Only a regular file of this user's, as the writer made it; a link
        // or anything else of that name is not one of ours.
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        SyncFolder(folder);
    return removed;
}

bool CreatePrivateFile(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        SetError(error, ErrnoText(errno));
        return false;
    }
    ::close(fd);
    return true;
}

bool MoveFileIntoPlace(const QString& tempPath, const QString& path, ExistingFile existing, QString* error)
{
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(path);
    if (!SyncFile(from)) {
        SetError(error, ErrnoText(errno));
        ::unlink(from.constData());
        return false;
    }
    const int rc = existing == ExistingFile::Replace ? ::rename(from.constData(), to.constData())
                                                     : RenameNoReplace(from, to);
    if (rc != 0) {
        SetError(error, ErrnoText(errno));
        ::unlink(from.constData());
        return false;
    }
    SyncFolder(QFileInfo(path).absolutePath());
    return true;
}

void SyncFolderEntries(const QString& folder)
{
    SyncFolder(folder);
}

bool WritePrivateFile(const QString& path, const QByteArray& bytes, ExistingFile existing, QString* error)
{
    const QString temp = CreatePrivateTempFile(path, error);
    if (temp.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(temp);
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += n;
    }
    if (!ok)
        SetError(error, ErrnoText(errno));
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        SetError(error, ErrnoText(errno));
    }
    if (!ok) {
        ::unlink(name.constData());
        return false;
    }
    return MoveFileIntoPlace(temp, path, existing, error);
}

}  // namespace orvo
