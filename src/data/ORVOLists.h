// The laboratory's reference lists in memory, one sequence per lookup table,
// each loaded from and saved to its table as a whole.
#pragma once

#include "data/DataContext.h"
#include "data/ListRecords.h"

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
    // failure shows the error box and leaves the table as it was.
    void SaveClients();
    void SaveShippingCompanies();
    void SaveShippingMethods();
    void SavePersonnel();
    void SaveRegLimits();
    void SaveRegulations();
    void SaveParameterCriteriaLimits();
    void SaveParameters();
    void SaveParameterGroups();
    void SaveStorageLocations();
    void SaveStoragePeriods();
    void SaveDisposalMethods();
    void SaveLabResultDescriptors();
    void SaveAnalysisMethods();
    void SavePrepMethods();
    void SaveContainers();

    // Empties the 12 tables that the predefined lists fill, all or nothing;
    // failures reach the caller. The lists in memory are not touched.
    void ClearPredefinedListTables();

    DataContext* context() const { return m_context; }

private:
    DataContext* m_context = nullptr;
};

}  // namespace orvo
