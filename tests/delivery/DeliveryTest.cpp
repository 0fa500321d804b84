// The delivery's names and refusals: the file in the Temp folder and the
// names on the client's server stay single names whatever the key holds.
#include "data/Schema.h"
#include "delivery/Delivery.h"
#include "delivery/SendEmail.h"
#include "exchange/LabAnalysisXml.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvo;

TEST(Delivery, FileAndRemoteNamesStayInsideTheirFolders)
{
    const QString datastore = QStringLiteral("/data/Datastore");
    const QString temp = QDir(TempFolder(datastore)).absolutePath() + QLatin1Char('/');
    const struct {
        QString key;
        QString emailFile;  // inside the Temp folder
        QString ftpFile;
        QString remote;
    } cases[] = {
        {"7_1", "7_1.xml", "Lab_Result_7_1.xml", "7_1.xml"},
        {"../../x", "___.._x.xml", "Lab_Result_.._.._x.xml", "___.._x.xml"},
        {"..", "__.xml", "Lab_Result_...xml", "__.xml"},
        {"a\r\nb:c\\d", "a__b_c_d.xml", "Lab_Result_a__b_c_d.xml", "a__b_c_d.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(DeliveryFilePath(datastore, c.key, DeliveryMethod::Email).toStdString(),
                  (temp + c.emailFile).toStdString());
        EXPECT_EQ(DeliveryFilePath(datastore, c.key, DeliveryMethod::FTP).toStdString(),
                  (temp + c.ftpFile).toStdString());
        EXPECT_EQ(RemoteResultName(c.key).toStdString(), c.remote.toStdString());
    }
    EXPECT_TRUE(DeliveryFilePath(datastore, QString(), DeliveryMethod::Email).isEmpty());

    // Keys and Project IDs too long for a file name are cut to what a file
    // system takes, and two that differ stay two.
    const QString longKey = QString(300, u'7');
    const QStringList names = {
        QFileInfo(DeliveryFilePath(datastore, longKey, DeliveryMethod::Email)).fileName(),
        QFileInfo(DeliveryFilePath(datastore, longKey, DeliveryMethod::FTP)).fileName(),
        QFileInfo(DeliveryFilePath(datastore, longKey + u'8', DeliveryMethod::FTP)).fileName(),
        RemoteResultName(longKey),
        CertificateMailName(longKey, QStringLiteral("7_1")),
        CertificateMailName(QStringLiteral("P-1"), longKey),
    };
    for (const QString& name : names)
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_NE(names[1], names[2]);
}

// The file that goes out is made the user's alone before anything is written
// into it, in a Temp folder that is the user's alone, and the writing keeps
// it so.
TEST(Delivery, TheFileIsTheUsersAloneFromTheStart)
{
    test::TempFolder dir;
    const QString temp = TempFolder(dir.path());
    QDir().mkpath(temp);
    QFile::setPermissions(temp,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString file = DeliveryFilePath(dir.path(), QStringLiteral("7_1"), DeliveryMethod::Email);
    test::WriteFileBytes(file, "an earlier delivery");
    ASSERT_TRUE(PrepareDeliveryFile(dir.path(), file));
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFileInfo(file).permissions(), owner);
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(QFileInfo(temp).permissions(), owner | QFile::ExeOwner | QFile::ExeUser);
    auto db = Database::create(dir.file(QStringLiteral("lab.db")), QString(), SchemaStatements());
    ASSERT_TRUE(WriteLabAnalysisXML(*db, SSettings(), file, QStringLiteral("P-1"), QStringLiteral("7_1"),
                                    QStringLiteral("REF"), {}, {}, {}, {}, {}, TLabData()));
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(QFileInfo(file).permissions(), owner);
}

TEST(Delivery, RefusesAClientWithoutTheAddressOrServerOfTheMethod)
{
    SCompanies client;
    client.LabEmail = QStringLiteral("results@acme.test");
    client.Server = QStringLiteral(" \t");
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::Email, &client), std::nullopt);
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::FTP, &client), QStringLiteral("The client has no FTP server."));
    client.LabEmail.clear();
    client.Server = QStringLiteral("ftp.acme.test");
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::Email, &client),
              QStringLiteral("The client has no email address for lab results."));
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::FTP, &client), std::nullopt);
    for (DeliveryMethod method : {DeliveryMethod::Email, DeliveryMethod::FTP})
        EXPECT_EQ(DeliveryRefusal(method, nullptr), QStringLiteral("A client must first be selected."));
}
