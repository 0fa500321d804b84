// The benchmarks' stored analysis: one database with an analysis of 200
// results (or as many as asked for) with 3 descriptors each, the lists it
// refers to and the catalogue that holds it; and its opening in the lab editor.
#pragma once

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "data/Schema.h"
#include "lab/LabContext.h"
#include "lab/LabForm.h"
#include "platform/Database.h"
#include "platform/Prompt.h"

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace orvo::bench {

constexpr int kResults = 200;
constexpr int kDescriptorsPerResult = 3;

// The prompts of every stored analysis a benchmark makes, recorded in one
// place for the whole run.
inline RecordingPrompter& Prompts()
{
    static RecordingPrompter prompts;
    static ScopedPrompter scope{prompts};
    return prompts;
}

// One database, lists with a parameter and a criteria limit for each result,
// and the catalogue holding the stored analysis.
struct Lab {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    DataContext data;
    ORVOLists lists{&data};
    LabResultList catalogue{&data};
    SSettings settings;
    RecordingPrompter& prompts = Prompts();

    explicit Lab(int results = kResults)
        : db(Database::create(dir.filePath(QStringLiteral("ORVO_Lab.db")), QString(), SchemaStatements()))
    {
        data.db = db.get();
        data.LabID = 7;
        settings.LabID = 7;
        settings.NonDetect = QStringLiteral("ND");
        settings.RegID = 10000;
        settings.LimitID = 1;
        settings.Datastore = dir.filePath(QStringLiteral("Datastore"));
        SCompanies client;
        client.CompanyID = 1;
        client.CompanyName = QStringLiteral("Acme");
        client.Email = QStringLiteral("office@acme.test");
        client.LabEmail = QStringLiteral("results@acme.test");
        lists.Clients = {client};
        lists.Regulations = {{10000, QStringLiteral("EPA"), {}, {}, {}, {}, QStringLiteral("Water")}};
        lists.RegLimits = {{10000, 1, QStringLiteral("Water"), QStringLiteral("MCL"), {}, {}, {}}};
        lists.ParameterGroups = {QStringLiteral("Metals")};
        for (int d = 0; d < kDescriptorsPerResult; ++d)
            lists.LabResultDescriptors.push_back({DescriptorNormal, QStringLiteral("D%1").arg(d), {}});

        TLabData analysis;
        analysis.LabSampleID = QStringLiteral("7_1");
        analysis.LabReferenceID = QStringLiteral("REF-1");
        analysis.ClientID = 1;
        analysis.ProjectID = QStringLiteral("P-1");
        analysis.DateAnalysed = 45999;
        analysis.SampleNumber = QStringLiteral("S-1");
        analysis.Matrix = QStringLiteral("Water");
        analysis.Parameters = QStringLiteral("All Parameters");
        analysis.RegID = 10000;
        analysis.LimitID = 1;
        for (int r = 0; r < results; ++r) {
            const QString name = QStringLiteral("Parameter %1").arg(r, 3, 10, QLatin1Char('0'));
            lists.Parameters.push_back(
                {r + 1, QStringLiteral("100-%1-0").arg(r), name, {}, {}, QStringLiteral("Metals"), 0, 0});
            lists.ParameterCriteriaLimits.push_back(
                {10000, 1, r + 1, QStringLiteral("100-%1-0").arg(r), name, 0.5, QStringLiteral("mg/L")});
            SParameterResult result;
            result.Parameter = name;
            result.ParameterID = r + 1;
            result.Concentration = r * 0.01;
            result.Units = QStringLiteral("mg/L");
            result.Detectable = true;
            result.AnalyticMethod = QStringLiteral("200.8");
            result.EQL = 0.01;
            for (int d = 0; d < kDescriptorsPerResult; ++d)
                result.Descriptors.push_back({QStringLiteral("D%1").arg(d), QStringLiteral("value %1").arg(r), d});
            analysis.Results.push_back(result);
        }
        LabResult stored(analysis, &data);
        stored.SaveLab();
        catalogue.LoadAll();
    }

    LabContext context()
    {
        LabContext c;
        c.Data = &data;
        c.Lists = &lists;
        c.LabResults = &catalogue;
        c.Settings = &settings;
        return c;
    }

    LabResult& entry() { return catalogue[0]; }
};

// One T made for each size (a number of results) on first use and kept.
template <typename T>
T& OfSize(int results)
{
    static std::map<int, std::unique_ptr<T>> made;
    std::unique_ptr<T>& one = made[results];
    if (!one)
        one = std::make_unique<T>(results);
    return *one;
}

// The set-up of an opened analysis, as the main window's Open runs it.
inline void OpenIn(TORVOLabForm& editor, LabResult& entry)
{
    editor.IsNewAnalysis = false;
    editor.CurrentLabResult = &entry;
    editor.InitializeForm();
    editor.LoadAnalysis();
}

}  // namespace orvo::bench
