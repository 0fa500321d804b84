// A new list entry never takes the ID of a removed one while stored rows still
// name it: old analyses would show the new entry, and a new person would get
// into analyses restricted to the removed one.
#include "ListsFixture.h"

#include "lists/ListGrid.h"
#include "lists/ParameterRows.h"
#include "lists/ParametersForm.h"
#include "lists/PersonnelForm.h"
#include "lists/RegLimitRows.h"
#include "lists/RegLimitsForm.h"
#include "lists/RegulationRows.h"
#include "lists/RegulationsForm.h"
#include "lists/StoragePeriodRows.h"
#include "lists/StoragePeriodsForm.h"

#include <QTableWidget>

#include <functional>

using namespace orvo;
using orvo::test::ListsFixture;

namespace {

// The ID column of the row that Add made current.
int AddedID(QTableWidget& grid, int idColumn)
{
    return GridRowTexts(grid, grid.currentRow()).value(idColumn).toInt();
}

template <typename Form>
int AddIn(ORVOLists& lists, QTableWidget* Form::*grid, int idColumn)
{
    Form form;
    form.Lists = &lists;
    form.FormActivate();
    form.AddBtnClick();
    return AddedID(*(form.*grid), idColumn);
}

struct IdCase {
    const char* name;
    const char* reference;  // a stored row that names a removed entry
    std::function<int(ORVOLists&)> add;
    int expected;
};

void PrintTo(const IdCase& c, std::ostream* out)
{
    *out << c.name;
}

const IdCase kCases[] = {
    {"parameter named by a result", "INSERT INTO LX_LabResults (LabSampleID, ParameterID) VALUES ('7_1', 77)",
     [](ORVOLists& l) { return AddIn(l, &TORVOParametersForm::ParameterGrid, kParamIDColumn); }, 78},
    {"parameter named by a criteria limit",
     "INSERT INTO LKP_ParameterCriteriaLimits (RegID, LimitID, ParameterID) VALUES (10000, 1, 90)",
     [](ORVOLists& l) { return AddIn(l, &TORVOParametersForm::ParameterGrid, kParamIDColumn); }, 91},
    {"regulation named by an analysis", "INSERT INTO LX_Lab (LabSampleID, RegID) VALUES ('7_1', 10040)",
     [](ORVOLists& l) { return AddIn(l, &TORVORegulationsForm::RegGrid, kRegIDColumn); }, 10041},
    {"regulation named by a limit set", "INSERT INTO LKP_RegLimits (RegID, LimitID) VALUES (10050, 1)",
     [](ORVOLists& l) { return AddIn(l, &TORVORegulationsForm::RegGrid, kRegIDColumn); }, 10051},
    {"regulation named by a criteria limit",
     "INSERT INTO LKP_ParameterCriteriaLimits (RegID, LimitID, ParameterID) VALUES (10060, 1, 5)",
     [](ORVOLists& l) { return AddIn(l, &TORVORegulationsForm::RegGrid, kRegIDColumn); }, 10061},
    {"storage period named by tracking", "INSERT INTO LX_LabTracking (LabSampleID, StoragePeriodID) VALUES ('7_1', 12)",
     [](ORVOLists& l) { return AddIn(l, &TORVOStoragePeriodsForm::StorageGrid, kStorageIDColumn); }, 13},
    {"limit set named by an analysis", "INSERT INTO LX_Lab (LabSampleID, RegID, LimitID) VALUES ('7_1', 10000, 6)",
     [](ORVOLists& l) { return AddIn(l, &TORVORegLimitsForm::LimitGrid, kLimitIDColumn); }, 7},
    {"person named by an access list", "INSERT INTO LX_LabAccessPersonnel (LabSampleID, ID) VALUES ('7_1', 40)",
     [](ORVOLists& l) {
         TORVOPersonnelForm form;
         form.Lists = &l;
         form.FormActivate();
         form.AddBtnClick();
         return form.PersonnelID;
     },
     41},
};

class NewListIdsTest : public ListsFixture, public ::testing::WithParamInterface<IdCase> {
protected:
    NewListIdsTest()
    {
        // Each list holds one entry with a small ID; the removed entries'
        // IDs live on only in the stored rows of the case.
        lists.ParameterGroups = {QStringLiteral("Metals")};
        lists.Parameters = {SParameters{}};
        lists.Parameters[0].ParameterID = 5;
        lists.Parameters[0].Group = QStringLiteral("Metals");
        lists.Regulations = {{10000, QStringLiteral("EPA"), {}, {}, {}, {}, {}}};
        lists.RegLimits = {{10000, 1, {}, QStringLiteral("Table 1"), {}, {}, {}}};
        lists.StoragePeriods = {{2, 30, QStringLiteral("days")}};
        SPersonnel ann;
        ann.PersonnelID = 2;
        lists.Personnel = {ann};
        EXPECT_TRUE(lists.SaveTogether({&ORVOLists::SaveParameterGroups, &ORVOLists::SaveParameters,
                                        &ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits,
                                        &ORVOLists::SaveStoragePeriods, &ORVOLists::SavePersonnel}));
    }
};

}  // namespace

TEST_P(NewListIdsTest, AddPassesEveryStoredReference)
{
    db->exec(QString::fromUtf8(GetParam().reference));
    EXPECT_EQ(GetParam().add(lists), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryListWithIds, NewListIdsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

// The empty row of an empty storage-period list, and the row a removed last
// period leaves, take an ID that no stored row uses either.
TEST_F(ListsFixture, AnEmptyStoragePeriodRowTakesAFreeID)
{
    db->exec(QStringLiteral("INSERT INTO LX_LabTracking (LabSampleID, StoragePeriodID) VALUES ('7_1', 12)"));
    TORVOStoragePeriodsForm form;
    form.Lists = &lists;
    form.FormActivate();
    EXPECT_EQ(GridRowTexts(*form.StorageGrid, 0), (QStringList{"", "", "13"}));
    form.StorageGrid->item(0, kStoragePeriodColumn)->setText(QStringLiteral("4"));
    form.RemoveBtnClick();
    EXPECT_EQ(GridRowTexts(*form.StorageGrid, 0), (QStringList{"", "", "14"}));
}
