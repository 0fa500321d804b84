/*
 * Tests ORVOLists, the lookup lists loaded from and saved to their own tables. Each save rewrites
 * its table, and each load rebuilds the list from it. A failure returns false and shows one error
 * box, unless a RaiseFailures scope turns it into a ListError. SaveTogether runs several saves as
 * one unit, and SaveParameterGroupsWithRenames also carries renamed groups to parameters,
 * containers and stored analyses. ClearPredefinedListTables empties some of the tables in one
 * step.
 */
#include "DataFixture.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"

using namespace orvo;
using orvo::test::DataFixture;

namespace {

class Lists : public DataFixture {
protected:
    // Reads one column of a table in rowid order as text, for checking stored IDs and names.
    QStringList column(const char* table, const char* name)
    {
        Statement st = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(Quoted(name), Quoted(table)));
        QStringList out;
        while (st.step())
            out << st.text(0);
        return out;
    }

    // Inserts one raw descriptor row, so grouping on load can be tested without going through the
    // save.
    void insertDescriptor(const char* name, int type, const char* value)
    {
        db->prepare(QStringLiteral("INSERT INTO \"LKP_LabResultDescriptors\" (\"Descriptor\", \"Type\", "
                                   "\"LookupValue\") VALUES (?, ?, ?)"))
            .bindAll(QLatin1String(name), type, QLatin1String(value))
            .run();
    }
};

// Two entries in every list that can be saved.
void Fill(ORVOLists& l)
{
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        // Client fields take a value that differs per index, so a field swapped or dropped on the
        // round trip shows in the comparison.
        l.Clients.push_back({i, "Client " + n, "555-" + n, "556-" + n, "c" + n + "@example.org", "Contact " + n,
                             "ACC" + n, "1 Main St", "Suite " + n, "Springfield", "IL", "USA", 1, "6270" + n,
                             "ftp" + n + ".example.org", 21, "user" + n, "pw" + n, "lab" + n + "@example.org"});
        // The last five fields stay empty or zero because the shipping table does not keep them;
        // filled values would not load back equal.
        l.ShippingCompanies.push_back({i,
                                       "Courier " + n,
                                       "1",
                                       "2",
                                       "s@example.org",
                                       "C",
                                       "A",
                                       "S1",
                                       "S2",
                                       "C",
                                       "S",
                                       "Canada",
                                       1,
                                       "K1A",
                                       {},
                                       0,
                                       {},
                                       {},
                                       {}});
        l.ShippingMethods.push_back("Method " + n);
        SPersonnel p;
        p.PersonnelID = i;
        p.FirstName = "First" + n;
        p.LastName = "Last" + n;
        p.Username = "user" + n;
        p.Password = "$argon2id$hash" + n;
        p.Type = LevelFromNumber(i);
        p.CountryCode = "44";
        l.Personnel.push_back(p);
        l.RegLimits.push_back({i, 10 + i, "Soil", "Desc", "Coarse", "0-1.5 m", "Residential"});
        l.Regulations.push_back({i, "MOE", "ON", "Canada", "2011", "Environmental", "Table " + n});
        l.ParameterCriteriaLimits.push_back({i, 10 + i, 100 + i, "7439-92-1", "Lead", 0.5 * i, "mg/L"});
        l.Parameters.push_back({i, "CAS" + n, "Param " + n, "Alias", "AC", "Metals", i, i});
        l.ParameterGroups.push_back("Group " + n);
        l.StorageLocations.push_back("Shelf " + n);
        l.StoragePeriods.push_back({i, 30.5 * i, "days"});
        l.DisposalMethods.push_back("Disposal " + n);
        // Type 1 carries lookup values and type 3 none; a type-3 entry with an empty list loads
        // back empty, so both round-trip equal.
        l.LabResultDescriptors.push_back(
            {i == 1 ? 1 : 3, "Desc " + n, i == 1 ? QStringList{"Red", "Blue"} : QStringList{}});
        l.AnalysisMethods.push_back({"AM" + n, "Analysis " + n});
        l.PrepMethods.push_back({"PM" + n, "Prep " + n});
        l.Containers.push_back({"Param " + n, 250.0 * i, "mL", "Glass", "HNO3", "6 months"});
    }
}

// Saves each list on its own, in one fixed order; the return values are not checked here.
void SaveAll(ORVOLists& l)
{
    l.SaveClients();
    l.SaveShippingCompanies();
    l.SaveShippingMethods();
    l.SavePersonnel();
    l.SaveRegLimits();
    l.SaveRegulations();
    l.SaveParameterCriteriaLimits();
    l.SaveParameters();
    l.SaveParameterGroups();
    l.SaveStorageLocations();
    l.SaveStoragePeriods();
    l.SaveDisposalMethods();
    l.SaveLabResultDescriptors();
    l.SaveAnalysisMethods();
    l.SavePrepMethods();
    l.SaveContainers();
}

TEST_F(Lists, EverySavedListLoadsBackAsItWas)
{
    ORVOLists saved(&context);
    Fill(saved);
    SaveAll(saved);
    ORVOLists loaded(&context);
    loaded.LoadAllLists();
    // Every list loads without a box; CountryCodes, never filled or saved, must come back empty.
    EXPECT_TRUE(prompts.requests().empty());

    EXPECT_EQ(loaded.Clients, saved.Clients);
    EXPECT_EQ(loaded.ShippingCompanies, saved.ShippingCompanies);
    EXPECT_EQ(loaded.ShippingMethods, saved.ShippingMethods);
    EXPECT_EQ(loaded.Personnel, saved.Personnel);
    EXPECT_EQ(loaded.RegLimits, saved.RegLimits);
    EXPECT_EQ(loaded.Regulations, saved.Regulations);
    EXPECT_EQ(loaded.ParameterCriteriaLimits, saved.ParameterCriteriaLimits);
    EXPECT_EQ(loaded.Parameters, saved.Parameters);
    EXPECT_EQ(loaded.ParameterGroups, saved.ParameterGroups);
    EXPECT_EQ(loaded.StorageLocations, saved.StorageLocations);
    EXPECT_EQ(loaded.StoragePeriods, saved.StoragePeriods);
    EXPECT_EQ(loaded.DisposalMethods, saved.DisposalMethods);
    EXPECT_EQ(loaded.LabResultDescriptors, saved.LabResultDescriptors);
    EXPECT_EQ(loaded.AnalysisMethods, saved.AnalysisMethods);
    EXPECT_EQ(loaded.PrepMethods, saved.PrepMethods);
    EXPECT_EQ(loaded.Containers, saved.Containers);
    EXPECT_TRUE(loaded.CountryCodes.empty());
}

// Server, port, username, password and lab email are kept only for clients: saved on a shipping
// company, they come back empty and the port comes back as 0.
TEST_F(Lists, ShippingCompaniesCarryNoClientOnlyFields)
{
    ORVOLists lists(&context);
    lists.ShippingCompanies.push_back(SCompanies{1,
                                                 "Courier",
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 0,
                                                 {},
                                                 "ftp.example.org",
                                                 21,
                                                 "u",
                                                 "p",
                                                 "lab@example.org"});
    lists.SaveShippingCompanies();
    lists.LoadShippingCompanies();
    ASSERT_EQ(lists.ShippingCompanies.size(), 1u);
    const SCompanies& c = lists.ShippingCompanies[0];
    EXPECT_EQ(c.CompanyName, QStringLiteral("Courier"));
    EXPECT_TRUE(c.Server.isEmpty() && c.Username.isEmpty() && c.Password.isEmpty() && c.LabEmail.isEmpty());
    EXPECT_EQ(c.Port, 0);
}

TEST_F(Lists, PositionIdsAreRenumberedOnEverySave)
{
    ORVOLists lists(&context);
    lists.StorageLocations = {"A", "B", "C"};
    lists.SaveStorageLocations();
    lists.StorageLocations.erase(lists.StorageLocations.begin() + 1);
    lists.SaveStorageLocations();
    // IDs are positions rewritten on each save: after B is removed, C moves from LocationID 3 to
    // 2.
    EXPECT_EQ(column(Tables::StorageLocations, "LocationID"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(Tables::StorageLocations, "Location"), (QStringList{"A", "C"}));

    // Saving an empty list leaves the table empty.
    lists.StorageLocations.clear();
    lists.SaveStorageLocations();
    EXPECT_EQ(rows(Tables::StorageLocations), 0);
}

// Order is by UTF-16 code units, not case-folded: 'Zinc' sorts before 'arsenic' because 'Z' is
// 0x5A and 'a' is 0x61, and 'Lead' comes before 'Lead, dissolved' as its prefix.
TEST_F(Lists, ParametersAreSortedByCodeUnits)
{
    ORVOLists lists(&context);
    for (const char* name : {"Zinc", "arsenic", "Lead, dissolved", "Lead"})
        lists.Parameters.push_back({0, {}, QLatin1String(name), {}, {}, {}, 0, 0});
    lists.SaveParameters();
    lists.LoadParameters();
    QStringList names;
    for (const SParameters& p : lists.Parameters)
        names << p.Parameter;
    EXPECT_EQ(names, (QStringList{"Lead", "Lead, dissolved", "Zinc", "arsenic"}));
}

// One raw descriptor row: name, Type and LookupValue.
struct DescriptorRow {
    const char* name;
    int type;
    const char* value;
};

// A named set of table rows and the definitions LoadLabResultDescriptors must build from it.
struct DescriptorCase {
    const char* title;
    std::vector<DescriptorRow> rows;
    TLabResultDescriptors expected;
};

TEST_F(Lists, DescriptorRowsGroupIntoDefinitions)
{
    // Only consecutive rows with one name merge; in the mixed case, Colour's type-0 row adds no
    // value and the last row's type 1 stands.
    const std::vector<DescriptorCase> cases = {
        {"empty table", {}, {}},
        {"one row", {{"pH", 0, ""}}, {{0, "pH", {}}}},
        {"consecutive names group",
         {{"pH", 0, ""}, {"Colour", 1, "Red"}, {"Colour", 1, "Blue"}, {"Odour", 0, ""}},
         {{0, "pH", {}}, {1, "Colour", {"Red", "Blue"}}, {0, "Odour", {}}}},
        {"last type wins, lookup values of lookup rows only",
         {{"Colour", 1, "Red"}, {"Colour", 0, ""}, {"Colour", 1, "Blue"}},
         {{1, "Colour", {"Red", "Blue"}}}},
        {"same name apart stays apart",
         {{"A", 0, ""}, {"B", 0, ""}, {"A", 0, ""}},
         {{0, "A", {}}, {0, "B", {}}, {0, "A", {}}}},
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The table is emptied before each case, so rows of earlier cases cannot join the groups.
        db->exec(QStringLiteral("DELETE FROM \"LKP_LabResultDescriptors\";"));
        for (const DescriptorRow& r : c.rows)
            insertDescriptor(r.name, r.type, r.value);
        // A fresh ORVOLists per case, so nothing loaded earlier carries over.
        ORVOLists lists(&context);
        lists.LoadLabResultDescriptors();
        EXPECT_EQ(lists.LabResultDescriptors, c.expected);
    }
}

// Each lookup value becomes one row, and a definition without values still gets one row with an
// empty value. Mass, type 3, also gets one row, without its value, giving four IDs.
TEST_F(Lists, DescriptorDefinitionsSaveOneRowPerLookupValue)
{
    ORVOLists lists(&context);
    lists.LabResultDescriptors = {{1, "Colour", {"Red", "Blue"}}, {1, "Empty", {}}, {3, "Mass", {"ignored"}}};
    lists.SaveLabResultDescriptors();
    EXPECT_EQ(column(Tables::LabResultDescriptors, "ID"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(Tables::LabResultDescriptors, "LookupValue"), (QStringList{"Red", "Blue", "", ""}));

    lists.LoadLabResultDescriptors();
    // Read back, Empty is type 1, so its single empty-valued row gives one empty lookup value;
    // Mass, type 3, gets none.
    const TLabResultDescriptors expected = {{1, "Colour", {"Red", "Blue"}}, {1, "Empty", {""}}, {3, "Mass", {}}};
    EXPECT_EQ(lists.LabResultDescriptors, expected);

    // Two adjacent definitions of one name come back as one.
    lists.LabResultDescriptors = {{1, "Colour", {"Red"}}, {1, "Colour", {"Blue"}}};
    lists.SaveLabResultDescriptors();
    lists.LoadLabResultDescriptors();
    EXPECT_EQ(lists.LabResultDescriptors, (TLabResultDescriptors{{1, "Colour", {"Red", "Blue"}}}));
}

// A failed save returns false and leaves the two stored rows. It does not restore the list in
// memory, and it shows one box with the failing table's message 'boom'.
TEST_F(Lists, AFailedSaveKeepsTableAndListAndShowsOneBox)
{
    ORVOLists lists(&context);
    Fill(lists);
    EXPECT_TRUE(lists.SaveParameterCriteriaLimits());
    // Arming the failure after the first save lets that save succeed and makes only the second one
    // fail.
    failOn(Tables::ParameterCriteriaLimits);
    lists.ParameterCriteriaLimits.pop_back();
    EXPECT_FALSE(lists.SaveParameterCriteriaLimits());  // the caller learns of it

    EXPECT_EQ(rows(Tables::ParameterCriteriaLimits), 2);
    EXPECT_EQ(lists.ParameterCriteriaLimits.size(), 1u);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("Error in method LKP_ParameterCriteriaLimits::LoadMain()\n\n MESSAGE: boom"));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ZovuvOvodora Class Error"));
}

// Lists saved together reach their tables all or none: a failure at any of
// them, also after the others were written, leaves every table as it was and
// shows one box, after the rollback.
TEST_F(Lists, SavingTogetherIsAllOrNothing)
{
    // Stands in for the prompter and records, at each box, whether a transaction was still open;
    // {false} means exactly one box, shown after the rollback.
    struct RollbackWatch : Prompter {
        Database* db = nullptr;
        std::vector<bool> inTransaction;
        PromptAnswer ask(const PromptRequest&) override
        {
            inTransaction.push_back(db->inTransaction());
            return PromptAnswer::Ok;
        }
    };
    // The failure is placed at the first, middle and last of the three saves in turn.
    for (const char* failing : {Tables::Regulations, Tables::RegLimits, Tables::ParameterCriteriaLimits}) {
        SCOPED_TRACE(failing);
        ORVOLists lists(&context);
        Fill(lists);
        ASSERT_TRUE(lists.SaveTogether(
            {&ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits, &ORVOLists::SaveParameterCriteriaLimits}));
        // Each list loses one entry, so any table that kept a partial write would hold one row
        // instead of two.
        lists.Regulations.pop_back();
        lists.RegLimits.pop_back();
        lists.ParameterCriteriaLimits.pop_back();
        failOn(failing);
        RollbackWatch watch;
        watch.db = db.get();
        {
            // ScopedPrompter sends the boxes of this block to the watch.
            ScopedPrompter scoped(watch);
            EXPECT_FALSE(lists.SaveTogether(
                {&ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits, &ORVOLists::SaveParameterCriteriaLimits}));
        }
        // The fixture's recorder is installed again, so later prompt checks read it.
        SetPrompter(&prompts);
        EXPECT_EQ(watch.inTransaction, std::vector<bool>{false});
        for (const char* table : {Tables::Regulations, Tables::RegLimits, Tables::ParameterCriteriaLimits})
            EXPECT_EQ(rows(table), 2) << table;
        EXPECT_FALSE(db->inTransaction());
        // Dropping the fail_ trigger on the failing table lets the next save through; saving two
        // of the lists then writes their one-row versions.
        db->exec(QStringLiteral("DROP TRIGGER \"fail_%1\";").arg(QLatin1String(failing)));
        EXPECT_TRUE(lists.SaveTogether({&ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits}));
        EXPECT_EQ(rows(Tables::Regulations), 1);
        EXPECT_EQ(rows(Tables::RegLimits), 1);
        // Both tables are emptied, so the next iteration's first save starts from no rows.
        db->exec(QStringLiteral("DELETE FROM \"LKP_Regulations\"; DELETE FROM \"LKP_RegLimits\";"));
    }
}

// Renamed parameter groups take their parameters and the stored analyses of
// them along, in the transaction of the group list: two groups may swap their
// names, and a failure anywhere leaves every table and the parameters in
// memory as they were.
TEST_F(Lists, RenamedGroupsCarryToParametersAndAnalysesAllOrNothing)
{
    ORVOLists lists(&context);
    lists.ParameterGroups = {"General", "Metals"};
    lists.Parameters = {{1, {}, "Arsenic", {}, {}, "Metals", 1, 0},
                        {2, {}, "Conductivity", {}, {}, "General", 1, 0},
                        {3, {}, "Lead", {}, {}, "Metals", 2, 0},
                        {4, {}, "Odour", {}, {}, "Sensory", 1, 0}};
    // A container's first field names a group or a parameter: Metals and General are groups and
    // Lead is a parameter, so only the first and last entries follow group renames.
    lists.Containers = {{"Metals", 1, "L", "HDPE", "HNO3", "6 months"},
                        {"Lead", 0.5, "L", "Glass", "HNO3", "6 months"},
                        {"General", 1, "L", "HDPE", "None", "28 days"}};
    ASSERT_TRUE(
        lists.SaveTogether({&ORVOLists::SaveParameterGroups, &ORVOLists::SaveParameters, &ORVOLists::SaveContainers}));
    const TContainers containersBefore = lists.Containers;
    LabResultList catalogue(&context);
    // Four stored analyses select one name each; Sensory is not in the group list and 'metals'
    // differs in case, so renames leave both alone.
    for (const char* selection : {"Metals", "General", "Sensory", "metals"}) {
        TLabData analysis = test::SampleAnalysis(QStringLiteral("7_%1").arg(catalogue.Count() + 1));
        analysis.Parameters = QLatin1String(selection);
        ASSERT_TRUE(catalogue.Add(analysis)->SaveLab());
    }
    const QStringList selectionsBefore = {"Metals", "General", "Sensory", "metals"};
    const TParameters parametersBefore = lists.Parameters;

    // A failure at the analyses, after the lists were written.
    failOn(Tables::Lab, "UPDATE");
    lists.ParameterGroups = {"Heavy Metals", "General"};
    EXPECT_FALSE(lists.SaveParameterGroupsWithRenames({{"Metals", "Heavy Metals"}}));
    EXPECT_FALSE(db->inTransaction());
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.endsWith(QStringLiteral("boom")));
    EXPECT_EQ(lists.Parameters, parametersBefore);
    EXPECT_EQ(column(Tables::ParameterGroups, "Group"), (QStringList{"General", "Metals"}));
    EXPECT_EQ(column(Tables::Parameters, "Group"), (QStringList{"Metals", "General", "Metals", "Sensory"}));
    EXPECT_EQ(column(Tables::Lab, "Parameters"), selectionsBefore);
    EXPECT_EQ(lists.Containers, containersBefore);
    EXPECT_EQ(column(Tables::Containers, "Parameter"), (QStringList{"Metals", "Lead", "General"}));
    db->exec(QStringLiteral("DROP TRIGGER \"fail_LX_Lab\";"));

    // A swap: each name is renamed once.
    lists.ParameterGroups = {"General", "Metals"};
    // Both renames apply to the old names at once, so no value is renamed twice: the parameter
    // groups Metals, General, Metals, Sensory turn into General, Metals, General, Sensory.
    const GroupRenames swap = {{"Metals", "General"}, {"General", "Metals"}};
    ASSERT_TRUE(lists.SaveParameterGroupsWithRenames(swap));
    const QStringList groupsAfter = {"General", "Metals", "General", "Sensory"};
    EXPECT_EQ(column(Tables::Parameters, "Group"), groupsAfter);
    for (size_t i = 0; i < lists.Parameters.size(); ++i)
        EXPECT_EQ(lists.Parameters[i].Group, groupsAfter[int(i)]) << i;
    const QStringList selectionsAfter = {"General", "Metals", "Sensory", "metals"};
    EXPECT_EQ(column(Tables::Lab, "Parameters"), selectionsAfter);
    // The container for Metals becomes General and the one for General becomes Metals, while Lead,
    // a parameter name, stays.
    EXPECT_EQ(column(Tables::Containers, "Parameter"), (QStringList{"General", "Lead", "Metals"}));
    EXPECT_EQ(lists.Containers[0].Parameter, QStringLiteral("General"));
    // The catalogue in memory follows the database.
    catalogue.RenameSelections(swap);
    for (int i = 0; i < catalogue.Count(); ++i) {
        EXPECT_EQ(catalogue[i].Parameters, selectionsAfter[i]) << i;
        EXPECT_EQ(catalogue[i].GetParameters(), selectionsAfter[i]) << i;
    }
    // Still only the box from the failed attempt: the successful rename showed none.
    EXPECT_EQ(prompts.requests().size(), 1u);
}

// Renaming the table makes the load fail; the list keeps its one default entry instead of being
// emptied.
TEST_F(Lists, AFailedLoadKeepsTheListAndShowsOneBox)
{
    ORVOLists lists(&context);
    lists.Personnel.push_back(SPersonnel{});
    db->exec(QStringLiteral("ALTER TABLE \"LKP_Personnel\" RENAME TO \"Gone\";"));
    lists.LoadPersonnel();
    EXPECT_EQ(lists.Personnel.size(), 1u);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.startsWith(
        QStringLiteral("Error in method LKP_Personnel::LoadMain()\n\n MESSAGE: ")));
}

// A caller that cannot go on without its lists gets their failures, without a
// box: the first load that fails stops the others, a save is rolled back
// first. Once the caller is done, failures are shown in the box again.
TEST_F(Lists, RaisedFailuresReachTheCallerInsteadOfABox)
{
    ORVOLists lists(&context);
    Fill(lists);
    ASSERT_TRUE(lists.SaveParameterCriteriaLimits());
    failOn(Tables::ParameterCriteriaLimits);
    db->exec(QStringLiteral("ALTER TABLE \"LKP_Personnel\" RENAME TO \"Gone\";"));
    lists.CountryCodes = {{"Later", 1}};
    {
        // While raise is alive, loads and saves throw ListError with the table and reason instead
        // of showing a box.
        ORVOLists::RaiseFailures raise(lists);
        try {
            lists.LoadAllLists();
            ADD_FAILURE() << "no failure raised";
        } catch (const ListError& e) {
            EXPECT_EQ(e.table(), QStringLiteral("LKP_Personnel"));
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("no such table"))) << e.what();
        }
        EXPECT_EQ(lists.CountryCodes, (TCountryCodes{{"Later", 1}}));  // loaded after the personnel

        lists.ParameterCriteriaLimits.pop_back();
        // The throw comes after the rollback: the table keeps its two rows and no transaction is
        // left open.
        EXPECT_THROW(lists.SaveParameterCriteriaLimits(), ListError);
        EXPECT_EQ(rows(Tables::ParameterCriteriaLimits), 2);
        EXPECT_FALSE(db->inTransaction());
    }
    EXPECT_TRUE(prompts.requests().empty());

    // Once raise is gone, the same failure returns false and shows the box again.
    EXPECT_FALSE(lists.LoadPersonnel());
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_TRUE(prompts.requests()[0].text.startsWith(
        QStringLiteral("Error in method LKP_Personnel::LoadMain()\n\n MESSAGE: ")));
}

TEST_F(Lists, ClearingPredefinedTablesKeepsPeopleClientsAndRegulations)
{
    ORVOLists lists(&context);
    Fill(lists);
    SaveAll(lists);
    // Fill has no country codes, so one is inserted directly to show that this table is cleared
    // too.
    db->exec(QStringLiteral("INSERT INTO \"LKP_CountryCodes\" VALUES ('Canada', 1);"));
    lists.LoadCountryCodes();
    ASSERT_EQ(lists.CountryCodes.size(), 1u);
    EXPECT_EQ(lists.CountryCodes[0].Code, 1);

    // Twelve tables are emptied and five are kept; the lists in memory are left alone.
    lists.ClearPredefinedListTables();
    for (const char* table :
         {Tables::Containers, Tables::ShippingCompanies, Tables::ShippingMethods, Tables::CountryCodes,
          Tables::StorageLocations, Tables::StoragePeriods, Tables::DisposalMethods, Tables::Parameters,
          Tables::ParameterGroups, Tables::LabResultDescriptors, Tables::AnalysisMethods, Tables::PrepMethods})
        EXPECT_EQ(rows(table), 0) << table;
    for (const char* table :
         {Tables::Personnel, Tables::Clients, Tables::Regulations, Tables::RegLimits, Tables::ParameterCriteriaLimits})
        EXPECT_EQ(rows(table), 2) << table;
    EXPECT_EQ(lists.Containers.size(), 2u);  // memory untouched
}

TEST_F(Lists, ClearingIsAllOrNothing)
{
    ORVOLists lists(&context);
    Fill(lists);
    SaveAll(lists);
    // A DELETE failure at Parameters throws DatabaseError instead of showing a box, and Containers
    // keeps its two rows.
    failOn(Tables::Parameters, "DELETE");
    EXPECT_THROW(lists.ClearPredefinedListTables(), DatabaseError);
    EXPECT_EQ(rows(Tables::Containers), 2);
}

}  // namespace
