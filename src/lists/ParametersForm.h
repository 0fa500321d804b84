// The parameter list, shown and edited one parameter group at a time; a
// parameter can be moved to another group. In select mode the same dialog
// is a read-only picker of one parameter for the lab editor.
#pragma once

#include "lists/ListDialog.h"
#include "lists/ParameterRows.h"

#include <optional>

class QComboBox;
class QTableWidget;

namespace orvo {

class TORVOParametersForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOParametersForm(QWidget* parent = nullptr);
    ~TORVOParametersForm() override;

    // Set by the creator: true makes the dialog a picker.
    bool SelectMode = false;
    // The group whose parameters the grid shows.
    QString CurrentGroup;

    QComboBox* GroupComboBox = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* ParamUpBtn = nullptr;
    QPushButton* ParamDownBtn = nullptr;
    QTableWidget* ParameterGrid = nullptr;

    // Stores the shown group, then shows the chosen one.
    void GroupComboBoxChange();
    void AddBtnClick();
    void RemoveBtnClick();
    // Moves the current parameter to a group chosen in the group picker. The
    // shown group is stored first, so no edit of it is lost.
    void ChangeBtnClick();
    void ParamUpBtnClick();
    void ParamDownBtnClick();
    // Editor: stores the shown group and saves the list; an ID cell that is
    // not a number is reported and the dialog stays open, the list untouched.
    // Picker: only closes as confirmed.
    void OkBtnClick() override;
    // Reloads the list (in both modes), then closes.
    void CancelBtnClick();
    // Picker: chooses the row and closes as confirmed; editor: nothing.
    void ParameterGridDblClick();
    int helpContext() const override { return 7438; }

    // Shows the parameters of CurrentGroup, or the placeholder row.
    void FillGroupGrid();
    // Rebuilds the list from the grid for CurrentGroup.
    void StoreGroup();
    // Sorts the rows by the sort column (at first the Parameter column).
    void SortGrid();
    // Sorts by a column from now on (a click on its header).
    void SortByColumn(int column);

    // The current row's cells that the lab editor takes; nothing when the
    // grid shows no parameter.
    std::optional<ParameterChoice> selectedParameter() const;

protected:
    void fill() override;

private:
    // FillGroupGrid, then SortGrid, with the first row shown current.
    void showGroupSorted();
    void moveCurrentRow(int by);

    int m_sortColumn = kParamNameColumn;
};

// The dialog while it exists.
extern TORVOParametersForm* ORVOParametersForm;

// Runs the picker (through RunDialog); the chosen parameter, or nothing on
// Cancel or when the shown group has no parameter.
std::optional<ParameterChoice> PickParameter(TMainForm* mainForm, ORVOLists* lists, QWidget* parent = nullptr);

}  // namespace orvo
