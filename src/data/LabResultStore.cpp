// Writing a lab analysis to its six tables and deleting it from them.
#include "data/LabResult.h"

#include "data/FieldTable.h"
#include "data/Schema.h"
#include "data/ZemoMessage.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

#include <initializer_list>
#include <type_traits>

namespace orvo {

namespace {

// A failure while writing one table, with the text its error box names it by.
struct TableFailure {
    QString method;
    QString message;
};

// Runs one table's part; any failure is raised again as that table's failure.
template <typename Work>
void tablePart(const char* method, Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        throw TableFailure{QString::fromLatin1(method), QString::fromUtf8(e.what())};
    }
}

// The header row's columns but LabID, which is the lab's own number, not the
// record's.
const Fields<TLabData>& headerFields()
{
    static const Fields<TLabData> fields = {
        {"ProjectID", &TLabData::ProjectID},
        {"ClientID", &TLabData::ClientID},
        {"LabSampleID", &TLabData::LabSampleID},
        {"SampleNumber", &TLabData::SampleNumber},
        {"Matrix", &TLabData::Matrix},
        {"USID", &TLabData::USID},
        {"DateAnalysed", &TLabData::DateAnalysed},
        {"LabReferenceID", &TLabData::LabReferenceID},
        {"Parameters", &TLabData::Parameters},
        {"RegID", &TLabData::RegID},
        {"LimitID", &TLabData::LimitID},
        {"Sequence", &TLabData::Sequence},
        {"Container", &TLabData::Container},
        {"ContainerVolume", &TLabData::ContainerVolume},
        {"ContainerVolumeUnits", &TLabData::ContainerVolumeUnits},
        {"ArrivalTemperature", &TLabData::ArrivalTemperature},
        {"ArrivalTemperatureUnits", &TLabData::ArrivalTemperatureUnits},
        {"Preservative", &TLabData::Preservative},
        {"COC", &TLabData::COC},
    };
    return fields;
}

// The header row's columns: the record's fields, then the lab's number.
QStringList headerColumns()
{
    return ColumnNames(headerFields()) << QStringLiteral("LabID");
}

// The analysis's columns that every row of the other five tables repeats.
const Fields<TLabData>& keyFields()
{
    static const Fields<TLabData> fields = {
        {"ProjectID", &TLabData::ProjectID},
        {"ClientID", &TLabData::ClientID},
        {"LabSampleID", &TLabData::LabSampleID},
    };
    return fields;
}

// A result row's own columns; its ResultID is its position, from 1.
const Fields<SParameterResult>& resultFields()
{
    static const Fields<SParameterResult> fields = {
        {"ParameterID", &SParameterResult::ParameterID},
        {"Parameter", &SParameterResult::Parameter},
        {"Concentration", &SParameterResult::Concentration},
        {"Limit", &SParameterResult::Limit},
        {"Units", &SParameterResult::Units},
        {"Detectable", &SParameterResult::Detectable},
        {"AnalyticMethod", &SParameterResult::AnalyticMethod},
        {"PrepMethod", &SParameterResult::PrepMethod},
        {"EQL", &SParameterResult::EQL},
        {"MDL", &SParameterResult::MDL},
    };
    return fields;
}

// A descriptor row's own columns; its ResultID and Level are the positions,
// from 1, of its result and of itself within the result.
const Fields<SDescriptors>& descriptorFields()
{
    static const Fields<SDescriptors> fields = {
        {"Descriptor", &SDescriptors::Descriptor},
        {"Description", &SDescriptors::Description},
        {"DescriptorID", &SDescriptors::DescriptorID},
    };
    return fields;
}

// ReceivedBy has no column.
const Fields<STracking>& trackingFields()
{
    static const Fields<STracking> fields = {
        {"DateCollected", &STracking::DateCollected},
        {"DateShippedToLab", &STracking::DateShippedToLab},
        {"DateReceivedByLab", &STracking::DateReceivedByLab},
        {"ShippingCompanyID", &STracking::ShippingCompanyID},
        {"ShippingTrackingID", &STracking::ShippingTrackingID},
        {"DateAnalysisSent", &STracking::DateAnalysisSent},
        {"DateAnalysisReceived", &STracking::DateAnalysisReceived},
        {"MethodSent", &STracking::MethodSent},
        {"DateSampleStored", &STracking::DateSampleStored},
        {"StorageLocation", &STracking::StorageLocation},
        {"StoragePeriodID", &STracking::StoragePeriodID},
        {"Disposed", &STracking::Disposed},
        {"DateSampleDisposed", &STracking::DateSampleDisposed},
        {"DisposalMethod", &STracking::DisposalMethod},
        {"ExtractionDate", &STracking::ExtractionDate},
    };
    return fields;
}

const Fields<SLabAccessRights>& accessRightsFields()
{
    static const Fields<SLabAccessRights> fields = {
        {"Restricted", &SLabAccessRights::Restricted},
        {"RestrictionType", &SLabAccessRights::RestrictionType},
        {"RestrictionLevel", &SLabAccessRights::RestrictionLevel},
    };
    return fields;
}

// An allowed person's row keeps only the name and the ID, under "ID".
const Fields<SPersonnel>& accessPersonFields()
{
    static const Fields<SPersonnel> fields = {
        {"ID", &SPersonnel::PersonnelID},
        {"FirstName", &SPersonnel::FirstName},
        {"LastName", &SPersonnel::LastName},
    };
    return fields;
}

// The INSERT of a row of one of the five tables under the header: the key
// columns, the row's position columns, then its own fields. Like every SQL
// text made from the field tables here, it is made once and kept: it depends
// only on the field tables and the schema, both fixed in the program, never
// on the database a save goes to.
template <typename R>
QString childInsertSql(const char* table, const QStringList& positions, const Fields<R>& fields)
{
    return InsertSql(table, ColumnNames(keyFields()) + positions + ColumnNames(fields));
}

// Binds a row of a childInsertSql statement.
template <typename R>
void bindChildRow(Statement& insert, const TLabData& analysis, std::initializer_list<int> positions,
                  const Fields<R>& fields, const std::type_identity_t<R>& row)
{
    int index = BindFields(insert, 1, keyFields(), analysis);
    for (int position : positions)
        insert.bind(index++, position);
    BindFields(insert, index, fields, row);
}

void deleteRows(Database& db, const char* table, const QString& key)
{
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE \"LabSampleID\" = ?").arg(Quoted(table))).bind(1, key).run();
}

}  // namespace

template <typename Body>
bool LabResult::runSave(const char* method, Body&& body)
{
    Database* db = database();
    if (!db)
        return false;
    QString failedMethod = QString::fromLatin1(method);
    QString message;
    try {
        Transaction tx(*db);
        body();
        tx.commit();
        return true;
    } catch (const TableFailure& failure) {
        // The transaction has been rolled back by now: the old rows are all there.
        failedMethod = failure.method;
        message = failure.message;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    ShowMethodError(failedMethod, message);
    return false;
}

void LabResult::writeHeader()
{
    tablePart("SaveLab()", [&] {
        Database& db = *database();
        if (!m_Stored) {
            Statement exists = db.prepare(
                QStringLiteral("SELECT 1 FROM %1 WHERE \"LabSampleID\" = ?").arg(Quoted(Tables::Lab)));
            exists.bind(1, m_LabSampleID);
            if (exists.step()) {
                throw DatabaseError(
                    QStringLiteral("A lab analysis with the key %1 is already stored.").arg(m_LabSampleID));
            }
        } else {
            // Every column, the key too, found by the key it was stored under.
            static const QString updateSql = UpdateSql(Tables::Lab, headerColumns(), "LabSampleID");
            Statement update = db.prepare(updateSql);
            const int index = BindFields(update, 1, headerFields(), *this);
            update.bind(index, m_context->LabID).bind(index + 1, m_LabSampleID).run();
            if (db.changes() > 0)
                return;
        }
        static const QString insertSql = InsertSql(Tables::Lab, headerColumns());
        Statement insert = db.prepare(insertSql);
        insert.bind(BindFields(insert, 1, headerFields(), *this), m_context->LabID).run();
    });
}

void LabResult::writeResults()
{
    tablePart("SaveLabResults()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabResults, m_LabSampleID);
        static const QString sql = childInsertSql(Tables::LabResults, {QStringLiteral("ResultID")}, resultFields());
        Statement insert = db.prepare(sql);
        int resultID = 1;
        for (const SParameterResult& r : Results) {
            insert.reset();
            bindChildRow(insert, *this, {resultID++}, resultFields(), r);
            insert.run();
        }
    });
}

void LabResult::writeDescriptors()
{
    tablePart("SaveLabDescriptor()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabDescriptors, m_LabSampleID);
        static const QString sql = childInsertSql(Tables::LabDescriptors,
                                                  {QStringLiteral("ResultID"), QStringLiteral("Level")},
                                                  descriptorFields());
        Statement insert = db.prepare(sql);
        for (size_t r = 0; r < Results.size(); ++r) {
            const TDescriptors& descriptors = Results[r].Descriptors;
            for (size_t d = 0; d < descriptors.size(); ++d) {
                insert.reset();
                bindChildRow(insert, *this, {static_cast<int>(r + 1), static_cast<int>(d + 1)}, descriptorFields(),
                             descriptors[d]);
                insert.run();
            }
        }
    });
}

void LabResult::writeTracking()
{
    tablePart("SaveLabTracking()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabTracking, m_LabSampleID);
        static const QString sql = childInsertSql(Tables::LabTracking, {}, trackingFields());
        Statement insert = db.prepare(sql);
        bindChildRow(insert, *this, {}, trackingFields(), Tracking);
        insert.run();
    });
}

void LabResult::writeAccessRights()
{
    tablePart("SaveLabAccessRights()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabAccessRights, m_LabSampleID);
        static const QString sql = childInsertSql(Tables::LabAccessRights, {}, accessRightsFields());
        Statement insert = db.prepare(sql);
        bindChildRow(insert, *this, {}, accessRightsFields(), AccessRights);
        insert.run();
    });
}

void LabResult::writeAccessPersonnel()
{
    tablePart("SaveLabAccessPersonnel()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabAccessPersonnel, m_LabSampleID);
        static const QString sql = childInsertSql(Tables::LabAccessPersonnel, {}, accessPersonFields());
        Statement insert = db.prepare(sql);
        for (const SPersonnel& person : AccessRights.Personnel) {
            insert.reset();
            bindChildRow(insert, *this, {}, accessPersonFields(), person);
            insert.run();
        }
    });
}

bool LabResult::SaveLab()
{
    const bool saved = runSave("SaveLab()", [&] {
        writeHeader();
        writeResults();
        writeDescriptors();
        writeTracking();
        writeAccessRights();
        writeAccessPersonnel();
    });
    if (saved)
        m_Stored = true;
    return saved;
}

bool LabResult::SaveLabResults()
{
    return runSave("SaveLabResults()", [&] {
        writeResults();
        writeDescriptors();
    });
}

bool LabResult::SaveLabTracking()
{
    return runSave("SaveLabTracking()", [&] { writeTracking(); });
}

bool LabResult::SaveLabAccessRights()
{
    return runSave("SaveLabAccessRights()", [&] {
        writeAccessRights();
        writeAccessPersonnel();
    });
}

bool LabResult::runDelete(const std::vector<const char*>& tables)
{
    Database* db = database();
    if (!db)
        return false;
    const char* current = tables.front();
    try {
        Transaction tx(*db);
        for (const char* table : tables) {
            current = table;
            deleteRows(*db, table, m_LabSampleID);
        }
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // Rolled back: every row of the analysis is still there.
    }
    ShowMessage(QStringLiteral("Error deleting ") + QLatin1String(current) + QStringLiteral(" WHERE LabSampleID  = '")
                    + m_LabSampleID + QLatin1Char('\''),
                QStringLiteral("Error"), PromptIcon::Error);
    return false;
}

bool LabResult::DeleteLab()
{
    const bool deleted = runDelete({Tables::Lab, Tables::LabAccessRights, Tables::LabAccessPersonnel,
                                    Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking});
    if (deleted)
        m_Stored = false;
    return deleted;
}

bool LabResult::DeleteFromTable(const char* table)
{
    const TableDef* def = FindTable(QLatin1String(table));
    if (!def || !QLatin1String(def->name).startsWith(QLatin1String("LX_")))
        return false;
    return runDelete({def->name});
}

}  // namespace orvo
