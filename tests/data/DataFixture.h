// A fresh database file with every table, a data context over it and a
// recording prompter, for the data-layer tests.
#pragma once

#include "data/DataContext.h"
#include "data/LabData.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Prompt.h"
#include "support/AnalysisBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvo::test {

// Members are built in declaration order, so folder exists before db opens its file inside it, and
// prompts exists before scope takes it. Destruction runs in reverse, which closes db before the
// folder goes and ends scope before prompts.
class DataFixture : public ::testing::Test {
protected:
    // The database is created with every schema statement applied, and the fixture context points
    // at it.
    DataFixture()
        : db(Database::create(folder.file(QStringLiteral("ORVO_Lab.db")), QString(), SchemaStatements()))
        , scope(prompts)
    {
        context.db = db.get();
        context.LabID = 7;
    }

    // Returns column 0 of the first row, so the SQL must yield one integer row first.
    int count(const QString& sql)
    {
        Statement st = db->prepare(sql);
        st.step();
        return st.integer(0);
    }
    // Quoted wraps the table name, so names that clash with SQL words still work.
    int rows(const char* table) { return count(QStringLiteral("SELECT count(*) FROM %1").arg(Quoted(table))); }

    // Makes every insert into (or update of) a table fail with "boom".
    void failOn(const char* table, const char* event = "INSERT")
    {
        // The trigger runs before the chosen event and aborts the statement with the message boom.
        // It is named after the table alone, so each table takes one such trigger.
        db->exec(QStringLiteral("CREATE TRIGGER \"fail_%1\" BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'boom'); END;")
                     .arg(QLatin1String(table), QLatin1String(event), Quoted(table)));
    }

    TempFolder folder;
    std::unique_ptr<Database> db;
    DataContext context;
    RecordingPrompter prompts;
    ScopedPrompter scope;
};

// An analysis with two results (three descriptors each), tracking, and two
// allowed people.
inline TLabData SampleAnalysis(const QString& key)
{
    // The key makes the reference and project texts distinct, so several sample analyses can sit
    // in one database.
    TLabData d = AnalysisBuilder(key, QStringLiteral("REF-") + key, 4)
                     .Sample(QStringLiteral("P-") + key, QStringLiteral("S-1"), QStringLiteral("Water"))
                     .Analysed(QStringLiteral("Lead;Zinc"), 46000.5)
                     .Limits(2, 3)
                     .Container(250, QStringLiteral("mL"), QStringLiteral("Glass"), QStringLiteral("HNO3"))
                     .Arrival(4.5, QStringLiteral("Celsius"));
    d.USID = QStringLiteral("U1");
    d.Sequence = QStringLiteral("9");
    d.COC = QStringLiteral("C-77");
    for (int r = 0; r < 2; ++r) {
        SParameterResult result = ParameterResult(r == 0 ? QStringLiteral("Lead") : QStringLiteral("Zinc"), 10 + r,
                                                  0.125 + r, QStringLiteral("mg/L"), r == 0);
        result.Limit = 5;
        result.AnalyticMethod = QStringLiteral("EPA 200.8");
        result.PrepMethod = QStringLiteral("EPA 3015");
        result.EQL = 0.01;
        result.MDL = 0.005;
        for (int k = 0; k < 3; ++k)
            result.Descriptors.push_back({QStringLiteral("D%1").arg(k), QStringLiteral("v%1%2").arg(r).arg(k), k});
        d.Results.push_back(result);
    }
    // Every tracking date gets a distinct value, so any two fields stored in swapped columns would
    // show up in a comparison.
    d.Tracking.DateCollected = 45990;
    d.Tracking.DateShippedToLab = 45991;
    d.Tracking.DateReceivedByLab = 45992.25;
    d.Tracking.ShippingCompanyID = 3;
    d.Tracking.MethodSent = QStringLiteral("Overnight");
    d.Tracking.ShippingTrackingID = QStringLiteral("TRK1");
    d.Tracking.DateAnalysisSent = 45995;
    d.Tracking.DateAnalysisReceived = 45996;
    d.Tracking.DateSampleStored = 45993;
    d.Tracking.StorageLocation = QStringLiteral("Fridge 2");
    d.Tracking.StoragePeriodID = 1;
    d.Tracking.Disposed = true;
    d.Tracking.DateSampleDisposed = 46010;
    d.Tracking.DisposalMethod = QStringLiteral("Incineration");
    d.Tracking.ExtractionDate = 45994;
    d.AccessRights.Restricted = true;
    d.AccessRights.RestrictionType = QStringLiteral("Personnel");
    d.AccessRights.RestrictionLevel = QStringLiteral("Power User");
    SPersonnel a;
    a.PersonnelID = 1;
    a.FirstName = QStringLiteral("Ada");
    a.LastName = QStringLiteral("Byron");
    SPersonnel b;
    b.PersonnelID = 2;
    b.FirstName = QStringLiteral("Marie");
    b.LastName = QStringLiteral("Curie");
    // Two allowed people with distinct IDs, so both the order and the count of access rows can be
    // checked.
    d.AccessRights.Personnel = {a, b};
    return d;
}

}  // namespace orvo::test
