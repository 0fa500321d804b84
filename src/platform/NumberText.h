// Numbers as text in the program's general form: the shortest text of up to
// 15 significant digits, exponents written like 1E-5.
#pragma once

#include <QChar>
#include <QString>

namespace orvo {

// With "." in files; screens and mail pass the user's decimal separator.
QString GeneralNumberText(double value, const QString& decimalPoint = QStringLiteral("."));

}  // namespace orvo
