// A new laboratory, as a new user meets it: the first start, the shipped
// predefined lists, the shipped example regulation, and then every list that
// the editors offer in their drop-downs has entries, spelt as they offer them.
#include "ShellFixture.h"

#include "app/CreateAdministratorForm.h"
#include "app/ImportRegulationForm.h"
#include "app/StartUp.h"
#include "lists/ContainerRows.h"
#include "lists/StoragePeriodRows.h"
#include "platform/ui/FileChooser.h"

#include <QAction>
#include <QDir>
#include <QListWidget>

#include <set>

using namespace orvo;
using orvo::test::ShellFixture;

namespace {

class FirstStart : public ShellFixture {
protected:
    FirstStart() { SetShippedDataFolder(shipped); }
    ~FirstStart() override { SetShippedDataFolder(QString()); }

    const QString shipped = QDir(test::FixturePath(QStringLiteral("../../data"))).absolutePath();
};

TEST_F(FirstStart, TheShippedListsAndRegulationFillEveryDropDown)
{
    prompts.queue(PromptAnswer::Yes);  // create the database
    expectAdministrator();
    TMainForm form;
    ASSERT_EQ(RunStartUp(form), kKeepRunning);

    // The first start made the Regulations folder with the example in it.
    const QDir regulations(RegulationsFolder(form.Settings.Datastore));
    EXPECT_EQ(regulations.entryList({QStringLiteral("*.xml")}, QDir::Files),
              QStringList{QStringLiteral("EX_US_EPA_Example_Drinking_Water_MCLs.xml")});

    ScopedFileChooser chooser([this](FileChoice, const QString&, const QString&, const QString&) {
        return QDir(shipped).filePath(QStringLiteral("ORVO_Lists.xml"));
    });
    prompts.clear();
    prompts.queue(PromptAnswer::Yes);
    form.action(QStringLiteral("ImportXMLLists"))->trigger();
    ASSERT_EQ(prompts.requests().size(), 2u);
    EXPECT_EQ(prompts.requests()[1].text, QStringLiteral("ORVO List Data has been imported."));

    auto importRegulation = [&] {
        expectDialog([](QDialog& dialog) {
            auto& picker = dynamic_cast<TORVOImportRegulationForm&>(dialog);
            picker.FormActivate();
            EXPECT_EQ(picker.RegulationListBox->count(), 1);
            picker.RegulationListBox->setCurrentRow(0);
            EXPECT_EQ(picker.RegulationListBox->item(0)->text(), QStringLiteral("Example Drinking Water MCLs"));
            picker.OkBtnClick();
            return picker.result();
        });
        prompts.clear();
        form.action(QStringLiteral("ImportRegulation"))->trigger();
        return prompts.requests().empty() ? QString() : prompts.requests().back().text;
    };
    EXPECT_EQ(importRegulation(), QStringLiteral("Environmental regulation has been imported."));

    const ORVOLists& lists = *form.Lists;
    const struct {
        const char* list;
        size_t size;
    } filled[] = {
        {"CountryCodes", lists.CountryCodes.size()},
        {"Parameters", lists.Parameters.size()},
        {"ParameterGroups", lists.ParameterGroups.size()},
        {"AnalysisMethods", lists.AnalysisMethods.size()},
        {"PrepMethods", lists.PrepMethods.size()},
        {"Containers", lists.Containers.size()},
        {"StoragePeriods", lists.StoragePeriods.size()},
        {"StorageLocations", lists.StorageLocations.size()},
        {"DisposalMethods", lists.DisposalMethods.size()},
        {"ShippingMethods", lists.ShippingMethods.size()},
        {"ShippingCompanies", lists.ShippingCompanies.size()},
        {"LabResultDescriptors", lists.LabResultDescriptors.size()},
        {"Regulations", lists.Regulations.size()},
        {"RegLimits", lists.RegLimits.size()},
        {"ParameterCriteriaLimits", lists.ParameterCriteriaLimits.size()},
        {"Personnel", lists.Personnel.size()},
    };
    for (const auto& f : filled)
        EXPECT_GT(f.size, 0u) << f.list;

    // The files fit together: every parameter is in a known group, every limit
    // set and criteria limit belongs to the regulation, and each criteria
    // limit names a parameter by its ID, name and CAS number.
    const std::set<QString> groups(lists.ParameterGroups.begin(), lists.ParameterGroups.end());
    for (const SParameters& p : lists.Parameters)
        EXPECT_TRUE(groups.count(p.Group)) << p.Parameter.toStdString();
    // Units are spelt as the editors' drop-downs offer them, so that a lab's
    // own entries and the shipped ones are one period or one volume.
    for (const SStoragePeriods& s : lists.StoragePeriods)
        EXPECT_TRUE(StoragePeriodUnits().contains(s.Units)) << s.Units.toStdString();
    for (const SContainers& c : lists.Containers)
        EXPECT_TRUE(ContainerUnits().contains(c.VolumeUnits)) << c.VolumeUnits.toStdString();
    const int regID = lists.Regulations.front().RegID;
    for (const SRegLimits& l : lists.RegLimits)
        EXPECT_EQ(l.RegID, regID);
    for (const SParameterCriteriaLimits& c : lists.ParameterCriteriaLimits) {
        SCOPED_TRACE(c.Parameter.toStdString());
        EXPECT_EQ(c.RegID, regID);
        EXPECT_EQ(c.LimitID, lists.RegLimits.front().LimitID);
        const auto p = std::find_if(lists.Parameters.begin(), lists.Parameters.end(),
                                    [&](const SParameters& q) { return q.ParameterID == c.ParameterID; });
        ASSERT_NE(p, lists.Parameters.end());
        EXPECT_EQ(p->Parameter, c.Parameter);
        EXPECT_EQ(p->CASRegistryNumber, c.CASRegistryNumber);
    }

    // The same regulation a second time is refused by name.
    const size_t criteria = lists.ParameterCriteriaLimits.size();
    EXPECT_EQ(importRegulation(),
              QStringLiteral("The regulation Example: drinking-water maximum contaminant levels (RegID 101) is "
                             "already stored; nothing was imported."));
    form.Lists->LoadParameterCriteriaLimits();
    EXPECT_EQ(form.Lists->ParameterCriteriaLimits.size(), criteria);
}

// The Regulations folder is the laboratory's once it exists: a later start
// does not put the example back.
TEST_F(FirstStart, AnExistingRegulationsFolderIsLeftAlone)
{
    const QString datastore = DefaultDatastoreFolder();
    ASSERT_TRUE(ProvideRegulationsFolder(QString()));
    QDir folder(RegulationsFolder(QString()));
    ASSERT_TRUE(folder.remove(QStringLiteral("EX_US_EPA_Example_Drinking_Water_MCLs.xml")));
    ASSERT_TRUE(ProvideRegulationsFolder(QString()));
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo(datastore).isDir());
}

}  // namespace
