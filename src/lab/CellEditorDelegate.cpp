#include "lab/CellEditorDelegate.h"

#include "lab/CaptionGridModel.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/ui/CellEntry.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTimeEdit>

namespace orvo {

namespace {

// Set on a date or time editor once its value changed.
const char* const kTouched = "orvoTouched";

CellKind KindOf(const QModelIndex& index)
{
    return static_cast<CellKind>(index.data(kCellKindRole).toInt());
}

QString TimeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
}

// Notes on the calendar whether its last key was Enter: a click on a day
// only picks it, Enter also takes it as Enter in the cell would.
class CalendarEnterFilter : public QObject {
public:
    using QObject::QObject;

    bool enterPressed() const { return m_enter; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_enter = IsPlainEnter(*static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::MouseButtonPress)
            m_enter = false;
        return false;
    }

private:
    bool m_enter = false;
};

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
        auto* edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(ShortDateFormat());
        connect(edit, &QDateEdit::dateChanged, edit, [edit] { edit->setProperty(kTouched, true); });
        // The calendar is the cell's drop-down: Enter there takes the day, as
        // Enter in a drop-down list takes its item, and moves on.
        QCalendarWidget* calendar = edit->calendarWidget();
        auto* keys = new CalendarEnterFilter(calendar);
        if (auto* days = calendar->findChild<QTableView*>())
            days->installEventFilter(keys);
        auto* view = qobject_cast<QAbstractItemView*>(parent->parentWidget());
        connect(calendar, &QCalendarWidget::activated, this,
                [this, edit, keys, grid = QPointer<QAbstractItemView>(view), cell = QPersistentModelIndex(index)] {
                    if (!keys->enterPressed() || !grid || !cell.isValid())
                        return;
                    edit->setProperty(kTouched, true);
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
        auto* edit = static_cast<QDateEdit*>(editor);
        const QDate date = textValue ? DateFromShortText(shown) : DateFromDayNumber(value.toDouble());
        edit->setDate(date.isValid() && value.isValid() ? date : QDate::currentDate());
        edit->setProperty(kTouched, false);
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
    if (event->type() == QEvent::KeyPress && (qobject_cast<QDateEdit*>(object) || qobject_cast<QTimeEdit*>(object))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            object->setProperty(kTouched, true);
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
                value = ReadNumber(text, &ok);
        }
        if (!ok)
            return;  // not a number: the cell keeps its value
        if (textValue)
            value = CellText(value, KindOf(index), false);
        model->setData(index, value);
        return;
    }
    case CellKind::Date: {
        auto* edit = static_cast<QDateEdit*>(editor);
        if (!edit->property(kTouched).toBool())
            return;
        const QDate date = edit->date();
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
