// Small helpers of the widget tests.
#pragma once

#include <QLabel>
#include <QWidget>

namespace orvo::test {

// The text of the label that names the control (its buddy), or empty.
inline QString LabelOf(const QWidget* control)
{
    for (const QLabel* label : control->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    return QString();
}

}  // namespace orvo::test
