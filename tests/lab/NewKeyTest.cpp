/*
 * Checks how the lab editor makes a new sample key from a catalogue and how it guards reference
 * IDs against clashes. A new key is expected as "<labID>_<n>", where n is one more than the
 * leading digits after the first underscore of the last catalogue entry. It is 1 when there is no
 * entry or no such digits, and it steps past any key already present. A reference check gives the
 * index of a clashing entry or -1, and a refused ID shows one OK box and returns the loaded ID.
 */
#include "data/LabResult.h"
#include "lab/LabReferenceRule.h"
#include "lab/NewLabKey.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

using namespace orvo;

namespace {

// One table row, whose name labels the generated test and appears in failure output.
struct KeyCase {
    const char* name;
    QStringList keys;  // catalogue order
    int labID;
    const char* expected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class NewKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NewKeyTest, FollowsTheLastKeyAndStepsOverTakenOnes)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(NewLabSampleID(c.keys, c.labID), QString::fromLatin1(c.expected));
}

// In SeveralSteps the last entry is 7_5, so 7_6 is proposed first, and because 7_6, 7_7 and 7_8
// are taken the result is 7_9. BeyondAnyInteger expects the digits to be incremented without
// overflowing.
INSTANTIATE_TEST_SUITE_P(
    Keys, NewKeyTest,
    ::testing::Values(KeyCase{"EmptyCatalogue", {}, 7, "7_1"}, KeyCase{"NextNumber", {"7_12"}, 7, "7_13"},
                      KeyCase{"LastNotLargest", {"7_99", "7_41"}, 7, "7_42"},
                      KeyCase{"NoUnderscore", {"LAB5"}, 7, "7_1"}, KeyCase{"SecondUnderscore", {"7_3_2"}, 7, "7_4"},
                      KeyCase{"TailNotANumber", {"7_abc"}, 7, "7_1"}, KeyCase{"EmptyTail", {"7_"}, 7, "7_1"},
                      KeyCase{"DigitsThenText", {"7_12b"}, 7, "7_13"}, KeyCase{"LeadingZeros", {"7_007"}, 7, "7_8"},
                      KeyCase{"SignIsNotADigit", {"7_-4"}, 7, "7_1"}, KeyCase{"OtherLaboratory", {"3_12"}, 7, "7_13"},
                      KeyCase{"ExistingKeySteppedOver", {"7_13", "3_12"}, 7, "7_14"},
                      KeyCase{"SeveralSteps", {"7_6", "7_7", "7_8", "7_5"}, 7, "7_9"},
                      KeyCase{"NoUnderscoreButFirstTaken", {"7_1", "LAB5"}, 7, "7_2"},
                      KeyCase{"BeyondAnyInteger", {"7_99999999999999999999"}, 7, "7_100000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The result list is expected to behave like the plain key list, with the last entry rather than
// the largest deciding the number.
TEST(NewKey, ReadsTheCatalogueInItsOwnOrder)
{
    LabResultList catalogue;
    for (const char* key : {"7_99", "7_41", "7_42"}) {
        TLabData data;
        data.LabSampleID = QString::fromLatin1(key);
        catalogue.Add(data);
    }
    // 7_42 follows 7_42, which is taken, so the number steps on.
    EXPECT_EQ(NewLabSampleID(catalogue, 7), QStringLiteral("7_43"));
    // An empty list gives the first key of the given lab.
    EXPECT_EQ(NewLabSampleID(LabResultList(), 12), QStringLiteral("12_1"));
}

class LabReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // R-2 appears twice so that the clash test can show the index of its first holder, 1, is
        // the one reported.
        for (const char* reference : {"R-1", "R-2", "R-2"}) {
            TLabData data;
            data.LabReferenceID = QString::fromLatin1(reference);
            catalogue.Add(data);
        }
    }
    LabResultList catalogue;
};

TEST_F(LabReferenceTest, ClashesOnlyOnAChangeToAnotherAnalysisesID)
{
    struct Case {
        const char* entered;
        const char* loaded;
        bool forceUnique;
        int clash;
    };
    // clash is the expected catalogue index of the clashing entry, or -1 when there is none.
    const Case cases[] = {
        {"R-1", "R-1", true, -1},   // confirming its own ID again
        {"R-2", "R-1", true, 1},    // first holder of R-2
        {"R-2", "", true, 1},       // a new analysis or a copy
        {"R-3", "R-1", true, -1},   // not used yet
        {"R-2", "R-1", false, -1},  // sharing allowed
        {"r-2", "R-1", true, -1},   // letter case counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabReferenceClash(catalogue, QString::fromLatin1(c.entered), QString::fromLatin1(c.loaded),
                                    c.forceUnique),
                  c.clash)
            << c.entered << " after " << c.loaded;
    }
}

TEST_F(LabReferenceTest, ARefusedIDShowsTheBoxAndRestoresTheLoadedOne)
{
    RecordingPrompter prompter;
    // Sends prompts to the recorder for this scope, so the box can be checked without being shown.
    ScopedPrompter scoped(prompter);

    EXPECT_EQ(ConfirmLabReferenceID(catalogue, QStringLiteral("R-2"), QStringLiteral("R-1"), true),
              QStringLiteral("R-1"));
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("Lab Reference ID must be unique."));
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("Lab Reference ID is not Unique"));
    EXPECT_EQ(prompter.requests()[0].buttons, PromptButtons::Ok);

    // Drops the first call's request so that the second call can be checked for showing no box at
    // all.
    prompter.clear();
    EXPECT_EQ(ConfirmLabReferenceID(catalogue, QStringLiteral("R-2"), QStringLiteral("R-1"), false),
              QStringLiteral("R-2"));
    EXPECT_TRUE(prompter.requests().empty());
    EXPECT_EQ(LabEditorCaption(QStringLiteral("R-2")), QStringLiteral("Lab Analysis - R-2"));
}

}  // namespace
