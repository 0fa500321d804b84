#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace orvo;

namespace {

TEST(SafeNames, NamesFromDataStayOneComponentInsideTheirFolder)
{
    const struct {
        const char* name;
        const char* component;
    } cases[] = {
        {"Script 1", "Script 1"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"..", "__"},
        {".", "_"},
        {"C:\\Windows\\win.ini", "C__Windows_win.ini"},
        {"a\nb\tc", "a_b_c"},
        {"", ""},
    };
    const QString folder = QDir::tempPath() + QStringLiteral("/Scripts");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafePathComponent(QString::fromUtf8(c.name)), QString::fromUtf8(c.component));
        const QString path = FileInFolder(folder, QString::fromUtf8(c.name), QStringLiteral(".ini"));
        if (*c.component)
            EXPECT_EQ(path, folder + QLatin1Char('/') + QString::fromUtf8(c.component) + QStringLiteral(".ini"));
        else
            EXPECT_TRUE(path.isEmpty());
    }
    EXPECT_TRUE(ImportScriptFilePath(QStringLiteral("/data"), QStringLiteral("x/y"))
                    .endsWith(QStringLiteral("/data/Scripts/x_y.ini")));
}

}  // namespace
