// Rows of database tables carried in an XML document: "tables" holds one
// "table" (attribute "name") per table, one "entry" per row and one "column"
// (attribute "name", the value as text) per column. The writer adds the rows of
// one analysis; the importer inserts the rows of a whole file, all or nothing.
#pragma once

#include "data/Schema.h"
#include "xml/ZEMOXmlParserBase.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <variant>
#include <vector>

namespace orvo {

class Database;

// Adds a "table" element under parent with the rows of the table whose
// LabSampleID is the key, in stored order; nothing when there are none. False
// only when the table cannot be queried (also a name that is not one of the
// lab-analysis tables); a failure while reading rows propagates.
bool ExportTableData(Database& db, const QByteArray& tableName, ZEMOXmlParserBase::Element* parent,
                     const QString& key);

// The three kinds of XML import and what each may write.
enum class ImportKind {
    LabAnalysis,      // root "LabResult"; LX_Lab, LX_LabResults, LX_LabDescriptors, LX_LabTracking
    Regulation,       // any root; LKP_Regulations, LKP_RegLimits, LKP_ParameterCriteriaLimits
    PredefinedLists,  // root "orvo_lists"; the 12 predefined lookup tables, emptied first
};

// The root name a file of that kind must have; empty accepts any root.
QString ExpectedRoot(ImportKind kind);
// The tables a file of that kind may fill; tables of other names are skipped.
const std::vector<const char*>& ImportTableNames(ImportKind kind);

// Reads an XML file of table data and inserts its rows into the tables of its
// kind in one transaction. Nothing is stored unless the whole file is good:
// the wrong root, a document without rows for the kind, a table without a name, an
// unknown column, a value that does not read as its column's type, a row the
// database refuses, a lab analysis whose key is already stored, or a malformed
// file all give false with the database as it was. The predefined-list kind
// empties its tables inside the same transaction, after the file was read.
class TableDataImporter {
public:
    // The only conflict mode: every entry is inserted as a new row.
    static constexpr int InsertMode = 3;

    using FieldValue = std::variant<QString, int, double, bool>;
    struct Field {
        const ColumnDef* column;
        FieldValue value;
    };
    struct Row {
        const TableDef* table;
        std::vector<Field> fields;
    };

    TableDataImporter(Database& db, ImportKind kind, const QLocale& locale = QLocale());

    bool ImportXMLData(const QString& fileName);

    // The steps of reading a document; each collects rows without writing.
    // False when the element cannot be imported.
    bool ImportTables(const ZEMOXmlParserBase::Element& tables, int mode);
    bool ImportTable(const ZEMOXmlParserBase::Element& table, int mode);
    // Throws TZEMOExceptionBase for any mode but InsertMode.
    bool ImportTableDataEntry(const TableDef& table, const ZEMOXmlParserBase::Element& entry, int mode);
    bool FillEntryFields(const TableDef& table, const ZEMOXmlParserBase::Element& entry, Row& row);

    // The rows collected so far, in document order.
    const std::vector<Row>& rows() const { return m_rows; }

private:
    bool importDocument(const QString& fileName);
    bool allowed(const TableDef& table) const;
    bool keysAreNew() const;
    void store();

    Database& m_db;
    ImportKind m_kind;
    QLocale m_locale;
    std::vector<Row> m_rows;
};

// TableDataImporter(db, kind, locale).ImportXMLData(fileName).
bool ImportXMLData(Database& db, const QString& fileName, ImportKind kind, const QLocale& locale = QLocale());

// ImportXMLData followed by the kind's "Success" or "Invalid File" message.
bool ImportXMLDataWithMessage(Database& db, const QString& fileName, ImportKind kind);

}  // namespace orvo
