// The key filter of the results grid's Concentration cells: it shows every
// keystroke and takes what the program's concentration reader reads, so
// that a text the cell does not take is refused where it stands (see
// platform/ui/CellEntry.h) and no typed text can fail a store.
#pragma once

#include "platform/ui/CellEntry.h"

namespace orvo {

// A concentration: the non-detect text, "<" and a number, a number, or empty.
class ConcentrationValidator : public CellEntryValidator {
    Q_OBJECT

public:
    explicit ConcentrationValidator(QString nonDetect, QObject* parent = nullptr);

    bool takes(const QString& text) const override;
    QString refusal(const QString& text) const override;
    QString refusalCaption() const override;

private:
    QString m_nonDetect;
};

}  // namespace orvo
