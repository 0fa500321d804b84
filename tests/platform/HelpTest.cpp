/*
 * Tests the help launcher against a temporary help folder. Each HelpTest installs a recording
 * prompter, points the help folder at the temporary folder, and swaps the opener for a lambda that
 * records each URL and returns openerSucceeds. A test then calls ShowHelp, ShowHelpContents or
 * ShowHelpPage and checks which local files reached the opener and which message boxes were
 * raised. The scoped members are declared after the folder, list and flag they use, so they are
 * built after those and destroyed before them. A last test reads the help pages that ship with the
 * program.
 */
#include "platform/Prompt.h"
#include "platform/ui/Help.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvo;
using orvo::test::TempFolder;
using orvo::test::WriteFileBytes;

namespace {

class HelpTest : public ::testing::Test {
protected:
    HelpTest()
    {
        // Writes the pages the tests look up, named by context number or page name, plus one page
        // in a subfolder that a plain page name must never reach. Members are built before this
        // body runs, so the folder already exists here.
        for (const char* page : {"index", "87", "7421", "create-administrator"})
            WriteFileBytes(folder.file(QLatin1String(page) + QStringLiteral(".html")), "<html></html>");
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        WriteFileBytes(folder.file(QStringLiteral("sub/inner.html")), "<html></html>");
    }

    // The local file each call would have shown, in order.
    QStringList opened() const
    {
        QStringList files;
        for (const QUrl& url : urls)
            files << url.toLocalFile();
        return files;
    }
    // Absolute path of a file in the temporary folder, the form the opened local files are
    // expected to take so that they compare equal.
    QString page(const char* name) const { return QFileInfo(folder.file(QLatin1String(name))).absoluteFilePath(); }

    void expectNotAvailableBoxes(std::size_t count) const
    {
        // ASSERT_EQ here returns only from this helper, so the calling test goes on after a count
        // mismatch.
        ASSERT_EQ(prompter.requests().size(), count);
        for (const PromptRequest& r : prompter.requests()) {
            EXPECT_EQ(r.text, QStringLiteral("Help is not available for this topic."));
            EXPECT_EQ(r.caption, QStringLiteral("ORVO Lab"));
        }
    }

    TempFolder folder;
    RecordingPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    ScopedHelpFolder scopedFolder{folder.path()};
    std::vector<QUrl> urls;
    // Set to false to make the opener report that nothing could show the page.
    bool openerSucceeds = true;
    ScopedHelpOpener scopedOpener{[this](const QUrl& url) {
        urls.push_back(url);
        return openerSucceeds;
    }};
};

TEST_F(HelpTest, ContextsOpenTheirPages)
{
    // Numeric contexts map to <number>.html, the contents to index.html, and a named page to
    // <name>.html, each passed on as a local file URL.
    EXPECT_TRUE(ShowHelp(7421));
    EXPECT_TRUE(ShowHelp(87));
    EXPECT_TRUE(ShowHelpContents());
    EXPECT_TRUE(ShowHelpPage(QString::fromLatin1(kCreateAdministratorHelpPage)));
    EXPECT_EQ(opened(),
              (QStringList{page("7421.html"), page("87.html"), page("index.html"), page("create-administrator.html")}));
    for (const QUrl& url : urls)
        EXPECT_TRUE(url.isLocalFile());
    expectNotAvailableBoxes(0);
}

TEST_F(HelpTest, AMissingPageGivesOneBoxAndOpensNothing)
{
    // No 7422.html was written, so the opener is never called.
    EXPECT_FALSE(ShowHelp(7422));
    EXPECT_TRUE(urls.empty());
    expectNotAvailableBoxes(1);
}

TEST_F(HelpTest, APageNameNeverLeavesTheHelpFolder)
{
    // The file exists, but only a plain page name is looked up.
    for (const char* name : {"sub/inner", "sub\\inner", "../index", "", ".hidden"})
        EXPECT_FALSE(ShowHelpPage(QLatin1String(name))) << name;
    EXPECT_TRUE(urls.empty());
    // One box for each of the five refused names.
    expectNotAvailableBoxes(5);
}

TEST_F(HelpTest, ABrowserThatCannotOpenThePageIsReported)
{
    openerSucceeds = false;
    EXPECT_FALSE(ShowHelp(87));
    EXPECT_EQ(urls.size(), 1u);
    // The page is there: the box says what is missing instead.
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].text, QStringLiteral("No program was found to show the help page."));
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("ORVO Lab"));
}

TEST_F(HelpTest, AMissingHelpFolderGivesTheBox)
{
    // Points the help folder at a path that was never made, so even the index is missing.
    SetHelpFolder(folder.file(QStringLiteral("nowhere")));
    EXPECT_FALSE(ShowHelpContents());
    EXPECT_TRUE(urls.empty());
    expectNotAvailableBoxes(1);
}

// The pages that ship with the program: every help context the shell uses has
// one, and each is a small HTML page with a title.
TEST(HelpPages, EveryContextOfTheShellHasAPage)
{
    // The list below names each context the shell is expected to ask for.
    const QDir helpFolder(orvo::test::FixturePath(QStringLiteral("../../help")));
    for (const char* name :
         {"index", "87", "7421", "7422", "123", "122", "create-administrator", "7485", "7487", "124"}) {
        SCOPED_TRACE(name);
        QFile file(helpFolder.filePath(QLatin1String(name) + QStringLiteral(".html")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<title>")));
        EXPECT_TRUE(text.contains(QStringLiteral("</html>")));
    }
}

}  // namespace
