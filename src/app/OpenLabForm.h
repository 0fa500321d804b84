// The lab-analysis picker: a modal dialog listing every analysis of the
// catalogue, used by Open, Delete, Copy and Export to choose one.
#pragma once

#include "data/LabResult.h"
#include "data/ListRecords.h"
#include "platform/ui/DialogFrame.h"

#include <QLocale>
#include <QStringList>

#include <vector>

class QTableWidget;

namespace orvo {

class TMainForm;

// The grid's columns; the key column is hidden.
enum OpenLabColumn {
    kOpenLabKeyColumn = 0,
    kOpenLabReferenceColumn = 1,
    kOpenLabClientColumn = 2,
    kOpenLabProjectColumn = 3,
    kOpenLabSampleNumberColumn = 4,
    kOpenLabParametersColumn = 5,
    kOpenLabDateColumn = 6,
    kOpenLabColumnCount = 7,
};

// The name of the client with that ID; the last one in list order when several
// share it, empty when none has it.
QString ClientNameFor(int clientID, const TCompanies& clients);
// The seven cells of one analysis, in column order.
QStringList OpenLabRow(const LabResult& analysis, const TCompanies& clients, const QLocale& locale = QLocale());
// One row per analysis, in catalogue order.
std::vector<QStringList> OpenLabRows(const LabResultList& catalogue, const TCompanies& clients,
                                     const QLocale& locale = QLocale());

// The help context of a picker by its caption: the first of "Open" (7421),
// "Delete" (7422), "Copy" (123), "Export" (122) that the caption contains,
// letter case included; 0 for none.
int HelpContextForCaption(const QString& caption);

class TORVOOpenLabForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TORVOOpenLabForm(QWidget* parent = nullptr);

    // Set by the creator; the catalogue and the clients are read through it.
    TMainForm* MainForm = nullptr;

    QTableWidget* ResultGrid = nullptr;

    void ResultGridDblClick();
    // By the caption the creator gave.
    int helpContext() const override { return HelpContextForCaption(windowTitle()); }

    // The text of a column in the grid's current row; empty when there is none.
    QString SelectedCell(int column) const;

protected:
    // Fills the grid from the catalogue.
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvo
