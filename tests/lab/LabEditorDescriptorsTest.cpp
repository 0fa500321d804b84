// The result descriptors of the QA/QC grid: the cell each definition's type
// gives, values typed into them with real keys, and the texts that the
// database stores for them.
#include "LabEditorFixture.h"

#include "exchange/LabAnalysisXml.h"
#include "lab/DateCellEdit.h"
#include "lab/EditorGridView.h"
#include "lab/QAQCRows.h"
#include "lab/ResultsModel.h"
#include "platform/DateText.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <map>

using namespace orvo;

namespace {

class LabEditorDescriptors : public test::LabEditorTest {
protected:
    LabEditorDescriptors()
    {
        // Behind the fixture's three: one definition of each typed kind.
        lists.LabResultDescriptors.push_back({DescriptorFloat, QStringLiteral("Dilution Factor"), {}});
        lists.LabResultDescriptors.push_back({DescriptorInteger, QStringLiteral("Replicate Count"), {}});
        lists.LabResultDescriptors.push_back({DescriptorDate, QStringLiteral("Date Analysed"), {}});
        lists.LabResultDescriptors.push_back({DescriptorTime, QStringLiteral("Time Analysed"), {}});
    }

    static constexpr int kFloatID = 3;
    static constexpr int kIntegerID = 4;
    static constexpr int kDateID = 5;
    static constexpr int kTimeID = 6;

    // The fixture's sample with these descriptors on its arsenic result,
    // stored under a key of its own and open in an editor on the QA/QC values
    // of that result.
    std::unique_ptr<TORVOLabForm> openWith(const TDescriptors& descriptors)
    {
        m_key = QStringLiteral("7_%1").arg(++m_stored);
        TLabData analysis = SampleAnalysis(m_key);
        analysis.Results[0].Descriptors = descriptors;
        store(analysis);
        auto editor = openEditor(m_key);
        test::ShowActive(*editor);
        editor->PageControl->setCurrentWidget(editor->ResultsSheet);
        test::ClickCell(*editor->LimitGrid, 0, kParameterColumn);
        EXPECT_EQ(editor->LimitModel->row(0).Parameter, QStringLiteral("Arsenic"));
        return editor;
    }

    static int rowCaptioned(const TORVOLabForm& editor, const QString& name)
    {
        for (int row = kQAQCFixedRows; row < editor.QAQCModel->count(); ++row) {
            if (editor.QAQCModel->rows()[static_cast<size_t>(row)].Caption == name + QLatin1Char(':'))
                return row;
        }
        ADD_FAILURE() << "no row for " << name.toStdString();
        return -1;
    }

    // Opens the cell's editor with F2, as a user who means to change the
    // value does; the widget that has the focus then.
    static QWidget* editWithF2(TORVOLabForm& editor, int row)
    {
        const QModelIndex cell = editor.QAQCModel->index(row, 0);
        if (editor.QAQCGrid->currentIndex() != cell)
            test::ClickCell(*editor.QAQCGrid, row, 0);
        editor.QAQCGrid->setFocus();
        test::PressKey(Qt::Key_F2);
        return QApplication::focusWidget();
    }

    // The descriptor's text as the database holds it now, in the analysis
    // opened last.
    QString storedDescription(const QString& name)
    {
        const TLabData now = stored(m_key);
        if (now.Results.empty())
            return QStringLiteral("<no result>");
        for (const SDescriptors& descriptor : now.Results[0].Descriptors) {
            if (descriptor.Descriptor == name)
                return descriptor.Description;
        }
        return QStringLiteral("<no descriptor>");
    }

    // Each descriptor's text, by name, in the file that delivers the
    // analysis opened last to its client (the names of the first result are
    // the only ones of theirs).
    std::map<QString, QString> deliveredDescriptions()
    {
        const QString path = folder.file(QStringLiteral("delivered.xml"));
        EXPECT_TRUE(WriteLabAnalysisXML(*db, settings, path, QStringLiteral("P-1"), m_key, QStringLiteral("REF"),
                                        QStringLiteral("Acme Environmental"), QString(), QString(), QString(),
                                        QString(), stored(m_key)));
        const QRegularExpression pair(
            QStringLiteral("<column name=\"Descriptor\">([^<]*)</column>\\s*"
                           "<column name=\"Description\">([^<]*)</column>"));
        std::map<QString, QString> descriptions;
        for (const QRegularExpressionMatch& match : pair.globalMatch(QString::fromUtf8(test::ReadFileBytes(path))))
            descriptions[match.captured(1)] = match.captured(2);
        return descriptions;
    }

    // Types over the cell's text after F2 and presses Enter.
    static void typeWithF2(TORVOLabForm& editor, int row, const QString& text)
    {
        ASSERT_NE(qobject_cast<QLineEdit*>(editWithF2(editor, row)), nullptr);
        test::PressKey(Qt::Key_A, Qt::ControlModifier);
        test::TypeText(text);
        test::PressKey(Qt::Key_Return);
        test::Settle();
    }

    static void save()
    {
        test::PressKey(Qt::Key_S, Qt::ControlModifier);
        test::Settle();
    }

    QString m_key;  // the analysis opened last
    int m_stored = 0;
};

// A time typed with F2 is read whole, in the form the cell shows times or on
// the 24-hour clock, and stored as that time; a text that reads as no time
// is refused where it stands, and the cell and the analysis keep their time.
TEST_F(LabEditorDescriptors, ATypedTimeIsReadWholeAsTypedOrRefused)
{
    const QString name = QStringLiteral("Time Analysed");
    auto editor = openWith(
        {{QStringLiteral("Analyst"), QStringLiteral("KM"), 0}, {name, QStringLiteral("08:15"), kTimeID}});
    const int row = rowCaptioned(*editor, name);
    const QModelIndex cell = editor->QAQCModel->index(row, 0);
    const QLocale c = QLocale::c();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        const char* typed;
        QTime read;           // invalid: refused
        const char* example;  // the refusal's forms
    } cases[] = {
        {english, "2:05 PM", {14, 5}, nullptr},
        {english, "11:59 PM", {23, 59}, nullptr},
        {english, "9:30am", {9, 30}, nullptr},
        {english, "12:10 AM", {0, 10}, nullptr},
        {english, "14:05", {14, 5}, nullptr},
        {english, "25:00", {}, "2:05 PM or 14:05"},
        {english, "14:75", {}, "2:05 PM or 14:05"},
        {english, "2:05 PM later", {}, "2:05 PM or 14:05"},
        {c, "14:05:00", {14, 5}, nullptr},
        {c, "16:20", {16, 20}, nullptr},
        {c, "7:45:30", {7, 45, 30}, nullptr},
        {c, "25:00", {}, "14:05:00 or 14:05"},
        {c, "14:75", {}, "14:05:00 or 14:05"},
        {german, "14:05", {14, 5}, nullptr},
        {german, "8:07", {8, 7}, nullptr},
        {german, "2:05 PM", {}, "14:05"},
        {german, "14.05", {}, "14:05"},
    };
    for (const auto& t : cases) {
        const QString typed = QString::fromLatin1(t.typed);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(t.locale.name(), typed).toStdString());
        QLocale::setDefault(t.locale);
        const QString shownBefore = editor->QAQCModel->text(row);
        const QString storedBefore = storedDescription(name);
        QWidget* cellEditor = editWithF2(*editor, row);
        ASSERT_NE(cellEditor, editor->QAQCGrid) << "no editor opened";
        prompts.clear();
        test::TypeText(typed);
        test::PressKey(Qt::Key_Return);
        test::Settle();
        if (t.read.isValid()) {
            EXPECT_TRUE(prompts.requests().empty());
            EXPECT_EQ(editor->QAQCModel->text(row), ShortTimeText(t.read));
            EXPECT_EQ(editor->QAQCGrid->indexWidget(cell), nullptr) << "the editor is still open";
            save();
            ASSERT_TRUE(editor->Saved);
            EXPECT_EQ(ReadTimeText(storedDescription(name)), t.read) << storedDescription(name).toStdString();
        } else {
            ASSERT_EQ(prompts.requests().size(), 1u);
            EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("'%1' is not a valid time. Write times like %2.")
                                                      .arg(typed, QString::fromLatin1(t.example)));
            EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Time"));
            EXPECT_EQ(editor->QAQCModel->text(row), shownBefore);
            ASSERT_EQ(editor->QAQCGrid->indexWidget(cell), cellEditor) << "the editor closed";
            auto* edit = qobject_cast<QLineEdit*>(cellEditor);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), typed);
            test::PressKey(Qt::Key_Escape);
            test::Settle();
            save();
            EXPECT_EQ(storedDescription(name), storedBefore);
        }
    }
}

// F2 then Enter on a cell whose stored text the locale cannot read (a date
// as a sheet import or another locale wrote it) keeps the text: the editor
// opens on it, never on today, and Enter unchanged stores nothing over it.
// Only a text typed over it that reads replaces it.
TEST_F(LabEditorDescriptors, EnterOnAStoredTextThatDoesNotReadKeepsIt)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* name;
        int id;
        const char* storedText;
        const char* typed;  // then typed over it
        QVariant read;      // what that reads as
    } cases[] = {
        {"Date Analysed", kDateID, "2024-04-12", "4/13/2024", QDate(2024, 4, 13)},
        {"Date Analysed", kDateID, "12.04.2024", "4/12/2024", QDate(2024, 4, 12)},
        {"Time Analysed", kTimeID, "8.15h", "8:15 AM", QTime(8, 15)},
        {"Dilution Factor", kFloatID, "2,5", "2.5", 2.5},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(name, QString::fromLatin1(c.storedText)).toStdString());
        auto editor = openWith({{name, QString::fromLatin1(c.storedText), c.id}});
        const int row = rowCaptioned(*editor, name);
        const QModelIndex cell = editor->QAQCModel->index(row, 0);
        const QString shown = editor->QAQCModel->text(row);
        auto* edit = qobject_cast<QLineEdit*>(editWithF2(*editor, row));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), shown);
        prompts.clear();
        test::PressKey(Qt::Key_Return);
        test::Settle();
        EXPECT_TRUE(prompts.requests().empty());
        EXPECT_EQ(editor->QAQCGrid->indexWidget(cell), nullptr) << "the editor is still open";
        EXPECT_EQ(editor->QAQCModel->text(row), shown);
        save();
        ASSERT_TRUE(editor->Saved);
        EXPECT_EQ(storedDescription(name), QString::fromLatin1(c.storedText));

        test::TypeIntoCell(*editor->QAQCGrid, row, 0, QString::fromLatin1(c.typed));
        EXPECT_TRUE(prompts.requests().empty());
        save();
        ASSERT_TRUE(editor->Saved);
        const QString now = storedDescription(name);
        if (c.id == kDateID)
            EXPECT_EQ(ReadDateText(now), c.read.toDate()) << now.toStdString();
        else if (c.id == kTimeID)
            EXPECT_EQ(ReadTimeText(now), c.read.toTime()) << now.toStdString();
        else
            EXPECT_EQ(now, QStringLiteral("2.5"));
    }
}

// Values typed into the descriptors that take a number, a date or a time
// are stored and delivered in one form free of the locale, and shown in the
// user's: typed under de_DE, they read under en_US and C as well. Texts that
// analyses saved before hold in the typing locale's form are shown as their
// value where they read, and as they stand where they do not.
TEST_F(LabEditorDescriptors, TypedValuesAreStoredAndDeliveredInOneFormAndShownInTheUsers)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale c = QLocale::c();
    const struct {
        const char* name;
        int id;
        const char* typed;     // under de_DE
        const char* stored;    // stored and delivered
        const char* shown[3];  // under de_DE, en_US and C
    } typedCases[] = {
        {"Dilution Factor", kFloatID, "2,5", "2.5", {"2,5", "2.5", "2.5"}},
        {"Replicate Count", kIntegerID, "12", "12", {"12", "12", "12"}},
        {"Date Analysed", kDateID, "12.4.2024", "2024-04-12", {"12.04.2024", "4/12/2024", "12 Apr 2024"}},
        {"Time Analysed", kTimeID, "14:05", "14:05", {"14:05", "2:05 PM", "14:05:00"}},
    };
    const struct {
        const char* name;
        int id;
        const char* stored;    // as the typing locale wrote it before
        const char* shown[3];  // under de_DE, en_US and C
    } earlierCases[] = {
        {"Dilution Factor", kFloatID, "0,75", {"0,75", "0,75", "0,75"}},
        {"Date Analysed", kDateID, "13.04.2024", {"13.04.2024", "13.04.2024", "13.04.2024"}},
        {"Date Analysed", kDateID, "4/13/2024", {"4/13/2024", "4/13/2024", "4/13/2024"}},
        {"Time Analysed", kTimeID, "2:05 PM", {"2:05 PM", "2:05 PM", "2:05 PM"}},
        {"Time Analysed", kTimeID, "14:05:00", {"14:05", "2:05 PM", "14:05:00"}},
    };
    const QLocale* locales[] = {&german, &english, &c};
    // A stored analysis's open editor shows each descriptor as the locale does.
    const auto expectShown = [&](const QString& descriptor, const char* const(&shown)[3]) {
        for (int l = 0; l < 3; ++l) {
            SCOPED_TRACE(locales[l]->name().toStdString());
            QLocale::setDefault(*locales[l]);
            auto reopened = openEditor(m_key);
            reopened->PageControl->setCurrentWidget(reopened->ResultsSheet);
            EXPECT_EQ(reopened->QAQCModel->text(rowCaptioned(*reopened, descriptor)), QString::fromUtf8(shown[l]));
        }
    };

    TDescriptors empty{{QStringLiteral("Analyst"), QStringLiteral("KM"), 0}};
    for (const auto& t : typedCases)
        empty.push_back({QString::fromLatin1(t.name), QString(), t.id});
    QLocale::setDefault(german);
    auto editor = openWith(empty);
    for (const auto& t : typedCases) {
        SCOPED_TRACE(t.name);
        typeWithF2(*editor, rowCaptioned(*editor, QString::fromLatin1(t.name)), QString::fromLatin1(t.typed));
    }
    EXPECT_TRUE(prompts.requests().empty());
    save();
    ASSERT_TRUE(editor->Saved);
    editor.reset();
    const std::map<QString, QString> delivered = deliveredDescriptions();
    for (const auto& t : typedCases) {
        const QString name = QString::fromLatin1(t.name);
        SCOPED_TRACE(t.name);
        EXPECT_EQ(storedDescription(name), QString::fromLatin1(t.stored));
        EXPECT_EQ(delivered.count(name) ? delivered.at(name) : QStringLiteral("<none>"), QString::fromLatin1(t.stored));
        expectShown(name, t.shown);
    }

    for (const auto& e : earlierCases) {
        const QString name = QString::fromLatin1(e.name);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(name, QString::fromLatin1(e.stored)).toStdString());
        openWith({{name, QString::fromLatin1(e.stored), e.id}}).reset();
        expectShown(name, e.shown);
        EXPECT_EQ(storedDescription(name), QString::fromLatin1(e.stored));
    }
}

// After the definitions are reordered, or one above is removed or added, a
// stored descriptor's cell takes its type from the definition it names, not
// from the one now at its stored position: "Replicate Count" still reads a
// whole number and refuses 2.5 and abc where they stand, "Date Analysed"
// stays a date. A descriptor whose name no definition has goes by its
// position.
TEST_F(LabEditorDescriptors, AStoredDescriptorTakesTheTypeOfTheDefinitionItNames)
{
    const TLabResultDescriptors definitions = lists.LabResultDescriptors;
    const auto named = [&](const char* name) {
        for (const SLabResultDescriptors& definition : definitions) {
            if (definition.Descriptor == QLatin1String(name))
                return definition;
        }
        return SLabResultDescriptors{DescriptorNormal, QLatin1String(name), {}};
    };
    const struct {
        const char* what;
        std::vector<const char*> order;
    } cases[] = {
        {"as stored",
         {"Analyst", "Diluted", "Qualifier", "Dilution Factor", "Replicate Count", "Date Analysed", "Time Analysed"}},
        {"a Normal one moved down to its place",
         {"Diluted", "Qualifier", "Dilution Factor", "Replicate Count", "Analyst", "Date Analysed", "Time Analysed"}},
        {"moved up", {"Analyst", "Diluted", "Qualifier", "Replicate Count", "Dilution Factor", "Date Analysed"}},
        {"one above removed", {"Analyst", "Qualifier", "Dilution Factor", "Replicate Count", "Date Analysed"}},
        {"one added above",
         {"Remarks", "Analyst", "Diluted", "Qualifier", "Dilution Factor", "Replicate Count", "Date Analysed"}},
    };
    const QString count = QStringLiteral("Replicate Count");
    const QString date = QStringLiteral("Date Analysed");
    const QString oldCount = QStringLiteral("Old count");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The analysis is stored under the first list, then opened under this one.
        lists.LabResultDescriptors = definitions;
        TDescriptors descriptors = DefinitionDescriptors(definitions);
        descriptors[kIntegerID].Description = QStringLiteral("3");
        descriptors[kDateID].Description = QStringLiteral("2024-04-12");
        descriptors.push_back({oldCount, QStringLiteral("4"), kIntegerID});
        lists.LabResultDescriptors.clear();
        for (const char* name : c.order)
            lists.LabResultDescriptors.push_back(named(name));
        auto editor = openWith(descriptors);
        const int countRow = rowCaptioned(*editor, count);
        EXPECT_EQ(editor->QAQCModel->rows()[size_t(countRow)].Editor.Kind, CellKind::Integer);
        for (const char* typed : {"2.5", "abc"}) {
            prompts.clear();
            typeWithF2(*editor, countRow, QLatin1String(typed));
            ASSERT_EQ(prompts.requests().size(), 1u) << typed;
            EXPECT_EQ(prompts.requests()[0].text, QStringLiteral("'%1' is not a valid whole number. Write whole "
                                                                 "numbers like 1500, without thousands separators.")
                                                      .arg(QLatin1String(typed)));
            EXPECT_EQ(prompts.requests()[0].caption, QStringLiteral("Invalid Number"));
            test::PressKey(Qt::Key_Escape);
            test::Settle();
        }
        prompts.clear();
        typeWithF2(*editor, countRow, QStringLiteral("7"));
        EXPECT_TRUE(prompts.requests().empty());
        const int dateRow = rowCaptioned(*editor, date);
        EXPECT_EQ(editor->QAQCModel->rows()[size_t(dateRow)].Editor.Kind, CellKind::Date);
        EXPECT_EQ(editor->QAQCModel->text(dateRow), QStringLiteral("4/12/2024"));
        EXPECT_NE(qobject_cast<DateCellEdit*>(editWithF2(*editor, dateRow)), nullptr);
        test::PressKey(Qt::Key_Escape);
        test::Settle();
        // No definition of its name: the one at its position decides.
        EXPECT_EQ(editor->QAQCModel->rows()[size_t(rowCaptioned(*editor, oldCount))].Editor,
                  DefinitionEditor(named(c.order[kIntegerID])));
        save();
        ASSERT_TRUE(editor->Saved);
        EXPECT_EQ(storedDescription(count), QStringLiteral("7"));
        EXPECT_EQ(storedDescription(date), QStringLiteral("2024-04-12"));
    }
}

}  // namespace
