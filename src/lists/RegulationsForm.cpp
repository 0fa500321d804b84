/*
 * A dialog that edits the regulation list in a grid whose hidden RegID column ties each row to its
 * regulation. fill copies the regulations, limit sets and criteria limits before it shows the
 * rows. Remove takes the current row's limits out of the shared lists at once. OK rebuilds the
 * regulations from the rows and saves all three lists through SaveTogether, and Cancel copies the
 * saved state back when Activated is set. The global ORVORegulationsForm names the newest
 * instance, and the destructor clears it only while it still names that instance.
 */
#include "lists/RegulationsForm.h"

#include "data/ORVOLists.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"
#include "lists/RegulationRows.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"

#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace orvo {

TORVORegulationsForm* ORVORegulationsForm = nullptr;

TORVORegulationsForm::TORVORegulationsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVORegulationsForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVORegulationsForm::CancelBtnClick);
    setWindowFlags(ResizableDialogFlags());
    setWindowTitle(QStringLiteral("Regulations"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new regulation"),
                        &TORVORegulationsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Remove the selected regulation"),
                           &TORVORegulationsForm::RemoveBtnClick);

    // The grid has one row from the start, so SetGridRow below has a row 0 for the placeholder
    // before fill runs.
    RegGrid = new QTableWidget(1, kRegColumnCount, this);
    RegGrid->setObjectName(QStringLiteral("RegGrid"));
    RegGrid->setHorizontalHeaderLabels({QStringLiteral("Organization"), QStringLiteral("Description"),
                                        QStringLiteral("Date Issued"), QStringLiteral("State"),
                                        QStringLiteral("Country"), QStringLiteral("RegID")});
    RegGrid->horizontalHeaderItem(kRegOrganizationColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RegGrid->horizontalHeaderItem(kRegDescriptionColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RegGrid->verticalHeader()->hide();
    SetUpGrid(*RegGrid);
    // Users never type RegIDs; they come only from the placeholder and from AddBtnClick.
    MarkReadOnlyColumn(*RegGrid, kRegIDColumn, palette().color(QPalette::Base));
    RegGrid->setColumnHidden(kRegIDColumn, true);
    RegGrid->setColumnWidth(kRegOrganizationColumn, 160);
    RegGrid->setColumnWidth(kRegDescriptionColumn, 280);
    SetGridRow(*RegGrid, 0, EmptyRegulationRow());

    layOut({AddBtn, RemoveBtn}, RegGrid);
    resize(760, 400);
}

TORVORegulationsForm::~TORVORegulationsForm()
{
    if (ORVORegulationsForm == this)
        ORVORegulationsForm = nullptr;
}

void TORVORegulationsForm::fill()
{
    const ORVOLists* source = lists();
    if (source) {
        // These copies are what CancelBtnClick puts back; without lists they keep what they held.
        m_regulationsBefore = source->Regulations;
        m_limitsBefore = source->RegLimits;
        m_criteriaBefore = source->ParameterCriteriaLimits;
    }
    FillListGrid(*RegGrid, source ? RegulationRows(source->Regulations) : std::vector<QStringList>(),
                 EmptyRegulationRow());
    // The first data row starts out current.
    RegGrid->setCurrentCell(0, kRegOrganizationColumn);
}

void TORVORegulationsForm::AddBtnClick()
{
    QStringList row = EmptyRegulationRow();
    // The ID is computed from all grid rows before the new row exists, so each Add gives a higher
    // ID than the last: rows at 10000 and 10001 give 10002.
    row[kRegIDColumn] = IntegerText(NextRegID(GridRows(*RegGrid), database()));
    AddListGridRow(*RegGrid, row);
}

void TORVORegulationsForm::RemoveBtnClick()
{
    const int row = RegGrid->currentRow();
    // The placeholder row of an empty list is no regulation: nothing to remove.
    if (!RegGrid->isEnabled() || row < 0 || row >= RegGrid->rowCount())
        return;
    // RemoveListGridRow takes no row number, so the RegID is read from the current row before that
    // row goes.
    const int regID = StrictInteger(GridRowTexts(*RegGrid, row).value(kRegIDColumn));
    if (ORVOLists* target = lists())
        RemoveRegulationLimits(target->RegLimits, target->ParameterCriteriaLimits, regID);
    RemoveListGridRow(*RegGrid, EmptyRegulationRow());
}

void TORVORegulationsForm::OkBtnClick()
{
    if (ORVOLists* target = lists()) {
        target->Regulations = RegulationsFromRows(StoredListGridRows(*RegGrid));
        // The regulations and what Remove took with them go together or not
        // at all; a failure keeps the dialog open with the edits.
        if (!target->SaveTogether(
                {&ORVOLists::SaveRegulations, &ORVOLists::SaveRegLimits, &ORVOLists::SaveParameterCriteriaLimits}))
            return;
    }
    accept();
}

void TORVORegulationsForm::CancelBtnClick()
{
    if (ORVOLists* target = lists(); target && Activated) {
        target->Regulations = m_regulationsBefore;
        target->RegLimits = m_limitsBefore;
        target->ParameterCriteriaLimits = m_criteriaBefore;
    }
    // Called as QDialog::reject, so no reject override in the dialog classes in between runs.
    QDialog::reject();
}

}  // namespace orvo
