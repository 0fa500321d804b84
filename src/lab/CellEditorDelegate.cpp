#include "lab/CellEditorDelegate.h"

#include "lab/CaptionGridModel.h"
#include "lab/DateCellEdit.h"
#include "lab/StoredValueText.h"
#include "lab/TimeValidator.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/ui/CellEntry.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>

namespace orvo {

namespace {

// Set on a date editor that opened on today's date in an empty cell: Enter
// takes the date offered.
const char* const kOfferedToday = "orvoOfferedToday";

CellKind KindOf(const QModelIndex& index)
{
    return static_cast<CellKind>(index.data(kCellKindRole).toInt());
}

}  // namespace

CellEditorDelegate::CellEditorDelegate(QObject* parent)
    : ChoiceDelegate({}, parent)
{
}

std::optional<QStringList> CellEditorDelegate::choices(const QModelIndex& index) const
{
    if (KindOf(index) != CellKind::Choice)
        return std::nullopt;
    return index.data(kCellChoicesRole).toStringList();
}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    switch (KindOf(index)) {
    case CellKind::Decimal:
    case CellKind::Integer:
        return NewCellEntryEdit(parent, new NumberValidator(KindOf(index) == CellKind::Integer));
    case CellKind::Date: {
        auto* edit = new DateCellEdit(parent);
        // The calendar is the cell's drop-down: Enter there takes the day, as
        // Enter in a drop-down list takes its item, and moves on.
        auto* view = qobject_cast<QAbstractItemView*>(parent->parentWidget());
        connect(edit, &DateCellEdit::dayTaken, this,
                [this, edit, grid = QPointer<QAbstractItemView>(view), cell = QPersistentModelIndex(index)] {
                    if (!grid || !cell.isValid())
                        return;
                    emit const_cast<CellEditorDelegate*>(this)->commitData(edit);
                    closeEditorSoon(edit);
                    MoveDownOnceClosed(*grid, cell);
                });
        return edit;
    }
    case CellKind::Time:
        return NewCellEntryEdit(parent, new TimeValidator);
    case CellKind::Choice:
    case CellKind::Text:
        break;
    }
    return ChoiceDelegate::createEditor(parent, option, index);
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString shown = index.data(Qt::DisplayRole).toString();
    switch (KindOf(index)) {
    case CellKind::Decimal:
    case CellKind::Integer:
        static_cast<QLineEdit*>(editor)->setText(shown);
        return;
    case CellKind::Date: {
        // The cell's text as it stands, also one that reads as no date (a
        // date written under another locale): it is kept unless a date is
        // typed over it. An empty cell offers today.
        auto* edit = static_cast<DateCellEdit*>(editor);
        const bool empty = shown.isEmpty();
        if (empty)
            edit->setDate(QDate::currentDate());
        else
            edit->setText(shown);
        edit->setProperty(kOfferedToday, empty);
        return;
    }
    case CellKind::Time:
        // The cell's text as it stands, also one that reads as no time: it
        // is kept unless a time is typed over it.
        static_cast<QLineEdit*>(editor)->setText(shown);
        return;
    case CellKind::Choice:
    case CellKind::Text:
        break;
    }
    ChoiceDelegate::setEditorData(editor, index);
}

bool CellEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (RefuseUnreadEntry(object, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* date = qobject_cast<DateCellEdit*>(object); date && date->property(kOfferedToday).toBool())
                date->setModified(true);
        }
    }
    return ChoiceDelegate::eventFilter(object, event);
}

void CellEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const bool textValue = index.data(kCellTextValueRole).toBool();
    switch (KindOf(index)) {
    case CellKind::Decimal:
    case CellKind::Integer: {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (!edit->isModified())
            return;  // nobody changed it: the value stays as it came
        const QString text = edit->text().trimmed();
        bool ok = text.isEmpty();
        QVariant value;
        if (!text.isEmpty()) {
            if (KindOf(index) == CellKind::Integer)
                value = ReadInteger(text, &ok);
            else
                value = ReadEnteredNumber(text, &ok);
        }
        if (!ok)
            return;  // not a number: the cell keeps its value
        if (textValue)
            value = value.isValid() ? StoredValueText(value, KindOf(index)) : QString();
        model->setData(index, value);
        return;
    }
    case CellKind::Date: {
        auto* edit = static_cast<DateCellEdit*>(editor);
        const QDate date = edit->date();
        if (!edit->isModified() || !date.isValid())
            return;  // nobody changed it, or a text that reads as no date
        model->setData(index,
                       textValue ? QVariant(StoredValueText(date, CellKind::Date)) : QVariant(DayNumberFromDate(date)));
        return;
    }
    case CellKind::Time: {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QTime time = ReadTimeText(edit->text());
        if (!edit->isModified() || !time.isValid())
            return;  // nobody changed it, or a text that reads as no time
        model->setData(index, textValue ? QVariant(StoredValueText(time, CellKind::Time)) : QVariant(time));
        return;
    }
    case CellKind::Choice:
    case CellKind::Text:
        break;
    }
    ChoiceDelegate::setModelData(editor, model, index);
}

}  // namespace orvo
