/*
 * Pins down the privilege rules of the app: the typed PrivilegeLevel and its stored numbers, the
 * mapping between level texts and levels, the lab-access rule that HasLabAccess decides and
 * CheckLabAccess reports through a prompt, and which main-window commands are enabled at each
 * level. The static_asserts make mixed-up arguments a compile error rather than a wrong answer at
 * run time. Each TEST runs a table of cases and tags every failing row with its name. The shared
 * kEnabling table drives two tests: one checks every command at every level, and the other checks
 * that the table covers exactly the main window's actions, in their order.
 */
#include "app/Privileges.h"
#include "data/LabData.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <type_traits>

using namespace orvo;

namespace {

// A person's ID and a level cannot stand in each other's place, nor a bare
// number in a level's.
static_assert(std::is_invocable_v<decltype(&HasLabAccess), const TLabData&, int, PrivilegeLevel>);
// The person ID comes first and the level second, so swapping them must not compile.
static_assert(!std::is_invocable_v<decltype(&HasLabAccess), const TLabData&, PrivilegeLevel, int>);
static_assert(!std::is_invocable_v<decltype(&HasLabAccess), const TLabData&, int, int>);
static_assert(std::is_invocable_v<decltype(&CheckLabAccess), const TLabData&, int, PrivilegeLevel>);
static_assert(!std::is_invocable_v<decltype(&CheckLabAccess), const TLabData&, PrivilegeLevel, int>);
static_assert(!std::is_invocable_v<decltype(&CheckLabAccess), const TLabData&, int, int>);
// CommandEnabled likewise takes a level type, not an int, in its second place.
static_assert(!std::is_invocable_v<decltype(&CommandEnabled), const QString&, int, int>);
static_assert(!std::is_convertible_v<int, PrivilegeLevel> && !std::is_convertible_v<PrivilegeLevel, int>);

// The stored numbers of the levels, the two outside a person's included.
static_assert(LevelNumber(PrivilegeLevel::NotLoggedIn) == -1 && LevelNumber(PrivilegeLevel::Administrator) == 0
              && LevelNumber(PrivilegeLevel::PowerUser) == 1 && LevelNumber(PrivilegeLevel::LimitedUser) == 2
              && LevelNumber(PrivilegeLevel::GuestUser) == 3 && LevelNumber(PrivilegeLevel::Unknown) == 4);

// Four person levels each have one text. The lab editor's two extra texts map onto the limited and
// guest levels. Any other text, even one differing only in case or spacing, gives Unknown.
TEST(Privileges, LevelTextsAndTheirLevels)
{
    using enum PrivilegeLevel;
    // A failing row prints its text in quotes so that leading or trailing spaces show in the
    // output.
    const std::pair<const char*, PrivilegeLevel> cases[] = {
        {"Administrator", Administrator},
        {"Power User", PowerUser},
        {"Limited User", LimitedUser},
        {"Guest User", GuestUser},
        // The lab editor's texts for a restriction by level.
        {"Normal User", LimitedUser},
        {"Restricted User", GuestUser},
        // Exact, whole and case-sensitive; anything else is below every person.
        {"", Unknown},
        {"administrator", Unknown},
        {"POWER USER", Unknown},
        {" Administrator", Unknown},
        {"Guest User ", Unknown},
        {"Guest", Unknown},
        {"Normal user", Unknown},
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(LevelFromText(QString::fromLatin1(text)), level) << '"' << text << '"';

    // Round trip: each person level's own text reads back as that level, so LevelText and
    // LevelFromText agree.
    for (const PrivilegeLevel level : {Administrator, PowerUser, LimitedUser, GuestUser})
        EXPECT_EQ(LevelFromText(LevelText(level)), level);
    // NotLoggedIn and Unknown have no text of their own, so neither can be picked from a list of
    // texts.
    EXPECT_EQ(LevelText(NotLoggedIn), QString());
    EXPECT_EQ(LevelText(Unknown), QString());
    // LevelTexts lists only the four person texts, ordered by their numbers 0 to 3; the editor's
    // extra texts are not in it.
    EXPECT_EQ(LevelTexts(), (QStringList{"Administrator", "Power User", "Limited User", "Guest User"}));
}

// Builds a TLabData that sets only the access-rights fields the rule reads; each ID in people
// becomes a personnel entry with nothing else filled in.
TLabData Restricted(bool restricted, const char* type, const char* level, std::initializer_list<int> people = {})
{
    TLabData data;
    data.AccessRights.Restricted = restricted;
    data.AccessRights.RestrictionType = QString::fromLatin1(type);
    data.AccessRights.RestrictionLevel = QString::fromLatin1(level);
    for (const int id : people) {
        SPersonnel person;
        person.PersonnelID = id;
        data.AccessRights.Personnel.push_back(person);
    }
    return data;
}

// Unrestricted data is always open. A type of exactly "Personnel" admits only listed IDs, whatever
// the level. Any other type compares level numbers, where lower means more privilege: Power User
// (1) admits 0 and 1 but refuses 2 and 3. A restriction text that does not read as a level becomes
// Unknown (4), which every person level passes.
TEST(Privileges, LabAccessRule)
{
    struct Case {
        const char* name;
        TLabData data;
        int personnelID;
        PrivilegeLevel level;
        bool allowed;
    };
    using enum PrivilegeLevel;
    // A named-people rule with an empty list refuses even an administrator.
    const Case cases[] = {
        {"not restricted: open whatever the other fields say", Restricted(false, "Personnel", "Administrator"), 9,
         GuestUser, true},
        {"named people, empty list: refused to an administrator", Restricted(true, "Personnel", ""), 1, Administrator,
         false},
        {"named people, listed", Restricted(true, "Personnel", "", {5, 7}), 7, GuestUser, true},
        {"named people, not listed, level plays no part", Restricted(true, "Personnel", "Guest User", {5, 7}), 6,
         Administrator, false},
        {"by level Power User, level 0", Restricted(true, "Level", "Power User"), 1, Administrator, true},
        {"by level Power User, level 1", Restricted(true, "Level", "Power User"), 1, PowerUser, true},
        {"by level Power User, level 2", Restricted(true, "Level", "Power User"), 1, LimitedUser, false},
        {"by level Power User, level 3", Restricted(true, "Level", "Power User"), 1, GuestUser, false},
        {"by level, empty text: open to every level", Restricted(true, "Level", ""), 1, GuestUser, true},
        {"by level, text in other letter case: open to every level", Restricted(true, "Level", "power user"), 1,
         GuestUser, true},
        {"by level Normal User, level 2", Restricted(true, "Level", "Normal User"), 1, LimitedUser, true},
        {"by level Normal User, level 3", Restricted(true, "Level", "Normal User"), 1, GuestUser, false},
        {"by level Restricted User, level 3", Restricted(true, "Level", "Restricted User"), 1, GuestUser, true},
        {"by level Administrator, level 1", Restricted(true, "Level", "Administrator"), 1, PowerUser, false},
        // Only the exact type text means named people; any other is a level.
        {"type personnel in lower case is a level rule", Restricted(true, "personnel", "Administrator", {4}), 4,
         PowerUser, false},
        {"empty type is a level rule", Restricted(true, "", "Limited User"), 4, LimitedUser, true},
    };
    // Each row's name goes to the output, so a failure says which rule broke.
    for (const Case& c : cases)
        EXPECT_EQ(HasLabAccess(c.data, c.personnelID, c.level), c.allowed) << c.name;
}

// ScopedPrompter sends every prompt raised in this test to the recorder instead of a real box, so
// the boxes can be counted and inspected.
TEST(Privileges, RefusedAccessShowsTheNoAccessRightsBoxOnce)
{
    RecordingPrompter prompter;
    ScopedPrompter scoped(prompter);

    // Person 3 is on the list, so access is granted and no box is shown.
    EXPECT_TRUE(CheckLabAccess(Restricted(true, "Personnel", "", {3}), 3, PrivilegeLevel::GuestUser));
    EXPECT_TRUE(prompter.requests().empty());

    // Power User (1) is refused by an Administrator (0) restriction; the refusal shows exactly one
    // box, with an OK button and no icon.
    EXPECT_FALSE(CheckLabAccess(Restricted(true, "Level", "Administrator"), 3, PrivilegeLevel::PowerUser));
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("You do not have access rights to this lab analysis."));
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("No Access Rights"));
    EXPECT_EQ(prompter.requests()[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompter.requests()[0].icon, PromptIcon::None);
}

// Enabled state by level, one character per level -1, 0, 1, 2, 3; "C" for the
// commands that follow the catalogue instead (enabled when it is not empty).
struct EnablingRow {
    // The action's object name, as the main window lists it.
    const char* action;
    // Either "C", or five characters of '1' and '0' for levels -1 to 3.
    const char* byLevel;
};

// Rows follow the main window's action order, which the last test compares against.
constexpr EnablingRow kEnabling[] = {
    {"FileNew1", "11111"},
    {"FileOpen1", "C"},
    {"FileCopy", "11110"},
    {"FileDeleteLabResult", "C"},
    {"FileDeleteImportScript", "11100"},
    {"ImportExcelLabResult", "11110"},
    {"FileImportXMLResult", "11110"},
    {"ImportRegulation", "11100"},
    {"ImportXMLLists", "11110"},
    {"FileExport", "11110"},
    {"FilePreferences", "01000"},
    {"FileExit1", "11111"},
    {"EditPersonnel", "11000"},
    {"EditClients", "11100"},
    {"EditRegulations", "11100"},
    {"EditRegLimits", "11100"},
    {"EditCriteriaLimits", "11100"},
    {"EditParameters", "11100"},
    {"EditParameterGroups", "11100"},
    {"EditAnalysisMethods", "11100"},
    {"EditContainers", "11100"},
    {"EditDescriptors", "11100"},
    {"EditDisposalMethods", "11100"},
    {"EditPrepMethods", "11100"},
    {"EditShipping", "11100"},
    {"EditShippingMethods", "11100"},
    {"EditStorageLocations", "11100"},
    {"EditStoragePeriods", "11100"},
    {"ContentsAction", "11111"},
    {"SupportAction", "11111"},
    {"UpdateAction", "11111"},
    {"HelpAbout1", "11111"},
};

// Each row is checked at catalogue sizes 0 and 3 and at every level from -1 to 3. The table is
// read at index level + 1, so NotLoggedIn (-1) reads the first character. For example,
// FilePreferences "01000" is enabled only for the Administrator (0). Rows marked "C" depend on the
// count alone, at every level including NotLoggedIn.
TEST(Privileges, EnablingOfEveryCommandByLevelAndCatalogue)
{
    for (const EnablingRow& row : kEnabling) {
        const QString action = QString::fromLatin1(row.action);
        for (const int count : {0, 3}) {
            for (int level = -1; level <= 3; ++level) {
                // For "C" rows, the expected state is enabled only when the count is 3; for all
                // other rows, it is the level's character.
                const bool expected = row.byLevel[0] == 'C' ? count != 0 : row.byLevel[level + 1] == '1';
                EXPECT_EQ(CommandEnabled(action, LevelFromNumber(level), count), expected)
                    << row.action << " at level " << level << " with " << count << " analyses";
            }
        }
    }
}

// Name and order must match exactly, so an action added to the main window without a row in
// kEnabling fails here.
TEST(Privileges, EveryActionOfTheMainWindowHasItsRule)
{
    QStringList expected;
    for (const EnablingRow& row : kEnabling)
        expected << QString::fromLatin1(row.action);
    EXPECT_EQ(MainWindowActionNames(), expected);
    // An action the table does not know has no rule and stays enabled.
    EXPECT_TRUE(CommandEnabled(QStringLiteral("SomethingElse"), PrivilegeLevel::GuestUser, 0));
}

}  // namespace
