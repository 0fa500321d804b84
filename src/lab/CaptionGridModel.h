// The model of the lab editor's caption grids (sample, client, QA/QC and
// tracking): one row per caption with one value, each row with the editor
// it opens. Values are kept as values (a date as its day number, a number as
// a double) and formatted when painted, so a value nobody edits goes back
// exactly as it came, time of day included.
#pragma once

#include "lab/CellEditor.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace orvo {

// Roles the cell editors read.
enum CellRole {
    kCellKindRole = Qt::UserRole + 1,  // CellKind as int
    kCellChoicesRole,                  // QStringList
    kCellTextValueRole,                // bool: the value is kept as text
};

class CaptionGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        QString Caption;
        CellEditor Editor;
        QVariant Value;          // invalid: an empty cell
        bool TextValue = false;  // the value is text whatever the editor (descriptors, StoredValueText.h)
        int Index = 0;           // the hidden index of the row (a descriptor's ID)
        bool Edited = false;     // somebody changed the value through an editor
    };

    // `extraColumns` empty, read-only columns follow the value column (room
    // for controls beside a row).
    explicit CaptionGridModel(int extraColumns = 0, QObject* parent = nullptr);

    void setRows(std::vector<Row> rows);
    // Rows with these captions, plain text editors and empty values.
    void setCaptions(const QStringList& captions);
    const std::vector<Row>& rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }

    QVariant value(int row) const;
    // The value as the cell shows it.
    QString text(int row) const;
    // Sets a value from code: it does not count as an edit.
    void setValue(int row, const QVariant& value);
    void setValues(const std::vector<QVariant>& values);
    void setEditor(int row, const CellEditor& editor);
    std::vector<QVariant> values() const;
    std::vector<bool> editedRows() const;
    bool edited(int row) const;

    // A read-only grid opens no editors.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Somebody changed the value of a row through its editor.
    void valueEdited(int row);

private:
    bool validRow(int row) const { return row >= 0 && row < count(); }

    std::vector<Row> m_rows;
    int m_extraColumns = 0;
    bool m_readOnly = false;
};

// A value as its cell shows it: a number in the general form, a date in the
// short date format, a time in the short time format, text as it is. A value
// kept as text shows as ShownValueText shows it.
QString CellText(const QVariant& value, CellKind kind, bool textValue);

}  // namespace orvo
