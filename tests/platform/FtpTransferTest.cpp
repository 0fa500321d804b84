/*
 * Runs FtpTransfer against a local FtpPeer, which records the commands it gets, the raw bytes on
 * the wire and the files under its folders. The tests cover uploads that create or walk folders,
 * refused logins, input refused before any command is sent, explicit TLS and a server that never
 * answers. ServerOf and TestOptions build the settings, so every test shares the user, the
 * password, the CA file and the wait limits.
 */
#include "platform/FtpTransfer.h"

#include "support/FtpPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

namespace orvo {
namespace {

using test::FtpPeer;

const QString kUser = QStringLiteral("orvo-lab");
const QString kPassword = QStringLiteral("S3cret pass!");

// Points at the peer on the loopback address with the test login; tls asks for TLS on the
// connection.
FtpServer ServerOf(const FtpPeer& peer, bool tls = false)
{
    FtpServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = peer.port();
    server.Username = kUser;
    server.Password = kPassword;
    server.UseTLS = tls;
    return server;
}

// The peer's CA file lets its certificate verify. The test wait limits make a stalled peer fail
// rather than hang.
FtpOptions TestOptions()
{
    FtpOptions options;
    options.CaFile = FtpPeer::CaFile();
    options.ConnectTimeoutMs = test::kPeerWaitMs;
    options.LowSpeedTime = test::kPeerStallSeconds;
    return options;
}

// Every byte value and both line ends: an ASCII-mode transfer would change it.
QByteArray BinaryContent()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // 256 byte values, 11 bytes of mixed line ends and 70000 filler bytes, 70267 bytes in all.
    return bytes + "\r\nline\nend\r" + QByteArray(70000, 'x');
}

const FtpFolder kResults{QStringLiteral("ORVO"), QStringLiteral("LabResults")};

class FtpTransferTest : public ::testing::Test {
protected:
    FtpPeer peer{kUser, kPassword};
    test::TempFolder local;

    // Writes the bytes to a file in the temporary folder and returns its path.
    QString LocalFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(local.path()).filePath(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }
};

TEST_F(FtpTransferTest, UploadsIntoFoldersCreatedOnTheWayAndReplacesAFile)
{
    const QByteArray content = BinaryContent();
    FtpTransfer ftp(ServerOf(peer), TestOptions());
    // The results folder lies beside the login folder; this server keeps its
    // account inside the login folder, so ".." stays there.
    const FtpFolder beside = FtpFolder{QStringLiteral("..")} + kResults;
    ftp.Upload(LocalFile(QStringLiteral("a.xml"), "old"), beside, QStringLiteral("Lab 7#1%.xml"));
    // Uploading again under the same name replaces the file, so it holds the binary content and
    // not "old". The name's blank, "#" and "%" reach STOR as they are.
    ftp.Upload(LocalFile(QStringLiteral("b.xml"), content), beside, QStringLiteral("Lab 7#1%.xml"));
    ftp.Upload(LocalFile(QStringLiteral("c.pdf"), "pdf"), beside, QStringLiteral("P-1_Lab 7.pdf"));
    ftp.Close();

    const QString folder = QDir(peer.home()).filePath(QStringLiteral("ORVO/LabResults"));
    EXPECT_EQ(test::ReadFileBytes(QDir(folder).filePath(QStringLiteral("Lab 7#1%.xml"))), content);
    EXPECT_EQ(test::ReadFileBytes(QDir(folder).filePath(QStringLiteral("P-1_Lab 7.pdf"))), "pdf");
    const QStringList commands = peer.commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD ..")));
    EXPECT_TRUE(commands.contains(QStringLiteral("STOR Lab 7#1%.xml")));
    // One login for the whole session.
    EXPECT_EQ(commands.count(QStringLiteral("USER")), 1);
    // A plain session carries the login in clear, as the wire log shows.
    EXPECT_TRUE(peer.wire().contains("PASS " + kPassword.toUtf8() + "\r\n"));
}

TEST_F(FtpTransferTest, CreatesAMissingFolderPathAndKeepsAnExistingOne)
{
    FtpTransfer ftp(ServerOf(peer), TestOptions());
    ftp.Open();
    // The second call finds the folders already there and does not fail.
    ftp.CreateFolder(kResults);
    ftp.CreateFolder(kResults);
    EXPECT_TRUE(QDir(peer.home()).exists(QStringLiteral("ORVO/LabResults")));
}

TEST_F(FtpTransferTest, ARefusedLoginFailsWithoutShowingThePassword)
{
    struct Case {
        QString user;
        QString password;
    };
    // A wrong password and an unknown user are both refused. The message holds neither the
    // password that was tried nor the real one.
    for (const Case& c : {Case{kUser, QStringLiteral("wrong-Pa55word")}, Case{QStringLiteral("nobody"), kPassword}}) {
        FtpServer server = ServerOf(peer);
        server.Username = c.user;
        server.Password = c.password;
        FtpTransfer ftp(server, TestOptions());
        try {
            ftp.Open();
            FAIL() << "a wrong login was accepted";
        } catch (const FtpError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("login was refused"))) << e.what();
            EXPECT_FALSE(e.message().contains(c.password)) << e.what();
            EXPECT_FALSE(e.message().contains(kPassword)) << e.what();
        }
    }
}

TEST_F(FtpTransferTest, UnsafeNamesAndBadInputAreRefusedBeforeConnecting)
{
    const QString file = LocalFile(QStringLiteral("r.xml"), "x");
    // These names are empty, are dot folders, carry a path separator or drive prefix, or hold a CR
    // LF that would start a second command.
    const QStringList badNames{QString(),
                               QStringLiteral("."),
                               QStringLiteral(".."),
                               QStringLiteral("../r.xml"),
                               QStringLiteral("a/b.xml"),
                               QStringLiteral("a\\b.xml"),
                               QStringLiteral("c:r.xml"),
                               QStringLiteral("r\r\nDELE x.xml")};
    FtpTransfer ftp(ServerOf(peer), TestOptions());
    for (const QString& name : badNames) {
        EXPECT_THROW(ftp.Upload(file, kResults, name), FtpError) << name.toStdString();
        // ".." is skipped as a folder part because it is allowed there, as the upload beside the
        // login folder uses it.
        if (name != QLatin1String("..")) {  // the parent folder is a folder part of its own
            EXPECT_THROW(ftp.Upload(file, {QStringLiteral("ORVO"), name}, QStringLiteral("r.xml")), FtpError)
                << name.toStdString();
        }
    }
    // A missing local file is refused as well.
    EXPECT_THROW(ftp.Upload(QDir(local.path()).filePath(QStringLiteral("missing.xml")), kResults,
                            QStringLiteral("r.xml")),
                 FtpError);

    // A server with no user, port 0, a CR LF in the password or a path in the host is refused when
    // Open is called.
    FtpServer noUser = ServerOf(peer);
    noUser.Username.clear();
    FtpServer badPort = ServerOf(peer);
    badPort.Port = 0;
    FtpServer breakInPassword = ServerOf(peer);
    breakInPassword.Password = QStringLiteral("a\r\nDELE x");
    FtpServer pathInHost = ServerOf(peer);
    pathInHost.Host = QStringLiteral("127.0.0.1/x");
    for (const FtpServer& server : {noUser, badPort, breakInPassword, pathInHost}) {
        FtpTransfer bad(server, TestOptions());
        EXPECT_THROW(bad.Open(), FtpError);
    }
    // None of the refusals above let a command reach the peer.
    EXPECT_TRUE(peer.commands().isEmpty()) << peer.commands().join(QLatin1Char(',')).toStdString();
}

// Without folder creation the upload walks up from the login folder and into
// the results folders as they are: where they are missing the server's
// refusal ends it, and nothing is made on the server.
TEST(FtpTransferFolders, WithoutCreationAMissingResultsFolderFailsAndNothingIsMade)
{
    const FtpFolder beside = FtpFolder{QStringLiteral("..")} + kResults;
    for (const auto layout : {FtpPeer::Layout::ResultsBesideLogin, FtpPeer::Layout::NothingBesideLogin}) {
        FtpPeer peer(kUser, kPassword, FtpPeer::Security::Plain, layout);
        test::TempFolder local;
        const QString file = QDir(local.path()).filePath(QStringLiteral("r.xml"));
        test::WriteFileBytes(file, BinaryContent());
        FtpOptions options = TestOptions();
        options.CreateMissingFolders = false;
        FtpTransfer ftp(ServerOf(peer), options);
        // peer.top() holds the login folder, so the target lies beside it.
        const QString target = QDir(peer.top()).filePath(QStringLiteral("ORVO/LabResults/7_1.xml"));
        if (layout == FtpPeer::Layout::ResultsBesideLogin) {
            ftp.Upload(file, beside, QStringLiteral("7_1.xml"));
            EXPECT_EQ(test::ReadFileBytes(target), BinaryContent());
        } else {
            try {
                ftp.Upload(file, beside, QStringLiteral("7_1.xml"));
                FAIL() << "uploaded into a folder that does not exist";
            } catch (const FtpError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("refused"))) << e.what();
            }
            // After the failure, the top folder still holds only "login".
            EXPECT_EQ(QDir(peer.top()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("login")});
            EXPECT_FALSE(peer.commands().contains(QStringLiteral("MKD ORVO")));
        }
        EXPECT_TRUE(peer.commands().contains(QStringLiteral("CWD ..")));
    }
}

// Requiring TLS from a plain peer stops after AUTH, before USER or PASS is sent.
TEST(FtpTransferTls, RequiredTlsAgainstAPlainServerFailsBeforeTheLogin)
{
    FtpPeer peer(kUser, kPassword);
    FtpTransfer ftp(ServerOf(peer, true), TestOptions());
    try {
        ftp.Open();
        FAIL() << "the login went ahead without TLS";
    } catch (const FtpError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not offer TLS"))) << e.what();
    }
    const QStringList commands = peer.commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("AUTH")));
    EXPECT_FALSE(commands.contains(QStringLiteral("USER")));
    EXPECT_FALSE(commands.contains(QStringLiteral("PASS")));
    // Nothing of the login crossed in clear.
    EXPECT_FALSE(peer.wire().contains(kPassword.toUtf8())) << peer.wire().constData();
    EXPECT_FALSE(peer.wire().contains(kUser.toUtf8())) << peer.wire().constData();
}

TEST(FtpTransferTls, UploadsOverExplicitTlsWithAVerifiedCertificate)
{
    FtpPeer peer(kUser, kPassword, FtpPeer::Security::ExplicitTls);
    test::TempFolder local;
    const QString file = QDir(local.path()).filePath(QStringLiteral("r.xml"));
    test::WriteFileBytes(file, BinaryContent());
    FtpTransfer ftp(ServerOf(peer, true), TestOptions());
    ftp.Upload(file, kResults, QStringLiteral("r.xml"));
    ftp.Close();
    EXPECT_EQ(test::ReadFileBytes(QDir(peer.home()).filePath(QStringLiteral("ORVO/LabResults/r.xml"))),
              BinaryContent());
    const QStringList commands = peer.commands();
    ASSERT_FALSE(commands.isEmpty());
    // AUTH comes before anything else, and PROT is sent, so the data goes over TLS too.
    EXPECT_EQ(commands.first(), QStringLiteral("AUTH"));
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT")));
}

TEST(FtpTransferTls, AnUntrustedCertificateFailsBeforeTheLogin)
{
    FtpPeer peer(kUser, kPassword, FtpPeer::Security::ExplicitTls);
    FtpOptions options = TestOptions();
    options.CaFile.clear();  // the system's authorities do not know the test certificate
    FtpTransfer ftp(ServerOf(peer, true), options);
    try {
        ftp.Open();
        FAIL() << "an unverified certificate was accepted";
    } catch (const FtpError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TLS")) || e.message().contains(QStringLiteral("certificate")))
            << e.what();
    }
    // The failure comes before any USER command.
    EXPECT_FALSE(peer.commands().contains(QStringLiteral("USER")));
}

TEST(FtpTransferTimeOut, ASilentServerFailsWithinTheTimeOut)
{
    // Listening but never answering: the kernel accepts, nobody greets.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpServer server;
    server.Host = QStringLiteral("127.0.0.1");
    server.Port = silent.serverPort();
    server.Username = kUser;
    server.Password = kPassword;
    FtpOptions options;
    // 1.5 s to connect and 2 s of low speed, both well under kPeerWaitMs, so the elapsed check
    // tells a timeout from a hang.
    options.ConnectTimeoutMs = 1500;
    options.LowSpeedTime = 2;
    FtpTransfer ftp(server, options);
    QElapsedTimer clock;
    clock.start();
    try {
        ftp.Open();
        FAIL() << "a silent server was taken as an answer";
    } catch (const FtpError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("did not answer in time"))) << e.what();
    }
    // Only a hang comes near this.
    EXPECT_LT(clock.elapsed(), test::kPeerWaitMs);
}

}  // namespace
}  // namespace orvo
