// The import dialog's scripts and its Import.
#include "sheetimport/ImportExcelForm.h"

#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "lists/CompanyForm.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/LabImport.h"
#include "sheetimport/RangeGridView.h"
#include "sheetimport/RangeRowsModel.h"
#include "sheetimport/SheetGridModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace orvo {

// The script is just the rows of the two range grids; ShowScript puts such rows back in place.
SImportScript TImportExcelForm::CurrentScript() const
{
    return {HeaderModel->rows(), ResultModel->rows()};
}

void TImportExcelForm::ShowScript(const SImportScript& script)
{
    HeaderModel->setRows(script.HeaderRows);
    ResultModel->setRows(script.ResultRows);
}

void TImportExcelForm::SaveScriptBtnClick()
{
    // Typed text is committed first, so the saved rows include what is still in an open editor.
    HeaderGrid->commitOpenEditor();
    ResultGrid->commitOpenEditor();
    QString name = ScriptName;
    // A script already opened or saved is overwritten under its name without asking; only an
    // unnamed mapping opens the picker. Cancelling the picker leaves ScriptSaved false.
    if (name.isEmpty()) {
        TExcelScriptsForm picker(this);
        picker.setWindowTitle(QStringLiteral("Save Excel Import Script"));
        picker.ScriptFolder = scriptFolder();
        picker.SaveMode = true;
        if (RunDialog(picker) != QDialog::Accepted)
            return;
        // The picker stores no name in save mode, so the typed text is read here.
        name = picker.NameEdit->text();
    }
    WriteScript(Context.Settings->Datastore, name, CurrentScript());
    ScriptSaved = true;
    ScriptName = name;
}

void TImportExcelForm::OpenScriptBtnClick()
{
    TExcelScriptsForm picker(this);
    picker.setWindowTitle(QStringLiteral("Open Excel Import Script"));
    picker.ScriptFolder = scriptFolder();
    picker.SaveMode = false;
    if (RunDialog(picker) != QDialog::Accepted)
        return;
    // Both grids are replaced by the script's rows. Their rangeChanged signals may clear
    // ScriptSaved, which is set afterwards for that reason.
    ShowScript(ReadScript(Context.Settings->Datastore, picker.ScriptName));
    ScriptSaved = true;
    ScriptName = picker.ScriptName;
}

void TImportExcelForm::ImportBtnClick()
{
    HeaderGrid->commitOpenEditor();
    ResultGrid->commitOpenEditor();
    if (!Sheet().HasWorkbook()) {
        ShowMessage(QStringLiteral("The file name is not valid, select a different file."),
                    QStringLiteral("Invalid File Name"), PromptIcon::Warning);
        return;
    }
    // A declined or cancelled save does not stop the import.
    if (!ScriptSaved
        && AskYesNo(QStringLiteral("The script has not been saved. Would you like to save it now?"),
                    QStringLiteral("Script Not Saved")))
        SaveScriptBtnClick();

    // The receipt check waits while the analysis is built and stored.
    if (Context.SetBusy)
        Context.SetBusy(true);
    // The guard clears the busy state on every return below, including the early ones.
    const auto idle = qScopeGuard([this] {
        if (Context.SetBusy)
            Context.SetBusy(false);
    });
    const int descriptors = int(Context.Lists->LabResultDescriptors.size());
    const SImportScript script = CurrentScript();
    SImportValues values;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The cursor is restored and the sheet grid refreshed after the ranges are read, even when
        // reading throws, since the reading works on m_sheet.
        const auto restore = qScopeGuard([this] {
            QApplication::restoreOverrideCursor();
            GridModel->refresh();
        });
        values = EvaluateImportRanges(m_sheet, script, descriptors);
    }
    // The import can add a missing company through the company dialog, with this dialog as its
    // parent.
    LabImport import(Context, [this](int companyType, const QString& name) {
        return AddNewCompany(nullptr, Context.Lists, this, companyType, name, Context.Settings->FtpRequireTLS);
    });
    // No: the person corrects the ranges or the sheet, and nothing is stored.
    if (!import.ConfirmUnreadValues(values, script))
        return;
    // No built analysis or no stored entry ends the import here, leaving the dialog open with its
    // mapping.
    const std::optional<TLabData> built = import.Build(values, ResultModel->labels());
    if (!built)
        return;
    LabData = *built;
    LabResult* stored = import.Store(LabData);
    if (!stored)
        return;
    ImportedLabResult = stored;
    // The sample ID assigned on storing is copied back into LabData before the dialog closes.
    LabData.LabSampleID = stored->GetLabSampleID();
    accept();
}

}  // namespace orvo
