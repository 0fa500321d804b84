// The import dialog's controls, its file and page, and the picking of ranges.
#include "sheetimport/ImportExcelForm.h"

#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "platform/Folders.h"
#include "platform/Guarded.h"
#include "platform/Prompt.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/GuardedConnect.h"
#include "sheetimport/CellRanges.h"
#include "sheetimport/ImportFields.h"
#include "sheetimport/RangeGridView.h"
#include "sheetimport/RangeRowsModel.h"
#include "sheetimport/SheetGridModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo {

namespace {

// Used by the browse dialog; a name typed into the edit by hand goes through FileNameEditConfirm
// whatever its extension.
const char* const kFileFilter = "Excel or CSV files (*.xls *.xlsx *.csv)";

// Shows the wait cursor while a file or its ranges are read.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Puts a caption above a body widget that takes all the stretch. The label's buddy is the body, so
// the label passes focus on to it.
QWidget* captioned(const QString& caption, QWidget* body, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, box);
    label->setBuddy(body);
    layout->addWidget(label);
    layout->addWidget(body, 1);
    return box;
}

}  // namespace

TImportExcelForm::TImportExcelForm(const LabContext& context, QWidget* parent)
    : DialogFrame(parent)
    , Context(context)
{
    setWindowTitle(QStringLiteral("Import Lab Result"));
    setWindowFlags(ResizableDialogFlags());
    buildLayout();
}

TImportExcelForm::~TImportExcelForm() = default;

// Builds every control once. The per-showing state (labels, tabs, enabled state, size) is set in
// fill().
void TImportExcelForm::buildLayout()
{
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FileNameBrowseBtn = new QToolButton(this);
    FileNameBrowseBtn->setObjectName(QStringLiteral("FileNameBrowseBtn"));
    FileNameBrowseBtn->setText(QStringLiteral("..."));
    FileNameBrowseBtn->setToolTip(QStringLiteral("Open Excel or CSV file"));
    FileNameBrowseBtn->setFocusPolicy(Qt::StrongFocus);
    auto* fileLabel = new QLabel(QStringLiteral("&File Name:"), this);
    fileLabel->setBuddy(FileNameEdit);
    OpenScriptBtn = makeButton("OpenScriptBtn", QStringLiteral("&Open Script"), QString(),
                               &TImportExcelForm::OpenScriptBtnClick);
    SaveScriptBtn = makeButton("SaveScriptBtn", QStringLiteral("&Save Script"), QString(),
                               &TImportExcelForm::SaveScriptBtnClick);
    // The name is checked once it is confirmed, never while it is typed.
    ConnectGuarded(FileNameEdit, &QLineEdit::editingFinished, this, &TImportExcelForm::FileNameEditConfirm);
    ConnectGuarded(FileNameBrowseBtn, &QToolButton::clicked, this, &TImportExcelForm::FileNameBrowseBtnClick);

    // The header grid's column is captioned "Cell" and the result grid's "Cell Range". This
    // matches ValidateSelection, which accepts one cell for a header field and a row or column for
    // a result.
    HeaderModel = new RangeRowsModel(QStringLiteral("Cell"), this);
    HeaderGrid = new RangeGridView(this);
    HeaderGrid->setObjectName(QStringLiteral("HeaderGrid"));
    HeaderGrid->setModel(HeaderModel);
    ResultModel = new RangeRowsModel(QStringLiteral("Cell Range"), this);
    ResultGrid = new RangeGridView(this);
    ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
    ResultGrid->setModel(ResultModel);
    for (RangeGridView* grid : {HeaderGrid, ResultGrid}) {
        grid->horizontalHeader()->setSectionResizeMode(kRangeHeaderColumn, QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setSectionResizeMode(kRangeCellColumn, QHeaderView::Stretch);
        grid->horizontalHeader()->setSectionResizeMode(kRangeSelectColumn, QHeaderView::ResizeToContents);
    }
    ConnectGuarded(HeaderGrid, &RangeGridView::selectRequested, this, &TImportExcelForm::HeaderGridEllipsClick);
    ConnectGuarded(ResultGrid, &RangeGridView::selectRequested, this, &TImportExcelForm::ResultGridEllipsClick);
    // Any change to a range row clears ScriptSaved, so Import will offer to save the script again.
    for (RangeRowsModel* model : {HeaderModel, ResultModel})
        ConnectGuarded(model, &RangeRowsModel::rangeChanged, this, [this] { ScriptSaved = false; });

    CellRangeSheet = new QWidget(this);
    CellRangeSheet->setObjectName(QStringLiteral("CellRangeSheet"));
    auto* rangesLayout = new QHBoxLayout(CellRangeSheet);
    rangesLayout->addWidget(captioned(QStringLiteral("Header Information"), HeaderGrid, CellRangeSheet), 1);
    rangesLayout->addWidget(captioned(QStringLiteral("Result Information"), ResultGrid, CellRangeSheet), 1);

    ExcelSheet = new QWidget(this);
    ExcelSheet->setObjectName(QStringLiteral("ExcelSheet"));
    PageEdit = new QSpinBox(ExcelSheet);
    PageEdit->setObjectName(QStringLiteral("PageEdit"));
    // The same bound 1 to 255 that ParseCellRangeText accepts for a sheet number, so a range
    // picked on any page here reads back.
    PageEdit->setRange(1, kMaxRangeSheet);
    PageEdit->setValue(1);
    auto* pageLabel = new QLabel(QStringLiteral("&Page: "), ExcelSheet);
    pageLabel->setBuddy(PageEdit);
    RangeSelectBtn = makeButton("RangeSelectBtn", QStringLiteral("&Use selected range"), QString(),
                                &TImportExcelForm::RangeSelectBtnClick);
    RangeCancelBtn = makeButton("RangeCancelBtn", QStringLiteral("Cancel &range selection"), QString(),
                                &TImportExcelForm::RangeCancelBtnClick);
    ConnectGuarded(PageEdit, &QSpinBox::valueChanged, this, &TImportExcelForm::PageEditChange);

    // The sheet grid shows m_sheet. Each step here that changes m_sheet (load, clear, page,
    // evaluation) is followed by GridModel->refresh().
    GridModel = new SheetGridModel(m_sheet, this);
    Grid = new QTableView(ExcelSheet);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(GridModel);
    // Contiguous selection normally makes one rectangle; selectedCells still takes the bounding
    // box of every range it finds.
    Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setTabKeyNavigation(false);
    Grid->setWordWrap(false);
    // A sheet may have a million rows: every row is as high as the next, and
    // no header is measured against its contents.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Measured once on an eight-digit text, so the widest row number (1,048,576 has seven digits)
    // fits without any row being measured.
    Grid->verticalHeader()->setMinimumWidth(Grid->fontMetrics().horizontalAdvance(QStringLiteral("10485760")));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click takes the selection, as the button does; outside a pick RangeSelectBtnClick
    // returns at once.
    ConnectGuarded(Grid, &QWidget::customContextMenuRequested, this, &TImportExcelForm::RangeSelectBtnClick);
    Grid->installEventFilter(this);

    auto* sheetTools = new QHBoxLayout;
    sheetTools->addWidget(pageLabel);
    sheetTools->addWidget(PageEdit);
    sheetTools->addSpacing(12);
    sheetTools->addWidget(RangeSelectBtn);
    sheetTools->addWidget(RangeCancelBtn);
    sheetTools->addStretch(1);
    auto* sheetLayout = new QVBoxLayout(ExcelSheet);
    sheetLayout->addLayout(sheetTools);
    sheetLayout->addWidget(Grid, 1);

    // Only one of the two tabs is visible at a time: startPick shows the sheet, and endPick shows
    // the ranges.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(CellRangeSheet, QStringLiteral("Cell Ranges"));
    PageControl1->addTab(ExcelSheet, QStringLiteral("Lab Results"));

    // ImportBtn is the frame's OK button, whose OkBtnClick override calls ImportBtnClick.
    ImportBtn = OkBtn;
    ImportBtn->setObjectName(QStringLiteral("ImportBtn"));
    ImportBtn->setText(QStringLiteral("&Import"));
    // Enter confirms a file name or a cell; it never imports by itself.
    ImportBtn->setDefault(false);
    ImportBtn->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(fileLabel);
    top->addWidget(FileNameEdit, 1);
    top->addWidget(FileNameBrowseBtn);
    top->addSpacing(12);
    top->addWidget(OpenScriptBtn);
    top->addWidget(SaveScriptBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttonRow());

    setTabOrder(FileNameEdit, FileNameBrowseBtn);
    setTabOrder(FileNameBrowseBtn, OpenScriptBtn);
    setTabOrder(OpenScriptBtn, SaveScriptBtn);
    setTabOrder(SaveScriptBtn, PageControl1);
    setTabOrder(PageControl1, HeaderGrid);
    setTabOrder(HeaderGrid, ResultGrid);
    setTabOrder(ResultGrid, PageEdit);
    setTabOrder(PageEdit, RangeSelectBtn);
    setTabOrder(RangeSelectBtn, RangeCancelBtn);
    setTabOrder(RangeCancelBtn, Grid);
    setTabOrder(Grid, ImportBtn);
    setTabOrder(ImportBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
}

// Result labels come from the lab result descriptors; without Lists, an empty descriptor set is
// used. endPick puts the ranges tab in front, and setSheetLoaded keeps the grids and Import
// disabled until a workbook is loaded.
void TImportExcelForm::fill()
{
    HeaderModel->setLabels(ImportHeaderLabels());
    ResultModel->setLabels(
        ImportResultLabels(Context.Lists ? Context.Lists->LabResultDescriptors : TLabResultDescriptors()));
    endPick();
    setSheetLoaded(m_sheet.HasWorkbook());
    ScriptSaved = false;
    ScriptName.clear();
    FileNameEdit->setFocus();

    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        // The size is at least 960x640 and at most 95% of the screen. For example, on 1280x800
        // available the bound is 1216x760, so a smaller hint opens at 960x640, centred.
        const QSize wanted = sizeHint().expandedTo(QSize(960, 640)).boundedTo(available.size() * 19 / 20);
        resize(wanted);
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

// The range grids and Import are usable only with a workbook, so no pick or import can start on an
// empty sheet.
void TImportExcelForm::setSheetLoaded(bool loaded)
{
    HeaderGrid->setEnabled(loaded);
    ResultGrid->setEnabled(loaded);
    ImportBtn->setEnabled(loaded);
}

QString TImportExcelForm::scriptFolder() const
{
    // Without Settings the folder is worked out from an empty datastore path.
    return ScriptsFolder(Context.Settings ? Context.Settings->Datastore : QString());
}

// ------------------------------------------------------------------ the file

void TImportExcelForm::FileNameBrowseBtnClick()
{
    const QString chosen = ChooseFile(FileChoice::Open, this, QStringLiteral("Open Excel or CSV file"),
                                      QLatin1String(kFileFilter));
    // An empty result means the file dialog was cancelled; the edit and the loaded sheet stay as
    // they were.
    if (chosen.isEmpty())
        return;
    FileNameEdit->setText(chosen);
    // setText does not emit editingFinished, so the confirm is called here directly.
    FileNameEditConfirm();
}

void TImportExcelForm::FileNameEditConfirm()
{
    const QString name = FileNameEdit->text();
    // editingFinished fires on Enter and again when focus leaves, so a name already confirmed is
    // not read a second time.
    if (name == m_confirmedName)
        return;
    m_confirmedName = name;
    // An empty name, a missing path or a directory is refused.
    if (name.isEmpty() || !QFileInfo(name).isFile()) {
        // Nothing of a file before stays to be imported by mistake.
        m_sheet.ClearCells();
        GridModel->refresh();
        setSheetLoaded(false);
        // Both the edit and m_confirmedName end up empty. A later confirm of the empty edit then
        // returns at the equality check, without a second message.
        m_confirmedName.clear();
        FileNameEdit->clear();
        ShowMessage(QStringLiteral("The file name is not valid, select a different file."),
                    QStringLiteral("Invalid File Name"), PromptIcon::Warning);
        return;
    }
    LoadWorkbook();
}

void TImportExcelForm::LoadWorkbook()
{
    // The pick is ended first, so no pick row refers to the previous file's ranges.
    endPick();
    m_sheet.ClearCells();
    setSheetLoaded(false);
    {
        // The blocker keeps PageEditChange from calling showPage on the cleared sheet; the page is
        // set on m_sheet directly instead.
        const QSignalBlocker blocker(PageEdit);
        PageEdit->setValue(1);
    }
    m_sheet.SetPage(1);
    try {
        // The wait cursor lives inside the try, so it is restored before the error message is
        // shown.
        const WaitCursor wait;
        m_sheet.LoadWorkbook(FileNameEdit->text());
    } catch (const WorkbookError& e) {
        // Whatever a failed read left in the sheet is cleared; the grids and Import stay disabled.
        m_sheet.ClearCells();
        GridModel->refresh();
        ShowGeneralError(e.message());
        return;
    }
    GridModel->refresh();
    setSheetLoaded(true);
}

void TImportExcelForm::PageEditChange()
{
    showPage(PageEdit->value());
}

// The grid is refreshed on failure too, so it shows whatever m_sheet holds after the failed
// SetPage.
void TImportExcelForm::showPage(int page)
{
    try {
        m_sheet.SetPage(page);
    } catch (const WorkbookError& e) {
        GridModel->refresh();
        ShowGeneralError(e.message());
        return;
    }
    GridModel->refresh();
}

// ------------------------------------------------------------------ picking

void TImportExcelForm::HeaderGridEllipsClick(int row)
{
    startPick(true, row);
}

void TImportExcelForm::ResultGridEllipsClick(int row)
{
    startPick(false, row);
}

void TImportExcelForm::startPick(bool forHeader, int row)
{
    RangeGridView* grid = forHeader ? HeaderGrid : ResultGrid;
    // Rows outside the model and a disabled grid (no workbook loaded) start no pick.
    if (!grid->isEnabled() || row < 0 || row >= grid->model()->rowCount())
        return;
    // Text still being typed in the row is committed before the view moves to the sheet.
    grid->commitOpenEditor();
    // The current cell is set to the row's select column, where focus returns when the pick ends.
    grid->setCurrentIndex(grid->model()->index(row, kRangeSelectColumn));
    // PickForHeader and m_pickRow together describe the pick; Picking() is true while m_pickRow is
    // 0 or more.
    PickForHeader = forHeader;
    m_pickRow = row;
    // The sheet tab is shown and made current before the ranges tab is hidden, so a tab stays
    // visible at every step.
    PageControl1->setTabVisible(PageControl1->indexOf(ExcelSheet), true);
    PageControl1->setCurrentWidget(ExcelSheet);
    PageControl1->setTabVisible(PageControl1->indexOf(CellRangeSheet), false);
    Grid->setFocus();
}

// Safe to call outside a pick, as fill and LoadWorkbook do. Focus goes back to a range grid only
// when a pick was actually running.
void TImportExcelForm::endPick()
{
    const bool wasPicking = Picking();
    m_pickRow = -1;
    PageControl1->setTabVisible(PageControl1->indexOf(CellRangeSheet), true);
    PageControl1->setCurrentWidget(CellRangeSheet);
    PageControl1->setTabVisible(PageControl1->indexOf(ExcelSheet), false);
    if (wasPicking)
        (PickForHeader ? HeaderGrid : ResultGrid)->setFocus();
}

namespace {

// Positions in the model, counted from 0. valid stays false when there is neither a selection nor
// a current cell.
struct SelectedCells {
    bool valid = false;
    int firstColumn = 0;  // the model's, from 0
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
};

// Takes the bounding box of every selected range, or the current cell when nothing is selected.
// For example, B2:B4 together with D3 gives columns 1 to 3 and rows 1 to 3.
SelectedCells selectedCells(const QTableView& grid)
{
    SelectedCells cells;
    const QItemSelection selection = grid.selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = grid.currentIndex();
        if (!current.isValid())
            return cells;
        cells = {true, current.column(), current.row(), current.column(), current.row()};
        return cells;
    }
    cells = {true, selection.first().left(), selection.first().top(), selection.first().right(),
             selection.first().bottom()};
    for (const QItemSelectionRange& range : selection) {
        cells.firstColumn = std::min(cells.firstColumn, range.left());
        cells.firstRow = std::min(cells.firstRow, range.top());
        cells.lastColumn = std::max(cells.lastColumn, range.right());
        cells.lastRow = std::max(cells.lastRow, range.bottom());
    }
    return cells;
}

}  // namespace

bool TImportExcelForm::ValidateSelection() const
{
    const SelectedCells cells = selectedCells(*Grid);
    if (!cells.valid)
        return false;
    const bool oneColumn = cells.firstColumn == cells.lastColumn;
    const bool oneRow = cells.firstRow == cells.lastRow;
    // A header field needs one cell; a result needs one column or one row. B7:B9 passes for a
    // result and is refused for a header; B7:C9 is refused for both.
    return PickForHeader ? oneColumn && oneRow : oneColumn || oneRow;
}

void TImportExcelForm::RangeSelectBtnClick()
{
    if (!Picking())
        return;
    if (!ValidateSelection()) {
        ShowMessage(QStringLiteral("The selected range is not valid."), QStringLiteral("Invalid Range"),
                    PromptIcon::Error);
        return;
    }
    const SelectedCells cells = selectedCells(*Grid);
    // The model's positions are turned into 1-based cells. For example, on page 2, model column 1
    // with rows 6 to 8 gives "[2]B7:B9".
    const QString range = QStringLiteral("[%1]").arg(m_sheet.Page())
                          + FormatCellRange(cells.firstColumn + 1, cells.firstRow + 1, cells.lastColumn + 1,
                                            cells.lastRow + 1);
    RangeRowsModel* target = PickForHeader ? HeaderModel : ResultModel;
    // The row is copied before endPick sets m_pickRow to -1.
    const int row = m_pickRow;
    target->setRange(row, range);
    ScriptSaved = false;
    endPick();
    RangeGridView* grid = PickForHeader ? HeaderGrid : ResultGrid;
    // After the tabs switch back, the current cell moves to the range just written, so it can be
    // read or edited at once.
    grid->setCurrentIndex(target->index(row, kRangeCellColumn));
}

void TImportExcelForm::RangeCancelBtnClick()
{
    endPick();
}

// Escape during a pick only cancels the pick; the dialog stays open with its mapping.
void TImportExcelForm::reject()
{
    if (Picking()) {
        GuardedUi([this] { RangeCancelBtnClick(); });
        return;
    }
    DialogFrame::reject();
}

bool TImportExcelForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the sheet takes the selection, as "Use selected range" does.
    if (watched == Grid && event->type() == QEvent::KeyPress && Picking()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GuardedUi([this] { RangeSelectBtnClick(); });
            // Returning true consumes the key, so neither the grid nor the dialog acts on Enter as
            // well.
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

}  // namespace orvo
