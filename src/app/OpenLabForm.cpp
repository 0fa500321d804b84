#include "app/OpenLabForm.h"

#include "app/MainForm.h"
#include "platform/DateText.h"
#include "platform/Guarded.h"
#include "platform/ui/Help.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvo {

namespace {

struct ColumnLayout {
    const char* heading;
    int width;
};

constexpr ColumnLayout kColumns[kOpenLabColumnCount] = {
    {"Lab Sample ID", 0},
    {"Lab Reference ID", 160},
    {"Client", 180},
    {"Project", 166},
    {"Sample Number", 140},
    {"Parameters", 160},
    {"Date Analysed", 90},
};

QTableWidgetItem* ReadOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void SetRow(QTableWidget& grid, int row, const QStringList& cells)
{
    for (int column = 0; column < kOpenLabColumnCount; ++column)
        grid.setItem(row, column, ReadOnlyItem(column < cells.size() ? cells.at(column) : QString()));
}

}  // namespace

QString ClientNameFor(int clientID, const TCompanies& clients)
{
    QString name;
    for (const SCompanies& client : clients) {
        if (client.CompanyID == clientID)
            name = client.CompanyName;
    }
    return name;
}

QStringList OpenLabRow(const LabResult& analysis, const TCompanies& clients, const QLocale& locale)
{
    return {
        analysis.GetLabSampleID(),
        analysis.GetLabReferenceID(),
        ClientNameFor(analysis.GetClientID(), clients),
        analysis.GetProjectID(),
        analysis.GetSampleNumber(),
        analysis.GetParameters(),
        ShortDateText(analysis.GetDateAnalysed(), locale),
    };
}

std::vector<QStringList> OpenLabRows(const LabResultList& catalogue, const TCompanies& clients, const QLocale& locale)
{
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(catalogue.Count()));
    for (int i = 0; i < catalogue.Count(); ++i)
        rows.push_back(OpenLabRow(catalogue[i], clients, locale));
    return rows;
}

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

TORVOOpenLabForm::TORVOOpenLabForm(QWidget* parent)
    : DialogFrame(parent)
{
    setWindowTitle(QStringLiteral("Open Lab Analysis"));

    ResultGrid = new QTableWidget(1, kOpenLabColumnCount, this);
    ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
    QStringList headings;
    for (const ColumnLayout& column : kColumns)
        headings << QString::fromLatin1(column.heading);
    ResultGrid->setHorizontalHeaderLabels(headings);
    for (int column = 0; column < kOpenLabColumnCount; ++column)
        ResultGrid->setColumnWidth(column, kColumns[column].width);
    ResultGrid->setColumnHidden(kOpenLabKeyColumn, true);
    ResultGrid->verticalHeader()->hide();
    ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The empty row stands until the catalogue fills the grid; reading it gives
    // an empty key, which no command finds.
    SetRow(*ResultGrid, 0, {});
    ResultGrid->setCurrentCell(0, kOpenLabReferenceColumn);
    // A double-click anywhere on the grid, also below the last row, chooses.
    ResultGrid->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ResultGrid);
    layout->addLayout(buttonRow());

    int width = 0;
    for (const ColumnLayout& column : kColumns)
        width += column.width;
    resize(width + 40, 400);
}

void TORVOOpenLabForm::fill()
{
    if (!MainForm || !MainForm->LabResults)
        return;
    const LabResultList& catalogue = *MainForm->LabResults;
    if (catalogue.Count() == 0)
        return;  // the grid keeps the rows it has
    static const TCompanies kNoClients;
    const TCompanies& clients = MainForm->Lists ? MainForm->Lists->Clients : kNoClients;
    const std::vector<QStringList> rows = OpenLabRows(catalogue, clients);

    const QSignalBlocker blocker(ResultGrid);
    ResultGrid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        SetRow(*ResultGrid, row, rows[static_cast<std::size_t>(row)]);
    if (ResultGrid->currentRow() < 0)
        ResultGrid->setCurrentCell(0, kOpenLabReferenceColumn);
}

void TORVOOpenLabForm::ResultGridDblClick()
{
    OkBtnClick();
}

QString TORVOOpenLabForm::SelectedCell(int column) const
{
    const QTableWidgetItem* item = ResultGrid->item(ResultGrid->currentRow(), column);
    return item ? item->text() : QString();
}

bool TORVOOpenLabForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ResultGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GuardedUi([this] { ResultGridDblClick(); });
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

}  // namespace orvo
