/*
 * Shows the lists' country codes in a read-only two-column grid and returns the code of the chosen
 * row. OK and a double-click on the grid's viewport both end in OkBtnClick, which parses the Code
 * column back into Code before accepting. PickCountryCode reads Code from its stack dialog after
 * RunDialog returns.
 */
#include "lists/CountryCodeForm.h"

#include "data/ORVOLists.h"
#include "lists/ListConversions.h"
#include "lists/ListGrid.h"
#include "platform/Guarded.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GridStyle.h"

#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace orvo {

TORVOCountryCodeForm* ORVOCountryCodeForm = nullptr;

TORVOCountryCodeForm::TORVOCountryCodeForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOCountryCodeForm = this;
    // No title-bar buttons: the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Select Country Code"));

    CountryGrid = new QTableWidget(0, 2, this);
    CountryGrid->setObjectName(QStringLiteral("CountryGrid"));
    CountryGrid->setHorizontalHeaderLabels({QStringLiteral("Country"), QStringLiteral("Code")});
    CountryGrid->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CountryGrid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    CountryGrid->verticalHeader()->hide();
    CountryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetUpGrid(*CountryGrid);
    // With editing off and both columns tinted, the grid serves only to choose a row.
    CountryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QColor info = palette().color(QPalette::ToolTipBase);
    MarkReadOnlyColumn(*CountryGrid, 0, info);
    MarkReadOnlyColumn(*CountryGrid, 1, info);
    // The codes take what they need and the countries the rest: the two
    // always fill the grid's width, with nothing to scroll sideways.
    CountryGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    CountryGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // A double-click anywhere on the grid chooses the current row.
    CountryGrid->viewport()->installEventFilter(this);

    layOut({}, CountryGrid);
    resize(340, 420);
}

TORVOCountryCodeForm::~TORVOCountryCodeForm()
{
    if (ORVOCountryCodeForm == this)
        ORVOCountryCodeForm = nullptr;
}

void TORVOCountryCodeForm::fill()
{
    const ORVOLists* source = lists();
    const int count = source ? static_cast<int>(source->CountryCodes.size()) : 0;
    CountryGrid->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const SCountryCode& country = source->CountryCodes[static_cast<std::size_t>(row)];
        SetGridRow(*CountryGrid, row, {country.Country, IntegerText(country.Code)});
        // The items exist only after SetGridRow, so the alignment is set afterwards.
        CountryGrid->item(row, 1)->setTextAlignment(Qt::AlignCenter);
    }
    // Making row 0 current lets OK pick a code without a click; an empty list leaves no row
    // current.
    if (count > 0)
        CountryGrid->setCurrentCell(0, 0);
}

void TORVOCountryCodeForm::OkBtnClick()
{
    const int row = CountryGrid->currentRow();
    // currentRow is -1 when no row is current.
    if (row < 0 || row >= CountryGrid->rowCount())
        return;
    // The text came from IntegerText, so StrictInteger reads the same number back.
    Code = StrictInteger(GridRowTexts(*CountryGrid, row).value(1));
    accept();
}

void TORVOCountryCodeForm::CountryGridDblClick()
{
    OkBtnClick();
}

bool TORVOCountryCodeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CountryGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // GuardedUi wraps the handler, and returning true consumes the event so the viewport does
        // not handle the double-click itself.
        GuardedUi([this] { CountryGridDblClick(); });
        return true;
    }
    // Other events, and events of other watched objects, go to the base class.
    return TORVOListDialog::eventFilter(watched, event);
}

std::optional<int> PickCountryCode(TMainForm* mainForm, ORVOLists* lists, QWidget* parent)
{
    TORVOCountryCodeForm dialog(parent);
    dialog.MainForm = mainForm;
    dialog.Lists = lists;
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Code;
}

}  // namespace orvo
