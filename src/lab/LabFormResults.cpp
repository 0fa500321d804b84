// The editor's "Results" tab: the parameter selection, the regulation and
// limit set, the results grid and the QA/QC grid of its current row.
#include "lab/LabForm.h"

#include "data/ORVOLists.h"
#include "lab/CaptionGridModel.h"
#include "lab/ComboChoice.h"
#include "lab/EditorChoices.h"
#include "lab/EditorGridView.h"
#include "lab/GridComboBox.h"
#include "lab/InfoRows.h"
#include "lab/QAQCRows.h"
#include "lab/ResultsModel.h"
#include "lists/ParametersForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace orvo {

void TORVOLabForm::StoreResults(TLabData& data) const
{
    // The grid's enabled state and the selection text go with the rows, so the rows are stored
    // under the selection they were built for.
    StoreResultRows(LimitModel->rows(), LimitModel->gridEnabled(), ParametersCombo->currentText(), data);
}

void TORVOLabForm::BuildResultsGrid()
{
    // Values typed into the grid survive the rebuild: they go into the
    // analysis first, row by row under their own parameter.
    if (FormFilled) {
        // The open cell editor is committed before storing, so a value still being typed is kept.
        // Before the form is filled there are no user values to keep.
        LimitGrid->commitOpenEditor();
        StoreResults(LabData);
    }
    ResultGridOptions options;
    options.Selection = ParametersCombo->currentText();
    options.ShowAnalysed = ShowAnalysed;
    options.DisplayLimits = DisplayLimitCheckbox->isChecked();
    options.RegID = RegID;
    options.LimitID = LimitID;
    options.Matrix = matrixText();
    {
        // Selection signals are blocked while the rows are replaced and the first concentration
        // cell is made current. ShowQAQC(0) then shows that row directly.
        const QSignalBlocker blocker(LimitGrid->selectionModel());
        LimitModel->setRows(BuildResultRows(*Context.Lists, LabData, options), options.Matrix);
        LimitGrid->setCurrentIndex(LimitModel->index(0, kConcentrationColumn));
    }
    // A disabled grid is also left out by LimitGridSelectCell.
    LimitGrid->setEnabled(LimitModel->gridEnabled());
    ShowQAQC(0);
}

void TORVOLabForm::ShowQAQC(int row)
{
    // QAQCResult records the row shown, so QAQCGridValueEdited writes edits back to that row.
    QAQCResult = row;
    const ORVOLists& lists = *Context.Lists;
    QAQCValues values = LimitModel->row(row).QAQC;
    // A row with no descriptors of its own gets the defined descriptors, with empty descriptions.
    if (values.Descriptors.empty())
        values.Descriptors = DefinitionDescriptors(lists.LabResultDescriptors);

    std::vector<CaptionGridModel::Row> rows;
    const QStringList captions = QAQCFixedCaptions();
    // The four fixed rows keep this order (analytic method, prep method, EQL, MDL).
    // QAQCGridValueEdited reads them back by index 0 to 3.
    const CellEditor number{CellKind::Decimal, {}};
    rows.push_back({captions[0], ChoiceEditor(MethodItems(lists.AnalysisMethods)), values.AnalyticMethod});
    rows.push_back({captions[1], ChoiceEditor(MethodItems(lists.PrepMethods)), values.PrepMethod});
    rows.push_back({captions[2], number, values.EQL});
    rows.push_back({captions[3], number, values.MDL});
    for (const SDescriptors& descriptor : values.Descriptors) {
        CaptionGridModel::Row r;
        // The colon is added for display only; QAQCGridValueEdited chops it off again, so "pH"
        // shows as "pH:" and is stored as "pH".
        r.Caption = descriptor.Descriptor + QLatin1Char(':');
        r.Editor = DescriptorEditor(descriptor, lists.LabResultDescriptors);
        r.Value = descriptor.Description;
        r.TextValue = true;
        // The descriptor ID rides in Index, so it survives the trip back into the row.
        r.Index = descriptor.DescriptorID;
        rows.push_back(std::move(r));
    }
    QAQCModel->setRows(std::move(rows));
    // The grid is editable only for a row that takes QA/QC.
    QAQCGrid->setEnabled(LimitModel->rowTakesQAQC(row));
}

void TORVOLabForm::QAQCGridValueEdited(int)
{
    // A negative row means no results row is shown, so there is nothing to write back to.
    if (QAQCResult < 0)
        return;
    QAQCValues values = LimitModel->row(QAQCResult).QAQC;
    values.AnalyticMethod = QAQCModel->text(0);
    values.PrepMethod = QAQCModel->text(1);
    values.EQL = QAQCModel->value(2).toDouble();
    values.MDL = QAQCModel->value(3).toDouble();
    TDescriptors descriptors;
    // Rows from kQAQCFixedRows on are the descriptors, in display order.
    for (int row = kQAQCFixedRows; row < QAQCModel->count(); ++row) {
        const CaptionGridModel::Row& r = QAQCModel->rows()[static_cast<size_t>(row)];
        descriptors.push_back({r.Caption.chopped(1), r.Value.toString(), r.Index});
    }
    values.Descriptors = std::move(descriptors);
    LimitModel->setQAQC(QAQCResult, values);
    setSaved(false);
}

void TORVOLabForm::LimitGridSelectCell(int row)
{
    // Re-selecting the shown row does nothing, so the grid is not rebuilt under an open editor.
    if (row < 0 || !LimitModel->gridEnabled() || row == QAQCResult)
        return;
    // The open QA/QC editor is committed while QAQCResult still names the old row, so its value
    // goes to that row.
    QAQCGrid->commitOpenEditor();
    ShowQAQC(row);
}

void TORVOLabForm::ParametersComboChange()
{
    // The individual-parameter entry opens the picker. A pick with a parameter name replaces the
    // entry with that name; a cancelled pick leaves the entry chosen.
    if (ParametersCombo->currentText() == QLatin1String(kIndividualParameter)) {
        if (const std::optional<ParameterChoice> picked = PickParameter(nullptr, Context.Lists, this);
            picked && !picked->Parameter.isEmpty())
            ChooseComboText(*ParametersCombo, picked->Parameter);
    }
    setSaved(false);
    BuildResultsGrid();
}

void TORVOLabForm::ShowAnalysedCheckboxClick()
{
    ShowAnalysed = ShowAnalysedCheckbox->isChecked();
    BuildResultsGrid();
}

void TORVOLabForm::DisplayLimitCheckboxClick()
{
    const bool shown = DisplayLimitCheckbox->isChecked();
    RegComboBox->setVisible(shown);
    LimitComboBox->setVisible(shown);
    RegLabel->setVisible(shown);
    LimitLabel->setVisible(shown);
    // The limit column is hidden along with the combos, so no limits show when limits are switched
    // off.
    LimitGrid->setColumnHidden(kLimitColumn, !shown);
}

void TORVOLabForm::RegComboBoxChange()
{
    const int row = RegComboBox->selectedRow();
    // With no regulation chosen, the limit list empties and LimitID becomes -1.
    if (row < 0) {
        // No regulation: no limit set, and no limits.
        LimitComboBox->setRows({});
        LimitID = -1;
    } else {
        RegID = RegComboBox->rowID(row);
        const QString matrix = matrixText();
        // Only limit sets that fit the current matrix are offered.
        fillLimitSets(RegID, &matrix);
        // The first offered set is taken, or -1 when none fits the matrix.
        LimitID = LimitComboBox->rows() > 0 ? LimitComboBox->rowID(0) : -1;
        LimitComboBox->selectRow(LimitComboBox->rows() > 0 ? 0 : -1);
    }
    setSaved(false);
    BuildResultsGrid();
}

void TORVOLabForm::LimitComboBoxChange()
{
    const int row = LimitComboBox->selectedRow();
    // No selection stores -1, the same value as no limit set.
    LimitID = row >= 0 ? LimitComboBox->rowID(row) : -1;
    setSaved(false);
    BuildResultsGrid();
}

}  // namespace orvo
