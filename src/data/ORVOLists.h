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
    // box and leaves the list as it was.
    void LoadClients();
    void LoadShippingCompanies();
    void LoadShippingMethods();
    void LoadPersonnel();
    void LoadCountryCodes();
    void LoadRegLimits();
    void LoadRegulations();
    void LoadParameterCriteriaLimits();
    void LoadParameters();  // sorted by name after loading
    void LoadParameterGroups();
    void LoadStorageLocations();
    void LoadStoragePeriods();
    void LoadDisposalMethods();
    void LoadLabResultDescriptors();
    void LoadAnalysisMethods();
    void LoadPrepMethods();
    void LoadContainers();
    // The 17 loads in the order the program starts with.
    void LoadAllLists();

    // A save replaces the table's rows with the list in one transaction; a
    // failure shows the error box and leaves the table as it was. The company
    // savers say whether the list was stored.
    bool SaveClients();
    bool SaveShippingCompanies();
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
