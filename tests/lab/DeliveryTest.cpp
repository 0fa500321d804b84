// The delivery's names and refusals: the file in the Temp folder and the
// names on the client's server stay single names whatever the key holds.
#include "lab/Delivery.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace orvo;

TEST(Delivery, FileAndRemoteNamesStayInsideTheirFolders)
{
    const QString datastore = QStringLiteral("/data/Datastore");
    // The Temp folder path gets a trailing slash here, so each expected path is this prefix plus a
    // bare file name; a folder part left in any name would break the comparison.
    const QString temp = QDir(TempFolder(datastore)).absolutePath() + QLatin1Char('/');
    // The expected names show the mapping. Each slash, backslash, colon, carriage return and line
    // feed becomes one underscore, so "../../x" gives ".._.._x". A bare ".." as the whole stem
    // becomes "__". After the FTP prefix "Lab_Result_" it stays as dots, giving
    // "Lab_Result_...xml".
    const struct {
        QString key;
        QString emailFile;  // inside the Temp folder
        QString ftpFile;
        QString remote;
    } cases[] = {
        {"7_1", "7_1.xml", "Lab_Result_7_1.xml", "7_1.xml"},
        {"../../x", ".._.._x.xml", "Lab_Result_.._.._x.xml", ".._.._x.xml"},
        {"..", "__.xml", "Lab_Result_...xml", "__.xml"},
        {"a\r\nb:c\\d", "a__b_c_d.xml", "Lab_Result_a__b_c_d.xml", "a__b_c_d.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(DeliveryFilePath(datastore, c.key, DeliveryMethod::Email).toStdString(), (temp + c.emailFile).toStdString());
        EXPECT_EQ(DeliveryFilePath(datastore, c.key, DeliveryMethod::FTP).toStdString(),
                  (temp + c.ftpFile).toStdString());
        // The remote name is the e-mail file's name without its folder.
        EXPECT_EQ(RemoteResultName(c.key).toStdString(), c.remote.toStdString());
    }
    // An empty key gives an empty path rather than a file named only ".xml".
    EXPECT_TRUE(DeliveryFilePath(datastore, QString(), DeliveryMethod::Email).isEmpty());
}

TEST(Delivery, RefusesAClientWithoutTheAddressOrServerOfTheMethod)
{
    SCompanies client;
    client.LabEmail = QStringLiteral("results@acme.test");
    client.Server = QStringLiteral(" \t");
    // A server of only blanks counts as none, so FTP is refused while e-mail, which needs only
    // LabEmail, passes.
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::Email, &client), std::nullopt);
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::FTP, &client), QStringLiteral("The client has no FTP server."));
    client.LabEmail.clear();
    client.Server = QStringLiteral("ftp.acme.test");
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::Email, &client),
              QStringLiteral("The client has no email address for lab results."));
    EXPECT_EQ(DeliveryRefusal(DeliveryMethod::FTP, &client), std::nullopt);
    // Without a client both methods are refused, with the same text.
    for (DeliveryMethod method : {DeliveryMethod::Email, DeliveryMethod::FTP})
        EXPECT_EQ(DeliveryRefusal(method, nullptr), QStringLiteral("A client must first be selected."));
}
