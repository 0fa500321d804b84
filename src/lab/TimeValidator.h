// The key filter of a time cell: the time is typed whole, in the form the
// cell shows it (the user's short time format) or on the 24-hour clock, and
// read as a whole when the cell is left; a text that reads as no time is
// refused where it stands (CellEntry.h), never taken as another time.
#pragma once

#include "platform/ui/CellEntry.h"

namespace orvo {

class TimeValidator : public CellEntryValidator {
    Q_OBJECT

public:
    using CellEntryValidator::CellEntryValidator;

    bool takes(const QString& text) const override;
    QString refusal(const QString& text) const override;
    QString refusalCaption() const override;
};

}  // namespace orvo
