// The editor of a date cell. The date is typed whole, in the form the cell
// shows it (the user's short date format with a four-digit year, day and
// month also without leading zeros) or as 2024-04-12, and read as a whole
// when the cell is left with Enter; a text that reads as no date, or as one
// before the first day that can be stored, is refused where it stands
// (CellEntry.h), never taken as another date. A
// calendar drops down from the arrow, F4 or Alt+Down: a click on a day picks
// it, Enter takes the day framed on the page shown, whichever month or year
// the calendar was moved to. Up and Down step the date by a day.
#pragma once

#include "platform/ui/CellEntry.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QToolButton;

namespace orvo {

// The date a typed text reads as (ReadDateText): invalid when it reads as
// none, or as a date before EarliestDate().
QDate ReadDateEntry(const QString& text);

// A date as ReadDateEntry reads it.
class DateValidator : public CellEntryValidator {
    Q_OBJECT

public:
    using CellEntryValidator::CellEntryValidator;

    bool takes(const QString& text) const override;
    QString refusal(const QString& text) const override;
    QString refusalCaption() const override;
};

class DateCellEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DateCellEdit(QWidget* parent = nullptr);

    // The date the text reads as (ReadDateEntry); invalid when it reads as
    // none.
    QDate date() const;
    // Shows the date; the text counts as unchanged (isModified() false)
    // until the user changes it.
    void setDate(const QDate& date);

    QCalendarWidget* calendarWidget() const { return m_calendar; }
    QToolButton* arrowButton() const { return m_arrow; }
    // Drops the calendar down, on the date shown (today when the text reads
    // as none).
    void showCalendar();

signals:
    // Enter in the open calendar took its framed day, now the text.
    void dayTaken();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The user chose a date (calendar, Up, Down): shown and marked changed.
    void choose(const QDate& date);

    QToolButton* m_arrow = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// The day framed in a calendar's table of days (its current cell), on the
// page shown: after the month or year was changed with the calendar's
// arrows or menus, another day than the one selected. Invalid when the
// table has no current day.
QDate FramedDay(const QCalendarWidget& calendar);

}  // namespace orvo
