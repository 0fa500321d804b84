/*
 * Checks the pure helpers behind the lab editor's drop-downs and its certificate names. Limit sets
 * are filtered by regulation and then by matrix, and positions and first IDs are then taken from
 * that filtered list. Rows, clients and regulations are found by ID, with the last equal entry
 * winning. The parameter combo gets two fixed items before the groups. The certificate tests build
 * paths with CertificateFilePath and copy files with ImportCertificate into real temporary
 * folders.
 */
#include "lab/EditorChoices.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

// Fills only the three fields the limit-set filters read; the rest keep their defaults.
SRegLimits limitSet(int regID, int limitID, const char* matrix)
{
    SRegLimits set;
    set.RegID = regID;
    set.LimitID = limitID;
    set.Matrix = QString::fromLatin1(matrix);
    return set;
}

TEST(EditorChoices, LimitSetsOfferedForARegulationAndMatrix)
{
    // The list mixes in regulation 2 and a lower-case "water" so that both filters have something
    // to drop.
    const TRegLimits all = {limitSet(1, 10, "Soil"), limitSet(1, 11, "Water"), limitSet(2, 20, "Water"),
                            limitSet(1, 12, "Water"), limitSet(1, 13, "water")};
    // The set-up offers all of the regulation's sets.
    EXPECT_EQ(LimitSetsOfRegulation(all, 1).size(), 4u);

    // The matrix comparison is case-sensitive, so set 13 ("water") is left out and 11 and 12
    // remain in list order.
    const TRegLimits water = LimitSetsForMatrix(all, 1, QStringLiteral("Water"));
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[0].LimitID, 11);
    EXPECT_EQ(water[1].LimitID, 12);
    EXPECT_EQ(FirstLimitID(water), 11);
    // A matrix that no set has: nothing offered, so no limit is found.
    EXPECT_EQ(FirstLimitID(LimitSetsForMatrix(all, 1, QStringLiteral("Air"))), -1);
    // The index is a position in the filtered list, not an ID: 12 is at position 1, and 10 (Soil)
    // is absent, giving -1.
    EXPECT_EQ(LimitSetIndexFor(water, 12), 1);
    EXPECT_EQ(LimitSetIndexFor(water, 10), -1);
}

TEST(EditorChoices, ChoosingAStoredAnalysissRow)
{
    struct Case {
        std::vector<int> ids;
        int wanted;
        int row;
        int id;
    };
    // Each case gives the stored IDs, the wanted ID, and then the expected row and resulting ID.
    const Case cases[] = {
        {{3, 5, 5}, 5, 2, 5},  // the last equal row
        {{3, 4}, 9, 0, 3},     // none equal: row 0, whose ID is adopted
        {{}, 9, -1, 9},        // no rows: nothing selected, ID kept
    };
    for (const Case& c : cases) {
        const RowChoice choice = ChooseRow(c.ids, c.wanted);
        EXPECT_EQ(choice.row, c.row);
        EXPECT_EQ(choice.id, c.id);
    }
}

TEST(EditorChoices, ClientsAndCombos)
{
    TCompanies clients(3);
    clients[0].CompanyID = 1;
    clients[1].CompanyID = 2;
    clients[2].CompanyID = 2;
    // IDs 2 and 2 sit at indexes 1 and 2; the last equal entry, index 2, is returned.
    EXPECT_EQ(ClientIndexFor(clients, 2), 2);
    EXPECT_EQ(ClientIndexFor(clients, 9), -1);  // no client rather than another one
    EXPECT_EQ(ClientIndexFor({}, 9), -1);

    const QStringList items = ParameterSelectionItems({QStringLiteral("Metals"), QStringLiteral("VOCs")});
    // The two fixed items come first, so the groups start at index 2.
    EXPECT_EQ(items, (QStringList{"All Parameters", "Individual Parameter", "Metals", "VOCs"}));
    EXPECT_EQ(ComboIndexOf(items, QStringLiteral("Metals")), 2);
    // Matching is case-sensitive. "metals" is in no item and yields 4, the list's size, rather
    // than -1.
    EXPECT_EQ(ComboIndexOf(items, QStringLiteral("metals")), 4);

    TRegulations regulations(3);
    regulations[0].RegID = 1;
    regulations[1].RegID = 2;
    regulations[2].RegID = 1;
    // As with clients, the last regulation with RegID 1 (index 2) is chosen.
    EXPECT_EQ(RegulationIndexFor(regulations, 1), 2);
    EXPECT_EQ(RegulationIndexFor(regulations, 3), -1);
}

}  // namespace

#include "lab/CertificatePath.h"
#include "platform/Folders.h"
#include "support/TestSupport.h"

#include <QDir>

namespace {

TEST(EditorChoices, CertificateStaysInTheCOAsFolder)
{
    // cleanPath makes the expected prefix match the path the helper builds from the same folder.
    const QString datastore = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/orvo-store"));
    const QString coas = datastore + QStringLiteral("/COAs/");
    EXPECT_EQ(CertificateFilePath(datastore, QStringLiteral("R-1"), QStringLiteral("7_3")),
              coas + QStringLiteral("R-1_7_3.pdf"));
    const QString hostile = CertificateFilePath(datastore, QStringLiteral("../../etc/x"), QStringLiteral("7_3"));
    EXPECT_TRUE(hostile.startsWith(coas)) << hostile.toStdString();
    // No slash remains after the COAs prefix, so the hostile ID names a file directly in that
    // folder.
    EXPECT_FALSE(hostile.mid(coas.size()).contains(QLatin1Char('/')));
}

// However long the Lab Reference ID, its certificate is imported: the name
// is cut so that the temporary copy written beside it fits too.
TEST(EditorChoices, ACertificateOfALongLabReferenceIDIsImported)
{
    test::TempFolder data;
    const QString chosen = data.file(QStringLiteral("chosen.pdf"));
    test::WriteFileBytes(chosen, "%PDF-1.4 certificate");
    // Each length must import and read back. The lengths include ones far beyond a usual file-name
    // length.
    for (const int length : {236, 239, 240, 247, 251, 400}) {
        SCOPED_TRACE(length);
        const QString reference = QString(length, QLatin1Char('R'));
        const QString target = CertificateFilePath(data.path(), reference, QStringLiteral("7_1"));
        QString error;
        EXPECT_TRUE(ImportCertificate(chosen, target, &error)) << error.toStdString();
        EXPECT_EQ(test::ReadFileBytes(target), "%PDF-1.4 certificate");
        // Computing the path again from the same inputs gives the same cut name, so the file is
        // found later.
        EXPECT_EQ(CertificateFilePath(data.path(), reference, QStringLiteral("7_1")), target);
    }
    // Six lengths leave six distinct files. Hidden files are counted too, so a temporary copy left
    // behind would show up.
    EXPECT_EQ(QDir(COAsFolder(data.path())).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

}  // namespace
