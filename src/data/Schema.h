// The tables of the database: the six lab-analysis tables and the 17 lookup
// tables, with their columns and declared types. Table and column names in
// SQL come only from here.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

enum class ColumnType { Text, Integer, Double, Boolean };

struct ColumnDef {
    const char* name;
    ColumnType type;
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;

    const ColumnDef* findColumn(const QString& column) const;
};

namespace Tables {
inline constexpr char Lab[] = "LX_Lab";
inline constexpr char LabResults[] = "LX_LabResults";
inline constexpr char LabDescriptors[] = "LX_LabDescriptors";
inline constexpr char LabTracking[] = "LX_LabTracking";
inline constexpr char LabAccessRights[] = "LX_LabAccessRights";
inline constexpr char LabAccessPersonnel[] = "LX_LabAccessPersonnel";

inline constexpr char Clients[] = "LKP_Clients";
inline constexpr char ShippingCompanies[] = "LKP_ShippingCompanies";
inline constexpr char ShippingMethods[] = "LKP_ShippingMethods";
inline constexpr char Personnel[] = "LKP_Personnel";
inline constexpr char CountryCodes[] = "LKP_CountryCodes";
inline constexpr char RegLimits[] = "LKP_RegLimits";
inline constexpr char Regulations[] = "LKP_Regulations";
inline constexpr char ParameterCriteriaLimits[] = "LKP_ParameterCriteriaLimits";
inline constexpr char Parameters[] = "LKP_Parameters";
inline constexpr char ParameterGroups[] = "LKP_ParameterGroups";
inline constexpr char StorageLocations[] = "LKP_StorageLocations";
inline constexpr char StoragePeriods[] = "LKP_StoragePeriods";
inline constexpr char DisposalMethods[] = "LKP_DisposalMethods";
inline constexpr char LabResultDescriptors[] = "LKP_LabResultDescriptors";
inline constexpr char AnalysisMethods[] = "LKP_AnalysisMethods";
inline constexpr char PrepMethods[] = "LKP_PrepMethods";
inline constexpr char Containers[] = "LKP_Containers";
}  // namespace Tables

// All 23 tables, the six LX_ tables first.
const std::vector<TableDef>& DatabaseTables();
// The table of that exact name, or nullptr.
const TableDef* FindTable(const QString& name);
// The statements that make a new, empty database.
QStringList SchemaStatements();

// A name wrapped in double quotes for SQL (names come from this file only).
QString Quoted(const char* name);

}  // namespace orvo
