// The main road through the lab editor, driven with real keys and clicks:
// New, enter an analysis, save, reopen it from the picker and find it as
// entered.
#include "LabRoadFixture.h"

#include "app/OpenLabForm.h"
#include "lab/DateCellEdit.h"
#include "lab/EditorGridView.h"
#include "lab/InfoRows.h"
#include "lab/LabEditorFixture.h"
#include "lab/LabForm.h"
#include "lab/ResultsModel.h"
#include "lab/TrackingRows.h"
#include "platform/DateText.h"
#include "support/AnalysisBuilder.h"
#include "support/SmtpPeer.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using namespace orvo;
using orvo::test::LabRoadFixture;

namespace {

class LabEditorRoad : public LabRoadFixture {
protected:
    void SetUp() override
    {
        LabRoadFixture::SetUp();
        // The highlight colour 0x0000FF is later expected as QColor(255, 0, 0), so this setting
        // keeps red in its lowest byte.
        form->Settings.NonDetect = QStringLiteral("ND");
        form->Settings.HighlightColor = 0x0000FF;
        form->Settings.RegID = 0;  // nothing chosen until the person chooses
        form->Settings.LimitID = 0;
        // Mail goes to the local SmtpPeer at its own port, so the test can read every message the
        // editor sends.
        form->Settings.Host = QStringLiteral("127.0.0.1");
        form->Settings.Port = peer.port();
        form->Settings.LabUsername = QStringLiteral("lab@zemo.test");
        form->UpdateActions();
    }

    static void clickTab(TORVOLabForm& editor, QWidget* sheet)
    {
        QTabBar* bar = editor.PageControl->tabBar();
        // The tab is clicked at the centre of its rectangle on the tab bar, through real mouse
        // input, not by setting the current index.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(editor.PageControl->indexOf(sheet)).center());
    }

    static void clickTool(TORVOLabForm& editor, QAction* action)
    {
        // The toolbar button for the action is clicked, then Settle lets the queued events run
        // before the next step.
        QTest::mouseClick(editor.ToolBar->widgetForAction(action), Qt::LeftButton);
        test::Settle();
    }

    // Types a date into a tracking cell's date editor, as the cell shows
    // dates, over the date the editor opens with.
    static void typeDate(TORVOLabForm& editor, int row, const QDate& date)
    {
        // The date editor is opened on the row's first column. Ctrl+A selects the date it opened
        // with, so the typed text replaces it, and Return commits.
        auto* dateEdit = qobject_cast<DateCellEdit*>(test::OpenCellEditor(*editor.TrackingGrid, row, 0));
        ASSERT_NE(dateEdit, nullptr);
        test::PressKey(Qt::Key_A, Qt::ControlModifier);
        test::TypeText(ShortDateText(date));
        test::PressKey(Qt::Key_Return);
        test::Settle();
    }

    // Chooses a row of a drop-down's list with the mouse.
    static void clickInList(QComboBox& box, int row)
    {
        // The first click opens the popup. The second click hits the centre of the wanted row in
        // the popup's list.
        QTest::mouseClick(&box, Qt::LeftButton);
        QAbstractItemView* list = box.view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        test::Settle();
    }

    test::SmtpPeer peer;
    // These dates are typed into the tracking grid and then expected both after typing and after
    // reopening.
    const QDate received{2025, 6, 27};
    const QDate analysed{2025, 7, 1};
};

TEST_F(LabEditorRoad, NewEnterSaveReopen)
{
    expectDialog([this](QDialog& dialog) {
        auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
        MailTransportOptions peerWaits;
        // The connect timeout is limited to kPeerWaitMs, so sending the tracking mails does not
        // wait longer than that for the peer.
        peerWaits.ConnectTimeoutMs = test::kPeerWaitMs;
        editor.Transport = MailTransport(peerWaits);
        test::ShowActive(editor);

        // Information: the Lab Reference ID has the focus, Tab goes on to the grid.
        test::TypeText(QStringLiteral("R-100"));
        test::PressKey(Qt::Key_Tab);
        // The nine texts fill the information rows in order. The "W" typed for one of them is
        // expected back as "Water" on reopening.
        for (const QString& text : {QStringLiteral("P-7"), QStringLiteral("S-1"), QStringLiteral("W"),
                                    QStringLiteral("9"), QStringLiteral("C-77"), QStringLiteral("Glass"),
                                    QStringLiteral("500"), QStringLiteral("HNO3"), QStringLiteral("4.5")}) {
            test::TypeText(text);
            test::PressKey(Qt::Key_Tab);
        }
        test::Settle();
        EXPECT_TRUE(test::ChooseWithKeys(*editor.SizeUnitsCombo, QStringLiteral("mL")));
        EXPECT_TRUE(test::ChooseWithKeys(*editor.TempUnitsCombo, QStringLiteral("Celsius")));
        EXPECT_TRUE(test::ChooseWithKeys(*editor.ClientCombo, QStringLiteral("Acme Environmental")));
        // Choosing the client fills the first row of the client information with "A-100".
        EXPECT_EQ(editor.ClientInfoModel->text(0), QStringLiteral("A-100"));

        // Results: group, regulation, limit set, then the concentrations.
        clickTab(editor, editor.ResultsSheet);
        EXPECT_TRUE(test::ChooseWithKeys(*editor.ParametersCombo, QStringLiteral("Metals")));
        EXPECT_TRUE(test::ChooseWithKeys(*editor.RegComboBox, QStringLiteral("EPA")));
        clickInList(*editor.LimitComboBox, 0);
        EXPECT_EQ(editor.LimitComboBox->currentText(), QStringLiteral("Maximum Contaminant Levels"));
        EXPECT_EQ(editor.LimitID, 1);
        // The Metals group under this limit set has three rows: Arsenic, Lead and Zinc, in that
        // order.
        EXPECT_EQ(editor.LimitModel->rowCount(), 3);
        test::TypeIntoCell(*editor.LimitGrid, 0, kConcentrationColumn, QStringLiteral("0.005"));  // Arsenic
        test::TypeIntoCell(*editor.LimitGrid, 1, kConcentrationColumn, QStringLiteral("0.02"));   // Lead, over
        test::TypeIntoCell(*editor.LimitGrid, 2, kConcentrationColumn, QStringLiteral("1"));      // Zinc

        // Tracking: the dates the sample was received and analysed.
        clickTab(editor, editor.TrackingSheet);
        typeDate(editor, kDateReceivedRow, received);
        typeDate(editor, kDateAnalysedRow, analysed);
        EXPECT_EQ(editor.TrackingModel->text(kDateReceivedRow), ShortDateText(received));
        EXPECT_EQ(editor.TrackingModel->text(kDateAnalysedRow), ShortDateText(analysed));

        clickTool(editor, editor.FileSave1);
        EXPECT_TRUE(editor.Saved);
        // The streamed text is built only when the check fails, so element 0 exists then.
        EXPECT_EQ(prompts.requests().size(), 0u) << prompts.requests()[0].text.toStdString();
        clickTool(editor, editor.FileClose);
        return editor.result();
    });
    form->action(QStringLiteral("FileNew1"))->trigger();
    ASSERT_EQ(form->LabResults->Count(), 1);
    EXPECT_EQ(form->LabResults->operator[](0).GetLabSampleID(), QStringLiteral("7_1"));
    // Both tracking e-mails went to the client's lab-results address.
    const auto mails = peer.messages();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].subject, QStringLiteral("Lab sample received"));
    EXPECT_EQ(mails[1].subject, QStringLiteral("Lab sample analysed"));
    EXPECT_EQ(mails[0].rcptTos, QStringList{QStringLiteral("results@acme.test")});

    // Reopen from the picker, with a double click on the analysis's row.
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
        test::ShowActive(picker);
        auto* grid = picker.findChild<QAbstractItemView*>(QStringLiteral("ResultGrid"));
        // There is only one analysis, so row 0 is the one to double-click.
        const QPoint at = test::CellCentre(*grid, 0, kOpenLabReferenceColumn);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        return picker.result();
    });
    bool checked = false;
    expectDialog([this, &checked](QDialog& dialog) {
        auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
        EXPECT_EQ(editor.LabReferenceEdit->text(), QStringLiteral("R-100"));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Lab Analysis - R-100"));
        const QStringList info = {"P-7", "S-1", "Water", "9", "C-77", "Glass", "500", "HNO3", "4.5"};
        for (int row = 0; row < kInfoRowCount; ++row)
            EXPECT_EQ(editor.InfoModel->text(row), info[row]) << row;
        EXPECT_EQ(editor.SizeUnitsCombo->currentText(), QStringLiteral("mL"));
        EXPECT_EQ(editor.TempUnitsCombo->currentText(), QStringLiteral("Celsius"));
        EXPECT_EQ(editor.ClientCombo->currentText(), QStringLiteral("Acme Environmental"));
        EXPECT_EQ(editor.ParametersCombo->currentText(), QStringLiteral("Metals"));
        EXPECT_EQ(editor.RegComboBox->currentText(), QStringLiteral("EPA"));
        EXPECT_EQ(editor.LimitComboBox->currentText(), QStringLiteral("Maximum Contaminant Levels"));
        const QStringList names = {"Arsenic", "Lead", "Zinc"};
        const QStringList values = {"0.005", "0.02", "1"};
        const QStringList limits = {"0.01", "0.015", "5"};
        EXPECT_EQ(editor.LimitModel->rowCount(), 3);
        for (int row = 0; row < qMin(3, editor.LimitModel->rowCount()); ++row) {
            const auto cell = [&](int column, int role = Qt::DisplayRole) {
                return editor.LimitModel->index(row, column).data(role);
            };
            EXPECT_EQ(cell(kParameterColumn).toString(), names[row]);
            EXPECT_EQ(cell(kConcentrationColumn).toString(), values[row]);
            EXPECT_EQ(cell(kLimitColumn).toString(), limits[row]);
            EXPECT_EQ(cell(kUnitsColumn).toString(), QStringLiteral("mg/L"));
            // Only Lead is over its limit, in the highlight colour.
            const QVariant fill = cell(kConcentrationColumn, Qt::BackgroundRole);
            EXPECT_EQ(fill.isValid(), row == 1) << names[row].toStdString();
            if (row == 1) {
                EXPECT_EQ(fill.value<QColor>(), QColor(255, 0, 0));
            }
        }
        EXPECT_EQ(editor.TrackingModel->text(kDateReceivedRow), ShortDateText(received));
        EXPECT_EQ(editor.TrackingModel->text(kDateAnalysedRow), ShortDateText(analysed));
        EXPECT_TRUE(editor.Saved);
        checked = true;
        return int(QDialog::Rejected);
    });
    form->action(QStringLiteral("FileOpen1"))->trigger();
    EXPECT_TRUE(checked);
    // The run shows three dialogs: the new editor, the picker, and the reopened editor.
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"orvo::TORVOLabForm", "orvo::TORVOOpenLabForm", "orvo::TORVOLabForm"}));
}

TEST_F(LabEditorRoad, CopyMakesANewAnalysisWithANewKey)
{
    const TLabData source = test::AnalysisBuilder(QStringLiteral("7_5"), QStringLiteral("REF-5"), 1)
                                .Sample(QStringLiteral("P-5"), QStringLiteral("S-5"), QStringLiteral("Water"))
                                .Analysed(QStringLiteral("Metals"));
    // The source analysis is stored directly, then UpdateActions runs after it so that the actions
    // see the stored analysis.
    ASSERT_TRUE(form->LabResults->Add(source)->SaveLab());
    form->UpdateActions();
    expectDialog([](QDialog& dialog) {
        auto& picker = dynamic_cast<TORVOOpenLabForm&>(dialog);
        // The picker is accepted without a click. The editor that follows still carries the
        // source's project ID.
        picker.FormActivate();
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Lab Analysis to Copy"));
        return int(QDialog::Accepted);
    });
    expectDialog([](QDialog& dialog) {
        auto& editor = dynamic_cast<TORVOLabForm&>(dialog);
        EXPECT_TRUE(editor.IsNewAnalysis);
        // The copy gets the next key after 7_5, an empty reference, and no saved state.
        EXPECT_EQ(editor.LabSampleID, QStringLiteral("7_6"));
        EXPECT_TRUE(editor.LabReferenceEdit->text().isEmpty());
        EXPECT_EQ(editor.InfoModel->text(kProjectIDRow), QStringLiteral("P-5"));
        EXPECT_FALSE(editor.Saved);
        editor.LabReferenceEdit->setText(QStringLiteral("REF-6"));
        // SaveData stores the copy before reject closes the editor, so the copy persists with
        // REF-6 while the source keeps REF-5.
        EXPECT_TRUE(editor.SaveData());
        editor.reject();
        return editor.result();
    });
    form->action(QStringLiteral("FileCopy"))->trigger();
    ASSERT_EQ(form->LabResults->Count(), 2);
    EXPECT_EQ(form->LabResults->operator[](1).GetLabSampleID(), QStringLiteral("7_6"));
    EXPECT_EQ(form->LabResults->operator[](1).GetLabReferenceID(), QStringLiteral("REF-6"));
    EXPECT_EQ(form->LabResults->operator[](0).GetLabReferenceID(), QStringLiteral("REF-5"));
}

}  // namespace
