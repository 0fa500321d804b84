/*
 * Checks the exact bytes SaveToFile writes and how saving fails. The output starts with an XML
 * declaration, uses CRLF line ends and one tab per nesting level, escapes element values but not
 * attribute values, and keeps non-UTF-8 bytes as they are. A tree 64 levels deep is written, but
 * one level more is refused. Progress callbacks come once for the document per root and once per
 * element, and can cancel the save. Cancelling, refused writes and files that cannot be made
 * return false, create no target file, and leave an earlier file with the same name unchanged.
 */
#include "xml/ZEMOXmlParser.h"

#include "XmlTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace orvo {
namespace {

using test::Dump;
using test::ReadFileBytes;
using test::WriteFileBytes;

// An empty document's file consists of this declaration line alone.
const QByteArray DeclarationLine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

class XmlWriterTest : public ::testing::Test {
protected:
    // A chain of elements "e" nested levels deep.
    void BuildChain(int levels)
    {
        // The root comes from the document and each later level from the previous element, so a
        // call with levels = 3 gives e{e{e}}.
        ZEMOXmlParserBase::Element* element = document.AddElement("e");
        for (int i = 1; i < levels; ++i)
            element = element->AddElement("e");
    }
    // Whatever is in the folder besides the files the test made itself.
    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Declared before path, because path is initialised from folder and members are built in
    // declaration order.
    test::TempFolder folder;
    QString path = folder.file("out.xml");
    ZEMOXmlParser document;
};

TEST_F(XmlWriterTest, WritesTheBytesOfTheFixture)
{
    auto* root = document.AddElement("LabResult");
    root->AddAttribute("kind", "a<b & 'c'");  // attribute values are not escaped
    root->AddElement("ProjectID")->SetValue("P&1");
    root->AddElement("Empty");
    root->AddElement("Escapes")->SetValue("<>&'\"");
    root->AddElement("Name")->SetValue("Caf\xE9");  // one byte, not UTF-8
    auto* tables = root->AddElement("tables");
    tables->SetValue("note");  // on its own line, indented like "tables"
    auto* table = tables->AddElement("table");
    table->AddAttribute("name", "LX_Lab");
    auto* entry = table->AddElement("entry");
    auto* key = entry->AddElement("column");
    key->AddAttribute("name", "LabSampleID");
    key->SetValue("7_12");
    auto* sequence = entry->AddElement("column");
    sequence->AddAttribute("name", "Sequence");
    sequence->SetValue("1");

    ASSERT_TRUE(document.SaveToFile(path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(test::FixturePath("xml/writer_expected.xml")));
    // A successful SaveToFile stores its path as the document's file name.
    EXPECT_EQ(document.GetFileName(), path);
    // Only the target is left in the folder, with no leftover from the save.
    EXPECT_EQ(Entries(), QStringList{"out.xml"});
}

TEST_F(XmlWriterTest, EmptyDocumentIsTheDeclarationAlone)
{
    ASSERT_TRUE(document.SaveToFile(path));
    EXPECT_EQ(ReadFileBytes(path), DeclarationLine);
}

TEST_F(XmlWriterTest, WhatItWritesReadsBackIntoTheSameTree)
{
    // Holds a text value with an entity, a self-closing element, an escaped leaf value, and a
    // second root after a newline.
    const QByteArray source = "<a x=\"1\" y=\"two words\">text &amp; more<b_c/><d>&lt;v&gt;</d></a>\n<r></r>";
    const QString in = folder.file("in.xml");
    WriteFileBytes(in, source);
    ASSERT_TRUE(document.LoadFromFile(in));
    const QByteArray tree = Dump(document);
    ASSERT_TRUE(document.SaveToFile(path));
    // The self-closing b_c comes back as an open/close pair. The value of a, which has children,
    // goes on its own line. Leaf values stay inline and are escaped again.
    EXPECT_EQ(ReadFileBytes(path), DeclarationLine
                  + "<a x=\"1\" y=\"two words\">\r\ntext &amp; more\r\n\t<b_c></b_c>\r\n\t<d>&lt;v&gt;</d>\r\n</a>\r\n"
                    "<r></r>\r\n");

    ZEMOXmlParser reread;
    ASSERT_TRUE(reread.LoadFromFile(path));
    EXPECT_EQ(Dump(reread), tree);
}

TEST_F(XmlWriterTest, LongValuesAndNamesAreWrittenWhole)
{
    // Larger than the writer's buffer, so written in pieces.
    const QByteArray text = QByteArray("a<b&c ").repeated(100'000);
    // Only the value is escaped; attribute x keeps the raw text, as the expected bytes show.
    const QByteArray escaped = QByteArray("a&lt;b&amp;c ").repeated(100'000);
    const QByteArray name(300'000, 'n');
    auto* root = document.AddElement("root");
    root->SetValue(text);
    auto* child = root->AddElement(name);
    child->AddAttribute("x", text);
    child->SetValue(text);
    ASSERT_TRUE(document.SaveToFile(path));
    EXPECT_EQ(ReadFileBytes(path), DeclarationLine + "<root>\r\n" + escaped + "\r\n\t<" + name + " x=\"" + text + "\">"
                                       + escaped + "</" + name + ">\r\n</root>\r\n");
}

TEST_F(XmlWriterTest, SixtyFourLevelsAreWrittenAndOneMoreIsRefused)
{
    // The root has zero tabs, so a 64-level chain ends with 63 tabs before its deepest element.
    BuildChain(ZEMOXmlParser::MaxWriteDepth);
    ASSERT_TRUE(document.SaveToFile(path));
    const QByteArray written = ReadFileBytes(path);
    EXPECT_TRUE(written.contains(QByteArray(63, '\t') + "<e></e>\r\n"));
    EXPECT_FALSE(written.contains(QByteArray(64, '\t')));

    document.Clear();
    BuildChain(ZEMOXmlParser::MaxWriteDepth + 1);
    const QString fresh = folder.file("fresh.xml");
    // The 65-level tree is refused before any file is created.
    EXPECT_FALSE(document.SaveToFile(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    // An earlier file of the same name is left as it was.
    EXPECT_FALSE(document.SaveToFile(path));
    EXPECT_EQ(ReadFileBytes(path), written);
    EXPECT_EQ(Entries(), QStringList{"out.xml"});
}

TEST_F(XmlWriterTest, SaveUsesTheStoredName)
{
    document.AddElement("a");
    document.SetFileName(path);
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(ReadFileBytes(path), DeclarationLine + "<a></a>\r\n");
}

// Copies every field of SXmlProgress for each call; the defaulted == lets whole call lists be
// compared.
struct ProgressCall {
    const void* object;
    int kind, phase, total, cancelOnEntry, reserved;
    bool operator==(const ProgressCall&) const = default;
};

TEST_F(XmlWriterTest, ProgressIsReportedOncePerRootAndElement)
{
    const QString in = folder.file("in.xml");
    WriteFileBytes(in, "<a><b/><c/></a><d/>");
    ASSERT_TRUE(document.LoadFromFile(in));
    const auto* a = document.GetElement(0);
    const auto* d = document.GetElement(1);

    std::vector<ProgressCall> calls;
    void* sender = &calls;
    ASSERT_TRUE(document.SaveToFileWithProgress(path, [&](void* from, SXmlProgress* p) {
        sender = from;
        calls.push_back({p->Object, p->Kind, p->Phase, p->Total, p->Cancel, p->Reserved});
    }));
    // The callback's first argument was null on the last call.
    EXPECT_EQ(sender, nullptr);
    // The first call has phase 0 and total 4, which is a, b, c and d. After it, the document
    // reports phase 1 before each root, and every element reports phase 1 once.
    const std::vector<ProgressCall> expected = {
        {&document, 1, 0, 4, 0, 0},
        {&document, 1, 1, 0, 0, 0},
        {a, 1, 1, 0, 0, 0},
        {a->GetElement(0), 1, 1, 0, 0, 0},
        {a->GetElement(1), 1, 1, 0, 0, 0},
        {&document, 1, 1, 0, 0, 0},
        {d, 1, 1, 0, 0, 0},
    };
    EXPECT_EQ(calls, expected);

    ZEMOXmlParser plain;
    ASSERT_TRUE(plain.LoadFromFile(in));
    const QString plainPath = folder.file("plain.xml");
    ASSERT_TRUE(plain.SaveToFile(plainPath));
    // Reporting progress does not change the bytes written.
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(plainPath));
}

TEST_F(XmlWriterTest, CancelLeavesNoFileAndAnEarlierFileUntouched)
{
    BuildChain(3);
    // A three-level chain gives five calls: phase 0, the document, and three elements. Cancelling
    // at calls 2 to 4 stops the save at different points.
    for (int cancelAt : {2, 3, 4}) {
        const QString target = folder.file(QStringLiteral("cancel%1.xml").arg(cancelAt));
        int call = 0;
        auto cancel = [&](void*, SXmlProgress* p) {
            if (++call == cancelAt)
                p->Cancel = 1;
        };
        EXPECT_FALSE(document.SaveToFileWithProgress(target, cancel));
        // The save stops at the call that sets Cancel, so no further calls follow.
        EXPECT_EQ(call, cancelAt);
        EXPECT_FALSE(QFile::exists(target)) << cancelAt;
    }
    WriteFileBytes(path, "earlier");
    int call = 0;
    // Cancel becomes 1 only on the second call, which is the document's phase-1 report.
    EXPECT_FALSE(document.SaveToFileWithProgress(path, [&](void*, SXmlProgress* p) { p->Cancel = ++call == 2; }));
    EXPECT_EQ(ReadFileBytes(path), "earlier");
    EXPECT_EQ(Entries(), QStringList{"out.xml"});
}

TEST_F(XmlWriterTest, WriteErrorReturnsFalseAndLeavesAnEarlierFileUntouched)
{
    // A file-size limit makes the system refuse writes past it, as a full disk
    // would; it holds for root too, unlike folder permissions.
    WriteFileBytes(path, "earlier");
    // About 20,000 lines of roughly 30 bytes each is some 600 KB, far past the 64 KiB limit set
    // below.
    auto* root = document.AddElement("tables");
    for (int i = 0; i < 20'000; ++i)
        root->AddElement("column")->SetValue("some value");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would otherwise end the process when the limit is hit; ignoring it turns the refusal
    // into a failed write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved1 = document.SaveToFile(path);
    int calls = 0;
    const bool saved2 = document.SaveToFileWithProgress(path, [&](void*, SXmlProgress*) { ++calls; });
    // The old limit and handler are restored before any EXPECT, so later writes by the test run
    // are not capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(saved2);
    // Progress ran, so the file was made and the failure came while writing, not while opening.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(ReadFileBytes(path), "earlier");
    EXPECT_EQ(Entries(), QStringList{"out.xml"});  // no temporary file left behind
}

TEST_F(XmlWriterTest, FileThatCannotBeMadeReturnsFalseWithoutProgress)
{
    document.AddElement("a");
    // A folder that is in fact a file cannot take a file, whoever runs the test.
    const QString notAFolder = folder.file("plain");
    WriteFileBytes(notAFolder, "x");
    // A path under a regular file cannot be opened, so the save fails before writing.
    EXPECT_FALSE(document.SaveToFile(notAFolder + "/out.xml"));
    EXPECT_FALSE(document.SaveToFileWithProgress(notAFolder + "/out.xml", [](void*, SXmlProgress*) {
        ADD_FAILURE() << "no progress when the file cannot be made";
    }));
    EXPECT_EQ(ReadFileBytes(notAFolder), "x");
}

TEST_F(XmlWriterTest, UnwritableFolderReturnsFalseAndLeavesAnEarlierFileUntouched)
{
    document.AddElement("a");
    const QString locked = folder.file("locked");
    ASSERT_TRUE(QDir(folder.path()).mkdir("locked"));
    const QString target = locked + "/out.xml";
    WriteFileBytes(target, "earlier");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores folder permissions, so the test checks whether the lock really binds before
    // judging the result.
    const bool refused = ::access(QFile::encodeName(locked).constData(), W_OK) != 0;
    const bool result = document.SaveToFile(target);
    // Write permission is restored before a skip or any expectation, so the temporary folder can
    // still be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!refused)
        GTEST_SKIP() << "folder permissions do not bind this user (root)";
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadFileBytes(target), "earlier");
}

}  // namespace
}  // namespace orvo
