// The editor of the results grid's Concentration cells: a line edit that
// takes the non-detect text, "<" with a number, a number, or nothing, and
// refuses any other text where it stands.
#pragma once

#include <QStyledItemDelegate>

namespace orvo {

class ConcentrationDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ConcentrationDelegate(QObject* parent = nullptr);

    void setNonDetect(const QString& text) { m_nonDetect = text; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString m_nonDetect;
};

}  // namespace orvo
