#include "platform/ui/ChoiceDelegate.h"

#include "platform/ui/FormComboBox.h"
#include "platform/ui/GridStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWheelEvent>

namespace orvo {

namespace {

// A drop-down cell editor that knows whether a choice came from its open
// list (a click or Enter there) or from the keys of the closed box.
class ChoiceBox : public QComboBox {
public:
    explicit ChoiceBox(QWidget* parent)
        : QComboBox(parent)
    {
        // After the list's own filter, which takes Enter, so this one sees it first.
        view()->installEventFilter(this);
    }

    bool choosingInList() const { return m_listOpened; }
    // The choice in the open list was made with Enter rather than a click.
    bool choseWithEnter() const { return m_enterInList; }

    void showPopup() override
    {
        m_listOpened = true;
        m_enterInList = false;
        QComboBox::showPopup();
        // The list opens with the cell's item highlighted, and an empty cell
        // with the first: the item that the arrow keys start from and that
        // Enter takes is always in sight. Only a choice fills the cell.
        HighlightChosenOrFirst(*this);
    }

protected:
    // The list closes before its choice is announced, so the mark stays until
    // the closed box is used again.
    void keyPressEvent(QKeyEvent* event) override
    {
        m_listOpened = false;
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        m_listOpened = false;
        QComboBox::wheelEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            m_enterInList = key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    bool m_listOpened = false;
    bool m_enterInList = false;
};

}  // namespace

ChoiceDelegate::ChoiceDelegate(QStringList choices, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_choices(std::move(choices))
{
}

std::optional<QStringList> ChoiceDelegate::choices(const QModelIndex&) const
{
    return m_choices;
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const std::optional<QStringList> items = choices(index);
    if (!items)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new ChoiceBox(parent);
    box->setObjectName(QStringLiteral("CellChoice"));
    box->addItems(*items);
    const QString current = index.data(Qt::DisplayRole).toString();
    if (!current.isEmpty() && box->findText(current) < 0)
        box->addItem(current);
    // The editor's parent is the view's viewport.
    auto* view = qobject_cast<QAbstractItemView*>(parent->parentWidget());
    connect(box, &QComboBox::activated, this,
            [this, box, grid = QPointer<QAbstractItemView>(view), cell = QPersistentModelIndex(index)] {
                emit const_cast<ChoiceDelegate*>(this)->commitData(box);
                if (box->choosingInList()) {
                    closeEditorSoon(box);
                    // Enter in the list is Enter in the cell: it moves on.
                    if (box->choseWithEnter() && grid && cell.isValid())
                        MoveDownOnceClosed(*grid, cell);
                }
            });
    return box;
}

void ChoiceDelegate::closeEditorSoon(QWidget* editor) const
{
    auto* self = const_cast<ChoiceDelegate*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, editor = QPointer<QWidget>(editor)] {
            if (editor)
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        },
        Qt::QueuedConnection);
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = dynamic_cast<ChoiceBox*>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    box->setCurrentIndex(box->findText(index.data(Qt::DisplayRole).toString()));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = dynamic_cast<ChoiceBox*>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentText());
}

}  // namespace orvo
