/*
 * Shows the container list in an editable grid, or as a read-only row picker when SelectMode is
 * set. fill copies the lists' containers into the grid. OK runs StoreContainers through
 * StoreGridCells and then SaveContainers, and closes only when both succeed; Cancel reloads the
 * stored containers, so in-memory edits are dropped. fill reads SelectMode and ParameterName, so
 * PickContainer sets them, together with MainForm and Lists, before running the dialog.
 */
#include "lists/ContainerForm.h"

#include "data/ORVOLists.h"
#include "lists/ListGrid.h"
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/NumberDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace orvo {

TORVOContainerForm* ORVOContainerForm = nullptr;

TORVOContainerForm::TORVOContainerForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    // Each new dialog takes over the global pointer; the destructor clears it only if no later
    // dialog has taken it since.
    ORVOContainerForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOContainerForm::CancelBtnClick);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Containers"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new container"),
                        &TORVOContainerForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Delete the selected container"),
                           &TORVOContainerForm::RemoveBtnClick);
    // The picker hides the buttons as one panel.
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* panelLayout = new QHBoxLayout(BtnPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(AddBtn);
    panelLayout->addWidget(RemoveBtn);
    panelLayout->addStretch(1);

    // The grid starts with one row, filled with the empty row below, so a row exists before fill
    // runs.
    ContainerGrid = new QTableWidget(1, kContainerColumnCount, this);
    ContainerGrid->setObjectName(QStringLiteral("ContainerGrid"));
    ContainerGrid->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Container"),
                                              QStringLiteral("Size"), QStringLiteral("Units"),
                                              QStringLiteral("Preservative"), QStringLiteral("Holding Time")});
    ContainerGrid->horizontalHeaderItem(kContainerParameterColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ContainerGrid->verticalHeader()->hide();
    SetUpGrid(*ContainerGrid);
    ContainerGrid->setItemDelegateForColumn(kContainerUnitsColumn, new ChoiceDelegate(ContainerUnits(), ContainerGrid));
    ContainerGrid->setItemDelegateForColumn(kContainerSizeColumn, new NumberDelegate(ContainerGrid));
    ContainerGrid->setColumnWidth(kContainerParameterColumn, 180);
    ContainerGrid->horizontalHeader()->setStretchLastSection(true);
    SetGridRow(*ContainerGrid, 0, EmptyContainerRow());
    ConnectGuarded(ContainerGrid, &QTableWidget::cellDoubleClicked, this, &TORVOContainerForm::ContainerGridDblClick);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(BtnPanel);
    bodyLayout->addWidget(ContainerGrid, 1);
    layOut({}, body);
    resize(720, 400);
}

TORVOContainerForm::~TORVOContainerForm()
{
    if (ORVOContainerForm == this)
        ORVOContainerForm = nullptr;
}

void TORVOContainerForm::fill()
{
    const ORVOLists* source = lists();
    FillListGrid(*ContainerGrid, source ? ContainerRows(source->Containers) : std::vector<QStringList>(),
                 EmptyContainerRow());
    // The first data row starts out current.
    ContainerGrid->setCurrentCell(0, kContainerParameterColumn);
    // The rest applies only to the picker: the buttons are hidden, every column is tinted
    // read-only, whole rows are selected and the parameter's row is made current.
    if (!SelectMode)
        return;
    BtnPanel->hide();
    const QColor info = palette().color(QPalette::ToolTipBase);
    for (int column = 0; column < kContainerColumnCount; ++column)
        MarkReadOnlyColumn(*ContainerGrid, column, info);
    ContainerGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No match falls back to row 0, which looks the same as a match in row 0.
    ContainerGrid->setCurrentCell(ContainerRowForParameter(GridRows(*ContainerGrid), ParameterName), 0);
}

void TORVOContainerForm::AddBtnClick()
{
    AddListGridRow(*ContainerGrid, EmptyContainerRow());
}

void TORVOContainerForm::RemoveBtnClick()
{
    RemoveListGridRow(*ContainerGrid, EmptyContainerRow());
}

void TORVOContainerForm::StoreContainers()
{
    if (ORVOLists* target = lists())
        target->Containers = ContainersFromRows(StoredListGridRows(*ContainerGrid));
}

void TORVOContainerForm::OkBtnClick()
{
    if (!SelectMode) {
        // In the editor a false result (a size that cannot be read) keeps the dialog open before
        // anything is saved; the picker skips both storing and saving.
        if (!StoreGridCells(*ContainerGrid, [this] { StoreContainers(); }))
            return;
        // A failed save also keeps the dialog open; by then the list in memory already holds the
        // grid's contents.
        if (ORVOLists* target = lists(); target && !target->SaveContainers())
            return;
    }
    accept();
}

void TORVOContainerForm::CancelBtnClick()
{
    // Replaces the in-memory containers with the stored ones before rejecting.
    if (ORVOLists* source = lists())
        source->LoadContainers();
    QDialog::reject();
}

void TORVOContainerForm::ContainerGridDblClick()
{
    if (SelectMode)
        OkBtnClick();
}

ContainerChoice TORVOContainerForm::selectedContainer() const
{
    const int row = ContainerGrid->currentRow();
    // With no current row, row 0 is read.
    return ContainerChoiceFromRow(GridRowTexts(*ContainerGrid, row < 0 ? 0 : row));
}

std::optional<ContainerChoice> PickContainer(TMainForm* mainForm, ORVOLists* lists, const QString& parameterName,
                                             QWidget* parent)
{
    // The dialog lives on the stack; the choice is read from its grid after RunDialog returns and
    // before the dialog is destroyed.
    TORVOContainerForm dialog(parent);
    dialog.MainForm = mainForm;
    dialog.Lists = lists;
    dialog.setWindowTitle(QStringLiteral("Select Parameter"));
    dialog.SelectMode = true;
    dialog.ParameterName = parameterName;
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedContainer();
}

}  // namespace orvo
