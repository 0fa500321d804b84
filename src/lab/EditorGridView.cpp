/*
 * A table view for the lab editor's grids. commitOpenEditor lets the form push an open cell editor
 * into the model before it uses the data. edit reports each newly opened editor through
 * editorOpened. For caption grids, moveCursor turns next and previous into down and up. Enter is
 * offered to EnterInGrid before the view's own handling.
 */
#include "lab/EditorGridView.h"

#include "platform/ui/CellEntry.h"
#include "platform/ui/GridStyle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace orvo {

EditorGridView::EditorGridView(QWidget* parent)
    : QTableView(parent)
{
    SetUpGrid(*this);
    // The lab's cells hold values, which stay on one line.
    setWordWrap(false);
}

bool EditorGridView::commitOpenEditor()
{
    // With no editor open there is nothing to commit, so the caller may go on.
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    // A text the cell refuses keeps the editor open and leaves the model untouched.
    if (!EntryReads(editor))
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

QSize EditorGridView::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (m_preferredHeight > 0)
        hint.setHeight(m_preferredHeight);
    if (m_preferredValueWidth > 0) {
        hint.setWidth(qMax(hint.width(), 2 * frameWidth() + verticalHeader()->sizeHint().width() + m_preferredValueWidth
                                             + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
    }
    hint.setWidth(qMax(hint.width(), minimumWidth()));
    return hint;
}

bool EditorGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool wasEditing = state() == EditingState;
    const bool editing = QTableView::edit(index, trigger, event);
    // Emits only on the change from not editing to editing, so a further edit call while an editor
    // is already open does not signal again.
    if (editing && !wasEditing && state() == EditingState)
        emit editorOpened();
    return editing;
}

QModelIndex EditorGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab gives MoveNext and Shift+Tab MovePrevious. In a caption grid these become row steps, so
    // the cursor stays in the value column.
    if (m_captionGrid) {
        if (action == MoveNext)
            action = MoveDown;
        else if (action == MovePrevious)
            action = MoveUp;
    }
    return QTableView::moveCursor(action, modifiers);
}

void EditorGridView::keyPressEvent(QKeyEvent* event)
{
    if (IsPlainEnter(*event) && EnterInGrid(*this)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace orvo
