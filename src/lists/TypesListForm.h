// The editor of the plain string lists (disposal methods, shipping methods,
// storage locations, parameter groups), chosen by list code. The list box
// keeps its lines sorted; only OK writes the list.
#pragma once

#include "lists/ListDialog.h"
#include "lists/TypesList.h"

#include <QStringList>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace orvo {

class LabResultList;

class TORVOTypesListForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOTypesListForm(QWidget* parent = nullptr);
    ~TORVOTypesListForm() override;

    // Set by the creator: the list code (5, 13, 14 or 17) and, true, whether
    // the list may be changed and saved.
    int ListType = 0;
    bool EditMode = true;
    // The stored analyses in memory, set by the creator: a renamed parameter
    // group carries its new name to them as it does in the database.
    LabResultList* LabResults = nullptr;

    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QListWidget* ListBox = nullptr;

    void AddBtnClick();
    void RemoveBtnClick();
    void OkBtnClick() override;
    void ListBoxDblClick() {}
    int helpContext() const override;

    // The lines as the list box shows them.
    QStringList lines() const;
    // The same with the name each line was filled with.
    std::vector<TypeLine> typeLines() const;

protected:
    void fill() override;

private:
    QListWidgetItem* newLine(const QString& text);
    // Puts the lines back in order after one was renamed.
    void resort();
    // For the parameter groups: whether these lines may be saved, which they
    // may not when a group that parameters use would be gone (said so).
    bool groupsMayChange(const std::vector<TypeLine>& lines);

    // The list as it was filled in.
    std::vector<QString> m_filled;
};

// The dialog while it exists.
extern TORVOTypesListForm* ORVOTypesListForm;

}  // namespace orvo
