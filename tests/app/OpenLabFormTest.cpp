/*
 * Tests the dialog that lists lab analyses so one can be picked. The first tests cover the free
 * functions behind it: client names by ID, one grid row per analysis, and the help context chosen
 * from the caption. The fixture tests then drive the form itself: grid layout, filling on show,
 * OK, double click, Cancel, column widths at larger fonts, fitting on the screen, and the Help
 * button. Each fixture test builds a fresh main window and hands it to the form; addCatalogue
 * fills that main window's clients and results before the form is shown. The chosen key and
 * reference are read back through SelectedCell after the dialog closes.
 */
#include "app/MainForm.h"
#include "app/OpenLabForm.h"
#include "platform/DateText.h"
#include "platform/Prompt.h"
#include "platform/ui/Help.h"
#include "support/AnalysisBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <memory>

using namespace orvo;
using orvo::test::AnalysisBuilder;

namespace {

// Creates one QApplication for the whole test binary on the first call, because widgets cannot be
// built without it; later calls find the instance and return. argc and argv are static because
// QApplication keeps referring to them for its whole life, and the application itself is static so
// it lasts until the process exits.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Builds a client record holding only the ID and name that the row tests look at.
SCompanies Client(int id, const char* name)
{
    SCompanies client;
    client.CompanyID = id;
    client.CompanyName = QString::fromLatin1(name);
    return client;
}

// Sends a left-button double click straight to the widget with sendEvent, so the handler has run
// by the time this returns; the global position is mapped from the widget-local point.
void DoubleClick(QWidget* widget, QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The row as the grid shows it: each cell's display text.
QStringList GridRow(const QTableView& grid, int row)
{
    const QAbstractItemModel& model = *grid.model();
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.index(row, column).data().toString();
    return cells;
}

// Sets the current index in the reference column, a visible one, because column 0 holds the key
// and is hidden in the grid.
void SetCurrentRow(QTableView& grid, int row)
{
    grid.setCurrentIndex(grid.model()->index(row, kOpenLabReferenceColumn));
}

TEST(OpenLabRows, ClientNameIsTheLastMatchInListOrder)
{
    // ID 1 appears twice on purpose: ClientNamesById keeps the name met last, so 1 maps to 'Acme
    // Two', not 'Acme'. IDs with no client, 0 included, give QHash::value's default, an empty
    // string.
    const TCompanies clients = {Client(1, "Acme"), Client(2, "Beta"), Client(1, "Acme Two")};
    const QHash<int, QString> names = ClientNamesById(clients);
    const std::pair<int, const char*> cases[] = {{1, "Acme Two"}, {2, "Beta"}, {3, ""}, {0, ""}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(names.value(id), QString::fromLatin1(name)) << id;
    EXPECT_TRUE(ClientNamesById({}).isEmpty());
}

TEST(OpenLabRows, OneRowPerAnalysisInCatalogueOrder)
{
    LabResultList catalogue;
    // Dates are day numbers counted from 30 December 1899: 45000.5 shows as 3/15/2023 with the
    // half day dropped, and 36526 as 1/1/2000, both in the en-US short form.
    catalogue.Add(AnalysisBuilder("7_2", "LR-20", 2).Sample("P-9", "S2").Analysed("Lead; Zinc", 45000.5));
    catalogue.Add(AnalysisBuilder("7_1", "LR-10", 5).Sample("P-1", "S1").Analysed("pH", 36526));
    // Not analysed yet: day 0 is no date, not 30 December 1899.
    catalogue.Add(AnalysisBuilder("7_3", "LR-30", 2).Sample("P-2", "S3").Analysed("", 0));
    // The first analysis names client 2 and gets 'Beta'; the second names client 5, which has no
    // entry, so its Client cell is empty.
    const TCompanies clients = {Client(2, "Beta"), Client(1, "Acme")};

    OpenLabModel model;
    // The locale is passed explicitly so the date column does not depend on the machine running
    // the test.
    model.Show(catalogue, clients, QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 7);
    auto row = [&model](int r) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(r, column).data().toString();
        return cells;
    };
    // Rows keep the order in which the analyses were added (7_2 before 7_1), not the order of
    // their keys.
    EXPECT_EQ(row(0), (QStringList{"7_2", "LR-20", "Beta", "P-9", "S2", "Lead; Zinc", "3/15/2023"}));
    EXPECT_EQ(row(1), (QStringList{"7_1", "LR-10", "", "P-1", "S1", "pH", "1/1/2000"}));
    EXPECT_EQ(row(2), (QStringList{"7_3", "LR-30", "Beta", "P-2", "S3", "", ""}));
    // Outside the rows and columns there is nothing.
    EXPECT_EQ(model.Cell(3, 0), QString());
    EXPECT_EQ(model.Cell(-1, 0), QString());
    EXPECT_EQ(model.Cell(0, 7), QString());

    // An empty catalogue leaves the rows as they were: at first one empty row.
    OpenLabModel empty;
    empty.Show(LabResultList(), clients);
    ASSERT_EQ(empty.rowCount(), 1);
    EXPECT_EQ(empty.Cell(0, kOpenLabKeyColumn), QString());
}

TEST(OpenLabRows, HelpContextByCaption)
{
    // Captions with none of the four words, including a near miss and the empty caption, give
    // context 0.
    const std::pair<const char*, int> cases[] = {
        {"Open Lab Analysis", 7421},
        {"Delete Lab Analysis", 7422},
        {"Select Lab Analysis to Copy", 123},
        {"Select Lab Analysis to Export", 122},
        {"Copy or Delete", 7422},  // the first word in the order Open, Delete, Copy, Export
        {"Export and Open", 7421},
        {"open lab analysis", 0},  // letter case counts
        {"Select Lab Analysis", 0},
        {"", 0},
    };
    for (const auto& [caption, context] : cases)
        EXPECT_EQ(HelpContextForCaption(QString::fromLatin1(caption)), context) << caption;
}

// The form holds a raw pointer to the main window, so main is declared before form: members are
// destroyed in reverse order, and the form goes first.
class OpenLabFormTest : public ::testing::Test {
protected:
    OpenLabFormTest()
    {
        EnsureApplication();
        main = std::make_unique<TMainForm>();
        form = std::make_unique<TORVOOpenLabForm>();
        form->MainForm = main.get();
    }

    void addCatalogue()
    {
        // Client 1 is listed twice, so the grid must show the later name, 'Acme Labs'; REF-B names
        // client 4, which has no entry.
        main->Lists->Clients = {Client(1, "Acme"), Client(2, "Beta"), Client(1, "Acme Labs")};
        main->LabResults->Add(AnalysisBuilder("3_1", "REF-A", 1).Sample("Proj 1", "S-1").Analysed("Lead", 45000));
        main->LabResults->Add(AnalysisBuilder("3_2", "REF-B", 4).Sample("Proj 2", "S-2").Analysed("Zinc", 45001));
        main->LabResults->Add(AnalysisBuilder("3_3", "REF-C", 2).Sample("Proj 3", "S-3").Analysed("pH", 45002));
    }

    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TORVOOpenLabForm> form;
};

TEST_F(OpenLabFormTest, GridLayout)
{
    // Column 0, the key, is hidden, so its width is not checked. Every other column must be at
    // least its layout width, wider still when the header's size hint asks for more.
    QTableView& grid = *form->ResultGrid;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Open Lab Analysis"));
    ASSERT_EQ(grid.model()->columnCount(), 7);
    const std::pair<const char*, int> columns[] = {{"Lab Sample ID", 0}, {"Lab Reference ID", 160}, {"Client", 180},
                                                   {"Project", 166},     {"Sample Number", 140},    {"Parameters", 160},
                                                   {"Date Analysed", 90}};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(grid.model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromLatin1(columns[column].first));
        // A heading wider than its column widens the column (see HeadingsFitTheirColumns).
        if (column > 0) {
            EXPECT_EQ(grid.columnWidth(column),
                      std::max(columns[column].second, grid.horizontalHeader()->sectionSizeHint(column)))
                << column;
        }
    }
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form->OkBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(form->CancelBtn->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form->HelpBtn->text(), QStringLiteral("Help"));
}

TEST_F(OpenLabFormTest, ShowingFillsTheGridFromTheCatalogue)
{
    addCatalogue();
    form->show();
    const QTableView& grid = *form->ResultGrid;
    ASSERT_EQ(grid.model()->rowCount(), 3);
    const QStringList first = GridRow(grid, 0);
    // The date cell is compared with ShortDateText instead of a fixed string, so the check holds
    // under any system locale.
    EXPECT_EQ(first.mid(0, 6), (QStringList{"3_1", "REF-A", "Acme Labs", "Proj 1", "S-1", "Lead"}));
    EXPECT_EQ(first[6], ShortDateText(45000.0));
    EXPECT_EQ(GridRow(grid, 1)[2], QString());  // no client has ID 4
    EXPECT_EQ(GridRow(grid, 2)[2], QStringLiteral("Beta"));
    // No cell of a filled row can be edited, matching the NoEditTriggers setting checked in
    // GridLayout.
    for (int column = 0; column < 7; ++column)
        EXPECT_FALSE(grid.model()->index(1, column).flags() & Qt::ItemIsEditable);

    // The commands read the key and the reference of the current row.
    EXPECT_EQ(form->SelectedCell(0), QStringLiteral("3_1"));
    SetCurrentRow(*form->ResultGrid, 2);
    EXPECT_EQ(form->SelectedCell(0), QStringLiteral("3_3"));
    EXPECT_EQ(form->SelectedCell(1), QStringLiteral("REF-C"));
}

TEST_F(OpenLabFormTest, AnEmptyCatalogueLeavesOneEmptyRowAndAnEmptyKey)
{
    form->show();
    const QTableView& grid = *form->ResultGrid;
    // With no analyses the model keeps its single empty row. OK still accepts, and the key read
    // back is empty, so callers must cope with an empty choice.
    ASSERT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(GridRow(grid, 0), QStringList(7, QString()));
    form->OkBtn->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->SelectedCell(0), QString());
}

TEST_F(OpenLabFormTest, DoubleClickChoosesTheCurrentRowLikeOk)
{
    addCatalogue();
    form->show();
    SetCurrentRow(*form->ResultGrid, 1);
    // Below the last row: still the row of the current selection.
    QWidget* viewport = form->ResultGrid->viewport();
    // The point is two pixels above the viewport's bottom edge, which lies below the third and
    // last row when the viewport is taller than three rows.
    DoubleClick(viewport, QPoint(viewport->width() / 2, viewport->height() - 2));
    // The double click ends the dialog the same way OK does: Accepted, and hidden.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->SelectedCell(0), QStringLiteral("3_2"));
}

TEST_F(OpenLabFormTest, CancelEndsWithCancel)
{
    form->show();
    form->CancelBtn->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

// Each heading is readable in full: the column holds its text and the
// header's margins, at the grid's font and at half as large again (a 150%
// desktop), and no column is narrower than its layout width.
TEST_F(OpenLabFormTest, HeadingsFitTheirColumns)
{
    // Column 0 has no layout width because it stays hidden at every scale.
    const int layoutWidths[] = {0, 160, 180, 166, 140, 160, 90};
    const QFont normal = form->font();
    // Each pass scales the form's original point size; for example, a 9 pt font is tried at 9,
    // 13.5 and 18 pt. show is called after each change, before any width is read.
    for (const double scale : {1.0, 1.5, 2.0}) {
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * scale);
        form->setFont(font);
        form->show();
        QHeaderView& header = *form->ResultGrid->horizontalHeader();
        const QFontMetrics metrics(header.font());
        // The width a heading needs is its text advance plus the header margin on both sides,
        // measured with the header's own font, which follows the form's font.
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int column = 1; column < 7; ++column) {
            const QString heading = header.model()->headerData(column, Qt::Horizontal).toString();
            const int width = form->ResultGrid->columnWidth(column);
            EXPECT_GE(width, metrics.horizontalAdvance(heading) + 2 * margin)
                << heading.toStdString() << " at " << scale;
            EXPECT_GE(width, layoutWidths[column]) << column;
        }
        EXPECT_TRUE(form->ResultGrid->isColumnHidden(0));
    }
}

// However wide its columns, the dialog opens no wider than the screen, its
// frame included.
TEST_F(OpenLabFormTest, OpensWithinTheScreen)
{
    // The size is checked before show and the frame after it, because the window frame adds to the
    // client size.
    const QSize room = form->screen()->availableGeometry().size();
    EXPECT_LE(form->width(), room.width());
    EXPECT_LE(form->height(), room.height());
    form->show();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()))
        << form->frameGeometry().width() << " wide on " << room.width();
}

TEST_F(OpenLabFormTest, HelpOpensThePageOfTheCaption)
{
    orvo::test::TempFolder help;
    // One page is written for each context the captions can produce. The opener below records file
    // names instead of launching anything, and returns true to report success.
    for (const char* page : {"7421", "7422", "123", "122"})
        orvo::test::WriteFileBytes(help.file(QLatin1String(page) + QStringLiteral(".html")), "<html></html>");
    ScopedHelpFolder folder(help.path());
    QStringList opened;
    ScopedHelpOpener opener([&opened](const QUrl& url) {
        opened << QFileInfo(url.toLocalFile()).fileName();
        return true;
    });
    // Message boxes are recorded rather than shown, so a failed page lookup would show up as a
    // request.
    RecordingPrompter prompter;
    ScopedPrompter scopedPrompter(prompter);

    for (const char* caption : {"Select Lab Analysis to Copy", "Delete Lab Analysis", "Pick an analysis"}) {
        form->setWindowTitle(QString::fromLatin1(caption));
        form->HelpBtn->click();
    }
    // 'Pick an analysis' contains none of the keywords and gets context 0: no page is opened for
    // it, and no box is shown either.
    EXPECT_EQ(opened, (QStringList{"123.html", "7422.html"}));
    EXPECT_TRUE(prompter.requests().empty());
}

}  // namespace
