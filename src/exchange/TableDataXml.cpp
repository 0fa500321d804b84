#include "exchange/TableDataXml.h"

#include "data/ZemoMessage.h"
#include "exchange/ZEMOException.h"
#include "platform/Database.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/TextCodec.h"
#include "xml/XmlParseError.h"
#include "xml/ZEMOXmlParser.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace orvo {

namespace {

const char kKeyColumn[] = "LabSampleID";

// The table whose row stands for a whole lab analysis or regulation, and the
// column that every row of it carries.
struct OwnerRule {
    const char* table;
    const char* keyColumn;
};

std::optional<OwnerRule> OwnerRuleOf(ImportKind kind)
{
    switch (kind) {
    case ImportKind::LabAnalysis:
        return OwnerRule{Tables::Lab, kKeyColumn};
    case ImportKind::Regulation:
        return OwnerRule{Tables::Regulations, "RegID"};
    case ImportKind::PredefinedLists:
        return std::nullopt;
    }
    return std::nullopt;
}

QString KeyText(const TableDataImporter::FieldValue& value)
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return QString::number(v);
        },
        value);
}

const TableDataImporter::FieldValue* FieldOf(const TableDataImporter::Row& row, const char* column)
{
    for (const TableDataImporter::Field& field : row.fields) {
        if (qstrcmp(field.column->name, column) == 0)
            return &field.value;
    }
    return nullptr;
}

bool isTableName(const QByteArray& name, const char* upper)
{
    return name.toUpper() == upper;
}

// The name attribute of a table or column element; null when there is none.
const ZEMOXmlParserBase::Element::Attribute* nameAttribute(const ZEMOXmlParserBase::Element& element)
{
    // Made once: it is looked for on every column of every row.
    static const QByteArray name("name");
    const int index = element.FindAttribute(name);
    return index < 0 ? nullptr : element.GetAttribute(unsigned(index));
}

// "Name=" or "NAME=" where "name=" was meant: the column would be passed over
// without a word, so the file is refused instead.
bool hasMisspeltNameAttribute(const ZEMOXmlParserBase::Element& element)
{
    for (int i = 0; i < element.GetAttributeCount(); ++i) {
        const QByteArray name = element.GetAttribute(unsigned(i))->GetName();
        if (name != "name" && name.toLower() == "name")
            return true;
    }
    return false;
}

// How a column's values are written, from its declared type.
enum class ColumnKind { Text, Integer, Boolean, Double, Other };

ColumnKind columnKind(const Statement& st, int column)
{
    const QString type = st.declaredType(column).toUpper();
    if (type == QLatin1String("TEXT"))
        return ColumnKind::Text;
    if (type == QLatin1String("INTEGER"))
        return ColumnKind::Integer;
    if (type == QLatin1String("BOOLEAN"))
        return ColumnKind::Boolean;
    if (type == QLatin1String("DOUBLE"))
        return ColumnKind::Double;
    return ColumnKind::Other;
}

QByteArray columnText(const Statement& st, int column, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return st.text(column).toUtf8();
    case ColumnKind::Integer:
        return QByteArray::number(st.integer(column));
    case ColumnKind::Boolean:
        return st.flag(column) ? "1" : "0";
    case ColumnKind::Double:
        return FileNumberText(st.real(column)).toUtf8();
    case ColumnKind::Other:
        break;
    }
    return QByteArray();  // a type the exchange files do not carry
}

}  // namespace

bool ExportTableData(Database& db, const QByteArray& tableName, ZEMOXmlParserBase::Element* parent, const QString& key)
{
    // Only the program's own tables are queried, by their schema names.
    const TableDef* table = FindTable(QString::fromUtf8(tableName));
    if (!table || !table->findColumn(QLatin1String(kKeyColumn)))
        return false;

    std::optional<Statement> st;
    bool hasRow = false;
    try {
        st.emplace(db.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY rowid").arg(Quoted(table->name), Quoted(kKeyColumn))));
        st->bind(1, key);
        hasRow = st->step();
    } catch (const DatabaseError&) {
        return false;
    }
    if (!hasRow || !parent)
        return true;

    ZEMOXmlParserBase::Element* tableElement = parent->AddElement("table");
    if (!tableElement)
        return true;
    tableElement->AddAttribute("name", tableName);
    // The names and kinds are the same on every row: worked out once, since
    // an analysis has hundreds of rows.
    struct Column {
        QByteArray name;
        ColumnKind kind;
    };
    std::vector<Column> columns;
    for (int c = 0; c < st->columnCount(); ++c)
        columns.push_back({st->columnName(c).toUtf8(), columnKind(*st, c)});
    do {
        ZEMOXmlParserBase::Element* entry = tableElement->AddElement("entry");
        for (int c = 0; c < int(columns.size()); ++c) {
            ZEMOXmlParserBase::Element* column = entry->AddElement("column");
            column->AddAttribute("name", columns[c].name);
            column->SetValue(columnText(*st, c, columns[c].kind));
        }
    } while (st->step());
    return true;
}

QString ExpectedRoot(ImportKind kind)
{
    switch (kind) {
    case ImportKind::LabAnalysis:
        return QStringLiteral("LabResult");
    case ImportKind::Regulation:
        return QString();
    case ImportKind::PredefinedLists:
        return QStringLiteral("orvo_lists");
    }
    return QString();
}

const std::vector<const char*>& ImportTableNames(ImportKind kind)
{
    static const std::vector<const char*> labAnalysis = {
        Tables::Lab,
        Tables::LabResults,
        Tables::LabDescriptors,
        Tables::LabTracking,
    };
    static const std::vector<const char*> regulation = {
        Tables::Regulations,
        Tables::RegLimits,
        Tables::ParameterCriteriaLimits,
    };
    // The lookup tables that the predefined lists replace: all but the clients,
    // the personnel and the regulations with their limits.
    static const std::vector<const char*> predefinedLists = {
        Tables::Containers,       Tables::ShippingCompanies,    Tables::ShippingMethods, Tables::CountryCodes,
        Tables::StorageLocations, Tables::StoragePeriods,       Tables::DisposalMethods, Tables::Parameters,
        Tables::ParameterGroups,  Tables::LabResultDescriptors, Tables::AnalysisMethods, Tables::PrepMethods,
    };
    switch (kind) {
    case ImportKind::LabAnalysis:
        return labAnalysis;
    case ImportKind::Regulation:
        return regulation;
    case ImportKind::PredefinedLists:
        return predefinedLists;
    }
    return labAnalysis;
}

TableDataImporter::TableDataImporter(Database& db, ImportKind kind, const QLocale& locale)
    : m_db(db)
    , m_kind(kind)
    , m_locale(locale)
{
}

bool TableDataImporter::ImportXMLData(const QString& fileName)
{
    m_rows.clear();
    m_columnNames.clear();
    m_storedOwner = nullptr;
    m_storeError.clear();
    m_openFailure.clear();
    m_refusal = ImportRefusal::NotValid;
    try {
        // The whole file is read and checked before the database is touched.
        // A file that brings no rows for this kind is not one: saying it was
        // imported would be wrong, and the predefined lists would be emptied.
        if (!importDocument(fileName) || m_rows.empty())
            return false;
        Transaction tx(m_db);
        m_refusal = checkOwners();
        if (m_refusal != ImportRefusal::None)
            return false;
        m_refusal = ImportRefusal::NotValid;
        store();
        tx.commit();
        m_refusal = ImportRefusal::None;
        return true;
    } catch (const XmlFileTooLarge&) {
        m_refusal = ImportRefusal::TooLarge;
        return false;
    } catch (const XmlParseError&) {
        return false;
    } catch (const DatabaseError& e) {
        // The transaction has rolled back. A row the engine refused is the
        // file's fault; anything else (a full disk, a lock) is the store's.
        if (!e.refusedData()) {
            m_refusal = ImportRefusal::StoreFailed;
            m_storeError = e.message();
        }
        return false;
    } catch (const TZEMOExceptionBase&) {
        return false;
    }
}

bool TableDataImporter::importDocument(const QString& fileName)
{
    ZEMOXmlParser document;
    if (!document.LoadFromFile(fileName, kMaxXmlImportBytes)) {
        if (!document.OpenFailure().isEmpty()) {
            m_refusal = ImportRefusal::Unreadable;
            m_openFailure = document.OpenFailure();
        }
        return false;
    }
    const QString expected = ExpectedRoot(m_kind);
    if (!expected.isEmpty()) {
        const ZEMOXmlParserBase::Element* first = document.GetElement(0);
        if (!first || first->GetName() != expected.toUtf8())
            return false;
    }
    bool foundTables = false;
    for (int r = 0; r < document.GetElementCount(); ++r) {
        const ZEMOXmlParserBase::Element* root = document.GetElement(unsigned(r));
        const ZEMOXmlParserBase::Element* tables = nullptr;
        if (isTableName(root->GetName(), "TABLES")) {
            tables = root;
        } else {
            const int index = root->FindElement("tables");
            if (index >= 0)
                tables = root->GetElement(unsigned(index));
        }
        // A root without table data: the file is not one of ours.
        if (!tables)
            return false;
        foundTables = true;
        if (!ImportTables(*tables, InsertMode))
            return false;
    }
    return foundTables;
}

bool TableDataImporter::ImportTables(const ZEMOXmlParserBase::Element& tables, int mode)
{
    for (int i = 0; i < tables.GetElementCount(); ++i) {
        const ZEMOXmlParserBase::Element* table = tables.GetElement(unsigned(i));
        if (isTableName(table->GetName(), "TABLE") && !ImportTable(*table, mode))
            return false;
    }
    return true;
}

bool TableDataImporter::ImportTable(const ZEMOXmlParserBase::Element& table, int mode)
{
    const ZEMOXmlParserBase::Element::Attribute* name = nameAttribute(table);
    if (!name || name->GetValue().isEmpty())
        return false;
    // Names from the file only select one of the schema's tables; anything
    // else, and tables that are not this kind's, are passed over.
    const TableDef* def = FindTable(DecodeText(name->GetValue()));
    if (!def || !allowed(*def))
        return true;
    for (int i = 0; i < table.GetElementCount(); ++i) {
        const ZEMOXmlParserBase::Element* entry = table.GetElement(unsigned(i));
        if (isTableName(entry->GetName(), "ENTRY") && !ImportTableDataEntry(*def, *entry, mode))
            return false;
    }
    return true;
}

bool TableDataImporter::ImportTableDataEntry(const TableDef& table, const ZEMOXmlParserBase::Element& entry, int mode)
{
    if (mode != InsertMode) {
        throw TZEMOExceptionBase("Conflict resolution set to require primary key, but it could not be 'built'", 243,
                                 "TMainForm::ImportTableDataEntry", "ORVOMainFuncions");
    }
    Row row{&table, {}};
    if (!FillEntryFields(table, entry, row))
        return false;
    m_rows.push_back(std::move(row));
    return true;
}

bool TableDataImporter::FillEntryFields(const TableDef& table, const ZEMOXmlParserBase::Element& entry, Row& row)
{
    for (int i = 0; i < entry.GetElementCount(); ++i) {
        const ZEMOXmlParserBase::Element* child = entry.GetElement(unsigned(i));
        const ZEMOXmlParserBase::Element::Attribute* name = nameAttribute(*child);
        if (!name) {
            if (hasMisspeltNameAttribute(*child))
                return false;
            continue;
        }
        const ColumnDef* column = columnNamed(table, name->GetValue());
        if (!column)
            return false;
        const QString text = DecodeText(child->GetValue());
        FieldValue value;
        bool ok = true;
        switch (column->type) {
        case ColumnType::Text:
            value = text;
            break;
        case ColumnType::Double:
            value = ReadNumber(text, &ok, m_locale);
            break;
        case ColumnType::Integer:
            value = ReadInteger(text, &ok);
            break;
        case ColumnType::Boolean:
            value = ReadInteger(text, &ok) != 0;
            break;
        }
        if (!ok)
            return false;
        // A column named twice keeps its last value.
        auto same = std::find_if(row.fields.begin(), row.fields.end(),
                                 [column](const Field& f) { return f.column == column; });
        if (same != row.fields.end())
            same->value = value;
        else
            row.fields.push_back({column, value});
    }
    // An entry without a single column would store a row of defaults.
    return !row.fields.empty();
}

const ColumnDef* TableDataImporter::columnNamed(const TableDef& table, const QByteArray& name)
{
    // Every row names the same few columns: each name is decoded and looked
    // up once. A name that is no column ends the import, so only names of
    // columns are kept.
    QHash<QByteArray, const ColumnDef*>& known = m_columnNames[&table];
    if (const auto found = known.constFind(name); found != known.cend())
        return *found;
    const ColumnDef* column = table.findColumn(DecodeText(name));
    if (column)
        known.insert(name, column);
    return column;
}

bool TableDataImporter::allowed(const TableDef& table) const
{
    for (const char* name : ImportTableNames(m_kind)) {
        if (qstrcmp(name, table.name) == 0)
            return true;
    }
    return false;
}

ImportRefusal TableDataImporter::checkOwners()
{
    const std::optional<OwnerRule> rule = OwnerRuleOf(m_kind);
    if (!rule)
        return ImportRefusal::None;

    // The whole analyses or regulations of the file, one row each.
    std::map<QString, const Row*> owners;
    for (const Row& row : m_rows) {
        if (qstrcmp(row.table->name, rule->table) != 0)
            continue;
        const FieldValue* key = FieldOf(row, rule->keyColumn);
        if (!key || KeyText(*key).isEmpty() || !owners.emplace(KeyText(*key), &row).second)
            return ImportRefusal::NotValid;
    }
    // Every other row belongs to one of them; a row of another key would be
    // merged into whatever the database holds under that key.
    for (const Row& row : m_rows) {
        const FieldValue* key = FieldOf(row, rule->keyColumn);
        if (!key || !owners.count(KeyText(*key)))
            return ImportRefusal::NotValid;
    }
    for (const auto& [text, owner] : owners) {
        const FieldValue& key = *FieldOf(*owner, rule->keyColumn);
        for (const char* table : ImportTableNames(m_kind)) {
            Statement st = m_db.prepare(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2=? LIMIT 1").arg(Quoted(table), Quoted(rule->keyColumn)));
            std::visit([&st](const auto& value) { st.bind(1, value); }, key);
            if (st.step()) {
                m_storedOwner = owner;
                return ImportRefusal::AlreadyStored;
            }
        }
    }
    return ImportRefusal::None;
}

Statement TableDataImporter::prepareInsert(const Row& row)
{
    QStringList columns;
    QStringList marks;
    for (const Field& field : row.fields) {
        columns << Quoted(field.column->name);
        marks << QStringLiteral("?");
    }
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(row.table->name))
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(Quoted(row.table->name), columns.join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(',')));
    return m_db.prepare(sql);
}

void TableDataImporter::store()
{
    if (m_kind == ImportKind::PredefinedLists) {
        for (const char* table : ImportTableNames(m_kind))
            m_db.exec(QStringLiteral("DELETE FROM %1;").arg(Quoted(table)));
    }
    // A file holds thousands of rows of a few shapes (a table and its columns
    // in their order): each shape's statement is prepared once and run again
    // with the next row's values. A file of ever new shapes keeps only the
    // first few; the others are prepared for their row alone.
    constexpr std::size_t kMaxKeptStatements = 64;
    using Shape = std::pair<const TableDef*, std::vector<const ColumnDef*>>;
    std::map<Shape, Statement> kept;
    Shape shape;
    for (const Row& row : m_rows) {
        shape.first = row.table;
        shape.second.clear();
        for (const Field& field : row.fields)
            shape.second.push_back(field.column);
        auto found = kept.find(shape);
        std::optional<Statement> once;
        if (found == kept.end() && kept.size() < kMaxKeptStatements)
            found = kept.emplace(shape, prepareInsert(row)).first;
        Statement& st = found != kept.end() ? found->second : once.emplace(prepareInsert(row));
        int index = 1;
        for (const Field& field : row.fields)
            std::visit([&st, &index](const auto& value) { st.bind(index++, value); }, field.value);
        st.run();
        st.reset();
    }
}

bool ImportXMLData(Database& db, const QString& fileName, ImportKind kind, const QLocale& locale)
{
    return TableDataImporter(db, kind, locale).ImportXMLData(fileName);
}

namespace {

struct KindTexts {
    const char* success;
    const char* invalid;
};

KindTexts TextsOf(ImportKind kind)
{
    switch (kind) {
    case ImportKind::LabAnalysis:
        return {"Lab Analysis has been imported.", "File does not contain a valid Lab Analysis."};
    case ImportKind::Regulation:
        return {"Environmental regulation has been imported.",
                "File does not contain a valid environmental regulation."};
    case ImportKind::PredefinedLists:
        return {"ORVO List Data has been imported.", "File does not contain valid ORVO List Data."};
    }
    return {"", ""};
}

// "The regulation <description> (RegID <n>) is already stored; ...", the
// description being the file's, else its organisation.
QString StoredRegulationText(const TableDataImporter::Row& owner)
{
    QString name;
    for (const char* column : {"Description", "Organization"}) {
        if (const TableDataImporter::FieldValue* value = FieldOf(owner, column); value && name.isEmpty())
            name = KeyText(*value).trimmed();
    }
    const QString id = KeyText(*FieldOf(owner, "RegID"));
    if (name.isEmpty())
        return QStringLiteral("The regulation with RegID %1 is already stored; nothing was imported.").arg(id);
    return QStringLiteral("The regulation %1 (RegID %2) is already stored; nothing was imported.").arg(name, id);
}

// "The lab analysis <Lab Reference ID> (Lab Sample ID <key>) is already
// stored; ...", as the file names it.
QString StoredLabAnalysisText(const TableDataImporter::Row& owner)
{
    const TableDataImporter::FieldValue* reference = FieldOf(owner, "LabReferenceID");
    const QString name = reference ? KeyText(*reference).trimmed() : QString();
    const QString key = KeyText(*FieldOf(owner, "LabSampleID"));
    if (name.isEmpty())
        return QStringLiteral("The lab analysis with Lab Sample ID %1 is already stored; nothing was imported.")
            .arg(key);
    return QStringLiteral("The lab analysis %1 (Lab Sample ID %2) is already stored; nothing was imported.")
        .arg(name, key);
}

}  // namespace

bool ImportXMLDataWithMessage(Database& db, const QString& fileName, ImportKind kind,
                              const std::function<bool()>& afterImport)
{
    TableDataImporter importer(db, kind);
    const KindTexts texts = TextsOf(kind);
    if (!importer.ImportXMLData(fileName)) {
        if (kind == ImportKind::Regulation && importer.refusal() == ImportRefusal::AlreadyStored)
            ShowMessage(StoredRegulationText(*importer.storedOwner()),
                        QStringLiteral("Can not Import ORVO Regulation Data"), PromptIcon::Error);
        else if (kind == ImportKind::LabAnalysis && importer.refusal() == ImportRefusal::AlreadyStored)
            ShowMessage(StoredLabAnalysisText(*importer.storedOwner()), QStringLiteral("Can not Import Lab Analysis"),
                        PromptIcon::Error);
        else if (importer.refusal() == ImportRefusal::StoreFailed)
            ShowMethodError(QStringLiteral("ImportXMLData()"), importer.storeError());
        else if (importer.refusal() == ImportRefusal::TooLarge)
            ShowMessage(QStringLiteral("%1 cannot be read: it is larger than %2 MB.")
                            .arg(QDir::toNativeSeparators(fileName))
                            .arg(kMaxXmlImportBytes / (1024 * 1024)),
                        QStringLiteral("Invalid File"));
        else if (importer.refusal() == ImportRefusal::Unreadable)
            ShowMessage(
                QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(fileName), importer.openFailure()),
                QStringLiteral("Invalid File"));
        else
            ShowMessage(QString::fromLatin1(texts.invalid), QStringLiteral("Invalid File"));
        return false;
    }
    if (afterImport && !afterImport())
        return false;
    ShowMessage(QString::fromLatin1(texts.success), QStringLiteral("Success"));
    return true;
}

}  // namespace orvo
