#include "app/OpenLabForm.h"

#include "app/MainForm.h"
#include "platform/Guarded.h"

#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

constexpr int kColumnWidths[kOpenLabColumnCount] = {0, 160, 180, 166, 140, 160, 90};

}  // namespace

int HelpContextForCaption(const QString& caption)
{
    static const struct {
        const char* word;
        int context;
    } kContexts[] = {{"Open", 7421}, {"Delete", 7422}, {"Copy", 123}, {"Export", 122}};
    for (const auto& entry : kContexts) {
        if (caption.contains(QLatin1String(entry.word), Qt::CaseSensitive))
            return entry.context;
    }
    return 0;
}

int OpenLabColumnWidth(int column, int headingWidth)
{
    if (column < 0 || column >= kOpenLabColumnCount || kColumnWidths[column] == 0)
        return 0;
    return std::max(kColumnWidths[column], headingWidth);
}

TORVOOpenLabForm::TORVOOpenLabForm(QWidget* parent)
    : DialogFrame(parent)
{
    setWindowTitle(QStringLiteral("Open Lab Analysis"));

    ResultRows = new OpenLabModel(this);
    ResultGrid = new QTableView(this);
    ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
    ResultGrid->setModel(ResultRows);
    ResultGrid->verticalHeader()->hide();
    // Every row has the same height: the view then never measures rows.
    ResultGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ResultGrid->horizontalHeader()->setHighlightSections(false);
    ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultGrid->setWordWrap(false);
    ResultGrid->setColumnHidden(kOpenLabKeyColumn, true);
    setColumnWidths();
    // The empty row stands until the catalogue fills the grid; reading it gives
    // an empty key, which no command finds.
    ResultGrid->setCurrentIndex(ResultRows->index(0, kOpenLabReferenceColumn));
    // A double-click anywhere on the grid, also below the last row, chooses.
    ResultGrid->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ResultGrid);
    layout->addLayout(buttonRow());

    int width = 0;
    for (int column = 0; column < kOpenLabColumnCount; ++column)
        width += ResultGrid->columnWidth(column);
    // On a small or highly scaled screen the dialog keeps to the screen and
    // the grid scrolls instead; the window's frame, which is not known before
    // it is shown, must fit as well.
    const QSize room = screen()->availableGeometry().size() * 19 / 20;
    resize(std::min(width + 40, room.width()), std::min(400, room.height()));
}

void TORVOOpenLabForm::setColumnWidths()
{
    QHeaderView* header = ResultGrid->horizontalHeader();
    for (int column = 0; column < kOpenLabColumnCount; ++column) {
        if (column == kOpenLabKeyColumn)
            continue;
        ResultGrid->setColumnWidth(column, OpenLabColumnWidth(column, header->sectionSizeHint(column)));
    }
}

void TORVOOpenLabForm::fill()
{
    if (!MainForm || !MainForm->LabResults)
        return;
    static const TCompanies kNoClients;
    ResultRows->Show(*MainForm->LabResults, MainForm->Lists ? MainForm->Lists->Clients : kNoClients);
    if (!ResultGrid->currentIndex().isValid())
        ResultGrid->setCurrentIndex(ResultRows->index(0, kOpenLabReferenceColumn));
}

void TORVOOpenLabForm::ResultGridDblClick()
{
    OkBtnClick();
}

QString TORVOOpenLabForm::SelectedCell(int column) const
{
    const QModelIndex current = ResultGrid->currentIndex();
    return current.isValid() ? ResultRows->Cell(current.row(), column) : QString();
}

bool TORVOOpenLabForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ResultGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GuardedUi([this] { ResultGridDblClick(); });
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

void TORVOOpenLabForm::changeEvent(QEvent* event)
{
    // A larger font (or a new style) needs wider columns for the headings.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setColumnWidths();
    DialogFrame::changeEvent(event);
}

}  // namespace orvo
