/*
 * Tests the checks that run before a lab record is saved or sent. ValidateLabEntries takes a
 * LabEntries snapshot and the SSettings and returns one message per broken rule, in a fixed order.
 * The saving rules always apply, and the sending rules follow them only when the third argument is
 * true. ValidateLabData builds its entries through LabEntriesOf from a stored TLabData and the
 * client list, so a stored record passes through the same rules. The two lists below hold the
 * expected texts in the order they are reported.
 */
#include "lab/LabValidation.h"
#include "support/AnalysisBuilder.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

// Saving rules in reporting order; EachRuleFailsAlone refers to them as indexes 0 to 5.
const QStringList kSavingRules = {
    "No Lab Reference ID has been specified.", "No Client has been specified.", "No Project ID has been specified.",
    "No Sample Number has been specified.",    "No Matrix has been specified.", "No Parameters have been specified.",
};
// Sending rules, indexes 6 to 10 once appended to the saving rules.
const QStringList kSendingRules = {
    "The Date Analysed has not been specified.",
    "The Client Email Address has not been specified.",
    "The Laboratory Name has not been entered in Preferences.",
    "The Laboratory Email has not been entered in Preferences.",
    "The Laboratory ID has not been entered in Preferences.",
};

// Every checked field holds a non-empty text, so clearing any one of them breaks exactly one rule.
LabEntries completeEntries()
{
    return {"R-1", "Acme Labs", "P-7", "S-1", "Water", "Metals", "14/12/2026", "lab@acme.test"};
}

// LabID must be non-zero, because 0 counts as a laboratory ID not entered.
SSettings completeSettings()
{
    SSettings settings;
    settings.CompanyName = QStringLiteral("ZEMO");
    settings.Email = QStringLiteral("lab@zemo.test");
    settings.LabID = 7;
    return settings;
}

TEST(Validation, CompleteEntriesPassBothModes)
{
    EXPECT_TRUE(ValidateLabEntries(completeEntries(), completeSettings(), false).isEmpty());
    EXPECT_TRUE(ValidateLabEntries(completeEntries(), completeSettings(), true).isEmpty());
}

TEST(Validation, EachRuleFailsAlone)
{
    // A plain function pointer is enough because the lambdas capture nothing and so convert to it.
    struct Case {
        void (*spoil)(LabEntries&, SSettings&);
        int rule;  // index into saving rules, then sending rules
    };
    const Case cases[] = {
        {[](LabEntries& e, SSettings&) { e.LabReferenceID.clear(); }, 0},
        {[](LabEntries& e, SSettings&) { e.Client.clear(); }, 1},
        {[](LabEntries& e, SSettings&) { e.ProjectID.clear(); }, 2},
        {[](LabEntries& e, SSettings&) { e.SampleNumber.clear(); }, 3},
        {[](LabEntries& e, SSettings&) { e.Matrix.clear(); }, 4},
        {[](LabEntries& e, SSettings&) { e.Parameters.clear(); }, 5},
        {[](LabEntries& e, SSettings&) { e.DateAnalysed.clear(); }, 6},
        {[](LabEntries& e, SSettings&) { e.ClientEmail.clear(); }, 7},
        {[](LabEntries&, SSettings& s) { s.CompanyName.clear(); }, 8},
        {[](LabEntries&, SSettings& s) { s.Email.clear(); }, 9},
        {[](LabEntries&, SSettings& s) { s.LabID = 0; }, 10},
    };
    // Concatenated so one index addresses a message from either list.
    const QStringList all = kSavingRules + kSendingRules;
    for (const Case& c : cases) {
        LabEntries entries = completeEntries();
        SSettings settings = completeSettings();
        c.spoil(entries, settings);
        EXPECT_EQ(ValidateLabEntries(entries, settings, true), QStringList{all[c.rule]}) << c.rule;
        // The sending rules do not apply to a plain save.
        const QStringList saving = c.rule < 6 ? QStringList{all[c.rule]} : QStringList{};
        EXPECT_EQ(ValidateLabEntries(entries, settings, false), saving) << c.rule;
    }
}

TEST(Validation, EmptyEditorListsTheRulesInOrder)
{
    // With every field empty and default settings every rule fires, and the result must equal the
    // lists exactly, so the reporting order is part of the contract.
    EXPECT_EQ(ValidateLabEntries(LabEntries{}, SSettings{}, false), kSavingRules);
    EXPECT_EQ(ValidateLabEntries(LabEntries{}, SSettings{}, true), kSavingRules + kSendingRules);
}

// Only emptiness is checked: a single space passes as a value, and for LabID only 0 fails, so -3
// counts as entered.
TEST(Validation, ABlankIsNotEmpty)
{
    LabEntries entries = completeEntries();
    entries.LabReferenceID = QStringLiteral(" ");
    entries.Matrix = QStringLiteral(" ");
    SSettings settings = completeSettings();
    settings.CompanyName = QStringLiteral(" ");
    EXPECT_TRUE(ValidateLabEntries(entries, settings, true).isEmpty());
    // A negative laboratory ID is still one that was entered.
    settings.LabID = -3;
    EXPECT_TRUE(ValidateLabEntries(entries, settings, true).isEmpty());
}

TEST(Validation, ARecordShowsItsClientAndDate)
{
    ORVOLists lists;
    SCompanies acme;
    acme.CompanyID = 4;
    acme.CompanyName = QStringLiteral("Acme");
    acme.Email = QStringLiteral("lab@acme.test");
    lists.Clients = {acme};

    // Client ID 4 matches the single client in lists, so the client name and email are found.
    TLabData data = test::AnalysisBuilder(QString(), QStringLiteral("R-1"), 4)
                        .Sample(QStringLiteral("P-7"), QStringLiteral("S-1"), QStringLiteral("Soil"))
                        .Analysed(QStringLiteral("Metals"), 46000);
    const QLocale c = QLocale::c();
    EXPECT_TRUE(ValidateLabData(data, lists, completeSettings(), true, c).isEmpty());
    // The analysed date 46000 turns into text under the C locale, which is why the full record
    // passes the sending rules.
    EXPECT_FALSE(LabEntriesOf(data, lists.Clients, c).DateAnalysed.isEmpty());

    // A zero date gives an empty date text, and an unknown client ID gives both an empty client
    // and an empty client email, so three messages appear in rule order.
    data.DateAnalysed = 0;  // no date
    data.ClientID = 5;      // no such client: no client and no client e-mail
    EXPECT_EQ(ValidateLabData(data, lists, completeSettings(), true, c),
              (QStringList{kSavingRules[1], kSendingRules[0], kSendingRules[1]}));
}

// RestrictedToNobody, taken from LabEntriesOf, fails only a record that is restricted, has the
// type "Personnel" and lists no personnel; a "Level" type, no restriction or an empty type passes.
TEST(Validation, APersonnelRestrictionNeedsSomebody)
{
    SPersonnel ada;
    ada.PersonnelID = 1;
    struct Case {
        bool restricted;
        const char* type;
        bool withPerson;
        bool refused;
    };
    const Case cases[] = {
        {true, "Personnel", false, true},   {true, "Personnel", true, false}, {true, "Level", false, false},
        {false, "Personnel", false, false}, {true, "", false, false},
    };
    for (const Case& c : cases) {
        TLabData data;
        data.AccessRights.Restricted = c.restricted;
        data.AccessRights.RestrictionType = QString::fromLatin1(c.type);
        if (c.withPerson)
            data.AccessRights.Personnel = {ada};
        LabEntries entries = completeEntries();
        // An empty client list is passed because only the restriction flag is taken from the
        // record.
        entries.RestrictedToNobody = LabEntriesOf(data, {}).RestrictedToNobody;
        const QStringList expected = c.refused ? QStringList{"No Personnel have been specified for the restriction."}
                                               : QStringList{};
        // A saving rule: it applies with and without the sending rules.
        EXPECT_EQ(ValidateLabEntries(entries, completeSettings(), false), expected) << c.type << c.withPerson;
        EXPECT_EQ(ValidateLabEntries(entries, completeSettings(), true), expected) << c.type << c.withPerson;
    }
}

TEST(Validation, TheEditorsBoxTexts)
{
    // The editor shows these texts unchanged, so they are compared character for character.
    EXPECT_STREQ(kInvalidDataText, "The data has not been entered correctly. Check the validation results.");
    EXPECT_STREQ(kInvalidDataCaption, "Invalid Data");
}

}  // namespace
