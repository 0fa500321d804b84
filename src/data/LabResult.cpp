/*
 * Reads lab analyses from the database. LabResultList::LoadAll reads every header row of the lab
 * table into LabResult objects, and each LabResult reads its results, descriptors, tracking and
 * access rights later, selecting by its LabSampleID. Each LabResult keeps index copies of some
 * header fields, which setIndexCopies refreshes after the record changes. The detail reads key on
 * the m_LabSampleID copy, so that copy must match the record. The readers build new values aside
 * and put them in place only at the end. Without a database, the loads return true and change
 * nothing.
 */
#include "data/LabResult.h"

#include "data/Schema.h"
#include "data/SharedTexts.h"
#include "platform/Database.h"

#include <algorithm>
#include <unordered_map>

namespace orvo {

namespace {

QString selectByKey(const char* table)
{
    // Rows come back in the order they were inserted (rowid). This keeps results and people in the
    // order they were written. The key is always parameter 1.
    return QStringLiteral("SELECT * FROM %1 WHERE \"LabSampleID\" = ? ORDER BY rowid").arg(Quoted(table));
}

}  // namespace

// ------------------------------------------------------------------ LabResult

LabResult::LabResult(TLabData data, DataContext* context)
    : TLabData(std::move(data))
    , m_context(context)
{
    // The detail reads select by m_LabSampleID, not by LabSampleID, so the copies must be set
    // before any load.
    setIndexCopies();
}

LabResult::~LabResult() = default;

void LabResult::setIndexCopies()
{
    SetClientID(ClientID);
    SetLabReferenceID(LabReferenceID);
    SetLabSampleID(LabSampleID);
    SetProjectID(ProjectID);
    SetSampleNumber(SampleNumber);
    SetParameters(Parameters);
    SetDateAnalysed(DateAnalysed);
}

void LabResult::SetLabData(TLabData data)
{
    // Replaces the whole record through the base class. The index copies are refreshed next;
    // otherwise they would keep the old key and the old listing values.
    static_cast<TLabData&>(*this) = std::move(data);
    setIndexCopies();
}

TLabData LabResult::GetLabData() const
{
    // A sliced copy: the record alone, without the index copies, context or stored flag.
    return static_cast<const TLabData&>(*this);
}

Database* LabResult::database() const
{
    // Null when there is no context or the context has no database. The read helpers dereference
    // it without a check, so each Load method tests it first.
    return m_context ? m_context->db : nullptr;
}

TParameterResults LabResult::readResults() const
{
    Database& db = *database();
    Statement rows = db.prepare(selectByKey(Tables::LabResults));
    rows.bind(1, m_LabSampleID);
    // The analysis's descriptors come in one statement and are handed to
    // their results by ResultID: a statement per result would walk every
    // descriptor of the analysis again for each result.
    Statement descriptors = db.prepare(selectByKey(Tables::LabDescriptors));
    descriptors.bind(1, m_LabSampleID);

    // Column positions are looked up once before stepping, not once per row.
    const int cParameterID = rows.column(QStringLiteral("ParameterID"));
    const int cParameter = rows.column(QStringLiteral("Parameter"));
    const int cConcentration = rows.column(QStringLiteral("Concentration"));
    const int cLimit = rows.column(QStringLiteral("Limit"));
    const int cUnits = rows.column(QStringLiteral("Units"));
    const int cDetectable = rows.column(QStringLiteral("Detectable"));
    const int cAnalyticMethod = rows.column(QStringLiteral("AnalyticMethod"));
    const int cPrepMethod = rows.column(QStringLiteral("PrepMethod"));
    const int cEQL = rows.column(QStringLiteral("EQL"));
    const int cMDL = rows.column(QStringLiteral("MDL"));
    const int cResultID = rows.column(QStringLiteral("ResultID"));
    const int cDescriptorResultID = descriptors.column(QStringLiteral("ResultID"));
    const int cDescriptor = descriptors.column(QStringLiteral("Descriptor"));
    const int cDescription = descriptors.column(QStringLiteral("Description"));
    const int cDescriptorID = descriptors.column(QStringLiteral("DescriptorID"));

    // Units, methods and descriptor names repeat down an analysis.
    SharedTexts units, analyticMethods, prepMethods, descriptorNames;

    TParameterResults results;
    std::vector<int> resultIDs;
    // Each result's ResultID goes into a side list at the same index, so descriptors can be
    // matched once all results are read.
    while (rows.step()) {
        SParameterResult& result = results.emplace_back();
        result.ParameterID = rows.integer(cParameterID);
        result.Parameter = rows.text(cParameter);
        result.Concentration = rows.real(cConcentration);
        result.Limit = rows.real(cLimit);
        result.Units = units.Get(rows.utf8(cUnits));
        result.Detectable = rows.flag(cDetectable);
        result.AnalyticMethod = analyticMethods.Get(rows.utf8(cAnalyticMethod));
        result.PrepMethod = prepMethods.Get(rows.utf8(cPrepMethod));
        result.EQL = rows.real(cEQL);
        result.MDL = rows.real(cMDL);
        resultIDs.push_back(rows.integer(cResultID));
    }
    // With no results no descriptor can belong anywhere, so the descriptor statement is never
    // stepped.
    if (results.empty())
        return results;

    // A descriptor belongs to every result whose ResultID, read as a whole
    // number, equals its own stored whole number; one whose ResultID is
    // empty, text or a fraction belongs to none.
    struct Owned {
        TDescriptors descriptors;
        int results = 0;  // results still to be given them
    };
    std::unordered_map<qint64, Owned> byResult;
    while (descriptors.step()) {
        // A ResultID not stored as an integer is skipped, as the rule above says.
        if (!descriptors.isInteger(cDescriptorResultID))
            continue;
        SDescriptors& descriptor = byResult[descriptors.integer64(cDescriptorResultID)].descriptors.emplace_back();
        descriptor.Descriptor = descriptorNames.Get(descriptors.utf8(cDescriptor));
        descriptor.Description = descriptors.text(cDescription);
        descriptor.DescriptorID = descriptors.integer(cDescriptorID);
    }
    // Counts how many results share each ResultID, so that the last of them can take the
    // descriptors by move instead of by copy.
    for (const int id : resultIDs) {
        if (const auto found = byResult.find(id); found != byResult.end())
            ++found->second.results;
    }
    for (auto& [id, owned] : byResult) {
        // Orders each group by DescriptorID. Because the sort is stable, descriptors with equal
        // IDs keep their rowid order.
        std::stable_sort(owned.descriptors.begin(), owned.descriptors.end(),
                         [](const SDescriptors& a, const SDescriptors& b) { return a.DescriptorID < b.DescriptorID; });
    }
    for (size_t i = 0; i < results.size(); ++i) {
        const auto found = byResult.find(resultIDs[i]);
        if (found == byResult.end())
            continue;
        Owned& owned = found->second;
        // Example: ResultIDs 1, 1, 2. Id 1 has a count of 2, so the first result copies the list
        // and the second moves it. Id 2 has a count of 1 and moves at once.
        results[i].Descriptors = --owned.results == 0 ? std::move(owned.descriptors) : owned.descriptors;
    }
    return results;
}

bool LabResult::readTracking(STracking& tracking) const
{
    Statement row = database()->prepare(selectByKey(Tables::LabTracking));
    row.bind(1, m_LabSampleID);
    // With no row this returns false and the caller's tracking stays as passed in. Only the first
    // row is read, and ReceivedBy is never touched.
    if (!row.step())
        return false;
    tracking.DateCollected = row.real(QStringLiteral("DateCollected"));
    tracking.DateShippedToLab = row.real(QStringLiteral("DateShippedToLab"));
    tracking.DateReceivedByLab = row.real(QStringLiteral("DateReceivedByLab"));
    tracking.ShippingCompanyID = row.integer(QStringLiteral("ShippingCompanyID"));
    tracking.ShippingTrackingID = row.text(QStringLiteral("ShippingTrackingID"));
    tracking.DateAnalysisSent = row.real(QStringLiteral("DateAnalysisSent"));
    tracking.DateAnalysisReceived = row.real(QStringLiteral("DateAnalysisReceived"));
    tracking.MethodSent = row.text(QStringLiteral("MethodSent"));
    tracking.DateSampleStored = row.real(QStringLiteral("DateSampleStored"));
    tracking.StorageLocation = row.text(QStringLiteral("StorageLocation"));
    tracking.StoragePeriodID = row.integer(QStringLiteral("StoragePeriodID"));
    tracking.Disposed = row.flag(QStringLiteral("Disposed"));
    tracking.DateSampleDisposed = row.real(QStringLiteral("DateSampleDisposed"));
    tracking.DisposalMethod = row.text(QStringLiteral("DisposalMethod"));
    tracking.ExtractionDate = row.real(QStringLiteral("ExtractionDate"));
    return true;
}

bool LabResult::readAccessRights(SLabAccessRights& rights) const
{
    Statement rows = database()->prepare(selectByKey(Tables::LabAccessRights));
    rows.bind(1, m_LabSampleID);
    bool found = false;
    // Should there be several rows, the last one counts.
    while (rows.step()) {
        rights.Restricted = rows.flag(QStringLiteral("Restricted"));
        rights.RestrictionType = rows.text(QStringLiteral("RestrictionType"));
        rights.RestrictionLevel = rows.text(QStringLiteral("RestrictionLevel"));
        found = true;
    }
    // False when there is no row; rights then keeps whatever the caller passed in.
    return found;
}

TPersonnel LabResult::readAccessPersonnel() const
{
    Statement rows = database()->prepare(selectByKey(Tables::LabAccessPersonnel));
    rows.bind(1, m_LabSampleID);
    TPersonnel people;
    while (rows.step()) {
        SPersonnel person;
        // The store writes the person's ID under the column "ID", not "PersonnelID".
        person.PersonnelID = rows.integer(QStringLiteral("ID"));
        person.FirstName = rows.text(QStringLiteral("FirstName"));
        person.LastName = rows.text(QStringLiteral("LastName"));
        people.push_back(std::move(person));
    }
    return people;
}

bool LabResult::LoadLabResults()
{
    // With no database there is nothing to read. The call reports success and the analysis is left
    // unchanged.
    if (!database())
        return true;
    Results = readResults();
    return true;
}

bool LabResult::LoadLabTracking()
{
    if (!database())
        return true;
    // Starts from the current tracking, so a missing row leaves everything as it was and
    // ReceivedBy, which has no column, survives.
    STracking tracking = Tracking;
    if (readTracking(tracking))
        Tracking = std::move(tracking);
    return true;
}

bool LabResult::LoadLabAccessRights()
{
    if (!database())
        return true;
    SLabAccessRights rights = AccessRights;
    // The found flag is ignored. With no rights row the old flag, type and level stay, but
    // Personnel is always replaced, possibly by an empty list.
    readAccessRights(rights);
    rights.Personnel = readAccessPersonnel();
    AccessRights = std::move(rights);
    return true;
}

bool LabResult::LoadDetails()
{
    if (!database())
        return true;
    // Everything is read first and only then put in place, so that a failure
    // part-way leaves the analysis in memory as it was.
    TParameterResults results = readResults();
    STracking tracking = Tracking;
    // A missing tracking or rights row keeps the old values, the same as the single loads do.
    readTracking(tracking);
    SLabAccessRights rights = AccessRights;
    readAccessRights(rights);
    rights.Personnel = readAccessPersonnel();

    Results = std::move(results);
    Tracking = std::move(tracking);
    AccessRights = std::move(rights);
    return true;
}

// -------------------------------------------------------------- LabResultList

LabResultList::LabResultList(DataContext* context)
    : m_context(context)
{
}

LabResultList::~LabResultList()
{
    // Destroys every owned LabResult. Pointers from Find, Add or operator[] dangle after this.
    Clear();
}

bool LabResultList::LoadAll()
{
    // Loads only once per list. Later calls return true without rereading, even if the database
    // has changed since.
    if (m_Loaded)
        return true;
    // Returns false here, because m_Loaded is still false. The list stays unloaded, so a later
    // call with a database can try again.
    if (!m_context || !m_context->db)
        return m_Loaded;

    // Headers come in insertion order, which becomes the list's order.
    Statement rows = m_context->db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Quoted(Tables::Lab)));
    const int cClientID = rows.column(QStringLiteral("ClientID"));
    const int cLabReferenceID = rows.column(QStringLiteral("LabReferenceID"));
    const int cLabSampleID = rows.column(QStringLiteral("LabSampleID"));
    const int cProjectID = rows.column(QStringLiteral("ProjectID"));
    const int cSampleNumber = rows.column(QStringLiteral("SampleNumber"));
    const int cMatrix = rows.column(QStringLiteral("Matrix"));
    const int cUSID = rows.column(QStringLiteral("USID"));
    const int cParameters = rows.column(QStringLiteral("Parameters"));
    const int cDateAnalysed = rows.column(QStringLiteral("DateAnalysed"));
    const int cRegID = rows.column(QStringLiteral("RegID"));
    const int cLimitID = rows.column(QStringLiteral("LimitID"));
    const int cSequence = rows.column(QStringLiteral("Sequence"));
    const int cContainer = rows.column(QStringLiteral("Container"));
    const int cContainerVolume = rows.column(QStringLiteral("ContainerVolume"));
    const int cContainerVolumeUnits = rows.column(QStringLiteral("ContainerVolumeUnits"));
    const int cPreservative = rows.column(QStringLiteral("Preservative"));
    const int cArrivalTemperature = rows.column(QStringLiteral("ArrivalTemperature"));
    const int cArrivalTemperatureUnits = rows.column(QStringLiteral("ArrivalTemperatureUnits"));
    const int cCOC = rows.column(QStringLiteral("COC"));

    // Most columns repeat a few values (matrix, units, container, project,
    // parameters): each distinct value is decoded once and shared by every
    // analysis that has it.
    enum {
        tLabReferenceID,
        tLabSampleID,
        tProjectID,
        tSampleNumber,
        tMatrix,
        tUSID,
        tParameters,
        tSequence,
        tContainer,
        tContainerVolumeUnits,
        tPreservative,
        tArrivalTemperatureUnits,
        tCOC,
        tCount
    };
    SharedTexts texts[tCount];

    // Read into a side list first: a failure part-way leaves the catalogue as it was.
    std::vector<std::unique_ptr<LabResult>> loaded;
    while (rows.step()) {
        // Filled in place: the record is large, and moving it in costs as much as reading it.
        auto entry = std::make_unique<LabResult>(TLabData(), m_context);
        LabResult& data = *entry;
        data.ClientID = rows.integer(cClientID);
        data.LabReferenceID = texts[tLabReferenceID].Get(rows.utf8(cLabReferenceID));
        data.LabSampleID = texts[tLabSampleID].Get(rows.utf8(cLabSampleID));
        data.ProjectID = texts[tProjectID].Get(rows.utf8(cProjectID));
        data.SampleNumber = texts[tSampleNumber].Get(rows.utf8(cSampleNumber));
        data.Matrix = texts[tMatrix].Get(rows.utf8(cMatrix));
        data.USID = texts[tUSID].Get(rows.utf8(cUSID));
        data.Parameters = texts[tParameters].Get(rows.utf8(cParameters));
        data.DateAnalysed = rows.real(cDateAnalysed);
        data.RegID = rows.integer(cRegID);
        data.LimitID = rows.integer(cLimitID);
        data.Sequence = texts[tSequence].Get(rows.utf8(cSequence));
        data.Container = texts[tContainer].Get(rows.utf8(cContainer));
        data.ContainerVolume = rows.real(cContainerVolume);
        data.ContainerVolumeUnits = texts[tContainerVolumeUnits].Get(rows.utf8(cContainerVolumeUnits));
        data.Preservative = texts[tPreservative].Get(rows.utf8(cPreservative));
        data.ArrivalTemperature = rows.real(cArrivalTemperature);
        data.ArrivalTemperatureUnits = texts[tArrivalTemperatureUnits].Get(rows.utf8(cArrivalTemperatureUnits));
        data.COC = texts[tCOC].Get(rows.utf8(cCOC));
        // The constructor took its index copies from an empty record, so they are refreshed once
        // the fields are filled.
        entry->setIndexCopies();
        // Marked stored, so a later SaveLab updates this header row instead of refusing its key as
        // already present.
        entry->SetStored(true);
        loaded.push_back(std::move(entry));
    }
    // Appended, not replaced: analyses added with Add before loading stay ahead of the loaded
    // ones.
    m_LabResults.reserve(m_LabResults.size() + loaded.size());
    for (auto& entry : loaded)
        m_LabResults.push_back(std::move(entry));
    m_Loaded = true;
    return true;
}

// Linear search on the index copy of LabSampleID. With duplicate keys only the earliest is found;
// -1 when the key is absent.
int LabResultList::IndexOf(const QString& key) const
{
    for (size_t i = 0; i < m_LabResults.size(); ++i) {
        if (m_LabResults[i]->GetLabSampleID() == key)
            return static_cast<int>(i);
    }
    return -1;
}

LabResult* LabResultList::Find(const QString& key) const
{
    const int index = IndexOf(key);
    return index < 0 ? nullptr : m_LabResults[index].get();
}

LabResult* LabResultList::Add(const TLabData& data)
{
    // The new analysis is not stored yet, so its first SaveLab inserts it and refuses a key
    // already in the database.
    m_LabResults.push_back(std::make_unique<LabResult>(data, m_context));
    return m_LabResults.back().get();
}

bool LabResultList::Remove(const QString& key)
{
    const int index = IndexOf(key);
    if (index < 0)
        return false;
    // The database rows are deleted first. If that fails, the analysis stays in the list and false
    // is returned.
    if (!m_LabResults[index]->DeleteLab())
        return false;
    m_LabResults.erase(m_LabResults.begin() + index);
    return true;
}

void LabResultList::Clear()
{
    m_LabResults.clear();
}

void LabResultList::RenameSelections(const GroupRenames& renames)
{
    // Only memory is changed here. The database already holds the new names.
    if (renames.empty())
        return;
    for (const std::unique_ptr<LabResult>& entry : m_LabResults) {
        // Both the record's Parameters and its index copy are set, so GetParameters agrees with
        // the field.
        if (const QString* renamed = RenamedGroup(renames, entry->Parameters)) {
            entry->Parameters = *renamed;
            entry->SetParameters(*renamed);
        }
    }
}

}  // namespace orvo
