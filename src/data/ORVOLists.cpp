/*
 * Loads and saves the ORVOLists reference lists between database tables and in-memory vectors.
 * Each list pairs a field table, which maps column names to members, with generic load and save
 * helpers. A load replaces the vector only after every row has been read. A save deletes the
 * table's rows and inserts the vector again in one transaction. Failures pass through
 * failureReport: they go to the error box, are thrown as ListError while a RaiseFailures guard is
 * alive, or are recorded in the pending failure of an enclosing saveAsUnit. That unit commits or
 * rolls back several saves as one and reports the first failure after the rollback.
 */
#include "data/ORVOLists.h"

#include "data/FieldTable.h"
#include "data/Schema.h"
#include "data/ZemoMessage.h"
#include "platform/Database.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace orvo {

namespace {

// The method name shown in the error box, used for loads and saves alike: table "Clients" gives
// "Clients::LoadMain()".
QString methodText(const char* table)
{
    return QLatin1String(table) + QStringLiteral("::LoadMain()");
}

// Rows come back in rowid order rather than in whatever order the engine picks, so a list's order
// stays the same from one load to the next.
QString selectAll(const char* table)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quoted(table));
}

// Where a failed load or save goes: the error box at once, the caller as a
// ListError, or, inside SaveTogether, the unit's pending failure.
using FailureReport = std::function<void(const char* table, const QString& message)>;

// Runs a load: a failure is reported and the list stays as it was.
template <typename Work>
bool guardedLoad(DataContext* context, const FailureReport& failed, const char* table, Work&& work)
{
    // In a debug build a missing context or database asserts. Otherwise the load returns false
    // without reporting anything and leaves the list untouched.
    Q_ASSERT_X(context && context->db, "ORVOLists", "Table !=NULL");
    if (!context || !context->db)
        return false;
    // Only std::exception is caught. The work lambdas assign the list as their last step, so an
    // exception while reading leaves the old contents in place.
    try {
        work(*context->db);
        return true;
    } catch (const std::exception& e) {
        failed(table, QString::fromUtf8(e.what()));
        return false;
    }
}

// Runs a save in one transaction (a savepoint inside SaveTogether's): on
// failure it is rolled back, then reported.
template <typename Work>
bool guardedSave(DataContext* context, const FailureReport& failed, const char* table, Work&& work)
{
    Q_ASSERT_X(context && context->db, "ORVOLists", "Table !=NULL");
    if (!context || !context->db)
        return false;
    try {
        // The DELETE runs inside the transaction, so a failure brings the old rows back with the
        // rollback and the table is never left half written.
        Transaction tx(*context->db);
        context->db->exec(QStringLiteral("DELETE FROM %1;").arg(Quoted(table)));
        work(*context->db);
        // Reached only when every insert has run; an exception skips the commit.
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        failed(table, QString::fromUtf8(e.what()));
        return false;
    }
}

// Column positions are looked up by name once per statement, then each row is read into a fresh
// record. Collecting into a local vector and moving it in at the end keeps the list unchanged if
// any row throws.
template <typename R>
bool loadRecords(DataContext* context, const FailureReport& failed, const char* table, const Fields<R>& fields,
                 std::vector<R>& list)
{
    return guardedLoad(context, failed, table, [&](Database& db) {
        Statement rows = db.prepare(selectAll(table));
        const std::vector<int> columns = FieldColumns(rows, fields);
        std::vector<R> loaded;
        while (rows.step()) {
            R record;
            ReadFields(rows, columns, fields, record);
            loaded.push_back(std::move(record));
        }
        list = std::move(loaded);
    });
}

// positionColumn, when given, is written as the element's index + 1.
template <typename R>
bool saveRecords(DataContext* context, const FailureReport& failed, const char* table, const Fields<R>& fields,
                 const std::vector<R>& list, const char* positionColumn = nullptr)
{
    // The insert is prepared once and reset before each row. Parameters are bound from 1, with the
    // position column first when it is given, so three elements get positions 1, 2 and 3 ahead of
    // their fields.
    return guardedSave(context, failed, table, [&](Database& db) {
        QStringList columns;
        if (positionColumn)
            columns << QLatin1String(positionColumn);
        Statement insert = db.prepare(InsertSql(table, columns + ColumnNames(fields)));
        for (size_t row = 0; row < list.size(); ++row) {
            insert.reset();
            int index = 1;
            if (positionColumn)
                insert.bind(index++, static_cast<int>(row + 1));
            BindFields(insert, index, fields, list[row]);
            insert.run();
        }
    });
}

// Reads a single named text column from each row. Any position column is not read back, because
// rowid order already carries the sequence.
bool loadTexts(DataContext* context, const FailureReport& failed, const char* table, const char* column,
               std::vector<QString>& list)
{
    return guardedLoad(context, failed, table, [&](Database& db) {
        Statement rows = db.prepare(selectAll(table));
        const int c = rows.column(QLatin1String(column));
        std::vector<QString> loaded;
        while (rows.step())
            loaded.push_back(rows.text(c));
        list = std::move(loaded);
    });
}

// Each string is stored with its 1-based position, so the list {"A","B"} becomes the rows (1,"A")
// and (2,"B").
bool saveTexts(DataContext* context, const FailureReport& failed, const char* table, const char* positionColumn,
               const char* column, const std::vector<QString>& list)
{
    return guardedSave(context, failed, table, [&](Database& db) {
        Statement insert = db.prepare(InsertSql(table, {QLatin1String(positionColumn), QLatin1String(column)}));
        for (size_t row = 0; row < list.size(); ++row) {
            insert.reset();
            insert.bindAll(static_cast<int>(row + 1), list[row]).run();
        }
    });
}

// The shipping companies share the client record but not the last five columns.
constexpr size_t kShippingCompanyFields = 14;

// Built once, as a function-local static. The entry order matters: shippingCompanyFields takes a
// prefix of it, and saveRecords binds values in this order.
const Fields<SCompanies>& companyFields()
{
    static const Fields<SCompanies> fields = {
        {"CompanyID", &SCompanies::CompanyID},
        {"CompanyName", &SCompanies::CompanyName},
        {"PhoneNumber1", &SCompanies::PhoneNumber1},
        {"PhoneNumber2", &SCompanies::PhoneNumber2},
        {"Email", &SCompanies::Email},
        {"ContactName", &SCompanies::ContactName},
        {"AccountNumber", &SCompanies::AccountNumber},
        {"Street1", &SCompanies::Street1},
        {"Street2", &SCompanies::Street2},
        {"City", &SCompanies::City},
        {"State", &SCompanies::State},
        {"Country", &SCompanies::Country},
        {"CountryCode", &SCompanies::CountryCode},
        {"PostalCode", &SCompanies::PostalCode},
        {"Server", &SCompanies::Server},
        {"Port", &SCompanies::Port},
        {"Username", &SCompanies::Username},
        {"Password", &SCompanies::Password},
        {"LabEmail", &SCompanies::LabEmail},
    };
    return fields;
}

const Fields<SCompanies>& shippingCompanyFields()
{
    // Copies the first kShippingCompanyFields entries, CompanyID through PostalCode. The shipping
    // table is therefore read and written without Server, Port, Username, Password or LabEmail.
    static const Fields<SCompanies> fields(companyFields().begin(), companyFields().begin() + kShippingCompanyFields);
    return fields;
}

const Fields<SPersonnel>& personnelFields()
{
    static const Fields<SPersonnel> fields = {
        {"PersonnelID", &SPersonnel::PersonnelID},
        {"FirstName", &SPersonnel::FirstName},
        {"LastName", &SPersonnel::LastName},
        {"Department", &SPersonnel::Department},
        {"Title", &SPersonnel::Title},
        {"Email", &SPersonnel::Email},
        {"PhoneNumber", &SPersonnel::PhoneNumber},
        {"CellNumber", &SPersonnel::CellNumber},
        {"CountryCode", &SPersonnel::CountryCode},
        {"Office", &SPersonnel::Office},
        {"Notes", &SPersonnel::Notes},
        {"Accreditation", &SPersonnel::Accreditation},
        {"Username", &SPersonnel::Username},
        {"Password", &SPersonnel::Password},
        {"Type", &SPersonnel::Type},
    };
    return fields;
}

// Only loaded in this file. No save exists for it, and ClearPredefinedListTables empties its
// table.
const Fields<SCountryCode>& countryCodeFields()
{
    static const Fields<SCountryCode> fields = {
        {"Country", &SCountryCode::Country},
        {"Code", &SCountryCode::Code},
    };
    return fields;
}

const Fields<SRegLimits>& regLimitFields()
{
    static const Fields<SRegLimits> fields = {
        {"RegID", &SRegLimits::RegID},
        {"LimitID", &SRegLimits::LimitID},
        {"Matrix", &SRegLimits::Matrix},
        {"Description", &SRegLimits::Description},
        {"SoilTexture", &SRegLimits::SoilTexture},
        {"Depths", &SRegLimits::Depths},
        {"Zoning", &SRegLimits::Zoning},
    };
    return fields;
}

const Fields<SRegulations>& regulationFields()
{
    static const Fields<SRegulations> fields = {
        {"RegID", &SRegulations::RegID},
        {"Organization", &SRegulations::Organization},
        {"State", &SRegulations::State},
        {"Country", &SRegulations::Country},
        {"DateIssued", &SRegulations::DateIssued},
        {"Type", &SRegulations::Type},
        {"Description", &SRegulations::Description},
    };
    return fields;
}

// Saved with an extra IDX position column that is not listed here, so a load ignores IDX and
// relies on rowid order.
const Fields<SParameterCriteriaLimits>& criteriaLimitFields()
{
    static const Fields<SParameterCriteriaLimits> fields = {
        {"RegID", &SParameterCriteriaLimits::RegID},
        {"LimitID", &SParameterCriteriaLimits::LimitID},
        {"ParameterID", &SParameterCriteriaLimits::ParameterID},
        {"CASRegistryNumber", &SParameterCriteriaLimits::CASRegistryNumber},
        {"Parameter", &SParameterCriteriaLimits::Parameter},
        {"CriteriaLimit", &SParameterCriteriaLimits::CriteriaLimit},
        {"LimitUnits", &SParameterCriteriaLimits::LimitUnits},
    };
    return fields;
}

const Fields<SParameters>& parameterFields()
{
    static const Fields<SParameters> fields = {
        {"ParameterID", &SParameters::ParameterID}, {"CASRegistryNumber", &SParameters::CASRegistryNumber},
        {"Parameter", &SParameters::Parameter},     {"AliasName", &SParameters::AliasName},
        {"AliasCode", &SParameters::AliasCode},     {"Group", &SParameters::Group},
        {"GroupIndex", &SParameters::GroupIndex},   {"Dissolved", &SParameters::Dissolved},
    };
    return fields;
}

const Fields<SStoragePeriods>& storagePeriodFields()
{
    static const Fields<SStoragePeriods> fields = {
        {"PeriodID", &SStoragePeriods::PeriodID},
        {"StoragePeriod", &SStoragePeriods::StoragePeriod},
        {"Units", &SStoragePeriods::Units},
    };
    return fields;
}

const Fields<SMethod>& methodFields()
{
    static const Fields<SMethod> fields = {
        {"Code", &SMethod::Code},
        {"Method", &SMethod::Method},
    };
    return fields;
}

const Fields<SContainers>& containerFields()
{
    static const Fields<SContainers> fields = {
        {"Parameter", &SContainers::Parameter},       {"Volume", &SContainers::Volume},
        {"VolumeUnits", &SContainers::VolumeUnits},   {"Container", &SContainers::Container},
        {"Preservative", &SContainers::Preservative}, {"HoldingTime", &SContainers::HoldingTime},
    };
    return fields;
}

}  // namespace

// what() joins the two parts, so table "Clients" with reason "disk full" gives "Clients: disk
// full". The parts are also kept separately.
ListError::ListError(const QString& table, const QString& reason)
    : std::runtime_error((table + QStringLiteral(": ") + reason).toStdString())
    , m_table(table)
    , m_reason(reason)
{
}

// The first failure seen inside one saveAsUnit, held until that unit's transaction is gone; failed
// tells whether the other fields are set.
struct ORVOLists::SaveFailure {
    QString table;
    QString method;
    QString message;
    bool failed = false;
};

// The context is not checked here. Each load and save checks it and its database before use.
ORVOLists::ORVOLists(DataContext* context)
    : m_context(context)
{
}

ORVOLists::~ORVOLists() = default;

// Each Load/Save method below binds a table, its field table and a member vector to the generic
// helpers. It returns true on success, and false after the failure has been handed to
// failureReport.
bool ORVOLists::LoadClients()
{
    return loadRecords(m_context, failureReport(), Tables::Clients, companyFields(), Clients);
}

bool ORVOLists::SaveClients()
{
    return saveRecords(m_context, failureReport(), Tables::Clients, companyFields(), Clients);
}

bool ORVOLists::LoadShippingCompanies()
{
    return loadRecords(m_context, failureReport(), Tables::ShippingCompanies, shippingCompanyFields(),
                       ShippingCompanies);
}

bool ORVOLists::SaveShippingCompanies()
{
    return saveRecords(m_context, failureReport(), Tables::ShippingCompanies, shippingCompanyFields(),
                       ShippingCompanies);
}

bool ORVOLists::LoadShippingMethods()
{
    // Shipping methods, parameter groups, storage locations and disposal methods are plain string
    // lists. Their position column is written on save but never read back.
    return loadTexts(m_context, failureReport(), Tables::ShippingMethods, "Method", ShippingMethods);
}

bool ORVOLists::SaveShippingMethods()
{
    return saveTexts(m_context, failureReport(), Tables::ShippingMethods, "MethodID", "Method", ShippingMethods);
}

bool ORVOLists::LoadPersonnel()
{
    return loadRecords(m_context, failureReport(), Tables::Personnel, personnelFields(), Personnel);
}

bool ORVOLists::SavePersonnel()
{
    return saveRecords(m_context, failureReport(), Tables::Personnel, personnelFields(), Personnel);
}

bool ORVOLists::LoadCountryCodes()
{
    return loadRecords(m_context, failureReport(), Tables::CountryCodes, countryCodeFields(), CountryCodes);
}

bool ORVOLists::LoadRegLimits()
{
    return loadRecords(m_context, failureReport(), Tables::RegLimits, regLimitFields(), RegLimits);
}

bool ORVOLists::LoadRegulations()
{
    return loadRecords(m_context, failureReport(), Tables::Regulations, regulationFields(), Regulations);
}

bool ORVOLists::SaveRegLimits()
{
    return saveRecords(m_context, failureReport(), Tables::RegLimits, regLimitFields(), RegLimits);
}

bool ORVOLists::SaveRegulations()
{
    return saveRecords(m_context, failureReport(), Tables::Regulations, regulationFields(), Regulations);
}

bool ORVOLists::LoadParameterCriteriaLimits()
{
    return loadRecords(m_context, failureReport(), Tables::ParameterCriteriaLimits, criteriaLimitFields(),
                       ParameterCriteriaLimits);
}

bool ORVOLists::SaveParameterCriteriaLimits()
{
    // IDX receives the element's index + 1 and is not among criteriaLimitFields.
    return saveRecords(m_context, failureReport(), Tables::ParameterCriteriaLimits, criteriaLimitFields(),
                       ParameterCriteriaLimits, "IDX");
}

bool ORVOLists::LoadParameters()
{
    if (!loadRecords(m_context, failureReport(), Tables::Parameters, parameterFields(), Parameters))
        return false;
    // A stable sort by name keeps parameters with equal names in table order. It runs only after a
    // successful load, so a failed load leaves the old order.
    std::stable_sort(Parameters.begin(), Parameters.end());
    return true;
}

bool ORVOLists::SaveParameters()
{
    // Rows are written in the current in-memory order, which after a load is the sorted order.
    return saveRecords(m_context, failureReport(), Tables::Parameters, parameterFields(), Parameters);
}

bool ORVOLists::LoadParameterGroups()
{
    return loadTexts(m_context, failureReport(), Tables::ParameterGroups, "Group", ParameterGroups);
}

bool ORVOLists::SaveParameterGroups()
{
    return saveTexts(m_context, failureReport(), Tables::ParameterGroups, "GroupID", "Group", ParameterGroups);
}

bool ORVOLists::LoadStorageLocations()
{
    return loadTexts(m_context, failureReport(), Tables::StorageLocations, "Location", StorageLocations);
}

bool ORVOLists::SaveStorageLocations()
{
    return saveTexts(m_context, failureReport(), Tables::StorageLocations, "LocationID", "Location", StorageLocations);
}

bool ORVOLists::LoadStoragePeriods()
{
    return loadRecords(m_context, failureReport(), Tables::StoragePeriods, storagePeriodFields(), StoragePeriods);
}

bool ORVOLists::SaveStoragePeriods()
{
    return saveRecords(m_context, failureReport(), Tables::StoragePeriods, storagePeriodFields(), StoragePeriods);
}

bool ORVOLists::LoadDisposalMethods()
{
    return loadTexts(m_context, failureReport(), Tables::DisposalMethods, "DisposalMethod", DisposalMethods);
}

bool ORVOLists::SaveDisposalMethods()
{
    return saveTexts(m_context, failureReport(), Tables::DisposalMethods, "MethodID", "DisposalMethod",
                     DisposalMethods);
}

bool ORVOLists::LoadAnalysisMethods()
{
    return loadRecords(m_context, failureReport(), Tables::AnalysisMethods, methodFields(), AnalysisMethods);
}

bool ORVOLists::SaveAnalysisMethods()
{
    // Analysis and prep methods share methodFields, and MethodID holds the 1-based position.
    return saveRecords(m_context, failureReport(), Tables::AnalysisMethods, methodFields(), AnalysisMethods,
                       "MethodID");
}

bool ORVOLists::LoadPrepMethods()
{
    return loadRecords(m_context, failureReport(), Tables::PrepMethods, methodFields(), PrepMethods);
}

bool ORVOLists::SavePrepMethods()
{
    return saveRecords(m_context, failureReport(), Tables::PrepMethods, methodFields(), PrepMethods, "MethodID");
}

bool ORVOLists::LoadContainers()
{
    return loadRecords(m_context, failureReport(), Tables::Containers, containerFields(), Containers);
}

bool ORVOLists::SaveContainers()
{
    return saveRecords(m_context, failureReport(), Tables::Containers, containerFields(), Containers, "ContainerID");
}

bool ORVOLists::LoadLabResultDescriptors()
{
    return guardedLoad(m_context, failureReport(), Tables::LabResultDescriptors, [&](Database& db) {
        Statement rows = db.prepare(selectAll(Tables::LabResultDescriptors));
        const int cDescriptor = rows.column(QStringLiteral("Descriptor"));
        const int cType = rows.column(QStringLiteral("Type"));
        const int cValue = rows.column(QStringLiteral("LookupValue"));
        // Consecutive rows of one name make one definition: the type of its last
        // row, the lookup values of its rows of the lookup type.
        TLabResultDescriptors loaded;
        SLabResultDescriptors working;
        QString previous;
        bool any = false;
        // Rows (pH,1,"low"), (pH,1,"high"), (Note,0,"") give pH as a lookup with values low and
        // high, followed by Note as a normal descriptor with no values.
        while (rows.step()) {
            const QString name = rows.text(cDescriptor);
            // previous is empty only before the first row has been read, so the first row starts a
            // definition instead of flushing an empty one.
            if (!previous.isEmpty() && name != previous) {
                loaded.push_back(working);
                // Only LookupValues needs clearing, because the next lines overwrite Descriptor
                // and Type.
                working.LookupValues.clear();
            }
            working.Descriptor = name;
            working.Type = rows.integer(cType);
            if (working.Type == DescriptorLookup)
                working.LookupValues << rows.text(cValue);
            previous = working.Descriptor;
            any = true;
        }
        // An empty table sets no flag, so no default record is pushed.
        if (any)
            loaded.push_back(working);
        LabResultDescriptors = std::move(loaded);
    });
}

bool ORVOLists::SaveLabResultDescriptors()
{
    return guardedSave(m_context, failureReport(), Tables::LabResultDescriptors, [&](Database& db) {
        Statement insert = db.prepare(
            InsertSql(Tables::LabResultDescriptors, {QStringLiteral("ID"), QStringLiteral("Descriptor"),
                                                     QStringLiteral("Type"), QStringLiteral("LookupValue")}));
        // IDs count rows, not definitions, so a lookup with three values takes three consecutive
        // IDs.
        int id = 1;
        auto row = [&](const SLabResultDescriptors& d, const QString& value) {
            insert.reset();
            insert.bindAll(id++, d.Descriptor, d.Type, value).run();
        };
        for (const SLabResultDescriptors& d : LabResultDescriptors) {
            // A lookup writes one row per value. Any other type, or a lookup with no values,
            // writes a single row with an empty value.
            if (d.Type == DescriptorLookup && !d.LookupValues.isEmpty()) {
                for (const QString& value : d.LookupValues)
                    row(d, value);
            } else {
                row(d, QString());
            }
        }
    });
}

bool ORVOLists::LoadAllLists()
{
    bool all = true;
    // The load is called before the && test, so every list is tried even after one fails. The
    // result is true only if all seventeen loads succeed.
    for (bool (ORVOLists::*load)() :
         {&ORVOLists::LoadShippingCompanies, &ORVOLists::LoadShippingMethods, &ORVOLists::LoadPersonnel,
          &ORVOLists::LoadCountryCodes, &ORVOLists::LoadRegulations, &ORVOLists::LoadRegLimits,
          &ORVOLists::LoadParameterCriteriaLimits, &ORVOLists::LoadParameters, &ORVOLists::LoadParameterGroups,
          &ORVOLists::LoadStorageLocations, &ORVOLists::LoadStoragePeriods, &ORVOLists::LoadDisposalMethods,
          &ORVOLists::LoadLabResultDescriptors, &ORVOLists::LoadAnalysisMethods, &ORVOLists::LoadPrepMethods,
          &ORVOLists::LoadClients, &ORVOLists::LoadContainers})
        all = (this->*load)() && all;
    return all;
}

// Empties twelve tables in one transaction. Clients, personnel, regulations, reg limits and
// criteria limits keep their rows, and the in-memory lists are left as they are. Errors are not
// caught here, so they reach the caller.
void ORVOLists::ClearPredefinedListTables()
{
    if (!m_context || !m_context->db)
        return;
    static const char* const tables[] = {
        Tables::Containers,       Tables::ShippingCompanies,    Tables::ShippingMethods, Tables::CountryCodes,
        Tables::StorageLocations, Tables::StoragePeriods,       Tables::DisposalMethods, Tables::Parameters,
        Tables::ParameterGroups,  Tables::LabResultDescriptors, Tables::AnalysisMethods, Tables::PrepMethods,
    };
    Transaction tx(*m_context->db);
    for (const char* table : tables)
        m_context->db->exec(QStringLiteral("DELETE FROM %1;").arg(Quoted(table)));
    tx.commit();
}

std::function<void(const char*, const QString&)> ORVOLists::failureReport()
{
    // m_pendingFailure is read when the callback runs, not when it is made. A load or save running
    // inside saveAsUnit therefore records into that unit's failure instead of reporting at once.
    return [this](const char* table, const QString& message) {
        if (!m_pendingFailure) {
            reportFailure(QLatin1String(table), methodText(table), message);
            return;
        }
        // The first failure is the one to tell; the unit stops at it anyway.
        if (!m_pendingFailure->failed)
            *m_pendingFailure = {QLatin1String(table), methodText(table), message, true};
    };
}

void ORVOLists::reportFailure(const QString& table, const QString& method, const QString& message)
{
    // While a RaiseFailures guard is active, this throws. Otherwise it shows the error and
    // returns, and the caller sees false.
    if (m_raiseFailures)
        throw ListError(table, message);
    ShowMethodError(method, message);
}

// The destructor puts the previous flag back, so guards nest: when an inner guard ends, an outer
// one keeps raising.
ORVOLists::RaiseFailures::RaiseFailures(ORVOLists& lists)
    : m_lists(lists)
    , m_previous(lists.m_raiseFailures)
{
    m_lists.m_raiseFailures = true;
}

ORVOLists::RaiseFailures::~RaiseFailures()
{
    m_lists.m_raiseFailures = m_previous;
}

bool ORVOLists::SaveTogether(std::initializer_list<Saver> savers)
{
    // Savers run in order inside one transaction and stop at the first false. Each saver's own
    // transaction then acts as a savepoint, so one failure undoes every earlier save in the unit.
    return saveAsUnit(QString(), QStringLiteral("ORVOLists::SaveTogether()"), [&] {
        for (Saver save : savers) {
            if (!(this->*save)())
                return false;
        }
        return true;
    });
}

bool ORVOLists::saveAsUnit(const QString& table, const QString& method, const std::function<bool()>& work)
{
    Q_ASSERT_X(m_context && m_context->db, "ORVOLists", "Table !=NULL");
    if (!m_context || !m_context->db)
        return false;
    SaveFailure failure;
    bool committed = false;
    {
        // The outer pointer is kept so that units nest: an inner unit's failure is handed to the
        // enclosing unit rather than shown.
        SaveFailure* outer = m_pendingFailure;
        m_pendingFailure = &failure;
        try {
            Transaction tx(*m_context->db);
            // A false result without an exception means a helper has already recorded its failure,
            // and the transaction is left uncommitted.
            if (work()) {
                tx.commit();
                committed = true;
            }
        } catch (const std::exception& e) {
            // An exception from work itself or from commit is recorded only if no helper recorded
            // a failure first, so the first failure is the one kept.
            if (!failure.failed)
                failure = {table, method, QString::fromUtf8(e.what()), true};
        }
        // Restored before the check below, so a failure is passed to an enclosing unit when one
        // exists. Otherwise it is reported.
        m_pendingFailure = outer;
    }
    // The transaction is rolled back by now: the error is shown over the old rows.
    if (failure.failed) {
        if (m_pendingFailure)
            *m_pendingFailure = failure;
        else
            reportFailure(failure.table, failure.method, failure.message);
    }
    return committed && !failure.failed;
}

bool ORVOLists::SaveParameterGroupsWithRenames(const GroupRenames& renames)
{
    // Copies taken before the renames are applied, so that a failed save can put the in-memory
    // lists back.
    TParameters before = Parameters;
    for (SParameters& parameter : Parameters) {
        if (const QString* renamed = RenamedGroup(renames, parameter.Group))
            parameter.Group = *renamed;
    }
    // A container row may name a group, so that the editor's container
    // look-up finds it for an analysis of that group: it follows as well.
    TContainers containersBefore = Containers;
    // Containers are saved only when a row changed, so the container table is not rewritten for
    // nothing.
    bool containersRenamed = false;
    for (SContainers& container : Containers) {
        if (const QString* renamed = RenamedGroup(renames, container.Parameter)) {
            container.Parameter = *renamed;
            containersRenamed = true;
        }
    }
    // Failures raised by this unit's own code are reported under the Lab table. A helper's failure
    // keeps the name of its own table.
    const bool saved = saveAsUnit(QLatin1String(Tables::Lab), QStringLiteral("ORVOLists::SaveParameterGroups()"), [&] {
        if (!SaveParameterGroups() || !SaveParameters() || (containersRenamed && !SaveContainers()))
            return false;
        // Every analysis to change is found before any is changed: with two
        // groups swapping names, one renamed once must not be renamed back.
        Database& db = *m_context->db;
        // For renames A→B and B→A over rows r1 (A) and r2 (B), both changes (r1,B) and (r2,A) are
        // collected before either update, so r1 ends as B.
        std::vector<std::pair<qint64, QString>> changes;
        Statement find = db.prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE \"Parameters\" = ?").arg(Quoted(Tables::Lab)));
        for (const GroupRename& rename : renames) {
            find.reset();
            find.bind(1, rename.From);
            while (find.step())
                changes.emplace_back(find.integer64(0), rename.To);
        }
        Statement update = db.prepare(
            QStringLiteral("UPDATE %1 SET \"Parameters\" = ? WHERE rowid = ?").arg(Quoted(Tables::Lab)));
        for (const auto& [rowid, to] : changes) {
            update.reset();
            update.bindAll(to, rowid).run();
        }
        return true;
    });
    if (!saved) {
        // The database was already rolled back; these moves bring the parameters and containers in
        // memory back in line with the stored rows.
        Parameters = std::move(before);
        Containers = std::move(containersBefore);
    }
    return saved;
}

}  // namespace orvo
