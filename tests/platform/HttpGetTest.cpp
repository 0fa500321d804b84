/*
 * Tests HttpsGet against local HTTPS peers signed by a test authority and against plain TCP
 * servers that never answer. trusting() builds options that accept only that authority and use the
 * shared peer timeouts, and each case copies and narrows them. Every failure is expected as a
 * TransferError, whose kind and message are checked. The message must never carry the path or
 * query of the address.
 */
#include "platform/HttpGet.h"
#include "support/HttpsPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace orvo;
using orvo::test::HttpsPeer;

namespace {

HttpGetOptions trusting()
{
    // Starting options for the other tests: the peer's CA file, so its certificate verifies, plus
    // the shared connect and stall limits.
    HttpGetOptions options;
    options.CaFile = HttpsPeer::CaFile();
    options.ConnectTimeoutMs = test::kPeerWaitMs;
    options.LowSpeedTime = test::kPeerStallSeconds;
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

    // A plain http address and a file URL are both refused even though the options trust the test
    // authority.
    EXPECT_THROW(HttpsGet(QStringLiteral("http://127.0.0.1:1/version.txt"), trusting()), TransferError);
    EXPECT_THROW(HttpsGet(QStringLiteral("file:///etc/passwd"), trusting()), TransferError);

    HttpsPeer missing("not here", 404);
    // A 404 reply with a body is still a failure, not returned content.
    EXPECT_THROW(HttpsGet(missing.url(), trusting()), TransferError);

    HttpGetOptions small = trusting();
    small.MaxBytes = 3;
    // The six-byte answer "1.2.3\n" is over the three-byte limit, so the transfer fails instead of
    // returning a cut-down body.
    EXPECT_THROW(HttpsGet(peer.url(), small), TransferError);
}

TEST(HttpsGet, ASilentServerTimesOut)
{
    // Accepts connections but never writes, so the handshake stalls until the limits set below run
    // out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    HttpGetOptions options = trusting();
    options.ConnectTimeoutMs = 1000;
    options.LowSpeedTime = 1;
    try {
        HttpsGet(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()), options);
        FAIL() << "a silent server gave an answer";
    } catch (const TransferError& e) {
        // The message names the host first, not the full address.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("127.0.0.1")));
    }
}

// Callers answer each kind with its own text; an address's query (an
// account key, say) never reaches the message.
TEST(HttpsGet, FailuresSayTheirKindAndNeverThePathOrQuery)
{
    HttpsPeer missing("not here", 404);
    HttpsPeer refusing("busy", 503);
    HttpsPeer served("ok");
    // Listening and then closing gives a local port that nothing is listening on.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    HttpGetOptions untrusted = trusting();
    untrusted.CaFile.clear();
    HttpGetOptions quick = trusting();
    // A short connect limit so that the silent server's case ends within about a second.
    quick.ConnectTimeoutMs = 1000;

    const QString query = QStringLiteral("/sms/json?api_secret=Zx9Secret");
    const struct {
        const char* what;
        QString url;
        HttpGetOptions options;
        TransferFailure kind;
    } cases[] = {
        {"closed port", QStringLiteral("https://127.0.0.1:%1%2").arg(closedPort).arg(query), trusting(),
         TransferFailure::Connect},
        {"silent server", QStringLiteral("https://127.0.0.1:%1%2").arg(silent.serverPort()).arg(query), quick,
         TransferFailure::Connect},
        {"404", missing.url(query), trusting(), TransferFailure::NotFound},
        {"503", refusing.url(query), trusting(), TransferFailure::Other},
        {"unverified", served.url(query), untrusted, TransferFailure::Other},
        {"plain http", QStringLiteral("http://127.0.0.1:1") + query, trusting(), TransferFailure::Other},
    };
    // Each case must throw. Only the closed port and the silent server count as Connect and only
    // 404 as NotFound; a 503 or a refused certificate is Other.
    for (const auto& c : cases) {
        try {
            HttpsGet(c.url, c.options);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const TransferError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Zx9Secret"))) << c.what << ": " << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("/sms/json"))) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
