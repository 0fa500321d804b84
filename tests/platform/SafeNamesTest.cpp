#include "platform/Folders.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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

// A name longer than a file system takes is cut to 255 bytes at a whole
// character, and a hash of the whole name keeps two long names apart; the
// file can then be made.
TEST(SafeNames, LongNamesAreCutToWhatTheFileSystemTakesAndStayApart)
{
    test::TempFolder dir;
    const QString emoji = QStringLiteral("\U0001F9EA");
    const struct {
        QString name;
        bool cut;
    } cases[] = {
        {QString(251, u'a'), false},  // 255 bytes with ".ini"
        {QString(252, u'a'), true},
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
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(QLatin1String(".ini")));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "a character was split";
        EXPECT_EQ(name == c.name + QStringLiteral(".ini"), !c.cut);
        EXPECT_EQ(FileInFolder(dir.path(), c.name, QStringLiteral(".ini")), path) << "one name, one file";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        names << name;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), int(std::size(cases)));
}

}  // namespace
