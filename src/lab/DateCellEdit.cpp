#include "lab/DateCellEdit.h"

#include "platform/DateText.h"
#include "platform/ui/GridStyle.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace orvo {

QDate ReadDateEntry(const QString& text)
{
    const QDate date = ReadDateText(text);
    return date >= EarliestDate() ? date : QDate();
}

bool DateValidator::takes(const QString& text) const
{
    return ReadDateEntry(text).isValid();
}

QString DateValidator::refusal(const QString& text) const
{
    // A year mistyped by a digit reads as a date still: it is named as too
    // early, not as one that does not read.
    if (ReadDateText(text).isValid())
        return QStringLiteral("'%1' is before %2, the earliest date that can be stored.")
            .arg(text, ShortDateText(EarliestDate()));
    return QStringLiteral("'%1' is not a valid date. Write dates like %2.")
        .arg(text, ShortDateText(QDate(2024, 12, 31)));
}

QString DateValidator::refusalCaption() const
{
    return QStringLiteral("Invalid Date");
}

DateCellEdit::DateCellEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setValidator(new DateValidator(this));

    m_arrow = new QToolButton(this);
    m_arrow->setObjectName(QStringLiteral("CalendarArrow"));
    m_arrow->setArrowType(Qt::DownArrow);
    m_arrow->setAutoRaise(true);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setCursor(Qt::ArrowCursor);
    connect(m_arrow, &QToolButton::clicked, this, &DateCellEdit::showCalendar);

    // A window of its own that drops down, as a drop-down list does; as a
    // child of the editor it keeps the cell open while it has the focus.
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateCellEdit::choose);
    if (auto* days = m_calendar->findChild<QTableView*>())
        days->installEventFilter(this);
}

QDate DateCellEdit::date() const
{
    return ReadDateEntry(text());
}

void DateCellEdit::setDate(const QDate& date)
{
    setText(ShortDateText(date));
    setModified(false);
}

void DateCellEdit::choose(const QDate& date)
{
    // A choice in the calendar closes it, and the typing goes on here.
    if (m_calendar->isVisible()) {
        m_calendar->hide();
        setFocus(Qt::PopupFocusReason);
    }
    setText(ShortDateText(date));
    setModified(true);
    selectAll();
}

void DateCellEdit::showCalendar()
{
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    const QSize size = m_calendar->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        // Below the cell, or above it where the screen ends first.
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(std::max(room.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    }
    m_calendar->setGeometry(QRect(at, size));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateCellEdit::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        showCalendar();
        return;
    }
    if (!alt && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (const QDate shown = date(); shown.isValid())
            choose(shown.addDays(event->key() == Qt::Key_Up ? 1 : -1));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateCellEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_arrow->setGeometry(this->width() - width, 0, width, height());
    setTextMargins(0, 0, width, 0);
}

bool DateCellEdit::eventFilter(QObject*, QEvent* event)
{
    // Enter on the calendar's days takes the day framed on the page shown;
    // the calendar's own Enter would take the day selected, which stays on
    // the page left when the month or the year is changed from its arrows
    // and menus.
    if (event->type() != QEvent::KeyPress || !IsPlainEnter(*static_cast<QKeyEvent*>(event)))
        return false;
    const QDate framed = FramedDay(*m_calendar);
    choose(framed.isValid() ? framed : m_calendar->selectedDate());
    emit dayTaken();
    return true;
}

QDate FramedDay(const QCalendarWidget& calendar)
{
    const auto* days = calendar.findChild<QTableView*>();
    if (!days)
        return {};
    const QModelIndex framed = days->currentIndex();
    // The table has a row of day names above the days and a column of week
    // numbers before them when the calendar shows those; seven days a row.
    const int top = calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int left = calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    if (!framed.isValid() || framed.row() < top || framed.column() < left)
        return {};
    const auto place = [top, left](int row, int column) { return (row - top) * 7 + (column - left); };
    // The first cell that reads 1 holds the first of the month shown: the
    // days before it are the last days of the month before.
    const QAbstractItemModel& model = *days->model();
    for (int row = top; row < model.rowCount(); ++row) {
        for (int column = left; column < model.columnCount(); ++column) {
            if (model.index(row, column).data().toInt() != 1)
                continue;
            const QDate first(calendar.yearShown(), calendar.monthShown(), 1);
            return first.addDays(place(framed.row(), framed.column()) - place(row, column));
        }
    }
    return {};
}

}  // namespace orvo
