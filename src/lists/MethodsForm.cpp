/*
 * The dialog registers itself in ORVOMethodsForm for as long as it lives. fill() chooses the list
 * through MethodKindFor(MethodType), so MethodType has to be set before the first activation. An
 * event filter catches Insert and Delete on the grid and runs the Add and Remove handlers.
 * OkBtnClick rebuilds the chosen list from the stored rows, saves it through the kind's save
 * member, and puts the previous list back when the save reports failure.
 */
#include "lists/MethodsForm.h"

#include "data/ORVOLists.h"
#include "lists/ListGrid.h"
#include "lists/MethodRows.h"
#include "platform/Guarded.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace orvo {

TORVOMethodsForm* ORVOMethodsForm = nullptr;

TORVOMethodsForm::TORVOMethodsForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    // The destructor clears the pointer only while it still names this dialog, so destroying an
    // older dialog never clears a newer one's registration.
    ORVOMethodsForm = this;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Methods"));

    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Add a new method"),
                        &TORVOMethodsForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Delete the selected method"),
                           &TORVOMethodsForm::RemoveBtnClick);

    // The single starting row gets empty items from SetGridRow below, so the grid has cells before
    // fill() runs.
    TypeGrid = new QTableWidget(1, kMethodColumnCount, this);
    TypeGrid->setObjectName(QStringLiteral("TypeGrid"));
    TypeGrid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Method")});
    for (int column = 0; column < kMethodColumnCount; ++column)
        TypeGrid->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TypeGrid->verticalHeader()->hide();
    SetUpGrid(*TypeGrid);
    TypeGrid->setColumnWidth(kMethodCodeColumn, 120);
    TypeGrid->horizontalHeader()->setStretchLastSection(true);
    // The filter sits on the grid widget itself, so keys typed into a cell editor, a separate
    // widget, do not reach it.
    TypeGrid->installEventFilter(this);
    SetGridRow(*TypeGrid, 0, {});

    layOut({AddBtn, RemoveBtn}, TypeGrid);
    resize(480, 400);
}

TORVOMethodsForm::~TORVOMethodsForm()
{
    if (ORVOMethodsForm == this)
        ORVOMethodsForm = nullptr;
}

int TORVOMethodsForm::helpContext() const
{
    const MethodKind* kind = MethodKindFor(MethodType);
    return kind ? kind->helpContext : 0;
}

void TORVOMethodsForm::fill()
{
    const MethodKind* kind = MethodKindFor(MethodType);
    // An unknown type keeps the title "Methods" and gets the disabled placeholder grid.
    if (kind)
        setWindowTitle(QLatin1String(kind->caption));
    const ORVOLists* source = lists();
    // The placeholder texts are empty, and when there is no kind or no lists the grid shows the
    // placeholder state.
    FillListGrid(*TypeGrid, kind && source ? MethodRows(source->*(kind->list)) : std::vector<QStringList>(), {});
    // Like the first row of a grid, the first data row starts out current.
    TypeGrid->setCurrentCell(0, kMethodCodeColumn);
}

void TORVOMethodsForm::AddBtnClick()
{
    const QSignalBlocker blocker(TypeGrid);
    int row = 0;
    // A disabled grid reuses its placeholder row 0 and is enabled; an enabled grid gets a new last
    // row. When all rows were removed, rowCount() is 0, so the new row is 0.
    if (TypeGrid->isEnabled()) {
        row = TypeGrid->rowCount();
        TypeGrid->setRowCount(row + 1);
    } else {
        TypeGrid->setEnabled(true);
    }
    SetGridRow(*TypeGrid, row, {});
    EditGridRow(*TypeGrid, row);
}

void TORVOMethodsForm::RemoveBtnClick()
{
    const int row = TypeGrid->currentRow();
    // Rows are removed only from an enabled grid with a current row in range, so the placeholder
    // row is never removed.
    if (!TypeGrid->isEnabled() || row < 0 || row >= TypeGrid->rowCount())
        return;
    const QSignalBlocker blocker(TypeGrid);
    TypeGrid->removeRow(row);
}

void TORVOMethodsForm::TypeGridKeyDown(int key)
{
    if (key == Qt::Key_Insert)
        AddBtnClick();
    else if (key == Qt::Key_Delete)
        RemoveBtnClick();
}

bool TORVOMethodsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed into a cell editor go to the editor, not to the grid.
    if (watched == TypeGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
            // Returning true consumes the key, so the grid's own handling of Insert and Delete
            // never runs.
            GuardedUi([this, key] { TypeGridKeyDown(key); });
            return true;
        }
    }
    return TORVOListDialog::eventFilter(watched, event);
}

void TORVOMethodsForm::OkBtnClick()
{
    const MethodKind* kind = MethodKindFor(MethodType);
    ORVOLists* target = lists();
    if (kind && target) {
        // Only OK writes the list, so a failed save puts it back: Cancel then
        // leaves list and table alike.
        TAnalysisMethods before = target->*(kind->list);
        // A disabled grid stores no rows, so the placeholder state saves an empty list.
        target->*(kind->list) = MethodsFromRows(StoredListGridRows(*TypeGrid));
        if (!(target->*(kind->save))()) {
            // The dialog stays open after a failed save, with the grid unchanged.
            target->*(kind->list) = std::move(before);
            return;
        }
    }
    // With no kind or no lists, OK closes without writing anything.
    accept();
}

}  // namespace orvo
