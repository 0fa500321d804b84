// The sheet import dialog: its controls, the file and its sheet, picking
// ranges, scripts and Import, on real sheet files and a real database.
#include "sheetimport/LabImportFixture.h"

#include "data/ZemoMessage.h"
#include "lists/CompanyForm.h"
#include "platform/Folders.h"
#include "platform/ui/FileChooser.h"
#include "sheetimport/ExcelScriptsForm.h"
#include "sheetimport/ImportExcelForm.h"
#include "sheetimport/RangeGridView.h"
#include "sheetimport/RangeRowsModel.h"
#include "sheetimport/SheetGridModel.h"
#include "support/WidgetSupport.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace orvo;
using orvo::test::LabelOf;
using orvo::test::LabScript;
using orvo::test::SheetFixture;

namespace {

// The memory the process holds now.
qint64 residentKiB()
{
    // Returns the number on the "VmRSS:" line of /proc/self/status, which Linux reports in kB, and
    // returns 0 when the file cannot be opened or has no such line. Without /proc, both readings
    // in the million-row test are 0 and its memory check compares 0 with 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line "VmRSS:   52344 kB", mid(6) drops the tag and trimmed() gives "52344 kB". The
    // first space-separated piece "52344" is then parsed; text that does not parse gives 0 from
    // toLongLong.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Each test gets its own dialog, built on the base fixture's lab context and activated once. The
// base fixture's prompts, folder, lists, catalogue, db and settings are shared by the steps of one
// test.
class ImportExcelFormTest : public test::LabImportTest {
protected:
    ImportExcelFormTest()
    {
        // The form is held in a unique_ptr so a test can replace it with a new one, as the import
        // test does on every pass of its loop.
        form = std::make_unique<TImportExcelForm>(labContext());
        form->FormActivate();
    }

    // Sets the name and calls the confirm handler directly, without focus or key events, so the
    // sheet is read even while the dialog is not shown.
    void load(const QString& path)
    {
        form->FileNameEdit->setText(path);
        form->FileNameEditConfirm();
    }

    // The text the sheet grid shows for the sheet's cell (column, row), from 1.
    QString cell(int column, int row) const
    {
        // Turns 1-based sheet coordinates into the model's 0-based index, which takes the row
        // first: cell(2, 3) reads index (2, 1), the sheet's B3.
        return form->GridModel->data(form->GridModel->index(row - 1, column - 1)).toString();
    }

    // Selects the sheet's cells from (column, row) to (column, row), from 1.
    void select(int firstColumn, int firstRow, int lastColumn, int lastRow)
    {
        // The current index is moved to the first cell, as a click would move it. ClearAndSelect
        // then replaces any earlier selection with exactly the given rectangle: select(2, 3, 2, 3)
        // leaves only B3 selected.
        QAbstractItemModel* model = form->Grid->model();
        form->Grid->setCurrentIndex(model->index(firstRow - 1, firstColumn - 1));
        form->Grid->selectionModel()->select(QItemSelection(model->index(firstRow - 1, firstColumn - 1),
                                                            model->index(lastRow - 1, lastColumn - 1)),
                                             QItemSelectionModel::ClearAndSelect);
    }

    // A hidden tab keeps its index in QTabWidget, so visibility is asked by index. Picking shows
    // one of the two pages and hides the other.
    bool tabShown(QWidget* sheet) const { return form->PageControl1->isTabVisible(form->PageControl1->indexOf(sheet)); }

    // Reads the CellRange text stored in the model's row, not what data() shows, so the checks see
    // what the form wrote for that field.
    QString range(RangeRowsModel* model, int row) const { return model->rows()[size_t(row)].CellRange; }

    std::unique_ptr<TImportExcelForm> form;
};

// Covers the window title, help number, labels and captions, the tab and page-spin set-up, and the
// grids' labels and column titles. It also checks that the grids and Import start disabled, checks
// the browse chooser's title and filter, and checks that a later activation keeps the mapping and
// the script.
TEST_F(ImportExcelFormTest, EveryControlCaptionAndTheSetUpOnce)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Import Lab Result"));
    EXPECT_EQ(form->helpContext(), 126);
    EXPECT_EQ(LabelOf(form->FileNameEdit), QStringLiteral("&File Name:"));
    EXPECT_EQ(LabelOf(form->PageEdit), QStringLiteral("&Page: "));
    EXPECT_EQ(LabelOf(form->HeaderGrid), QStringLiteral("Header Information"));
    EXPECT_EQ(LabelOf(form->ResultGrid), QStringLiteral("Result Information"));
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {form->OpenScriptBtn, "&Open Script"},
        {form->SaveScriptBtn, "&Save Script"},
        {form->RangeSelectBtn, "&Use selected range"},
        {form->RangeCancelBtn, "Cancel &range selection"},
        {form->ImportBtn, "&Import"},
        {form->CancelBtn, "Cancel"},
        {form->HelpBtn, "Help"},
        {form->FileNameBrowseBtn, "..."},
    };
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), QLatin1String(caption));
    EXPECT_EQ(form->FileNameBrowseBtn->toolTip(), QStringLiteral("Open Excel or CSV file"));
    EXPECT_FALSE(form->ImportBtn->isDefault());  // Enter confirms a name or a cell, never imports
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("Cell Ranges"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("Lab Results"));
    EXPECT_TRUE(tabShown(form->CellRangeSheet));
    EXPECT_FALSE(tabShown(form->ExcelSheet));
    // The page spin takes 1 to 255 and starts on 1. The page in use goes into a range's text in
    // brackets, as "[2]C3:C10" for page 2 in the picking test.
    EXPECT_EQ(form->PageEdit->minimum(), 1);
    EXPECT_EQ(form->PageEdit->maximum(), 255);
    EXPECT_EQ(form->PageEdit->value(), 1);

    EXPECT_EQ(form->HeaderModel->labels(), ImportHeaderLabels());
    EXPECT_EQ(form->ResultModel->labels(), ImportResultLabels(lists.LabResultDescriptors));
    EXPECT_EQ(form->ResultModel->rowCount(), 10);
    // The header grid titles its range column "Cell" because a header field takes one cell, as the
    // picking test's refusal of two cells shows. The result grid says "Cell Range" because a
    // result takes a run of cells.
    const std::pair<RangeRowsModel*, const char*> grids[] = {{form->HeaderModel, "Cell"},
                                                             {form->ResultModel, "Cell Range"}};
    for (const auto& [model, caption] : grids) {
        EXPECT_EQ(model->headerData(kRangeHeaderColumn, Qt::Horizontal).toString(), QStringLiteral("Header"));
        EXPECT_EQ(model->headerData(kRangeCellColumn, Qt::Horizontal).toString(), QLatin1String(caption));
        EXPECT_EQ(model->headerData(kRangeSelectColumn, Qt::Horizontal).toString(), QStringLiteral("Select"));
    }
    // Nothing to map before a sheet is read.
    EXPECT_FALSE(form->HeaderGrid->isEnabled());
    EXPECT_FALSE(form->ResultGrid->isEnabled());
    EXPECT_FALSE(form->ImportBtn->isEnabled());

    QString title, filter;
    // The chooser records the title and filter it is asked with and returns an empty name, as a
    // cancelled chooser would.
    const ScopedFileChooser chooser([&](FileChoice, const QString& t, const QString& f, const QString&) {
        title = t;
        filter = f;
        return QString();
    });
    form->FileNameBrowseBtn->click();
    EXPECT_EQ(title, QStringLiteral("Open Excel or CSV file"));
    for (const char* pattern : {"*.xls", "*.xlsx", "*.csv"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << filter.toStdString();
    // An empty choice is not checked as a file name, so cancelling browse gives no warning.
    EXPECT_TRUE(prompts.requests().empty());

    // Another activation (a company dialog or the script picker closing)
    // leaves the mapping and the script as they are.
    load(SheetFixture("lab.csv"));
    // With a sheet loaded, a header range and a saved script name are set directly. Showing,
    // hiding and showing again activates the form twice, and the range, name, saved flag and
    // enabled Import must all be unchanged afterwards.
    form->HeaderModel->setRange(0, QStringLiteral("[1]B2:B2"));
    form->ScriptName = QStringLiteral("Soil");
    form->ScriptSaved = true;
    test::ShowActive(*form);
    form->hide();
    test::ShowActive(*form);
    EXPECT_EQ(range(form->HeaderModel, 0), QStringLiteral("[1]B2:B2"));
    EXPECT_EQ(form->ScriptName, QStringLiteral("Soil"));
    EXPECT_TRUE(form->ScriptSaved);
    EXPECT_TRUE(form->ImportBtn->isEnabled());
}

// Typing alone reads and checks nothing; leaving the edit with Tab, or pressing Enter, confirms
// the name. A missing file gives one "Invalid File Name" warning and empties the edit, while a
// real file is read without starting an import.
TEST_F(ImportExcelFormTest, TheFileNameIsCheckedWhenConfirmedNotWhileTyped)
{
    test::ShowActive(*form);
    form->FileNameEdit->setFocus();
    // folder.file gives a path inside the test's temporary folder that no step has written.
    test::TypeText(folder.file(QStringLiteral("missing.csv")));
    EXPECT_TRUE(prompts.requests().empty());
    test::PressKey(Qt::Key_Tab);  // leaving the edit confirms it
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("The file name is not valid, select a different file."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid File Name"));
    EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Warning);
    // The rejected name is cleared from the edit, so a later confirm does not check it again.
    EXPECT_EQ(form->FileNameEdit->text(), QString());

    prompts.clear();
    form->FileNameEdit->setFocus();
    test::TypeText(SheetFixture("lab.csv"));
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_FALSE(form->ImportBtn->isEnabled());  // nothing read while typing
    test::PressKey(Qt::Key_Return);
    EXPECT_TRUE(prompts.requests().empty());
    EXPECT_TRUE(form->ImportBtn->isEnabled());
    EXPECT_TRUE(form->HeaderGrid->isEnabled());
    EXPECT_EQ(cell(2, 2), QStringLiteral("LR-2024-017"));
    EXPECT_FALSE(form->isHidden());  // Enter did not import

    // Leaving a name that was confirmed already reads nothing again.
    form->PageEdit->setValue(2);
    // A load resets the page to 1, as the load test shows. Page 2 still being in force after
    // leaving the edit again therefore proves the file was not read a second time.
    form->FileNameEdit->setFocus();
    test::PressKey(Qt::Key_Tab);
    EXPECT_EQ(form->Sheet().Page(), 2);

    // Emptying the name by hand is a name that names no file.
    form->FileNameEdit->setFocus();
    // Deleting all the text and pressing Tab confirms an empty name. It is treated like a missing
    // file: a warning, Import disabled, and the earlier sheet's cells blanked.
    form->FileNameEdit->selectAll();
    test::PressKey(Qt::Key_Delete);
    test::PressKey(Qt::Key_Tab);
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid File Name"));
    EXPECT_FALSE(form->ImportBtn->isEnabled());
    EXPECT_EQ(cell(2, 2), QString());

    // Browsing confirms the chosen name at once.
    prompts.clear();
    // The chooser returns lab.xlsx. The edit then holds that name and B3 already shows its value
    // with no prompt, so browsing needs no separate confirm.
    const ScopedFileChooser chooser(
        [](FileChoice, const QString&, const QString&, const QString&) { return SheetFixture("lab.xlsx"); });
    form->FileNameBrowseBtn->click();
    EXPECT_EQ(form->FileNameEdit->text(), SheetFixture("lab.xlsx"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("Elbe Water"));
    EXPECT_TRUE(prompts.requests().empty());
}

// Loading a second file resets the page to 1, both in the spin and in the sheet object, and blanks
// every cell of the first file. The model's row count never drops below 29.
TEST_F(ImportExcelFormTest, EveryLoadEmptiesTheGridOfTheFileBefore)
{
    const QString second = folder.file(QStringLiteral("second.csv"));
    // A one-line CSV whose only value "x" lands in A1, so every other cell of the earlier workbook
    // must read empty.
    test::WriteFileBytes(second, "x\n");
    load(SheetFixture("lab.xlsx"));
    EXPECT_EQ(cell(1, 26), QStringLiteral("Arsenic"));
    form->PageEdit->setValue(3);
    load(second);
    EXPECT_EQ(form->PageEdit->value(), 1);
    EXPECT_EQ(form->Sheet().Page(), 1);
    EXPECT_EQ(cell(1, 1), QStringLiteral("x"));
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_EQ(cell(1, 26), QString());
    // The grid keeps its size: the picture never shrinks while the dialog lives.
    EXPECT_GE(form->GridModel->rowCount(), 29);
}

// Four files fail in different ways: an unclosed quote, a .xlsx whose bytes are not a workbook,
// text with an embedded NUL, and an empty .xls. Each gives one error prompt naming the file,
// leaves no workbook, disables the grids and Import, and blanks the sheet read before it.
TEST_F(ImportExcelFormTest, ASheetThatCannotBeReadIsReportedAndImportStaysDisabled)
{
    const QString broken = folder.file(QStringLiteral("broken.csv"));
    test::WriteFileBytes(broken, "a,\"open\n");
    const QString notZip = folder.file(QStringLiteral("report.xlsx"));
    test::WriteFileBytes(notZip, "PK\x03\x04 not a workbook");
    const QString binary = folder.file(QStringLiteral("report.txt"));
    // The explicit length keeps the bytes after the embedded '\0'; the char* constructor would
    // stop at "a,b".
    test::WriteFileBytes(binary, QByteArray("a,b\0c\n", 7));
    const QString empty = folder.file(QStringLiteral("empty.xls"));
    test::WriteFileBytes(empty, "");
    for (const QString& file : {broken, notZip, binary, empty}) {
        SCOPED_TRACE(file.toStdString());
        // A good sheet is loaded at the start of each pass, so the failing load has grid contents
        // and an enabled Import to undo. Clearing prompts leaves only the failure's message to
        // count.
        load(SheetFixture("lab.csv"));
        prompts.clear();
        load(file);
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        EXPECT_TRUE(prompts.requests()[0].text.contains(file));
        EXPECT_FALSE(form->ImportBtn->isEnabled());
        EXPECT_FALSE(form->HeaderGrid->isEnabled());
        EXPECT_FALSE(form->Sheet().HasWorkbook());
        EXPECT_EQ(cell(2, 2), QString());
        // Import cannot run on nothing, whatever presses it.
        prompts.clear();
        // Calling the handler directly gets past the disabled button. The test expects the same
        // "Invalid File Name" check as a confirm, and an empty catalogue.
        form->ImportBtnClick();
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid File Name"));
        EXPECT_EQ(catalogue.Count(), 0);
    }
}

// Starting a pick shows the sheet page and hides the ranges page. Taking the selection writes
// "[page]first:last" into the field's row and marks the script unsaved. A header refuses more than
// one cell, and a result refuses a block that is wider and taller than one cell.
TEST_F(ImportExcelFormTest, PickingARangeWritesItsTextAndRefusesASelectionThatDoesNotFit)
{
    test::ShowActive(*form);
    load(SheetFixture("book.xlsx"));

    // The header grid's button, with the mouse: one cell.
    test::ClickCell(*form->HeaderGrid, 1, kRangeSelectColumn);
    ASSERT_TRUE(form->Picking());
    EXPECT_TRUE(form->PickForHeader);
    EXPECT_TRUE(tabShown(form->ExcelSheet));
    EXPECT_FALSE(tabShown(form->CellRangeSheet));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->ExcelSheet);
    // The single cell B3 on page 1 is written as "[1]B3:B3": even a single cell is written as
    // start and end.
    select(2, 3, 2, 3);
    form->RangeSelectBtn->click();
    EXPECT_FALSE(form->Picking());
    EXPECT_TRUE(tabShown(form->CellRangeSheet));
    EXPECT_FALSE(tabShown(form->ExcelSheet));
    EXPECT_EQ(range(form->HeaderModel, 1), QStringLiteral("[1]B3:B3"));
    EXPECT_FALSE(form->ScriptSaved);

    // The result grid's button from the keyboard, the cells by keys, Enter to take them.
    form->ScriptSaved = true;
    form->ResultGrid->setFocus();
    form->ResultGrid->setCurrentIndex(form->ResultModel->index(0, kRangeSelectColumn));
    // Return on a Select cell starts a pick and moves the focus to the sheet. ClickCell(1, 0) puts
    // the cursor on A2, two Shift+Down presses extend the selection to A4, and Return takes it as
    // "[1]A2:A4".
    test::PressKey(Qt::Key_Return);
    ASSERT_TRUE(form->Picking());
    EXPECT_FALSE(form->PickForHeader);
    EXPECT_TRUE(form->Grid->hasFocus());
    test::ClickCell(*form->Grid, 1, 0);
    test::PressKey(Qt::Key_Down, Qt::ShiftModifier);
    test::PressKey(Qt::Key_Down, Qt::ShiftModifier);
    test::PressKey(Qt::Key_Return);
    EXPECT_EQ(range(form->ResultModel, 0), QStringLiteral("[1]A2:A4"));
    EXPECT_FALSE(form->ScriptSaved);

    // Each entry names its case, chooses a grid, and gives the page and the rectangle as first
    // column, first row, last column, last row. Every pick goes into row 4 of that grid.
    const struct {
        const char* what;
        bool header;
        int page;
        int cells[4];
        const char* range;  // nullptr: refused
    } picks[] = {
        {"another sheet", false, 2, {3, 3, 3, 10}, "[2]C3:C10"},
        {"part of a row", false, 1, {1, 5, 4, 5}, "[1]A5:D5"},
        {"column AA", true, 1, {27, 7, 27, 7}, "[1]AA7:AA7"},
        {"two cells for a header", true, 1, {1, 1, 2, 1}, nullptr},
        {"a block for a result", false, 1, {1, 1, 2, 2}, nullptr},
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(p.what);
        prompts.clear();
        // All picks target row 4, so a refused pick can be checked against the text that row held
        // before it.
        RangeRowsModel* model = p.header ? form->HeaderModel : form->ResultModel;
        const QString before = range(model, 4);
        p.header ? form->HeaderGridEllipsClick(4) : form->ResultGridEllipsClick(4);
        // The page is changed after the pick starts, and the written range carries the page in
        // force when the selection is taken: page 2 gives "[2]C3:C10".
        form->PageEdit->setValue(p.page);
        select(p.cells[0], p.cells[1], p.cells[2], p.cells[3]);
        // A right-click on the sheet takes the selection too.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form->Grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->Grid->viewport(), &click);
        if (p.range) {
            EXPECT_TRUE(prompts.requests().empty());
            EXPECT_EQ(range(model, 4), QLatin1String(p.range));
            EXPECT_FALSE(form->Picking());
            continue;
        }
        ASSERT_EQ(prompts.requests().size(), 1u);
        EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("The selected range is not valid."));
        EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Range"));
        EXPECT_EQ(prompts.requests()[0].icon, PromptIcon::Error);
        // A refused selection leaves the pick running, so the user can select again without
        // starting over.
        EXPECT_TRUE(form->Picking());  // the sheet stays shown
        // Escape ends the pick, not the dialog.
        form->Grid->setFocus();
        test::PressKey(Qt::Key_Escape);
        EXPECT_FALSE(form->Picking());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(range(model, 4), before);
    }
    // Cancel range selection changes nothing.
    form->HeaderGridEllipsClick(0);
    select(1, 1, 1, 1);
    form->RangeCancelBtn->click();
    EXPECT_FALSE(form->Picking());
    EXPECT_EQ(range(form->HeaderModel, 0), QString());
}

// Enter in a range cell commits it and moves down the column, so the next
// range typed goes into the next field's row, in either grid.
TEST_F(ImportExcelFormTest, EnterInARangeCellMovesDownSoTheNextRangeGoesBelow)
{
    // Two ranges typed in a row, each ended by Return, land in consecutive rows of the same grid.
    // The header case starts on the 0-based row of the sequence field, the result case on row 0.
    load(SheetFixture("lab.csv"));
    test::ShowActive(*form);
    const struct {
        RangeGridView* grid;
        RangeRowsModel* model;
        int row;
        const char* first;
        const char* second;
    } cases[] = {
        {form->HeaderGrid, form->HeaderModel, kImportSequenceRow - 1, "[1]B9:B9", "[1]B10:B10"},
        {form->ResultGrid, form->ResultModel, 0, "[1]A26:A29", "[1]B26:B29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The click opens the range cell for editing, so the typed text goes into the editor, and
        // Return commits it.
        test::ClickCell(*c.grid, c.row, kRangeCellColumn);
        test::TypeText(QLatin1String(c.first));
        test::PressKey(Qt::Key_Return);
        // Settle gives the commit and the move down time to finish, so the next text goes into the
        // row below.
        test::Settle();
        test::TypeText(QLatin1String(c.second));
        test::PressKey(Qt::Key_Return);
        test::Settle();
        EXPECT_EQ(range(c.model, c.row), QLatin1String(c.first));
        EXPECT_EQ(range(c.model, c.row + 1), QLatin1String(c.second));
        // Return in an editor never reaches Import, so the dialog stays open.
        EXPECT_FALSE(form->isHidden());
    }
}

// The first save goes through the picker in save mode and writes "<name>.ini" in the datastore's
// scripts folder. A later save of an edited mapping reuses the known name without the picker.
// Opening a script loads its rows exactly, even when it has fewer rows than the defaults.
TEST_F(ImportExcelFormTest, ScriptsAreSavedAndOpenedThroughThePicker)
{
    load(SheetFixture("lab.csv"));
    form->ShowScript(LabScript());
    // The handler drives the next dialog the form opens: it activates the picker, names the
    // script, presses OK, and returns the picker's result as that dialog's result.
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TExcelScriptsForm&>(dialog);
        picker.FormActivate();
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Save Excel Import Script"));
        EXPECT_TRUE(picker.SaveMode);
        picker.NameEdit->setText(QStringLiteral("Lab report"));
        picker.OkBtn->click();
        return picker.result();
    });
    form->SaveScriptBtn->click();
    EXPECT_TRUE(form->ScriptSaved);
    EXPECT_EQ(form->ScriptName, QStringLiteral("Lab report"));
    EXPECT_TRUE(QFile::exists(ScriptsFolder(settings.Datastore) + QStringLiteral("/Lab report.ini")));
    EXPECT_EQ(ReadScript(settings.Datastore, QStringLiteral("Lab report")), LabScript());

    // A typed range makes the mapping unsaved; the next save asks nothing.
    test::ShowActive(*form);
    // A range typed into a cell marks the script unsaved. dialogsRun staying at 1 after the second
    // save shows that the stored ScriptName is reused with no picker.
    test::TypeIntoCell(*form->HeaderGrid, kImportCOCRow - 1, kRangeCellColumn, QStringLiteral("[1]A14:A14"));
    EXPECT_EQ(range(form->HeaderModel, kImportCOCRow - 1), QStringLiteral("[1]A14:A14"));
    EXPECT_FALSE(form->ScriptSaved);
    form->SaveScriptBtn->click();
    EXPECT_EQ(dialogsRun.size(), 1u);
    EXPECT_TRUE(form->ScriptSaved);
    // Reading the file back shows the typed range was written to the same script.
    EXPECT_EQ(ReadScript(settings.Datastore, QStringLiteral("Lab report")).HeaderRows[kImportCOCRow - 1].CellRange,
              QStringLiteral("[1]A14:A14"));

    // Opening a script shows its rows and labels as it holds them.
    SImportScript shorter;
    // The stored script has 31 header rows with labels and no ranges, and one result row. After
    // opening, CurrentScript equals it and the header grid has 31 rows, so the grid follows the
    // script's row count.
    for (int i = 1; i <= 31; ++i)
        shorter.HeaderRows.push_back({QStringLiteral("Field %1").arg(i), QString()});
    shorter.ResultRows = {{QStringLiteral("Parameter"), QStringLiteral("[1]A26:A29")}};
    WriteScript(settings.Datastore, QStringLiteral("Older"), shorter);
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TExcelScriptsForm&>(dialog);
        picker.FormActivate();
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Open Excel Import Script"));
        EXPECT_FALSE(picker.SaveMode);
        const QList<QListWidgetItem*> found = picker.ScriptListBox->findItems(QStringLiteral("Older"),
                                                                              Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (!found.isEmpty())
            found.first()->setSelected(true);
        picker.OkBtn->click();
        return picker.result();
    });
    // ScriptSaved is cleared first, so its true value afterwards proves that opening a script
    // marks the mapping saved.
    form->ScriptSaved = false;
    form->OpenScriptBtn->click();
    EXPECT_EQ(form->CurrentScript(), shorter);
    EXPECT_EQ(form->HeaderModel->rowCount(), 31);
    EXPECT_TRUE(form->ScriptSaved);
    EXPECT_EQ(form->ScriptName, QStringLiteral("Older"));

    // A picker that is cancelled changes nothing.
    form->OpenScriptBtn->click();
    EXPECT_EQ(form->CurrentScript(), shorter);
    EXPECT_EQ(form->ScriptName, QStringLiteral("Older"));
}

// Import from the lab's report: the question about the script, the company
// dialog for the client the list lacks, the new storage period, and the
// analysis stored; the dialog closes.
TEST_F(ImportExcelFormTest, ImportStoresTheAnalysisAddingTheMissingClientAndCloses)
{
    // The three passes answer No to saving, Yes and then cancel the picker, and Yes and then save.
    // Each pass refills the lists, empties the catalogue and the LX_Lab table, and builds a new
    // form, so no pass sees another's data.
    enum class Script { NotSaved, SaveCancelled, Saved };
    for (const Script script : {Script::NotSaved, Script::SaveCancelled, Script::Saved}) {
        SCOPED_TRACE(int(script));
        test::FillEditorLists(lists);
        ASSERT_TRUE(lists.SaveClients());
        ASSERT_TRUE(lists.SaveStoragePeriods());
        catalogue.Clear();
        db->exec(QStringLiteral("DELETE FROM \"LX_Lab\";"));
        prompts.clear();
        dialogsRun.clear();
        form = std::make_unique<TImportExcelForm>(labContext());
        form->FormActivate();
        load(SheetFixture("lab.xlsx"));
        form->ShowScript(LabScript());
        // Answers are used in queue order. This first one answers "Script Not Saved", and
        // captions() later checks the order of all four questions.
        prompts.queue(script == Script::NotSaved ? PromptAnswer::No : PromptAnswer::Yes);
        if (script != Script::NotSaved) {
            expectDialog([script](QDialog& dialog) {
                auto& picker = dynamic_cast<TExcelScriptsForm&>(dialog);
                picker.FormActivate();
                picker.NameEdit->setText(QStringLiteral("Lab report"));
                if (script == Script::SaveCancelled)
                    return int(QDialog::Rejected);
                picker.OkBtn->click();
                return picker.result();
            });
        }
        prompts.queue(PromptAnswer::Yes);  // Values Not Read ("ND"): import without it
        prompts.queue(PromptAnswer::Yes);  // Client Not Found: add
        // The company dialog opens in client mode with the client name read from the sheet. A city
        // is typed so the test can check that the new client reaches the database.
        expectDialog([](QDialog& dialog) {
            auto& company = dynamic_cast<TORVOCompanyForm&>(dialog);
            company.FormActivate();
            EXPECT_EQ(company.CompanyType, kClients);
            EXPECT_EQ(company.CompanyEdit->text(), QStringLiteral("Elbe Water"));
            company.CityEdit->setText(QStringLiteral("Hamburg"));
            company.OkBtn->click();
            return company.result();
        });
        prompts.queue(PromptAnswer::Yes);  // Storage Period Not Found: add

        form->ImportBtn->click();

        // The dialog ends Accepted after a stored import.
        EXPECT_EQ(form->result(), int(QDialog::Accepted));
        EXPECT_EQ(captions(),
                  QStringList({"Script Not Saved", "Values Not Read", "Client Not Found", "Storage Period Not Found"}));
        ASSERT_EQ(catalogue.Count(), 1);
        ASSERT_NE(form->ImportedLabResult, nullptr);
        // ImportedLabResult holds the stored analysis; stored() reads it back by its sample ID to
        // check the reference and the four results.
        EXPECT_EQ(form->ImportedLabResult->GetLabSampleID(), QStringLiteral("7_1"));
        const TLabData back = stored(QStringLiteral("7_1"));
        EXPECT_EQ(back.LabReferenceID, QStringLiteral("LR-2024-017"));
        EXPECT_EQ(back.Results.size(), 4u);
        // The client added through the dialog is in the list with the typed city. Its CompanyID is
        // the analysis's ClientID, and the database has exactly one client in Hamburg.
        ASSERT_EQ(lists.Clients.size(), 3u);
        const auto elbe = std::find_if(lists.Clients.begin(), lists.Clients.end(), [](const SCompanies& c) {
            return c.CompanyName == QStringLiteral("Elbe Water");
        });
        ASSERT_NE(elbe, lists.Clients.end());
        EXPECT_EQ(elbe->City, QStringLiteral("Hamburg"));
        EXPECT_EQ(back.ClientID, elbe->CompanyID);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"LKP_Clients\" WHERE \"City\" = 'Hamburg'")), 1);
        // The script file exists, and ScriptSaved is true, only in the pass that saved.
        EXPECT_EQ(QFile::exists(ImportScriptFilePath(settings.Datastore, QStringLiteral("Lab report"))),
                  script == Script::Saved);
        EXPECT_EQ(form->ScriptSaved, script == Script::Saved);
        // The clients table and the script file are removed, so the next pass again finds the
        // client missing and no script on disk.
        db->exec(QStringLiteral("DELETE FROM \"LKP_Clients\";"));
        QFile::remove(ImportScriptFilePath(settings.Datastore, QStringLiteral("Lab report")));
    }
}

// A range that cannot be read, or a store that fails, keeps the dialog open
// with the mapping in it; nothing is stored.
TEST_F(ImportExcelFormTest, AnImportThatFailsKeepsTheDialogOpenWithItsMapping)
{
    test::ShowActive(*form);
    load(SheetFixture("lab.csv"));
    SImportScript script = LabScript();
    // The client and storage-period ranges are cleared, so the import asks nothing about them and
    // the range error is the only prompt.
    script.HeaderRows[kImportClientRow - 1].CellRange.clear();
    script.HeaderRows[kImportStoragePeriodRow - 1].CellRange.clear();
    script.ResultRows[kImportUnitsRow - 1].CellRange = QStringLiteral("[1]C26");
    form->ShowScript(script);
    // The saved flag is set so the "Script Not Saved" question is not asked and does not take a
    // queued answer.
    form->ScriptSaved = true;
    form->ImportBtn->click();
    ASSERT_EQ(prompts.requests().size(), 1u);
    EXPECT_EQ(prompts.requests()[0].text,
              QStringLiteral("The cell range \"[1]C26\" (Units) cannot be read: write one cell as [1]C26:C26."));
    EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("ORVO Lab"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentScript(), script);
    EXPECT_EQ(catalogue.Count(), 0);

    prompts.clear();
    // failOn makes storing to the LabResults table fail, so the import reaches its store step and
    // then fails.
    failOn(Tables::LabResults);
    form->ResultModel->setRange(kImportUnitsRow - 1, QStringLiteral("[1]C26:C29"));
    form->ScriptSaved = true;
    prompts.queue(PromptAnswer::Yes);  // Values Not Read ("ND"): import without it
    form->ImportBtn->click();
    EXPECT_EQ(captions(), QStringList({"Values Not Read", kMethodErrorCaption}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ImportedLabResult, nullptr);
    EXPECT_EQ(catalogue.Count(), 0);
    // The Lab table is empty as well, so no part of the analysis is left behind.
    EXPECT_EQ(rows(Tables::Lab), 0);
}

// The picture of a sheet of a million rows holds nothing per row: the model
// reads the sparse sheet when a cell is painted.
TEST_F(ImportExcelFormTest, AMillionRowSheetIsShownWithoutACellPerRow)
{
    // A workbook whose one cell lies in the far corner gives a model of kMaxSheetRows by
    // kMaxSheetColumns. The corner reads "1" with headers "1048576" and "XFD", and picking it
    // writes "[1]XFD1048576:XFD1048576". Resident memory must grow by less than 48 MiB.
    test::ShowActive(*form);
    // Memory is read before the load, so the difference counts the load, the scroll and the pick
    // together.
    const qint64 before = residentKiB();
    load(SheetFixture("corpus/xlsx/far-cell.xlsx"));
    EXPECT_EQ(form->GridModel->rowCount(), kMaxSheetRows);
    EXPECT_EQ(form->GridModel->columnCount(), kMaxSheetColumns);
    EXPECT_EQ(cell(kMaxSheetColumns, kMaxSheetRows), QStringLiteral("1"));
    EXPECT_EQ(form->GridModel->headerData(kMaxSheetRows - 1, Qt::Vertical).toString(), QStringLiteral("1048576"));
    EXPECT_EQ(form->GridModel->headerData(kMaxSheetColumns - 1, Qt::Horizontal).toString(), QStringLiteral("XFD"));
    form->HeaderGridEllipsClick(0);
    // Scrolling to the corner makes the view paint the far cells, so drawing there is counted in
    // the memory growth.
    form->Grid->scrollTo(form->GridModel->index(kMaxSheetRows - 1, kMaxSheetColumns - 1));
    test::Settle();
    select(kMaxSheetColumns, kMaxSheetRows, kMaxSheetColumns, kMaxSheetRows);
    form->RangeSelectBtn->click();
    EXPECT_EQ(range(form->HeaderModel, 0), QStringLiteral("[1]XFD1048576:XFD1048576"));
    // The view's headers keep a little per row; an item per row would be
    // well over 100 MB.
    EXPECT_LT(residentKiB() - before, 48 * 1024);
}

}  // namespace
