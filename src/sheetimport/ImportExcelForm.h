// The sheet import dialog: the person chooses an Excel or CSV file, maps each
// header field and result column of a lab analysis to a cell range of one of
// its sheets (typed, or picked on a picture of the sheet), can keep the
// mapping as an import script, and imports: the analysis is built from the
// ranges and stored as a new one.
#pragma once

#include "data/LabData.h"
#include "lab/LabContext.h"
#include "platform/ui/DialogFrame.h"
#include "sheetimport/ImportScripts.h"
#include "sheetimport/SheetGrid.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace orvo {

class LabResult;
class RangeGridView;
class RangeRowsModel;
class SheetGridModel;

class TImportExcelForm : public DialogFrame {
    Q_OBJECT

public:
    // The context comes from the main window: the lists, the catalogue, the
    // settings and the database are reached only through it.
    explicit TImportExcelForm(const LabContext& context, QWidget* parent = nullptr);
    ~TImportExcelForm() override;

    LabContext Context;
    // The range being picked goes to the header grid (true) or the result grid.
    bool PickForHeader = false;
    // The present mapping is saved in a script.
    bool ScriptSaved = false;
    // The script last opened or saved; empty for none.
    QString ScriptName;
    // The analysis last built by Import, and its catalogue entry once stored.
    TLabData LabData;
    LabResult* ImportedLabResult = nullptr;

    QLineEdit* FileNameEdit = nullptr;
    QToolButton* FileNameBrowseBtn = nullptr;
    QPushButton* OpenScriptBtn = nullptr;
    QPushButton* SaveScriptBtn = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* CellRangeSheet = nullptr;
    QWidget* ExcelSheet = nullptr;
    RangeGridView* HeaderGrid = nullptr;
    RangeRowsModel* HeaderModel = nullptr;
    RangeGridView* ResultGrid = nullptr;
    RangeRowsModel* ResultModel = nullptr;
    QTableView* Grid = nullptr;
    SheetGridModel* GridModel = nullptr;
    QSpinBox* PageEdit = nullptr;
    QPushButton* RangeSelectBtn = nullptr;
    QPushButton* RangeCancelBtn = nullptr;
    QPushButton* ImportBtn = nullptr;  // the frame's OK button

    // The sheet grid's cells and what is loaded.
    const SheetGrid& Sheet() const { return m_sheet; }

    // The file name was confirmed (Enter, leaving the edit, or browsing): a
    // name that names no file is refused; a file is read, page 1 shown.
    void FileNameEditConfirm();
    void FileNameBrowseBtnClick();
    // Reads the file named in the edit; a file that cannot be read is
    // reported and leaves the range grids and Import disabled.
    void LoadWorkbook();
    void PageEditChange();
    // Start a pick for that row of the header or the result grid.
    void HeaderGridEllipsClick(int row);
    void ResultGridEllipsClick(int row);
    // End a pick with the sheet grid's selection, or without a change.
    void RangeSelectBtnClick();
    void RangeCancelBtnClick();
    // Whether the sheet grid's selection fits the field being picked.
    bool ValidateSelection() const;
    bool Picking() const { return m_pickRow >= 0; }

    void SaveScriptBtnClick();
    void OpenScriptBtnClick();
    // The two grids as a script, and back.
    SImportScript CurrentScript() const;
    void ShowScript(const SImportScript& script);

    // Import: offers to save an unsaved script, reads every range, builds the
    // analysis (adding what the lists lack when the person wants it) and
    // stores it; the dialog closes once it is stored and stays open with the
    // mapping otherwise.
    void ImportBtnClick();
    void OkBtnClick() override { ImportBtnClick(); }
    int helpContext() const override { return 126; }
    // Escape while picking ends the pick; otherwise it closes the dialog.
    void reject() override;

protected:
    // The grids' labels and the disabled state, once, when first shown.
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void setSheetLoaded(bool loaded);
    void startPick(bool forHeader, int row);
    void endPick();
    void showPage(int page);
    QString scriptFolder() const;

    SheetGrid m_sheet;
    QString m_confirmedName;
    int m_pickRow = -1;
};

}  // namespace orvo
