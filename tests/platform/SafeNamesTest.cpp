#include "platform/Folders.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

using namespace orvo;

namespace {

TEST(SafeNames, NamesFromDataStayOneComponentInsideTheirFolder)
{
    const struct {
        const char* name;
        const char* component;
    } cases[] = {
        {"Script 1", "Script 1"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {"..", "__"},
        {".", "_"},
        {"...", "___"},
        {".hidden", "_hidden"},
        {"../../x_7_1", "___.._x_7_1"},
        {"a.b..", "a.b.."},
        {"C:\\Windows\\win.ini", "C__Windows_win.ini"},
        {"a\nb\tc", "a_b_c"},
        {"", ""},
    };
    const QString folder = QDir::tempPath() + QStringLiteral("/Scripts");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString component = SafePathComponent(QString::fromUtf8(c.name));
        EXPECT_EQ(component, QString::fromUtf8(c.component));
        EXPECT_FALSE(component.startsWith(QLatin1Char('.'))) << "a hidden file";
        const QString path = FileInFolder(folder, QString::fromUtf8(c.name), QStringLiteral(".ini"));
        if (*c.component)
            EXPECT_EQ(path, folder + QLatin1Char('/') + QString::fromUtf8(c.component) + QStringLiteral(".ini"));
        else
            EXPECT_TRUE(path.isEmpty());
    }
    EXPECT_TRUE(ImportScriptFilePath(QStringLiteral("/data"), QStringLiteral("x/y"))
                    .endsWith(QStringLiteral("/data/Scripts/x_y.ini")));
}

// A name longer than a file system takes, together with the temporary file
// written beside it, is cut to 243 bytes at a whole character, and a hash of
// the whole name keeps two long names apart; the file can then be written
// through its temporary file.
TEST(SafeNames, LongNamesAreCutToWhatTheFileSystemTakesAndStayApart)
{
    test::TempFolder dir;
    const QString emoji = QStringLiteral("\U0001F9EA");
    const struct {
        QString name;
        bool cut;
    } cases[] = {
        {QString(239, u'a'), false},  // 243 bytes with ".ini"
        {QString(240, u'a'), true},
        {QString(244, u'b'), true},
        {QString(251, u'c'), true},  // 255 bytes with ".ini"
        {QString(300, u'a') + u'1', true},
        {QString(300, u'a') + u'2', true},
        {QString(200, QChar(0xFC)), true},               // two bytes each
        {QString(10, u'b') + emoji.repeated(80), true},  // a pair of halves each
    };
    QStringList names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        const QString path = FileInFolder(dir.path(), c.name, QStringLiteral(".ini"));
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_LE(name.toUtf8().size(), kFittedNameBytes);
        EXPECT_TRUE(name.endsWith(QLatin1String(".ini")));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "a character was split";
        EXPECT_EQ(name == c.name + QStringLiteral(".ini"), !c.cut);
        EXPECT_EQ(FileInFolder(dir.path(), c.name, QStringLiteral(".ini")), path) << "one name, one file";
        QString error;
        EXPECT_TRUE(WritePrivateFile(path, "first", ExistingFile::Keep, &error)) << error.toStdString();
        EXPECT_TRUE(WritePrivateFile(path, "second", ExistingFile::Replace, &error)) << error.toStdString();
        EXPECT_EQ(test::ReadFileBytes(path), "second");
        names << name;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), int(std::size(cases)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(cases)))
        << "no temporary file is left";
}

// Among many files of the user's, only the program's own marked copies are
// leftovers; what looking for them costs beside reading the folder's names
// is measured in bench/app_bench.
TEST(SafeNames, LeftoversAreFoundAmongManyFilesOfTheUsers)
{
    test::TempFolder dir;
    const QString settings = dir.file(QStringLiteral("Settings.ini"));
    for (int i = 0; i < 1'000; ++i)
        test::WriteFileBytes(dir.file(QStringLiteral(".Settings.ini.b%1").arg(i, 5, 10, QLatin1Char('0'))),
                             QByteArray());
    EXPECT_EQ(RemoveLeftoverTempFiles(settings), 0);

    const QString leftover = CreatePrivateTempFile(settings);
    ASSERT_FALSE(leftover.isEmpty());
    EXPECT_EQ(RemoveLeftoverTempFiles(settings), 1);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1'000);
}

// A data folder whose name is not valid UTF-8 (here a Latin-1 "ü") cannot be
// named to the file system again: it is refused with its name shown byte
// for byte, and nothing is made anywhere, least of all a second laboratory
// beside the one that is there.
TEST(SafeNames, ADataFolderWhoseNameIsNotUtf8IsRefusedByName)
{
    test::TempFolder dir;
    const QByteArray top = QFile::encodeName(dir.path());
    const QByteArray latin1 = top + "/Labor M\xFCller";
    const QByteArray utf8 = top + "/Labor M\xC3\xBCller";
    for (const QByteArray& folder : {latin1, utf8})
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    test::WriteFileBytes(QFile::decodeName(utf8) + QStringLiteral("/kept"), "lab");
    const QByteArray savedHome = qgetenv("ORVO_LAB_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const struct {
        const char* what;
        QByteArray home;  // ORVO_LAB_HOME; none: the user's data home below
        QByteArray data;  // XDG_DATA_HOME
        QString problem;
    } cases[] = {
        {"ORVO_LAB_HOME, Latin-1", latin1, QByteArray(),
         QStringLiteral("The data folder \"%1/Labor M\\xFCller\" (ORVO_LAB_HOME) cannot be used: its name is not valid "
                        "UTF-8. Rename the folder, or set ORVO_LAB_HOME to another folder.")
             .arg(dir.path())},
        {"ORVO_LAB_HOME, UTF-8", utf8, QByteArray(), QString()},
        {"the user's data home, Latin-1", QByteArray(), latin1,
         QStringLiteral("The data folder \"%1/Labor M\uFFFDller\" cannot be used: its name is not valid UTF-8. "
                        "Rename the folder, or set ORVO_LAB_HOME to another folder.")
             .arg(dir.path())},
        {"the user's data home, UTF-8", QByteArray(), utf8, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("ORVO_LAB_HOME", c.home);
        qputenv("XDG_DATA_HOME", c.data);
        EXPECT_EQ(DataRootProblem(), c.problem);
    }
    for (const auto& [name, saved] : {std::pair("ORVO_LAB_HOME", savedHome), std::pair("XDG_DATA_HOME", savedData)}) {
        if (saved.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, saved);
    }
    // The two folders made here, and nothing else.
    QList<QByteArray> names;
    DIR* folder = ::opendir(top.constData());
    ASSERT_NE(folder, nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{"Labor M\xC3\xBCller", "Labor M\xFCller"}));
    // A name that Qt cannot hold is removed by its bytes.
    EXPECT_EQ(::rmdir(latin1.constData()), 0);
    EXPECT_EQ(ShownPathBytes("a\xFC\xC3\xBC\xED\xA0\x80\xF0\x9F\xA7\xAA\xC0\xAF"),
              QStringLiteral("a\\xFC\u00FC\\xED\\xA0\\x80\U0001F9EA\\xC0\\xAF"));
}

}  // namespace
