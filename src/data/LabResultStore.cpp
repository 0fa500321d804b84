// Writing a lab analysis to its six tables and deleting it from them.
#include "data/LabResult.h"

#include "data/Schema.h"
#include "data/ZemoMessage.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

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

QString insertSql(const char* table)
{
    const TableDef* def = FindTable(QLatin1String(table));
    QStringList names;
    QStringList marks;
    for (const ColumnDef& column : def->columns) {
        names << Quoted(column.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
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

// Columns are bound in the order the schema lists them.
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
            db.prepare(QStringLiteral("UPDATE %1 SET \"ProjectID\" = ?, \"ClientID\" = ?, \"LabID\" = ?, "
                                      "\"LabSampleID\" = ?, \"SampleNumber\" = ?, \"Matrix\" = ?, \"USID\" = ?, "
                                      "\"DateAnalysed\" = ?, \"LabReferenceID\" = ?, \"Parameters\" = ?, "
                                      "\"RegID\" = ?, \"LimitID\" = ?, \"Sequence\" = ?, \"Container\" = ?, "
                                      "\"ContainerVolume\" = ?, \"ContainerVolumeUnits\" = ?, "
                                      "\"ArrivalTemperature\" = ?, \"ArrivalTemperatureUnits\" = ?, "
                                      "\"Preservative\" = ?, \"COC\" = ? WHERE \"LabSampleID\" = ?")
                           .arg(Quoted(Tables::Lab)))
                .bindAll(ProjectID, ClientID, m_context->LabID, LabSampleID, SampleNumber, Matrix, USID,
                         DateAnalysed, LabReferenceID, Parameters, RegID, LimitID, Sequence, Container,
                         ContainerVolume, ContainerVolumeUnits, ArrivalTemperature, ArrivalTemperatureUnits,
                         Preservative, COC, m_LabSampleID)
                .run();
            if (db.changes() > 0)
                return;
        }
        db.prepare(insertSql(Tables::Lab))
            .bindAll(ProjectID, ClientID, m_context->LabID, LabSampleID, SampleNumber, Matrix, USID, DateAnalysed,
                     LabReferenceID, Parameters, RegID, LimitID, Sequence, Container, ContainerVolume,
                     ContainerVolumeUnits, ArrivalTemperature, ArrivalTemperatureUnits, Preservative, COC)
            .run();
    });
}

void LabResult::writeResults()
{
    tablePart("SaveLabResults()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabResults, m_LabSampleID);
        Statement insert = db.prepare(insertSql(Tables::LabResults));
        int resultID = 1;
        for (const SParameterResult& r : Results) {
            insert.reset();
            insert
                .bindAll(ProjectID, ClientID, LabSampleID, resultID++, r.ParameterID, r.Parameter, r.Concentration,
                         r.Limit, r.Units, r.Detectable, r.AnalyticMethod, r.PrepMethod, r.EQL, r.MDL)
                .run();
        }
    });
}

void LabResult::writeDescriptors()
{
    tablePart("SaveLabDescriptor()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabDescriptors, m_LabSampleID);
        Statement insert = db.prepare(insertSql(Tables::LabDescriptors));
        for (size_t r = 0; r < Results.size(); ++r) {
            const TDescriptors& descriptors = Results[r].Descriptors;
            for (size_t d = 0; d < descriptors.size(); ++d) {
                insert.reset();
                insert
                    .bindAll(ClientID, ProjectID, LabSampleID, static_cast<int>(r + 1), static_cast<int>(d + 1),
                             descriptors[d].Descriptor, descriptors[d].Description, descriptors[d].DescriptorID)
                    .run();
            }
        }
    });
}

void LabResult::writeTracking()
{
    tablePart("SaveLabTracking()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabTracking, m_LabSampleID);
        const STracking& t = Tracking;
        db.prepare(insertSql(Tables::LabTracking))
            .bindAll(ProjectID, ClientID, LabSampleID, t.DateCollected, t.DateShippedToLab, t.DateReceivedByLab,
                     t.ShippingCompanyID, t.ShippingTrackingID, t.DateAnalysisSent, t.DateAnalysisReceived,
                     t.MethodSent, t.DateSampleStored, t.StorageLocation, t.StoragePeriodID, t.Disposed,
                     t.DateSampleDisposed, t.DisposalMethod, t.ExtractionDate)
            .run();
    });
}

void LabResult::writeAccessRights()
{
    tablePart("SaveLabAccessRights()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabAccessRights, m_LabSampleID);
        db.prepare(insertSql(Tables::LabAccessRights))
            .bindAll(ProjectID, ClientID, LabSampleID, AccessRights.Restricted, AccessRights.RestrictionType,
                     AccessRights.RestrictionLevel)
            .run();
    });
}

void LabResult::writeAccessPersonnel()
{
    tablePart("SaveLabAccessPersonnel()", [&] {
        Database& db = *database();
        deleteRows(db, Tables::LabAccessPersonnel, m_LabSampleID);
        Statement insert = db.prepare(insertSql(Tables::LabAccessPersonnel));
        for (const SPersonnel& person : AccessRights.Personnel) {
            insert.reset();
            insert.bindAll(ProjectID, ClientID, LabSampleID, person.PersonnelID, person.FirstName, person.LastName)
                .run();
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
