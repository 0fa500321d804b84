/*
 * Edits the criteria limits of one regulation and limit set at a time. The regulation drop-down
 * fills the limit-set drop-down with that regulation's sets, and the chosen pair (RegID, LimitID)
 * selects the group shown in LimitGrid. Before either drop-down switches, the grid is written back
 * into the lists' ParameterCriteriaLimits through StoreGrid, so edits to several groups build up
 * in memory until OK saves them all or Cancel reloads the stored list. Choosing a parameter name
 * or CAS number fills in the other and the hidden ParameterID, and pH rows are locked so their
 * limit is edited through the pH dialog.
 */
#include "lists/CriteriaLimitsForm.h"

#include "data/ORVOLists.h"
#include "lists/CriteriaLimitRows.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"
#include "lists/pHEntryForm.h"
#include "platform/ui/ChoiceDelegate.h"
#include "platform/ui/ColumnComboBox.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"
#include "platform/ui/NumberDelegate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvo {

TORVOCriteriaLimitsForm* ORVOCriteriaLimitsForm = nullptr;

namespace {

// These are hidden model columns that hold the IDs as text: RegID is the regulation box's fourth
// column and LimitID is the limit box's seventh.
constexpr int kRegIDColumn = 3;
constexpr int kLimitIDColumn = 6;

// A drop-down whose list shows several columns; the hidden ones hold what the
// dialog reads back.
QComboBox* MakeColumnComboBox(QWidget* parent, const QStringList& headers, std::initializer_list<int> hidden)
{
    auto* box = new ColumnComboBox(parent);
    auto* model = new QStandardItemModel(0, static_cast<int>(headers.size()), box);
    model->setHorizontalHeaderLabels(headers);
    box->setModel(model);
    auto* view = new QTableView(box);
    box->setView(view);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    // Hidden columns stay in the model, where CellText reads them.
    for (int column : hidden)
        view->setColumnHidden(column, true);
    return box;
}

void AppendRow(QComboBox& box, const QStringList& texts)
{
    QList<QStandardItem*> items;
    for (const QString& text : texts)
        items << new QStandardItem(text);
    // The cast relies on the model that MakeColumnComboBox sets.
    static_cast<QStandardItemModel*>(box.model())->appendRow(items);
}

QString CellText(const QComboBox& box, int row, int column)
{
    const QStandardItem* item = static_cast<QStandardItemModel*>(box.model())->item(row, column);
    // A missing cell reads as empty text.
    return item ? item->text() : QString();
}

}  // namespace

TORVOCriteriaLimitsForm::TORVOCriteriaLimitsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOCriteriaLimitsForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOCriteriaLimitsForm::CancelBtnClick);
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Criteria Limits"));

    RegComboBox = MakeColumnComboBox(this,
                                     {QStringLiteral("Organization"), QStringLiteral("Description"),
                                      QStringLiteral("Date Issued"), QStringLiteral("RegID")},
                                     {kRegIDColumn});
    RegComboBox->setObjectName(QStringLiteral("RegComboBox"));
    RegComboBox->setToolTip(QStringLiteral("Select regulation to display"));
    // The closed regulation box shows the description column. The limit box keeps model column 0,
    // the joined LimitSetText, which its popup hides in favour of the separate columns.
    RegComboBox->setModelColumn(1);
    LimitComboBox = MakeColumnComboBox(this,
                                       {QString(), QStringLiteral("Description"), QStringLiteral("Matrix"),
                                        QStringLiteral("Texture"), QStringLiteral("Zoning"), QStringLiteral("Depths"),
                                        QStringLiteral("LimitID")},
                                       {0, kLimitIDColumn});
    LimitComboBox->setObjectName(QStringLiteral("LimitComboBox"));
    LimitComboBox->setToolTip(QStringLiteral("Select limit of regulation"));
    ConnectGuarded(RegComboBox, &QComboBox::currentIndexChanged, this, &TORVOCriteriaLimitsForm::RegComboBoxChange);
    ConnectGuarded(LimitComboBox, &QComboBox::currentIndexChanged, this, &TORVOCriteriaLimitsForm::LimitComboBoxChange);

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new criteria limit"),
                        &TORVOCriteriaLimitsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected criteria limit"),
                           &TORVOCriteriaLimitsForm::RemoveBtnClick);

    LimitGrid = new QTableWidget(1, kLimitColumnCount, this);
    LimitGrid->setObjectName(QStringLiteral("LimitGrid"));
    LimitGrid->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("CAS Registry Number"),
                                          QStringLiteral("Limit"), QStringLiteral("Units"),
                                          QStringLiteral("ParameterID")});
    LimitGrid->verticalHeader()->hide();
    SetUpGrid(*LimitGrid);
    LimitGrid->setItemDelegateForColumn(kLimitValueColumn, new NumberDelegate(LimitGrid));
    LimitGrid->setColumnHidden(kLimitParameterIDColumn, true);
    LimitGrid->setColumnWidth(kLimitParameterColumn, 220);
    LimitGrid->setColumnWidth(kLimitCASColumn, 140);
    for (int column = 0; column < kLimitParameterIDColumn; ++column)
        FitColumnToHeading(*LimitGrid, column);
    SetGridRow(*LimitGrid, 0, CriteriaLimitPlaceholder());
    LimitGrid->setEnabled(false);
    // Only edits of the Parameter and CAS columns start the cross-fill. The item's values are read
    // before the handler runs, and the handler blocks signals while it writes the row.
    ConnectGuarded(LimitGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int column = item->column();
        const int row = item->row();
        const QString text = item->text();
        if (column == kLimitParameterColumn || column == kLimitCASColumn)
            LimitGridComboChange(column, row, text);
    });
    ConnectGuarded(LimitGrid, &QTableWidget::currentCellChanged, this,
                   &TORVOCriteriaLimitsForm::limitGridCurrentChanged);

    FooterLabel = new QLabel(QStringLiteral("      0 = No limit assigned"), this);
    FooterLabel->setObjectName(QStringLiteral("FooterLabel"));

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QGridLayout;
    auto* regLabel = new QLabel(QStringLiteral("Regulation:"), body);
    regLabel->setBuddy(RegComboBox);
    auto* limitLabel = new QLabel(QStringLiteral("Limit:"), body);
    limitLabel->setBuddy(LimitComboBox);
    choices->addWidget(regLabel, 0, 0);
    choices->addWidget(RegComboBox, 0, 1);
    choices->addWidget(limitLabel, 1, 0);
    choices->addWidget(LimitComboBox, 1, 1);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(RemoveBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(LimitGrid, 1);
    layout->addWidget(FooterLabel);
    layOut({}, body);
    resize(640, 460);
}

TORVOCriteriaLimitsForm::~TORVOCriteriaLimitsForm()
{
    if (ORVOCriteriaLimitsForm == this)
        ORVOCriteriaLimitsForm = nullptr;
}

void TORVOCriteriaLimitsForm::fill()
{
    const ORVOLists* source = lists();
    {
        // The blocker keeps clear and setCurrentIndex from running RegComboBoxChange, which would
        // store the grid of the previous pair; RegID is set directly instead.
        const QSignalBlocker blocker(RegComboBox);
        RegComboBox->clear();
        if (source)
            for (const SRegulations& reg : source->Regulations)
                AppendRow(*RegComboBox, {reg.Organization, reg.Description, reg.DateIssued, IntegerText(reg.RegID)});
        // With no regulations, RegID keeps its previous value.
        if (source && !source->Regulations.empty()) {
            RegID = source->Regulations.front().RegID;
            RegComboBox->setCurrentIndex(0);
        }
    }
    FillLimitSets();

    QStringList names;
    QStringList numbers;
    if (source)
        for (const SParameters& parameter : source->Parameters) {
            names << parameter.Parameter;
            numbers << parameter.CASRegistryNumber;
        }
    // The drop-downs offer the lists' current parameter names and CAS numbers, so both delegates
    // are rebuilt on each fill. The old ones are deleted first; on the first fill they are null
    // and the delete does nothing.
    delete LimitGrid->itemDelegateForColumn(kLimitParameterColumn);
    delete LimitGrid->itemDelegateForColumn(kLimitCASColumn);
    LimitGrid->setItemDelegateForColumn(kLimitParameterColumn, new ChoiceDelegate(names, LimitGrid));
    LimitGrid->setItemDelegateForColumn(kLimitCASColumn, new ChoiceDelegate(numbers, LimitGrid));

    FillLimitGrid();
}

void TORVOCriteriaLimitsForm::FillLimitSets()
{
    const QSignalBlocker blocker(LimitComboBox);
    LimitComboBox->clear();
    // -1 marks a regulation without limit sets; StoreGrid, AddBtnClick and the Add button's state
    // all depend on it.
    LimitID = -1;
    AddBtn->setEnabled(false);
    const ORVOLists* source = lists();
    if (!source)
        return;
    for (const SRegLimits& set : source->RegLimits) {
        if (set.RegID != RegID)
            continue;
        AppendRow(*LimitComboBox, {LimitSetText(set), set.Description, set.Matrix, set.SoilTexture, set.Zoning,
                                   set.Depths, IntegerText(set.LimitID)});
        // The first set of the regulation becomes LimitID, matching index 0, which is selected
        // below.
        if (LimitID == -1)
            LimitID = set.LimitID;
    }
    LimitComboBox->setCurrentIndex(LimitComboBox->count() > 0 ? 0 : -1);
    // Criteria limits belong to a limit set: without one there is nowhere to add them.
    AddBtn->setEnabled(LimitID != -1);
}

void TORVOCriteriaLimitsForm::FillLimitGrid()
{
    // Without lists, the rows come from an empty list.
    static const TParameterCriteriaLimits kNone;
    const ORVOLists* source = lists();
    // Signals are blocked so that filling the cells does not start the Parameter/CAS cross-fill.
    const QSignalBlocker blocker(LimitGrid);
    FillListGrid(*LimitGrid, CriteriaLimitRows(source ? source->ParameterCriteriaLimits : kNone, RegID, LimitID),
                 CriteriaLimitPlaceholder());
    for (int row = 0; row < LimitGrid->rowCount(); ++row)
        updateRowFlags(row);
}

void TORVOCriteriaLimitsForm::updateRowFlags(int row)
{
    // A pH limit is edited only through its dialog, and its units are fixed.
    const QSignalBlocker blocker(LimitGrid);
    const QTableWidgetItem* parameter = LimitGrid->item(row, kLimitParameterColumn);
    const bool pH = parameter && IsPHParameter(parameter->text());
    for (int column : {kLimitValueColumn, kLimitUnitsColumn})
        if (QTableWidgetItem* item = LimitGrid->item(row, column))
            item->setFlags(pH ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
}

void TORVOCriteriaLimitsForm::StoreGrid()
{
    ORVOLists* target = lists();
    // A regulation without limit sets shows no group: nothing is stored for it.
    if (!target || LimitID == -1)
        return;
    // CriteriaLimitsFromRows throws before the replace happens, so a bad cell leaves the stored
    // list as it was.
    const TParameterCriteriaLimits group = CriteriaLimitsFromRows(StoredListGridRows(*LimitGrid), RegID, LimitID);
    ReplaceCriteriaLimitGroup(target->ParameterCriteriaLimits, RegID, LimitID, group);
}

void TORVOCriteriaLimitsForm::selectRowOf(QComboBox* box, int column, int id)
{
    // Moves the box back to the row whose hidden ID column matches id, without running its change
    // handler; an id that is not found leaves the box where it is.
    const QSignalBlocker blocker(box);
    for (int row = 0; row < box->count(); ++row)
        if (CellText(*box, row, column) == IntegerText(id)) {
            box->setCurrentIndex(row);
            return;
        }
}

void TORVOCriteriaLimitsForm::RegComboBoxChange()
{
    const int row = RegComboBox->currentIndex();
    if (row < 0)
        return;
    // A limit that cannot be read keeps the grid on the old regulation's
    // limits: so must the drop-down.
    if (Activated && !StoreGridCells(*LimitGrid, [this] { StoreGrid(); })) {
        // RegID still holds the old regulation here, so its row is reselected.
        selectRowOf(RegComboBox, kRegIDColumn, RegID);
        return;
    }
    // RegID moves to the new regulation only after the store has succeeded.
    RegID = StrictInteger(CellText(*RegComboBox, row, kRegIDColumn));
    // Activated is false while the new sets and grid load, so a limit change reached in the
    // meantime does not store the grid of a half-switched pair.
    Activated = false;
    FillLimitSets();
    FillLimitGrid();
    Activated = true;
}

void TORVOCriteriaLimitsForm::LimitComboBoxChange()
{
    const int row = LimitComboBox->currentIndex();
    if (row < 0)
        return;
    // This is the same store-or-revert step as for the regulation; on success only the grid is
    // refilled.
    if (Activated && !StoreGridCells(*LimitGrid, [this] { StoreGrid(); })) {
        selectRowOf(LimitComboBox, kLimitIDColumn, LimitID);
        return;
    }
    LimitID = StrictInteger(CellText(*LimitComboBox, row, kLimitIDColumn));
    FillLimitGrid();
}

void TORVOCriteriaLimitsForm::LimitGridComboChange(int column, int row, const QString& text)
{
    const ORVOLists* source = lists();
    if (!source)
        return;
    for (const SParameters& parameter : source->Parameters) {
        // For example, choosing "Lead" in the Parameter column writes the matching parameter's CAS
        // number and ParameterID into the row; the first match wins.
        const bool match = column == kLimitParameterColumn ? parameter.Parameter == text
                           : column == kLimitCASColumn     ? parameter.CASRegistryNumber == text
                                                           : false;
        if (!match)
            continue;
        // Signals are blocked so the written cells do not start the cross-fill again.
        const QSignalBlocker blocker(LimitGrid);
        const int other = column == kLimitParameterColumn ? kLimitCASColumn : kLimitParameterColumn;
        LimitGrid->item(row, other)
            ->setText(other == kLimitCASColumn ? parameter.CASRegistryNumber : parameter.Parameter);
        LimitGrid->item(row, kLimitParameterIDColumn)->setText(IntegerText(parameter.ParameterID));
        break;
    }
    // This runs even without a match, so typing a pH name by hand still locks the row's Limit and
    // Units.
    updateRowFlags(row);
}

// Returns whether the grid may move to that cell. On a pH row the Units cell is refused, and
// entering the Limit cell opens the pH dialog; a confirmed text replaces the cell, and a cancelled
// dialog leaves it unchanged.
bool TORVOCriteriaLimitsForm::LimitGridSelectCell(int column, int row)
{
    const QTableWidgetItem* parameter = LimitGrid->item(row, kLimitParameterColumn);
    if (!parameter || !IsPHParameter(parameter->text()))
        return true;
    if (column == kLimitUnitsColumn)
        return false;
    if (column == kLimitValueColumn) {
        QTableWidgetItem* cell = LimitGrid->item(row, column);
        if (const std::optional<QString> text = EditPHLimit(cell->text(), this)) {
            const QSignalBlocker blocker(LimitGrid);
            cell->setText(*text);
        }
    }
    return true;
}

void TORVOCriteriaLimitsForm::limitGridCurrentChanged(int row, int column, int previousRow, int previousColumn)
{
    // A cleared current cell (negative row or column) is always accepted.
    if (row < 0 || column < 0 || LimitGridSelectCell(column, row))
        return;
    const QSignalBlocker blocker(LimitGrid);
    // A refused move goes back to the previous cell with signals off, so this handler does not run
    // again for the return.
    LimitGrid->setCurrentCell(previousRow, previousColumn);
}

void TORVOCriteriaLimitsForm::AddBtnClick()
{
    if (LimitID == -1)
        return;
    AddListGridRow(*LimitGrid, CriteriaLimitPlaceholder());
    // The flags are set for whatever row AddListGridRow leaves current.
    updateRowFlags(LimitGrid->currentRow());
}

void TORVOCriteriaLimitsForm::RemoveBtnClick()
{
    RemoveListGridRow(*LimitGrid, CriteriaLimitPlaceholder());
}

void TORVOCriteriaLimitsForm::OkBtnClick()
{
    // Without lists, the dialog closes with nothing stored or saved.
    if (ORVOLists* target = lists()) {
        if (!StoreGridCells(*LimitGrid, [this] { StoreGrid(); }))
            return;
        // A failed save keeps the dialog open, with the stored groups still in memory.
        if (!target->SaveParameterCriteriaLimits())
            return;
    }
    accept();
}

void TORVOCriteriaLimitsForm::CancelBtnClick()
{
    if (ORVOLists* source = lists())
        source->LoadParameterCriteriaLimits();
    QDialog::reject();
}

}  // namespace orvo
