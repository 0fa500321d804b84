/*
 * Runs the regulation-limits dialog over the lists that lists() returns, editing one regulation's
 * limit sets at a time in LimitGrid. fill calls InitializeForm, which loads the drop-down, takes a
 * snapshot of RegLimits and shows the first regulation. Each later change in the drop-down first
 * stores the grid under the old RegID through StoreLimits, then fills the grid for the new one. OK
 * stores once more, drops the criteria limits of sets that are gone since the snapshot, and saves
 * both tables together; Cancel reloads RegLimits.
 */
#include "lists/RegLimitsForm.h"

#include "data/ORVOLists.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"
#include "lists/RegLimitRows.h"
#include "platform/ui/ColumnComboBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GuardedConnect.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

namespace orvo {

TORVORegLimitsForm* ORVORegLimitsForm = nullptr;

namespace {

// The position of RegID in the rows from RegulationChoiceRows and in the model's headers.
constexpr int kChoiceRegIDColumn = 3;

}  // namespace

TORVORegLimitsForm::TORVORegLimitsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVORegLimitsForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVORegLimitsForm::CancelBtnClick);
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Regulation Limits"));

    RegLabel = new QLabel(QStringLiteral("Regulation:"), this);
    RegComboBox = new ColumnComboBox(this);
    RegComboBox->setObjectName(QStringLiteral("RegComboBox"));
    RegComboBox->setToolTip(QStringLiteral("Select the regulation to display its limits"));
    // Four columns, filled from RegulationChoiceRows; the table view shows all of them in the
    // popup.
    auto* model = new QStandardItemModel(0, 4, RegComboBox);
    model->setHorizontalHeaderLabels({QStringLiteral("Organization"), QStringLiteral("Description"),
                                      QStringLiteral("Date Issued"), QStringLiteral("RegID")});
    RegComboBox->setModel(model);
    auto* view = new QTableView(RegComboBox);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    RegComboBox->setView(view);
    RegComboBox->setMinimumWidth(260);
    RegLabel->setBuddy(RegComboBox);
    ConnectGuarded(RegComboBox, &QComboBox::currentIndexChanged, this, &TORVORegLimitsForm::RegComboBoxChange);

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new limit"),
                        &TORVORegLimitsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected limit"),
                           &TORVORegLimitsForm::RemoveBtnClick);

    // The grid starts with one placeholder row.
    LimitGrid = new QTableWidget(1, kLimitColumnCount, this);
    LimitGrid->setObjectName(QStringLiteral("LimitGrid"));
    LimitGrid->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Matrix"),
                                          QStringLiteral("Zoning"), QStringLiteral("Soil Texture"),
                                          QStringLiteral("Depths"), QStringLiteral("LimitID")});
    LimitGrid->horizontalHeaderItem(kLimitDescriptionColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LimitGrid->verticalHeader()->hide();
    SetUpGrid(*LimitGrid);
    // LimitID is read-only and hidden, yet it stays in each row, so StoreRegLimitRows can read the
    // ID that came from the stored set or from AddBtnClick.
    MarkReadOnlyColumn(*LimitGrid, kLimitIDColumn, palette().color(QPalette::Base));
    LimitGrid->setColumnHidden(kLimitIDColumn, true);
    LimitGrid->setColumnWidth(kLimitDescriptionColumn, 240);
    SetGridRow(*LimitGrid, 0, EmptyRegLimitRow());

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(RegLabel);
    top->addWidget(RegComboBox, 1);
    top->addWidget(AddBtn);
    top->addWidget(RemoveBtn);
    bodyLayout->addLayout(top);
    bodyLayout->addWidget(LimitGrid, 1);
    layOut({}, body);
    resize(760, 400);
}

TORVORegLimitsForm::~TORVORegLimitsForm()
{
    // The global is cleared only while it still points here, so a newer instance keeps its pointer
    // when this one is destroyed.
    if (ORVORegLimitsForm == this)
        ORVORegLimitsForm = nullptr;
}

void TORVORegLimitsForm::fill()
{
    InitializeForm();
}

void TORVORegLimitsForm::InitializeForm()
{
    // Blocking signals stops the refill and setCurrentIndex from calling RegComboBoxChange, which
    // would otherwise store the grid under a stale RegID.
    const QSignalBlocker blocker(RegComboBox);
    auto* model = static_cast<QStandardItemModel*>(RegComboBox->model());
    model->removeRows(0, model->rowCount());
    const ORVOLists* source = lists();
    if (source) {
        for (const QStringList& texts : RegulationChoiceRows(source->Regulations)) {
            QList<QStandardItem*> row;
            for (const QString& text : texts)
                row << new QStandardItem(text);
            model->appendRow(row);
        }
    }
    // OkBtnClick compares against this snapshot to find removed sets; it is taken again at every
    // fill.
    if (source)
        m_limitsAtStart = source->RegLimits;
    const bool any = source && !source->Regulations.empty();
    // RegID 0 stands for no regulation when the list is empty.
    RegID = any ? source->Regulations.front().RegID : 0;
    RegComboBox->setCurrentIndex(any ? 0 : -1);
    // Without a regulation there is nothing a new set could belong to.
    AddBtn->setEnabled(any);
    FillLimitGrid();
    // Set last, so nothing above triggers a store; from here on, every change of regulation stores
    // the grid first.
    Activated = true;
}

void TORVORegLimitsForm::FillLimitGrid()
{
    const ORVOLists* source = lists();
    FillListGrid(*LimitGrid, source ? RegLimitRows(source->RegLimits, RegID) : std::vector<QStringList>(),
                 EmptyRegLimitRow());
    LimitGrid->setCurrentCell(0, kLimitDescriptionColumn);
}

void TORVORegLimitsForm::RegComboBoxChange()
{
    const int index = RegComboBox->currentIndex();
    // The index is -1 when nothing is chosen, and the grid is then left as it is.
    if (index < 0)
        return;
    // Before the first fill has finished there are no edits to keep.
    if (Activated)
        StoreLimits();
    // Reads RegID from the hidden column of the chosen row; StrictInteger throws if that text is
    // not a number.
    RegID = StrictInteger(RegComboBox->model()->index(index, kChoiceRegIDColumn).data().toString());
    FillLimitGrid();
}

void TORVORegLimitsForm::StoreLimits()
{
    if (ORVOLists* target = lists())
        target->RegLimits = StoreRegLimitRows(target->RegLimits, RegID, StoredListGridRows(*LimitGrid));
}

void TORVORegLimitsForm::AddBtnClick()
{
    // Used when there are no lists, so NextLimitID sees no criteria limits.
    static const TParameterCriteriaLimits kNone;
    const ORVOLists* source = lists();
    QStringList row = EmptyRegLimitRow();
    // The ID comes from the grid's current rows, added rows included, so two Adds in a row get
    // different IDs.
    row[kLimitIDColumn] = IntegerText(
        NextLimitID(GridRows(*LimitGrid), source ? source->ParameterCriteriaLimits : kNone, RegID, database()));
    AddListGridRow(*LimitGrid, row);
}

void TORVORegLimitsForm::RemoveBtnClick()
{
    RemoveListGridRow(*LimitGrid, EmptyRegLimitRow());
}

void TORVORegLimitsForm::OkBtnClick()
{
    // Only switching regulations has stored the others, so the shown regulation has to be stored
    // here.
    StoreLimits();
    if (ORVOLists* target = lists()) {
        // A removed set's criteria limits leave with it, in the same
        // transaction; a failed save puts them back in memory, so that
        // Cancel leaves the lists as the tables are.
        TParameterCriteriaLimits criteria = target->ParameterCriteriaLimits;
        RemoveCriteriaOfRemovedSets(target->ParameterCriteriaLimits, m_limitsAtStart, target->RegLimits);
        if (!target->SaveTogether({&ORVOLists::SaveRegLimits, &ORVOLists::SaveParameterCriteriaLimits})) {
            target->ParameterCriteriaLimits = std::move(criteria);
            // Returning keeps the dialog open, and RegLimits in memory still holds what was
            // stored.
            return;
        }
    }
    accept();
}

void TORVORegLimitsForm::CancelBtnClick()
{
    if (ORVOLists* source = lists())
        source->LoadRegLimits();
    QDialog::reject();
}

}  // namespace orvo
