// The laboratory's reference lists in memory, one sequence per lookup table,
// each loaded from and saved to its table as a whole.
#pragma once

#include "data/DataContext.h"
#include "data/ListRecords.h"

#include <functional>
#include <initializer_list>

namespace orvo {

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
    // box, leaves the list as it was and returns false.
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
    // (every load runs all the same).
    bool LoadAllLists();

    // A save replaces the table's rows with the list in one transaction; a
    // failure shows the error box, leaves the table as it was and returns false.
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

    // Empties the 12 tables that the predefined lists fill, all or nothing;
    // failures reach the caller. The lists in memory are not touched.
    void ClearPredefinedListTables();

    DataContext* context() const { return m_context; }

private:
    DataContext* m_context = nullptr;
    // While SaveTogether runs: where a failing save leaves its error, to be
    // shown once the whole unit is rolled back.
    struct SaveFailure;
    SaveFailure* m_pendingFailure = nullptr;
    std::function<void(const QString& method, const QString& message)> failureReport();
};

}  // namespace orvo
