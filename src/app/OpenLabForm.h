// The lab-analysis picker: a modal dialog listing every analysis of the
// catalogue, used by Open, Delete, Copy and Export to choose one.
#pragma once

#include "app/OpenLabModel.h"
#include "platform/ui/DialogFrame.h"

class QTableView;

namespace orvo {

class TMainForm;

// The help context of a picker by its caption: the first of "Open" (7421),
// "Delete" (7422), "Copy" (123), "Export" (122) that the caption contains,
// letter case included; 0 for none.
int HelpContextForCaption(const QString& caption);

// The width a column is given: its layout width, or more when its heading
// would not fit in that at the grid's font.
int OpenLabColumnWidth(int column, int headingWidth);

class TORVOOpenLabForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TORVOOpenLabForm(QWidget* parent = nullptr);

    // Set by the creator; the catalogue and the clients are read through it.
    TMainForm* MainForm = nullptr;

    QTableView* ResultGrid = nullptr;
    OpenLabModel* ResultRows = nullptr;

    void ResultGridDblClick();
    // By the caption the creator gave.
    int helpContext() const override { return HelpContextForCaption(windowTitle()); }

    // The text of a column in the grid's current row; empty when there is none.
    QString SelectedCell(int column) const;

protected:
    // Lists the catalogue in the grid.
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setColumnWidths();
};

}  // namespace orvo
