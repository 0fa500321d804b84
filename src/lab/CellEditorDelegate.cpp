#include "lab/CellEditorDelegate.h"

#include "lab/CaptionGridModel.h"
#include "lab/DateCellEdit.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/ui/CellEntry.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimeEdit>

namespace orvo {

namespace {

// Set on a time editor once its value changed.
const char* const kTouched = "orvoTouched";

CellKind KindOf(const QModelIndex& index)
{
    return static_cast<CellKind>(index.data(kCellKindRole).toInt());
}

QString TimeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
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
    case CellKind::Time: {
        auto* edit = new QTimeEdit(parent);
        edit->setDisplayFormat(TimeFormat());
        connect(edit, &QTimeEdit::timeChanged, edit, [edit] { edit->setProperty(kTouched, true); });
        return edit;
    }
    case CellKind::Choice:
    case CellKind::Text:
        break;
    }
    return ChoiceDelegate::createEditor(parent, option, index);
}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    const bool textValue = index.data(kCellTextValueRole).toBool();
    const QString shown = index.data(Qt::DisplayRole).toString();
    switch (KindOf(index)) {
    case CellKind::Decimal:
    case CellKind::Integer:
        static_cast<QLineEdit*>(editor)->setText(shown);
        return;
    case CellKind::Date: {
        const QDate date = textValue ? DateFromShortText(shown) : DateFromDayNumber(value.toDouble());
        static_cast<DateCellEdit*>(editor)->setDate(date.isValid() && value.isValid() ? date : QDate::currentDate());
        return;
    }
    case CellKind::Time: {
        auto* edit = static_cast<QTimeEdit*>(editor);
        const QTime time = textValue ? QLocale().toTime(shown, TimeFormat()) : value.toTime();
        edit->setTime(time.isValid() ? time : QTime(0, 0));
        edit->setProperty(kTouched, false);
        return;
    }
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
            if (auto* date = qobject_cast<DateCellEdit*>(object))
                date->setModified(true);
            else if (qobject_cast<QTimeEdit*>(object))
                object->setProperty(kTouched, true);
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
        const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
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
            value = CellText(value, KindOf(index), false);
        model->setData(index, value);
        return;
    }
    case CellKind::Date: {
        auto* edit = static_cast<DateCellEdit*>(editor);
        const QDate date = edit->date();
        if (!edit->isModified() || !date.isValid())
            return;  // nobody changed it, or a text that reads as no date
        model->setData(index, textValue ? QVariant(ShortDateText(date)) : QVariant(DayNumberFromDate(date)));
        return;
    }
    case CellKind::Time: {
        auto* edit = static_cast<QTimeEdit*>(editor);
        if (!edit->property(kTouched).toBool())
            return;
        const QTime time = edit->time();
        model->setData(index, textValue ? QVariant(QLocale().toString(time, TimeFormat())) : QVariant(time));
        return;
    }
    case CellKind::Choice:
    case CellKind::Text:
        break;
    }
    ChoiceDelegate::setModelData(editor, model, index);
}

}  // namespace orvo
