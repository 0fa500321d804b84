// Rows of database tables carried in an XML document: "tables" holds one
// "table" (attribute "name") per table, one "entry" per row and one "column"
// (attribute "name", the value as text) per column. The writer adds the rows of
// one analysis; the importer inserts the rows of a whole file, all or nothing.
#pragma once

#include "data/Schema.h"
#include "xml/ZEMOXmlParserBase.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>

#include <functional>
#include <map>
#include <variant>
#include <vector>

namespace orvo {

class Database;
class Statement;

// Adds a "table" element under parent with the rows of the table whose
// LabSampleID is the key, in stored order; nothing when there are none. False
// only when the table cannot be queried (also a name that is not one of the
// lab-analysis tables); a failure while reading rows propagates.
bool ExportTableData(Database& db, const QByteArray& tableName, ZEMOXmlParserBase::Element* parent, const QString& key);

// The largest file an XML import reads. Reading one holds up to about 24
// bytes of memory for each byte of the file (a file of nothing but empty
// elements; the export's own layout holds about 5), and no entity makes a
// text longer than it is written, so a file of this size is imported in under
// 800 MB, short of 1 GB with room to spare. A larger file is refused before
// it is read.
constexpr qint64 kMaxXmlImportBytes = 32ll * 1024 * 1024;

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

// Why a file was not imported.
enum class ImportRefusal {
    None,
    NotValid,       // not a good file of its kind
    TooLarge,       // larger than kMaxXmlImportBytes
    Unreadable,     // no file that can be opened for reading: missing, a folder, a named pipe, a device
    AlreadyStored,  // a lab analysis or regulation that the database holds already
    StoreFailed,    // a good file the database could not store (a full disk, say)
};

// Reads an XML file of table data and inserts its rows into the tables of its
// kind in one transaction. Nothing is stored unless the whole file is good:
// the wrong root, a document without rows for the kind, a table without a name, an
// entry without a column, a "name" attribute in another letter case, an
// unknown column, a value that does not read as its column's type, a row the
// database refuses, a malformed file, or one larger than kMaxXmlImportBytes all
// give false with the database as it was. A lab-analysis or regulation file
// brings whole ones only: every row carries the key (LabSampleID, RegID) of an
// LX_Lab or LKP_Regulations row of the same file, and a key that the database
// already holds refuses the file, so that an import never merges into what is
// stored. The predefined-list kind empties its tables inside the same
// transaction, after the file was read.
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

    // Why the last ImportXMLData gave false, and for AlreadyStored the row of
    // the file (LX_Lab or LKP_Regulations) whose key the database holds.
    ImportRefusal refusal() const { return m_refusal; }
    // For StoreFailed, the database's own error.
    const QString& storeError() const { return m_storeError; }
    // For Unreadable, why the file could not be opened, as a sentence.
    const QString& openFailure() const { return m_openFailure; }
    const Row* storedOwner() const { return m_storedOwner; }

private:
    bool importDocument(const QString& fileName);
    bool allowed(const TableDef& table) const;
    ImportRefusal checkOwners();
    void store();
    // The INSERT of a row's table and columns, its values to be bound.
    Statement prepareInsert(const Row& row);
    // The column of the table that a "name" attribute names, or nullptr.
    const ColumnDef* columnNamed(const TableDef& table, const QByteArray& name);

    Database& m_db;
    ImportKind m_kind;
    QLocale m_locale;
    std::vector<Row> m_rows;
    std::map<const TableDef*, QHash<QByteArray, const ColumnDef*>> m_columnNames;
    ImportRefusal m_refusal = ImportRefusal::None;
    const Row* m_storedOwner = nullptr;
    QString m_storeError;
    QString m_openFailure;
};

// TableDataImporter(db, kind, locale).ImportXMLData(fileName).
bool ImportXMLData(Database& db, const QString& fileName, ImportKind kind, const QLocale& locale = QLocale());

// ImportXMLData, then the work that makes the import visible (reloading the
// lists or the catalogue), then the kind's "Success" message; the message only
// comes when afterImport returned true (a failing reload shows its own error).
// A refused file gets the kind's "Invalid File" message (one too large to read
// a message naming the limit, one that cannot be opened a message saying
// why), a regulation or a lab analysis that is stored already a message
// naming it, and a file the database could not store the database's own
// error, as a list save shows it.
bool ImportXMLDataWithMessage(Database& db, const QString& fileName, ImportKind kind,
                              const std::function<bool()>& afterImport = {});

}  // namespace orvo
