/*
 * Lets the user type a name for a new import script or pick an existing one from a folder, and
 * closes with OK only when that choice passes its check. The caller sets ScriptFolder and SaveMode
 * before the dialog is run, and fill() uses them to show the name panel and list the folder's
 * scripts. OkBtnClick then checks the typed name for emptiness and clashes, or checks that a list
 * entry is selected. Only a pick is stored in ScriptName; in save mode the caller reads the typed
 * name from NameEdit.
 */
#include "sheetimport/ExcelScriptsForm.h"

#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/ListChoice.h"
#include "sheetimport/ImportScripts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvo {

// "Save" and "Open" are tested before "Delete", so a caption that contains both kinds gets 126; a
// caption with none of the three words gets 0.
int ScriptHelpContext(const QString& caption)
{
    if (caption.contains(QLatin1String("Save")) || caption.contains(QLatin1String("Open")))
        return 126;
    if (caption.contains(QLatin1String("Delete")))
        return 127;
    return 0;
}

TExcelScriptsForm::TExcelScriptsForm(QWidget* parent)
    : DialogFrame(parent)
{
    ScriptListBox = new QListWidget(this);
    ScriptListBox->setObjectName(QStringLiteral("ScriptListBox"));
    ShowCurrentAsChosen(*ScriptListBox);
    NamePanel = new QWidget(this);
    NameEdit = new QLineEdit(NamePanel);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    auto* nameLayout = new QFormLayout(NamePanel);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addRow(QStringLiteral("Script Name:"), NameEdit);

    OkBtn->setText(QStringLiteral("Ok"));
    ConnectGuarded(ScriptListBox, &QListWidget::itemDoubleClicked, this, &TExcelScriptsForm::ScriptListBoxDblClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScriptListBox);
    layout->addWidget(NamePanel);
    layout->addLayout(buttonRow());
}

void TExcelScriptsForm::fill()
{
    NamePanel->setVisible(SaveMode);
    ScriptListBox->addItems(ListScripts(ScriptFolder));
    // Naming is typing; picking starts on the list.
    if (SaveMode)
        NameEdit->setFocus();
    else
        ScriptListBox->setFocus();
}

void TExcelScriptsForm::OkBtnClick()
{
    if (SaveMode) {
        const QString name = NameEdit->text();
        if (name.isEmpty()) {
            ShowMessage(QStringLiteral("No script name has been entered."), QStringLiteral("Invalid Script Name"));
            return;
        }
        // The script is stored under the file name made from the typed name,
        // so two names that make the same file are the same script.
        const QString fileName = FittedFileName(SafePathComponent(name), QStringLiteral(".ini")).chopped(4);
        for (int i = 0; i < ScriptListBox->count(); ++i) {
            if (ScriptListBox->item(i)->text() == fileName) {
                ShowMessage(QStringLiteral("The script name must be unique."), QStringLiteral("Invalid Script Name"));
                return;
            }
        }
        accept();
        return;
    }
    const QList<QListWidgetItem*> selected = ScriptListBox->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("No script has been selected."), QStringLiteral("No Script Selected"));
        return;
    }
    // With several items selected, the last one in the selection list wins.
    ScriptName = selected.last()->text();
    accept();
}

void TExcelScriptsForm::ScriptListBoxDblClick()
{
    // In save mode a double click does nothing, so a pick can never accept the dialog without a
    // typed name.
    if (!SaveMode)
        OkBtnClick();
}

int TExcelScriptsForm::helpContext() const
{
    return ScriptHelpContext(windowTitle());
}

}  // namespace orvo
