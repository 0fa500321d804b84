#include "app/Privileges.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>


#include <initializer_list>

using namespace orvo;

namespace {

TEST(Privileges, LevelTextsAndTheirLevels)
{
    const std::pair<const char*, int> cases[] = {
        {"Administrator", 0},
        {"Power User", 1},
        {"Limited User", 2},
        {"Guest User", 3},
        // The lab editor's texts for a restriction by level.
        {"Normal User", 2},
        {"Restricted User", 3},
        // Exact, whole and case-sensitive; anything else is below every person.
        {"", 4},
        {"administrator", 4},
        {"POWER USER", 4},
        {" Administrator", 4},
        {"Guest User ", 4},
        {"Guest", 4},
        {"Normal user", 4},
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(LevelFromText(QString::fromLatin1(text)), level) << '"' << text << '"';

    for (int level = 0; level <= 3; ++level)
        EXPECT_EQ(LevelFromText(LevelText(level)), level);
    EXPECT_EQ(LevelText(-1), QString());
    EXPECT_EQ(LevelText(4), QString());
    EXPECT_EQ(LevelTexts(), (QStringList{"Administrator", "Power User", "Limited User", "Guest User"}));
}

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

TEST(Privileges, LabAccessRule)
{
    struct Case {
        const char* name;
        TLabData data;
        int personnelID;
        int level;
        bool allowed;
    };
    const Case cases[] = {
        {"not restricted: open whatever the other fields say", Restricted(false, "Personnel", "Administrator"), 9, 3, true},
        {"named people, empty list: refused to an administrator", Restricted(true, "Personnel", ""), 1, 0, false},
        {"named people, listed", Restricted(true, "Personnel", "", {5, 7}), 7, 3, true},
        {"named people, not listed, level plays no part", Restricted(true, "Personnel", "Guest User", {5, 7}), 6, 0, false},
        {"by level Power User, level 0", Restricted(true, "Level", "Power User"), 1, 0, true},
        {"by level Power User, level 1", Restricted(true, "Level", "Power User"), 1, 1, true},
        {"by level Power User, level 2", Restricted(true, "Level", "Power User"), 1, 2, false},
        {"by level Power User, level 3", Restricted(true, "Level", "Power User"), 1, 3, false},
        {"by level, empty text: open to every level", Restricted(true, "Level", ""), 1, 3, true},
        {"by level, text in other letter case: open to every level", Restricted(true, "Level", "power user"), 1, 3, true},
        {"by level Normal User, level 2", Restricted(true, "Level", "Normal User"), 1, 2, true},
        {"by level Normal User, level 3", Restricted(true, "Level", "Normal User"), 1, 3, false},
        {"by level Restricted User, level 3", Restricted(true, "Level", "Restricted User"), 1, 3, true},
        {"by level Administrator, level 1", Restricted(true, "Level", "Administrator"), 1, 1, false},
        // Only the exact type text means named people; any other is a level.
        {"type personnel in lower case is a level rule", Restricted(true, "personnel", "Administrator", {4}), 4, 1, false},
        {"empty type is a level rule", Restricted(true, "", "Limited User"), 4, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasLabAccess(c.data, c.personnelID, c.level), c.allowed) << c.name;
}

TEST(Privileges, RefusedAccessShowsTheNoAccessRightsBoxOnce)
{
    RecordingPrompter prompter;
    ScopedPrompter scoped(prompter);

    EXPECT_TRUE(CheckLabAccess(Restricted(true, "Personnel", "", {3}), 3, 3));
    EXPECT_TRUE(prompter.requests().empty());

    EXPECT_FALSE(CheckLabAccess(Restricted(true, "Level", "Administrator"), 3, 1));
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("You do not have access rights to this lab analysis."));
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("No Access Rights"));
    EXPECT_EQ(prompter.requests()[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompter.requests()[0].icon, PromptIcon::None);
}

// Enabled state by level, one character per level -1, 0, 1, 2, 3; "C" for the
// commands that follow the catalogue instead (enabled when it is not empty).
struct EnablingRow {
    const char* action;
    const char* byLevel;
};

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

TEST(Privileges, EnablingOfEveryCommandByLevelAndCatalogue)
{
    for (const EnablingRow& row : kEnabling) {
        const QString action = QString::fromLatin1(row.action);
        for (const int count : {0, 3}) {
            for (int level = -1; level <= 3; ++level) {
                const bool expected = row.byLevel[0] == 'C' ? count != 0 : row.byLevel[level + 1] == '1';
                EXPECT_EQ(CommandEnabled(action, level, count), expected)
                    << row.action << " at level " << level << " with " << count << " analyses";
            }
        }
    }
}

TEST(Privileges, EveryActionOfTheMainWindowHasItsRule)
{
    QStringList expected;
    for (const EnablingRow& row : kEnabling)
        expected << QString::fromLatin1(row.action);
    EXPECT_EQ(MainWindowActionNames(), expected);
    // An action the table does not know has no rule and stays enabled.
    EXPECT_TRUE(CommandEnabled(QStringLiteral("SomethingElse"), 3, 0));
}

}  // namespace
