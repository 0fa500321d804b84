// The import-script picker: names a new script (save mode) or picks one of the
// scripts in a folder (to open or delete it).
#pragma once

#include "platform/ui/DialogFrame.h"

class QLineEdit;
class QListWidget;
class QWidget;

namespace orvo {

class TExcelScriptsForm : public DialogFrame {
    Q_OBJECT

public:
    explicit TExcelScriptsForm(QWidget* parent = nullptr);

    QString ScriptFolder;   // set by the caller
    bool SaveMode = false;  // set by the caller: name a new script
    QString ScriptName;     // the script picked, after OK

    QListWidget* ScriptListBox = nullptr;
    QWidget* NamePanel = nullptr;
    QLineEdit* NameEdit = nullptr;

    // Closes with OK when the name or the pick passes its check.
    void OkBtnClick() override;
    void ScriptListBoxDblClick();
    int helpContext() const override;

protected:
    // Shows the name panel in save mode and adds the folder's scripts to the list.
    void fill() override;
};

// The help page of a picker by its caption: 126 for "Save" or "Open", 127 for
// "Delete", 0 for none.
int ScriptHelpContext(const QString& caption);

}  // namespace orvo
