// What the reference-list dialogs share beyond the dialog frame: the
// main-window and list pointers set by the creator, and the captions and
// hints of their Ok, Cancel and Help buttons.
#pragma once

#include "platform/ui/DialogFrame.h"
#include "platform/ui/DialogRunner.h"

namespace orvo {

class Database;
class ORVOLists;
class TMainForm;

class TORVOListDialog : public DialogFrame {
    Q_OBJECT

public:
    explicit TORVOListDialog(QWidget* parent = nullptr);

    // Set by the creator before the dialog is shown: the main window, and its
    // lookup lists (MainForm->Lists), which are the only lists the dialog
    // edits. The dialogs never reach into the main window themselves, so
    // that they stay apart from the shell.
    TMainForm* MainForm = nullptr;
    ORVOLists* Lists = nullptr;

    // The lists the dialog shows (`Lists`); nullptr when the creator set none.
    ORVOLists* lists() const { return Lists; }
    // The database under the lists, for the IDs that stored rows still use;
    // nullptr when there is none.
    Database* database() const;

    // Every list dialog has a help page.
    int helpContext() const override = 0;

protected:
    // Writes the lists into the controls (first activation).
    void fill() override = 0;
    // Enter in an editable grid commits or moves its cell (EnterInGrid) and
    // never reaches the default button; everywhere else it presses it.
    void keyPressEvent(QKeyEvent* event) override;
};

// Paints the background of a field that only shows information in the
// information colour, as the list grids' read-only columns are.
void SetInfoBackground(QWidget& widget);

// Runs a list editor over the lists (through RunDialog), after `setUp` has set
// its mode members. Every list editor of the main window opens this way.
template <typename Editor, typename SetUp>
int RunListEditor(TMainForm* mainForm, ORVOLists* lists, QWidget* parent, SetUp&& setUp)
{
    Editor editor(parent);
    editor.MainForm = mainForm;
    editor.Lists = lists;
    setUp(editor);
    return RunDialog(editor);
}

template <typename Editor>
int RunListEditor(TMainForm* mainForm, ORVOLists* lists, QWidget* parent = nullptr)
{
    return RunListEditor<Editor>(mainForm, lists, parent, [](Editor&) {});
}

}  // namespace orvo
