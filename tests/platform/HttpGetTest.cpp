#include "platform/HttpGet.h"
#include "support/HttpsPeer.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace orvo;
using orvo::test::HttpsPeer;

namespace {

HttpGetOptions trusting()
{
    HttpGetOptions options;
    options.CaFile = HttpsPeer::CaFile();
    options.ConnectTimeoutMs = 3000;
    options.LowSpeedTime = 3;
    return options;
}

TEST(HttpsGet, FetchesFromAVerifiedServer)
{
    HttpsPeer peer("1.2.3\n");
    EXPECT_EQ(HttpsGet(peer.url(), trusting()), QByteArray("1.2.3\n"));
}

TEST(HttpsGet, RefusesUnverifiedPlainAndFailingPeers)
{
    HttpsPeer peer("1.2.3\n");
    HttpGetOptions untrusted = trusting();
    untrusted.CaFile.clear();  // the test certificate is known to nobody else
    EXPECT_THROW(HttpsGet(peer.url(), untrusted), TransferError);

    EXPECT_THROW(HttpsGet(QStringLiteral("http://127.0.0.1:1/version.txt"), trusting()), TransferError);
    EXPECT_THROW(HttpsGet(QStringLiteral("file:///etc/passwd"), trusting()), TransferError);

    HttpsPeer missing("not here", 404);
    EXPECT_THROW(HttpsGet(missing.url(), trusting()), TransferError);

    HttpGetOptions small = trusting();
    small.MaxBytes = 3;
    EXPECT_THROW(HttpsGet(peer.url(), small), TransferError);
}

TEST(HttpsGet, ASilentServerTimesOut)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    HttpGetOptions options = trusting();
    options.LowSpeedTime = 1;
    try {
        HttpsGet(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()), options);
        FAIL() << "a silent server gave an answer";
    } catch (const TransferError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("127.0.0.1")));
    }
}

}  // namespace
