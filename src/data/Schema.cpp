/*
 * Builds the table definitions once and turns them into the SQL that creates an empty database.
 * makeTables lists every table with its columns. DatabaseTables keeps that list in a
 * function-local static, so the pointers that FindTable and findColumn return stay valid for the
 * whole run. SchemaStatements walks the tables in list order and emits one CREATE TABLE per table,
 * plus an index on LabSampleID for each LX_ table other than LX_Lab.
 */
#include "data/Schema.h"

namespace orvo {

namespace {

// One-letter aliases keep the long column lists below readable.
constexpr ColumnType T = ColumnType::Text;
constexpr ColumnType I = ColumnType::Integer;
constexpr ColumnType D = ColumnType::Double;
constexpr ColumnType B = ColumnType::Boolean;

// The SQL type word written after each column name.
const char* typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return "TEXT";
    case ColumnType::Integer:
        return "INTEGER";
    case ColumnType::Double:
        return "DOUBLE";
    case ColumnType::Boolean:
        return "BOOLEAN";
    }
    // Reached only for a value outside the four enumerators, which falls back to TEXT.
    return "TEXT";
}

std::vector<TableDef> makeTables()
{
    // Clients and shipping companies share these 14 columns, in this order.
    const std::vector<ColumnDef> companyColumns = {
        {"CompanyID", I},   {"CompanyName", T},   {"PhoneNumber1", T}, {"PhoneNumber2", T}, {"Email", T},
        {"ContactName", T}, {"AccountNumber", T}, {"Street1", T},      {"Street2", T},      {"City", T},
        {"State", T},       {"Country", T},       {"CountryCode", I},  {"PostalCode", T},
    };
    // Clients append five columns after the shared ones, so the shared columns sit at the same
    // positions in both tables.
    std::vector<ColumnDef> clientColumns = companyColumns;
    clientColumns.insert(clientColumns.end(),
                         {{"Server", T}, {"Port", I}, {"Username", T}, {"Password", T}, {"LabEmail", T}});

    // This order becomes the order of DatabaseTables and of the creation statements: the six LX_
    // tables first, then the 17 LKP_ tables.
    return {
        {Tables::Lab,
         {{"ProjectID", T},
          {"ClientID", I},
          {"LabID", I},
          {"LabSampleID", T},
          {"SampleNumber", T},
          {"Matrix", T},
          {"USID", T},
          {"DateAnalysed", D},
          {"LabReferenceID", T},
          {"Parameters", T},
          {"RegID", I},
          {"LimitID", I},
          {"Sequence", T},
          {"Container", T},
          {"ContainerVolume", D},
          {"ContainerVolumeUnits", T},
          {"ArrivalTemperature", D},
          {"ArrivalTemperatureUnits", T},
          {"Preservative", T},
          {"COC", T}}},
        {Tables::LabResults,
         {{"ProjectID", T},
          {"ClientID", I},
          {"LabSampleID", T},
          {"ResultID", I},
          {"ParameterID", I},
          {"Parameter", T},
          {"Concentration", D},
          {"Limit", D},
          {"Units", T},
          {"Detectable", B},
          {"AnalyticMethod", T},
          {"PrepMethod", T},
          {"EQL", D},
          {"MDL", D}}},
        {Tables::LabDescriptors,
         {{"ClientID", I},
          {"ProjectID", T},
          {"LabSampleID", T},
          {"ResultID", I},
          {"Level", I},
          {"Descriptor", T},
          {"Description", T},
          {"DescriptorID", I}}},
        {Tables::LabTracking,
         {{"ProjectID", T},
          {"ClientID", I},
          {"LabSampleID", T},
          {"DateCollected", D},
          {"DateShippedToLab", D},
          {"DateReceivedByLab", D},
          {"ShippingCompanyID", I},
          {"ShippingTrackingID", T},
          {"DateAnalysisSent", D},
          {"DateAnalysisReceived", D},
          {"MethodSent", T},
          {"DateSampleStored", D},
          {"StorageLocation", T},
          {"StoragePeriodID", I},
          {"Disposed", B},
          {"DateSampleDisposed", D},
          {"DisposalMethod", T},
          {"ExtractionDate", D}}},
        {Tables::LabAccessRights,
         {{"ProjectID", T},
          {"ClientID", I},
          {"LabSampleID", T},
          {"Restricted", B},
          {"RestrictionType", T},
          {"RestrictionLevel", T}}},
        {Tables::LabAccessPersonnel,
         {{"ProjectID", T}, {"ClientID", I}, {"LabSampleID", T}, {"ID", I}, {"FirstName", T}, {"LastName", T}}},

        {Tables::Clients, clientColumns},
        {Tables::ShippingCompanies, companyColumns},
        {Tables::ShippingMethods, {{"MethodID", I}, {"Method", T}}},
        {Tables::Personnel,
         {{"PersonnelID", I},
          {"FirstName", T},
          {"LastName", T},
          {"Department", T},
          {"Title", T},
          {"Email", T},
          {"PhoneNumber", T},
          {"CellNumber", T},
          {"CountryCode", T},
          {"Office", T},
          {"Notes", T},
          {"Accreditation", T},
          {"Username", T},
          {"Password", T},
          {"Type", I}}},
        {Tables::CountryCodes, {{"Country", T}, {"Code", I}}},
        {Tables::RegLimits,
         {{"RegID", I},
          {"LimitID", I},
          {"Matrix", T},
          {"Description", T},
          {"SoilTexture", T},
          {"Depths", T},
          {"Zoning", T}}},
        {Tables::Regulations,
         {{"RegID", I},
          {"Organization", T},
          {"State", T},
          {"Country", T},
          {"DateIssued", T},
          {"Type", T},
          {"Description", T}}},
        {Tables::ParameterCriteriaLimits,
         {{"IDX", I},
          {"RegID", I},
          {"LimitID", I},
          {"ParameterID", I},
          {"CASRegistryNumber", T},
          {"Parameter", T},
          {"CriteriaLimit", D},
          {"LimitUnits", T}}},
        {Tables::Parameters,
         {{"ParameterID", I},
          {"CASRegistryNumber", T},
          {"Parameter", T},
          {"AliasName", T},
          {"AliasCode", T},
          {"Group", T},
          {"GroupIndex", I},
          {"Dissolved", I}}},
        {Tables::ParameterGroups, {{"GroupID", I}, {"Group", T}}},
        {Tables::StorageLocations, {{"LocationID", I}, {"Location", T}}},
        {Tables::StoragePeriods, {{"PeriodID", I}, {"StoragePeriod", D}, {"Units", T}}},
        {Tables::DisposalMethods, {{"MethodID", I}, {"DisposalMethod", T}}},
        {Tables::LabResultDescriptors, {{"ID", I}, {"Descriptor", T}, {"Type", I}, {"LookupValue", T}}},
        {Tables::AnalysisMethods, {{"MethodID", I}, {"Code", T}, {"Method", T}}},
        {Tables::PrepMethods, {{"MethodID", I}, {"Code", T}, {"Method", T}}},
        {Tables::Containers,
         {{"ContainerID", I},
          {"Parameter", T},
          {"Volume", D},
          {"VolumeUnits", T},
          {"Container", T},
          {"Preservative", T},
          {"HoldingTime", T}}},
    };
}

}  // namespace

// The match ignores letter case, so "labsampleid" finds LabSampleID. The pointer returned points
// into the static table list.
const ColumnDef* TableDef::findColumn(const QString& column) const
{
    for (const ColumnDef& c : columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const std::vector<TableDef>& DatabaseTables()
{
    // Built on the first call. Since the vector is const, every later call returns the same
    // unchanged list.
    static const std::vector<TableDef> tables = makeTables();
    return tables;
}

const TableDef* FindTable(const QString& name)
{
    // A linear search that ignores case, like findColumn. Null when no table has that name.
    for (const TableDef& table : DatabaseTables()) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// For example, LX_Lab becomes "LX_Lab". Quoting keeps the letter case and lets column names such
// as Group and Limit, which are SQL keywords, stand as identifiers.
QString Quoted(const char* name)
{
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

QStringList SchemaStatements()
{
    QStringList statements;
    for (const TableDef& table : DatabaseTables()) {
        QStringList columns;
        for (const ColumnDef& column : table.columns) {
            // Each definition is the quoted name, a space and the type word, e.g. "Concentration"
            // DOUBLE.
            QString def = Quoted(column.name) + QLatin1Char(' ') + QLatin1String(typeName(column.type));
            // Only LX_Lab's LabSampleID is NOT NULL UNIQUE, so that table holds at most one row
            // per sample ID. The other LX_ tables carry no such constraint and may hold many rows
            // per sample.
            if (table.name == QLatin1String(Tables::Lab) && column.name == QLatin1String("LabSampleID"))
                def += QStringLiteral(" NOT NULL UNIQUE");
            columns << def;
        }
        // E.g. CREATE TABLE "LKP_ShippingMethods" ("MethodID" INTEGER, "Method" TEXT);
        statements
            << QStringLiteral("CREATE TABLE %1 (%2);").arg(Quoted(table.name), columns.join(QStringLiteral(", ")));
        // The five LX_ tables other than LX_Lab all carry LabSampleID and are looked up by it. The
        // LKP_ tables get no index.
        const bool child = QLatin1String(table.name).startsWith(QLatin1String("LX_"))
                           && table.name != QLatin1String(Tables::Lab);
        if (child) {
            // E.g. CREATE INDEX "IX_LX_LabResults_LabSampleID" ON "LX_LabResults" ("LabSampleID");
            // the index name is unique because the table names are.
            statements << QStringLiteral("CREATE INDEX \"IX_%1_LabSampleID\" ON %2 (\"LabSampleID\");")
                              .arg(QLatin1String(table.name), Quoted(table.name));
        }
    }
    return statements;
}

}  // namespace orvo
