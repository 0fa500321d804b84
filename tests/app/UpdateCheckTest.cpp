/*
 * Checks that UpdateMessage announces a newer version only when the fetched text names a version
 * above the running one, and throws std::runtime_error on text that is not a version. It also
 * checks that UpdateAddress follows an environment variable when it is set.
 */
#include "app/UpdateCheck.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo;

namespace {

TEST(UpdateCheck, SaysWhichVersionIsNewer)
{
    struct Case {
        const char* file;
        bool newer;
    };
    // 1.0.1 must beat 1.00 while 1.0 must not, so versions compare by their numeric parts and not
    // as text.
    for (const Case& c : {Case{"1.01\n", true}, Case{"2\n", true},
                          Case{"\xEF\xBB\xBF"
                               "1.0.1\r\n",
                               true},
                          Case{"1.00\n", false}, Case{"1.0", false}, Case{"0.9.9", false}}) {
        SCOPED_TRACE(c.file);
        const QString message = UpdateMessage(QByteArray(c.file), QStringLiteral("1.00"));
        EXPECT_EQ(message.startsWith(QStringLiteral("A newer version of ORVO Lab is available")), c.newer)
            << message.toStdString();
    }
}

TEST(UpdateCheck, AnythingButAVersionIsRefused)
{
    for (const char* file : {"", "<html>", "1.0; rm -rf /", "v2", "1..2"})
        EXPECT_THROW(UpdateMessage(QByteArray(file), QStringLiteral("1.00")), std::runtime_error) << file;
}

TEST(UpdateCheck, TheAddressCanBeSetForTests)
{
    qputenv("ORVO_LAB_UPDATE_URL", "https://127.0.0.1:9/v.txt");
    EXPECT_EQ(UpdateAddress(), QStringLiteral("https://127.0.0.1:9/v.txt"));
    // Once the variable is cleared, the built-in address is used, and the test only requires it to
    // be https.
    qunsetenv("ORVO_LAB_UPDATE_URL");
    EXPECT_TRUE(UpdateAddress().startsWith(QStringLiteral("https://")));
}

}  // namespace
