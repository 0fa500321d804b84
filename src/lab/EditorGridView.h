// The grids of the lab editor: a table view whose open cell editor can be
// committed from outside (before Save, Validate or Close), and which, for a
// caption grid, moves from a value down to the next value on Tab and Enter.
#pragma once

#include <QTableView>

namespace orvo {

class EditorGridView : public QTableView {
    Q_OBJECT

public:
    explicit EditorGridView(QWidget* parent = nullptr);

    // Caption grids: the captions are the row headers, and moving to the
    // next cell means the next row's value.
    void setCaptionGrid(bool captionGrid) { m_captionGrid = captionGrid; }
    // Writes an open editor's value into the model and closes the editor.
    // An editor holding a text its cell does not take is refused where it
    // stands instead and stays open with the text: false then.
    bool commitOpenEditor();
    // The height the grid asks for (0: the view's own choice).
    void setPreferredHeight(int height)
    {
        m_preferredHeight = height;
        updateGeometry();
    }
    // Caption grids: the width the values ask for beside the captions (0:
    // the view's own choice).
    void setPreferredValueWidth(int width)
    {
        m_preferredValueWidth = width;
        updateGeometry();
    }
    QSize sizeHint() const override;

signals:
    // A cell editor has opened: its value is a change whether or not it is
    // committed yet.
    void editorOpened();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_captionGrid = false;
    int m_preferredHeight = 0;
    int m_preferredValueWidth = 0;
};

}  // namespace orvo
