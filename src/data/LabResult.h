// One stored lab analysis in memory, and the catalogue that owns them all.
// The catalogue holds every analysis header; an analysis's results, tracking and
// access rights are read when a command needs them.
#pragma once

#include "data/DataContext.h"
#include "data/LabData.h"
#include "data/ListRecords.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvo {

class LabResult : public TLabData {
public:
    explicit LabResult(TLabData data, DataContext* context = nullptr);
    virtual ~LabResult();

    void SetLabData(TLabData data);
    TLabData GetLabData() const;

    // Copies of header fields, kept for listing and finding the analysis.
    int GetClientID() const { return m_ClientID; }
    QString GetLabReferenceID() const { return m_LabReferenceID; }
    QString GetLabSampleID() const { return m_LabSampleID; }
    QString GetProjectID() const { return m_ProjectID; }
    QString GetSampleNumber() const { return m_SampleNumber; }
    QString GetParameters() const { return m_Parameters; }
    TDateTime GetDateAnalysed() const { return m_DateAnalysed; }

    void SetClientID(int value) { m_ClientID = value; }
    void SetLabReferenceID(const QString& value) { m_LabReferenceID = value; }
    void SetLabSampleID(const QString& value) { m_LabSampleID = value; }
    void SetProjectID(const QString& value) { m_ProjectID = value; }
    void SetSampleNumber(const QString& value) { m_SampleNumber = value; }
    void SetParameters(const QString& value) { m_Parameters = value; }
    void SetDateAnalysed(TDateTime value) { m_DateAnalysed = value; }

    // Reads the results with their descriptors, the tracking and the access
    // rights. Database failures propagate; a failed load changes nothing.
    bool LoadDetails();
    bool LoadLabResults();
    bool LoadLabTracking();
    bool LoadLabAccessRights();

    // Each save runs in one transaction: on failure nothing is changed, the
    // failing table's error box is shown once, and false is returned.
    bool SaveLab();
    bool SaveLabResults();
    bool SaveLabTracking();
    bool SaveLabAccessRights();
    // Removes the analysis's rows from all six tables, all or nothing.
    bool DeleteLab();
    // Removes the analysis's rows from one of the six lab-analysis tables.
    bool DeleteFromTable(const char* table);

    // True once the analysis has a header row that this object may change; a
    // new analysis is only ever inserted, never written over a stored one.
    bool IsStored() const { return m_Stored; }
    void SetStored(bool stored) { m_Stored = stored; }

private:
    friend class LabResultList;
    void setIndexCopies();
    Database* database() const;
    template <typename Body>
    bool runSave(const char* method, Body&& body);
    bool runDelete(const std::vector<const char*>& tables);

    void writeHeader();
    void writeResults();
    void writeDescriptors();
    void writeTracking();
    void writeAccessRights();
    void writeAccessPersonnel();

    TParameterResults readResults() const;
    bool readTracking(STracking& tracking) const;
    bool readAccessRights(SLabAccessRights& rights) const;
    TPersonnel readAccessPersonnel() const;

    DataContext* m_context = nullptr;
    bool m_Stored = false;

    int m_ClientID = 0;
    QString m_LabReferenceID;
    QString m_LabSampleID;
    QString m_ProjectID;
    QString m_SampleNumber;
    // Shares the record's text; every character survives, so reading it
    // back needs no decoding.
    QString m_Parameters;
    TDateTime m_DateAnalysed = 0;
};

class LabResultList {
public:
    explicit LabResultList(DataContext* context = nullptr);
    virtual ~LabResultList();
    LabResultList(const LabResultList&) = delete;
    LabResultList& operator=(const LabResultList&) = delete;

    // Reads every LX_Lab header once per list. Database failures propagate and
    // leave the list as it was.
    bool LoadAll();
    int Count() const { return static_cast<int>(m_LabResults.size()); }
    LabResult& operator[](int position) const { return *m_LabResults.at(position); }
    int IndexOf(const QString& key) const;
    LabResult* Find(const QString& key) const;
    // Appends a new, not yet stored analysis made from a copy of the record.
    LabResult* Add(const TLabData& data);
    // Deletes the analysis from the database and then from the list.
    bool Remove(const QString& key);
    void Clear();
    bool IsLoaded() const { return m_Loaded; }
    // The analyses whose parameter selection is a renamed group's old name
    // take its new name, as the group list's save gave them in the database.
    void RenameSelections(const GroupRenames& renames);

private:
    DataContext* m_context = nullptr;
    std::vector<std::unique_ptr<LabResult>> m_LabResults;
    bool m_Loaded = false;
};

}  // namespace orvo
