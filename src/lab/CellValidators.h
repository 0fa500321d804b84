// Key filters of the lab editor's number and concentration cells: they take
// what the program's number reader reads (and, while typing, what may still
// become that) and refuse the rest, so that no typed text can fail a store.
#pragma once

#include <QValidator>

namespace orvo {

// A decimal number ("." or the locale's separator, an exponent), or a whole
// number; empty is allowed (an empty cell).
class NumberValidator : public QValidator {
    Q_OBJECT

public:
    NumberValidator(bool wholeNumber, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    bool m_whole = false;
};

// A concentration: the non-detect text, "<" and a number, a number, or empty.
class ConcentrationValidator : public QValidator {
    Q_OBJECT

public:
    ConcentrationValidator(QString nonDetect, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    QString m_nonDetect;
};

}  // namespace orvo
