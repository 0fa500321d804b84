// The laboratory's reference lists in memory, one sequence per lookup table,
// each loaded from and saved to its table as a whole.
#pragma once

#include "data/DataContext.h"
#include "data/ListRecords.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace orvo {

// A list that could not be read or stored, raised in place of the error box
// while an ORVOLists::RaiseFailures lives: the list's table and the reason.
class ListError : public std::runtime_error {
public:
    ListError(const QString& table, const QString& reason);
    const QString& table() const { return m_table; }
    const QString& reason() const { return m_reason; }

private:
    QString m_table;
    QString m_reason;
};

class ORVOLists {
public:
    explicit ORVOLists(DataContext* context = nullptr);
    virtual ~ORVOLists();

    TCompanies Clients;
    TCompanies ShippingCompanies;
    std::vector<QString> ShippingMethods;
    TPersonnel Personnel;
    TCountryCodes CountryCodes;
    TRegLimits RegLimits;
    TRegulations Regulations;
    TParameterCriteriaLimits ParameterCriteriaLimits;
    TParameters Parameters;
    TParameterGroups ParameterGroups;
    std::vector<QString> StorageLocations;
    TStoragePeriods StoragePeriods;
    std::vector<QString> DisposalMethods;
    TLabResultDescriptors LabResultDescriptors;
    TAnalysisMethods AnalysisMethods;
    TAnalysisMethods PrepMethods;
    TContainers Containers;

    // A load replaces the list with its table's rows; a failure shows the error
    // box (or raises, see RaiseFailures), leaves the list as it was and returns false.
    bool LoadClients();
    bool LoadShippingCompanies();
    bool LoadShippingMethods();
    bool LoadPersonnel();
    bool LoadCountryCodes();
    bool LoadRegLimits();
    bool LoadRegulations();
    bool LoadParameterCriteriaLimits();
    bool LoadParameters();  // sorted by name after loading
    bool LoadParameterGroups();
    bool LoadStorageLocations();
    bool LoadStoragePeriods();
    bool LoadDisposalMethods();
    bool LoadLabResultDescriptors();
    bool LoadAnalysisMethods();
    bool LoadPrepMethods();
    bool LoadContainers();
    // The 17 loads in the order the program starts with; false when any failed
    // (every load runs all the same, unless failures are raised).
    bool LoadAllLists();

    // A save replaces the table's rows with the list in one transaction; a
    // failure shows the error box (or raises), leaves the table as it was and
    // returns false.
    bool SaveClients();
    bool SaveShippingCompanies();
    bool SaveShippingMethods();
    bool SavePersonnel();
    bool SaveRegLimits();
    bool SaveRegulations();
    bool SaveParameterCriteriaLimits();
    bool SaveParameters();
    bool SaveParameterGroups();
    bool SaveStorageLocations();
    bool SaveStoragePeriods();
    bool SaveDisposalMethods();
    bool SaveLabResultDescriptors();
    bool SaveAnalysisMethods();
    bool SavePrepMethods();
    bool SaveContainers();

    // Saves several lists as one unit, each with its own saver, inside one
    // transaction: all of them reach their tables or none does. A failure is
    // rolled back first, then shown once; false then.
    using Saver = bool (ORVOLists::*)();
    bool SaveTogether(std::initializer_list<Saver> savers);

    // Saves the parameter groups and carries each rename, in the same
    // transaction, to the parameters of the old name and to the stored
    // analyses whose parameter selection is the old name. On a failure the
    // tables and the parameters in memory stay as they were (the caller puts
    // its group list back).
    bool SaveParameterGroupsWithRenames(const GroupRenames& renames);

    // Empties the 12 tables that the predefined lists fill, all or nothing;
    // failures reach the caller. The lists in memory are not touched.
    void ClearPredefinedListTables();

    DataContext* context() const { return m_context; }

    // While one lives, a load or save that fails raises ListError (a save
    // once it is rolled back) instead of showing the error box, and a load
    // stops LoadAllLists there: a caller that cannot go on without its lists,
    // such as the start, says so once in its own words.
    class RaiseFailures {
    public:
        explicit RaiseFailures(ORVOLists& lists);
        ~RaiseFailures();
        RaiseFailures(const RaiseFailures&) = delete;
        RaiseFailures& operator=(const RaiseFailures&) = delete;

    private:
        ORVOLists& m_lists;
        bool m_previous;
    };

private:
    DataContext* m_context = nullptr;
    bool m_raiseFailures = false;
    // While SaveTogether runs: where a failing save leaves its error, to be
    // shown once the whole unit is rolled back.
    struct SaveFailure;
    SaveFailure* m_pendingFailure = nullptr;
    std::function<void(const char* table, const QString& message)> failureReport();
    void reportFailure(const QString& table, const QString& method, const QString& message);
    // Runs work as one unit, as SaveTogether runs its savers; an exception
    // of the work itself is told as the table's and method's.
    bool saveAsUnit(const QString& table, const QString& method, const std::function<bool()>& work);
};

}  // namespace orvo
