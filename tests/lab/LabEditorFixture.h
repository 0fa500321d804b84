// Shared set-up of the lab editor's tests: the reference lists of a small
// laboratory, a database file with every table, the editor's context over
// them, a recording prompter, scripted dialogs, and helpers that drive the
// editor's controls with real key and mouse events.
#pragma once

#include "data/DataContext.h"
#include "data/DataFixture.h"
#include "data/LabResult.h"
#include "data/ORVOLists.h"
#include "data/SSettings.h"
#include "data/Schema.h"
#include "exchange/LabAnalysisXml.h"
#include "lab/CaptionGridModel.h"
#include "lab/GridComboBox.h"
#include "lab/LabContext.h"
#include "lab/LabForm.h"
#include "platform/Database.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "support/AnalysisBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace orvo::test {

inline const QString kMicroGramPerLitre = QStringLiteral("\u00B5g/L");

// Two clients, one shipping company, one regulation with a water and a soil
// limit set, three metals and two general parameters, three descriptor
// definitions, and the methods and storage lists.
inline void FillEditorLists(ORVOLists& lists)
{
    SCompanies acme;
    acme.CompanyID = 1;
    acme.CompanyName = QStringLiteral("Acme Environmental");
    acme.City = QStringLiteral("Springfield");
    acme.Email = QStringLiteral("office@acme.test");
    acme.LabEmail = QStringLiteral("results@acme.test");
    acme.AccountNumber = QStringLiteral("A-100");
    SCompanies nordsee;
    nordsee.CompanyID = 2;
    nordsee.CompanyName = QStringLiteral("Nordsee Consult");
    nordsee.City = QStringLiteral("Bremerhaven");
    nordsee.Email = QStringLiteral("info@nordsee.test");
    nordsee.LabEmail = QStringLiteral("lab@nordsee.test");
    lists.Clients = {acme, nordsee};
    SCompanies courier;
    courier.CompanyID = 3;
    courier.CompanyName = QStringLiteral("FastShip");
    courier.PhoneNumber1 = QStringLiteral("555-9000");
    lists.ShippingCompanies = {courier};
    lists.ShippingMethods = {QStringLiteral("Overnight"), QStringLiteral("Ground")};
    lists.Regulations = {{10000, QStringLiteral("EPA"), QString(), QStringLiteral("USA"), QStringLiteral("2024"),
                          QStringLiteral("Federal"), QStringLiteral("Drinking Water")}};
    lists.RegLimits = {{10000, 1, QStringLiteral("Water"), QStringLiteral("Maximum Contaminant Levels"), {}, {}, {}},
                       {10000, 2, QStringLiteral("Soil"), QStringLiteral("Residential Soil"), {}, {}, {}}};
    lists.ParameterGroups = {QStringLiteral("Metals"), QStringLiteral("General")};
    lists.Parameters = {
        {1, QStringLiteral("7440-38-2"), QStringLiteral("Arsenic"), {}, {}, QStringLiteral("Metals"), 0, 0},
        {5, QString(), QStringLiteral("Conductivity"), {}, {}, QStringLiteral("General"), 0, 0},
        {2, QStringLiteral("7439-92-1"), QStringLiteral("Lead"), {}, {}, QStringLiteral("Metals"), 0, 0},
        {4, QString(), QStringLiteral("pH"), {}, {}, QStringLiteral("General"), 0, 0},
        {3, QStringLiteral("7440-66-6"), QStringLiteral("Zinc"), {}, {}, QStringLiteral("Metals"), 0, 0},
    };
    lists.ParameterCriteriaLimits = {
        {10000, 1, 1, QStringLiteral("7440-38-2"), QStringLiteral("Arsenic"), 0.01, QStringLiteral("mg/L")},
        {10000, 1, 2, QStringLiteral("7439-92-1"), QStringLiteral("Lead"), 0.015, QStringLiteral("mg/L")},
        {10000, 1, 3, QStringLiteral("7440-66-6"), QStringLiteral("Zinc"), 5, QStringLiteral("mg/L")},
        {10000, 1, 4, QString(), QStringLiteral("pH"), 0, QStringLiteral("6.5 - 8.5")},
        {10000, 2, 2, QStringLiteral("7439-92-1"), QStringLiteral("Lead"), 400, QStringLiteral("mg/kg")},
    };
    lists.StorageLocations = {QStringLiteral("Cold room A"), QStringLiteral("Shelf 3")};
    lists.StoragePeriods = {{1, 30, QStringLiteral("days")}, {2, 6, QStringLiteral("months")}};
    lists.DisposalMethods = {QStringLiteral("Incineration")};
    lists.LabResultDescriptors = {{DescriptorNormal, QStringLiteral("Analyst"), {}},
                                  {DescriptorYesNo, QStringLiteral("Diluted"), {}},
                                  {DescriptorLookup,
                                   QStringLiteral("Qualifier"),
                                   {QStringLiteral("J"), QStringLiteral("U")}}};
    // Ada Byron (1) and Marie Curie (2), the people of the data layer's sample.
    lists.Personnel = SampleAnalysis(QString()).AccessRights.Personnel;
    lists.AnalysisMethods = {{QStringLiteral("200.8"), QStringLiteral("ICP-MS metals")}};
    lists.PrepMethods = {{QStringLiteral("3015"), QStringLiteral("Microwave digestion")}};
    lists.Containers = {{QStringLiteral("Metals"), 500, QStringLiteral("mL"), QStringLiteral("HDPE bottle"),
                         QStringLiteral("HNO3"), QStringLiteral("6 months")}};
}

// ------------------------------------------------------------ real events

inline void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    (void)QTest::qWaitForWindowExposed(&window);
}

inline QPoint CellCentre(QAbstractItemView& view, int row, int column)
{
    const QModelIndex index = view.model()->index(row, column);
    view.scrollTo(index);
    return view.visualRect(index).center();
}

inline void ClickCell(QAbstractItemView& view, int row, int column)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(view, row, column));
}

// Clicks a check box on its box (a wide check box takes no click far from it).
inline void ClickCheckBox(QWidget& box)
{
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.height() / 2, box.height() / 2));
}

// Types into the focus widget, one key at a time.
inline void TypeText(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// Lets the events that a key or click queued run (an editor commits its
// value that way).
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Makes a cell current with a click, types the text (the first key opens
// its editor) and presses Enter. A click on the cell that is current already
// would start the view's delayed editing, which swallows quick keys: such a
// cell is typed into as it is.
inline void TypeIntoCell(QAbstractItemView& view, int row, int column, const QString& text)
{
    if (view.currentIndex() != view.model()->index(row, column))
        ClickCell(view, row, column);
    view.setFocus();
    TypeText(text);
    PressKey(Qt::Key_Return);
    Settle();
}

// Opens a cell's editor with a double click and returns it.
inline QWidget* OpenCellEditor(QAbstractItemView& view, int row, int column)
{
    const QPoint at = CellCentre(view, row, column);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    return QApplication::focusWidget();
}

// Chooses an item of a drop-down with the keyboard: by typing its first
// word (the list jumps to it), else with Home and Down.
inline bool ChooseWithKeys(QComboBox& box, const QString& text)
{
    box.setFocus();
    if (box.currentText() == text)
        return true;
    QTest::keyClicks(&box, text.section(QLatin1Char(' '), 0, 0));
    for (int i = 0; i <= box.count(); ++i) {
        if (box.currentText() == text)
            return true;
        QTest::keyClick(&box, i == 0 && box.currentIndex() > 0 ? Qt::Key_Home : Qt::Key_Down);
    }
    return box.currentText() == text;
}

// The values of a column of the LX_LabResults rows of a lab-analysis file
// (an exported or delivered one), in order.
inline QStringList ResultColumn(const QByteArray& xml, const char* column)
{
    const QRegularExpression element(QStringLiteral("<column name=\"%1\">([^<]*)</column>").arg(QLatin1String(column)));
    QStringList values;
    for (const QRegularExpressionMatch& match : element.globalMatch(QString::fromUtf8(xml)))
        values << match.captured(1);
    return values;
}

// ------------------------------------------------------------ the fixture

// The database, its data context and the recording prompter come from the
// data layer's fixture.
class LabEditorTest : public DataFixture {
protected:
    LabEditorTest()
        : runnerScope([this](QDialog& dialog) { return runDialog(dialog); })
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FillEditorLists(lists);
        settings.NonDetect = QStringLiteral("ND");
        settings.HighlightColor = 0x0000FF;  // red
        settings.RegID = 10000;
        settings.LimitID = 1;
        settings.LabID = 7;
        settings.ForceUnique = true;
        settings.ShowBtnText = true;
        settings.Datastore = folder.file(QStringLiteral("Datastore"));
        settings.Host = QStringLiteral("127.0.0.1");
        settings.CompanyName = QStringLiteral("ZEMO Labor");
        settings.LabUsername = QStringLiteral("lab@zemo.test");
    }
    ~LabEditorTest() override { QLocale::setDefault(m_locale); }

    LabContext labContext()
    {
        LabContext c;
        c.Data = &context;
        c.Lists = &lists;
        c.LabResults = &catalogue;
        c.Settings = &settings;
        c.PersonnelID = 1;
        c.PersonnelType = PrivilegeLevel::Administrator;
        c.SetBusy = [this](bool busy) { busyCalls.push_back(busy); };
        return c;
    }

    static MailTransportOptions PeerMail()
    {
        MailTransportOptions options;
        options.ConnectTimeoutMs = kPeerWaitMs;
        options.LowSpeedTime = kPeerStallSeconds;
        return options;
    }

    std::unique_ptr<TORVOLabForm> newEditor()
    {
        auto editor = std::make_unique<TORVOLabForm>(labContext());
        editor->Transport = MailTransport(PeerMail());
        editor->IsNewAnalysis = true;
        editor->InitializeForm();
        editor->NewAnalysis();
        return editor;
    }

    std::unique_ptr<TORVOLabForm> openEditor(const QString& key)
    {
        LabResult* entry = catalogue.Find(key);
        EXPECT_NE(entry, nullptr) << key.toStdString();
        entry->LoadDetails();
        auto editor = std::make_unique<TORVOLabForm>(labContext());
        editor->Transport = MailTransport(PeerMail());
        editor->IsNewAnalysis = false;
        editor->CurrentLabResult = entry;
        editor->InitializeForm();
        editor->LoadAnalysis();
        return editor;
    }

    // The fixture's sample analysis, stored, open in an editor.
    std::unique_ptr<TORVOLabForm> openSample(const QString& key)
    {
        store(SampleAnalysis(key));
        return openEditor(key);
    }

    // Stores an analysis as the catalogue holds a stored one.
    LabResult* store(const TLabData& analysis)
    {
        LabResult* entry = catalogue.Add(analysis);
        EXPECT_TRUE(entry->SaveLab());
        return entry;
    }

    // The analysis as the database holds it now.
    TLabData stored(const QString& key) { return StoredAnalysis(&context, key).value_or(TLabData{}); }

    int storedCount() { return rows(Tables::Lab); }

    // The stored analysis's file, as an export writes it and a delivery sends it.
    QByteArray exported(const QString& key)
    {
        const TLabData data = stored(key);
        const QString file = folder.file(key + QStringLiteral(".xml"));
        EXPECT_TRUE(WriteLabAnalysisXML(*db, settings, file, data.ProjectID, key, data.LabReferenceID, QString(),
                                        QString(), QString(), QString(), QString(), data));
        return ReadFileBytes(file);
    }

    QStringList captions() const
    {
        QStringList all;
        for (const PromptRequest& request : prompts.requests())
            all << request.caption;
        return all;
    }

    // Each dialog run through RunDialog is answered by the next handler.
    using DialogHandler = std::function<int(QDialog&)>;
    void expectDialog(DialogHandler handler) { handlers.push_back(std::move(handler)); }
    int runDialog(QDialog& dialog)
    {
        dialogsRun.push_back(QString::fromLatin1(dialog.metaObject()->className()));
        if (handlers.empty())
            return QDialog::Rejected;
        DialogHandler next = std::move(handlers.front());
        handlers.erase(handlers.begin());
        return next(dialog);
    }

    // Fills what validation asks for in a new editor: reference, client,
    // project, sample number, matrix (water) and parameters (Metals).
    static void FillRequired(TORVOLabForm& editor)
    {
        editor.LabReferenceEdit->setText(QStringLiteral("R-1"));
        editor.CommitEditors();
        editor.ClientCombo->selectRow(0);
        editor.ClientComboSelect();
        editor.InfoModel->setData(editor.InfoModel->index(0, 0), QStringLiteral("P-1"));
        editor.InfoModel->setData(editor.InfoModel->index(1, 0), QStringLiteral("S-1"));
        editor.InfoModel->setData(editor.InfoModel->index(2, 0), QStringLiteral("Water"));
        editor.ParametersCombo->setCurrentIndex(editor.ParametersCombo->findText(QStringLiteral("Metals")));
        editor.ParametersComboChange();
    }

    // An analysis of the fixture's lists: water, Metals, two results, tracking.
    static TLabData SampleAnalysis(const QString& key)
    {
        TLabData d = AnalysisBuilder(key, QStringLiteral("REF-") + key, 1)
                         .Sample(QStringLiteral("P-1"), QStringLiteral("S-1"), QStringLiteral("Water"))
                         .Analysed(QStringLiteral("Metals"), 46001.75)
                         .Limits(10000, 1)
                         .Container(500, QStringLiteral("mL"))
                         .Arrival(4.5, QStringLiteral("Celsius"));
        SParameterResult arsenic = ParameterResult(QStringLiteral("Arsenic"), 1, 0.005, QStringLiteral("mg/L"));
        arsenic.AnalyticMethod = QStringLiteral("200.8 \"ICP-MS metals\"");
        arsenic.EQL = 0.001;
        arsenic.Descriptors = {{QStringLiteral("Analyst"), QStringLiteral("KM"), 0}};
        SParameterResult lead = arsenic;
        lead.Parameter = QStringLiteral("Lead");
        lead.ParameterID = 2;
        lead.Concentration = 0.02;
        lead.Descriptors = {{QStringLiteral("Analyst"), QStringLiteral("JS"), 0}};
        d.Results = {arsenic, lead};
        d.Tracking.DateReceivedByLab = 45990.4;
        d.Tracking.DateSampleStored = 45991.6;
        d.Tracking.StorageLocation = QStringLiteral("Cold room A");
        d.Tracking.StoragePeriodID = 1;
        d.Tracking.ShippingCompanyID = 3;
        return d;
    }

    ORVOLists lists;
    LabResultList catalogue{&context};
    SSettings settings;
    std::vector<DialogHandler> handlers;
    std::vector<QString> dialogsRun;
    ScopedDialogRunner runnerScope;
    std::vector<bool> busyCalls;

private:
    QLocale m_locale;
};

}  // namespace orvo::test
