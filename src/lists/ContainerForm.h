// The container list: for each parameter the prescribed container, size,
// units, preservative and holding time. In select mode the same dialog is a
// read-only picker that offers the row of one parameter.
#pragma once

#include "lists/ContainerRows.h"
#include "lists/ListDialog.h"

#include <optional>

class QTableWidget;

namespace orvo {

class TORVOContainerForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOContainerForm(QWidget* parent = nullptr);
    ~TORVOContainerForm() override;

    // Set by the creator: true makes the dialog a picker, which selects the
    // (last) row of ParameterName.
    bool SelectMode = false;
    QString ParameterName;

    QWidget* BtnPanel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QTableWidget* ContainerGrid = nullptr;

    void AddBtnClick();
    void RemoveBtnClick();
    // Editor: stores and saves the list; a size that is not a number is
    // reported and the dialog stays open with the list untouched.
    void OkBtnClick() override;
    // Reloads the list (in both modes), then closes.
    void CancelBtnClick();
    // Picker: chooses the row and closes as confirmed; editor: nothing.
    void ContainerGridDblClick();
    int helpContext() const override { return 7482; }

    // Rebuilds the list from the grid; throws ConversionError before anything
    // changes when a size is not a number.
    void StoreContainers();

    // The cells of the current row that the lab editor copies.
    ContainerChoice selectedContainer() const;

protected:
    void fill() override;
};

// The dialog while it exists.
extern TORVOContainerForm* ORVOContainerForm;

// Runs the picker for a parameter (through RunDialog); the chosen row's
// cells, or nothing on Cancel.
std::optional<ContainerChoice> PickContainer(TMainForm* mainForm, ORVOLists* lists, const QString& parameterName,
                                             QWidget* parent = nullptr);

}  // namespace orvo
