/*
 * Tests the reading side of ZEMOXmlParser through the fixture's Load, which calls LoadBytes with a
 * path in a fresh temporary folder and one document per test. Table-driven tests pin what is
 * accepted and how it dumps, the exact report texts with their line numbers, and that any input
 * cut short reports an unexpected file termination. Further tests bound the lengths of names and
 * values, the nesting depth and the file size, and check how missing, non-regular and read-only
 * files are handled.
 */
#include "xml/XmlParseError.h"
#include "xml/ZEMOXmlParser.h"

#include "XmlTestSupport.h"
#include "support/NamedPipe.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace orvo {
namespace {

using test::Dump;
using test::LoadBytes;

// Each test gets its own folder and document; within one test the document is reused, so later
// loads see state that loads keep, such as the line counter.
class XmlReaderTest : public ::testing::Test {
protected:
    test::LoadOutcome Load(const QByteArray& bytes) { return LoadBytes(document, path, bytes); }
    // A report with the file name filled in for "%F".
    QByteArray Report(QByteArray text) const { return text.replace("%F", QFile::encodeName(path)); }

    test::TempFolder folder;
    // folder is declared before path, so it is already built when path is computed; swapping the
    // two members would build path from an unconstructed folder.
    QString path = folder.file("in.xml");
    ZEMOXmlParser document;
};

// input is loaded as the whole file; tree is the expected Dump of the document afterwards.
struct AcceptedCase {
    const char* what;
    QByteArray input;
    QByteArray tree;
};

TEST_F(XmlReaderTest, AcceptedForms)
{
    // The cases fix the parser's current behaviour, lenient forms included, so a change in any of
    // them shows up as a failure. In the Dump form a name is followed by [attributes], ="value"
    // and {children}, and roots are separated by a blank.
    const AcceptedCase cases[] = {
        {"empty file", "", ""},
        {"blanks and line ends only", " \r\n\t\n", ""},
        {"declaration, document type, comment",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE a>\n<!-- a comment -->\n<a></a>", "a"},
        {"byte-order mark", "\xEF\xBB\xBF<a>x</a>", "a=\"x\""},
        {"empty elements, the second with an attribute", "<r><a/><b x=\"1\"/></r>", "r{a,b[x=1]}"},
        {"blanks inside the empty-element close", "<a/ \t>", "a"},
        {"underscore after the first letter", "<a_b></a_b>", "a_b"},
        {"line break inside a name joins it", "<ab\ncd></abcd>", "abcd"},
        {"attributes in order, duplicates kept", "<a x=\"1\" y=\"2\" x=\"3\"></a>", "a[x=1,y=2,x=3]"},
        {"words of an attribute name run together", "<a x y=\"1\"></a>", "a[xy=1]"},
        {"bytes before the quote are skipped", "<a x= 'no' \"yes\"></a>", "a[x=yes]"},
        {"apostrophes do not delimit a value", "<a x='1' y=\"2\"></a>", "a[x=2]"},
        {"backslash escapes in a value", "<a x=\"say \\\"hi\\\" \\q \\\\\"/>", "a[x=say \"hi\" q \\]"},
        {"entities stay as written in a value", "<a x=\"&amp;'\"/>", "a[x=&amp;']"},
        {"text trimmed, entity decoded", "<a>  fish &amp; chips \t</a>", "a=\"fish & chips\""},
        {"the five entities", "<a>&lt;&gt;&amp;&apos;&quot;</a>", "a=\"<>&'\"\""},
        {"unknown and numeric references keep their name", "<a>&nbsp;&#233;&;</a>", "a=\"nbsp#233\""},
        {"lines of a text joined", "<a>one\ntwo</a>", "a=\"onetwo\""},
        {"carriage return stays in a text", "<a>one\r\ntwo</a>", "a=\"one\rtwo\""},
        {"bytes above 0x7F kept", "<a>Caf\xE9 \xC3\xA9</a>", "a=\"Caf\xE9 \xC3\xA9\""},
        {"value is the text before the first child", "<a> note <b>x</b>\n  </a>", "a=\"note\"{b=\"x\"}"},
        {"blanks and comments between children", "<a><b/> <!-- c -->\n<c/></a>", "a{b,c}"},
        {"several roots", "<a/>\n<b></b>", "a b"},
        {"\"->\" does not end a declaration", "<!DOCTYPE a -> b><a/>", "a"},
        {"comment inside a declaration", "<!DOCTYPE a --c--><a/>", "a"},
        {"table data",
         "<tables><table name=\"LX_Lab\"><entry><column name=\"Key\">7_1</column></entry></table></tables>",
         "tables{table[name=LX_Lab]{entry{column[name=Key]=\"7_1\"}}}"},
    };
    // One document serves every case; this holds because each load starts from an empty document.
    for (const auto& c : cases) {
        const auto outcome = Load(c.input);
        EXPECT_TRUE(outcome.result) << c.what;
        EXPECT_EQ(outcome.error, QByteArray()) << c.what;
        EXPECT_EQ(Dump(document), c.tree) << c.what;
    }
}

struct ReportCase {
    const char* what;
    QByteArray input;
    QByteArray report;  // "%F" stands for the file name
};

TEST_F(XmlReaderTest, ReportsWithTheirTextsAndLines)
{
    // Line numbers count the line ends before the error, starting at 0: in "<a>\n<b>\n\n</c></a>"
    // three line ends come before "</c>", so the report says (3).
    const ReportCase cases[] = {
        {"blank after \"<\"", "< a/>", "XML document is not well-formed"},
        {"digit after \"<\"", "<1/>", "XML document is not well-formed"},
        {"blank before \">\" of a start tag", "<a >", "[Parser Error]%F(0): Unexpected '>' encountered."},
        {"blank before \"/>\"", "<a x=\"1\" />", "[Parser Error]%F(0): Unexpected '/' encountered."},
        {"digit in an element name", "<a1></a1>", "[Parser Error]%F(0): Unexpected '1' encountered."},
        {"hyphen in an element name", "<a-b/>", "[Parser Error]%F(0): Unexpected '-' encountered."},
        {"underscore in an attribute name", "<a x_y=\"1\"/>", "[Parser Error]%F(0): Unexpected '_' encountered."},
        {"attribute without value", "<a x>", "[Parser Error]%F(0): Unexpected '>' encountered."},
        {"attributes on two lines", "<a x=\"1\"\ny=\"2\"/>", "XML document is not well-formed"},
        {"no blank between attributes", "<a x=\"1\"y=\"2\"/>", "XML document is not well-formed"},
        {"line end in an empty-element close", "<a/\n>", "[Parser Error]%F(0): Unexpected '\n' encountered."},
        {"text outside an element", "\n\nhello", "[Parser Error]%F(2): Unexpected 'h' encountered."},
        {"text after a child", "<a>\n<b/>\ntext</a>", "[Parser Error]%F(2): Unexpected 't' encountered."},
        {"tag mismatch", "<a>\n<b>\n\n</c></a>", "[Parser Error]%F(3): expected tag 'b' got tag 'c'"},
        {"end tag with nothing open", "\n</a>", "[Parser Error]%F(1): Unexpected '>' encountered."},
        {"blank in an end tag", "<a></a >", "[Parser Error]%F(0): Unexpected ' ' encountered."},
        {"question mark not followed by \">\"", "<?xml version=\"1.0\"?x>", "Expected '>' got 'x'"},
        {"double dash inside a comment", "<!-- a -- b -->", "[Parser Error]%F(0): Unexpected ' ' encountered."},
        {"three dashes end no comment", "<!-- a --->", "[Parser Error]%F(0): Unexpected '-' encountered."},
        {"lines in a start tag and a declaration count", "<!DOCTYPE\nx>\n<a\nb x\n=\"1\" y=\"2\" >",
         "[Parser Error]%F(4): Unexpected '>' encountered."},
    };
    for (const auto& c : cases) {
        ZEMOXmlParser fresh;  // the line counter goes on over loads of one document
        const auto outcome = LoadBytes(fresh, path, c.input);
        EXPECT_EQ(outcome.error, Report(c.report)) << c.what;
    }
}

TEST_F(XmlReaderTest, FileEndingInsideAnythingOpenIsUnexpectedTermination)
{
    // Each input stops inside a tag, a text, a reference, a comment, a processing instruction or a
    // declaration, or with an element still open, as in "<a><b/>\n" where a is never closed.
    const QByteArray cases[] = {
        "<a>",
        "<a>text",
        "<a><b></b>",
        "<a><b/>\n",
        "<",
        "<a",
        "<a x",
        "<a x=",
        "<a x=\"1",
        "<a x=\"1\"",
        "<a/",
        "<a></a",
        "<a>&amp",
        "<!-- comment",
        "<!-- comment -",
        "<!-- comment --",
        "<?xml version",
        "<?xml ?",
        "<!DOCTYPE a",
        "<!DOCTYPE a -",
    };
    for (const auto& input : cases) {
        const auto outcome = Load(input);
        EXPECT_EQ(outcome.error, "Unexpected file termination") << input.constData();
    }
}

TEST_F(XmlReaderTest, AfterAReportTheElementsReadSoFarStay)
{
    // The end tag "</d>" does not match "c", yet a with its attribute, b with its value and c all
    // stay in the document.
    EXPECT_FALSE(Load("<a x=\"1\"><b>v</b><c></d>").error.isEmpty());
    EXPECT_EQ(Dump(document), "a[x=1]{b=\"v\",c}");
    ASSERT_TRUE(Load("<z/>").result);
    EXPECT_EQ(Dump(document), "z");  // a new load starts from an empty document
}

TEST_F(XmlReaderTest, NamesAndValuesUpTo255Bytes)
{
    const QByteArray n255(255, 'n');
    const QByteArray n256(256, 'n');
    const QByteArray v255(255, '7');
    const QByteArray v256(256, '7');
    const QByteArray notWellFormed = "XML document is not well-formed";

    // 255 bytes is the longest accepted element name, attribute name and attribute value, all
    // three tested in one load.
    ASSERT_TRUE(Load("<" + n255 + " " + n255 + "=\"" + v255 + "\"></" + n255 + ">").result);
    const auto* root = document.GetElement(0);
    EXPECT_EQ(root->GetName(), n255);
    EXPECT_EQ(root->GetAttribute(0)->GetName(), n255);
    EXPECT_EQ(root->GetAttribute(0)->GetValue(), v255);
    EXPECT_TRUE(Load("<a>&" + n255 + ";</a>").result);

    // At 256 bytes each of these places, end-tag names and entity names included, reports not
    // well-formed.
    EXPECT_EQ(Load("<" + n256 + "/>").error, notWellFormed);
    EXPECT_EQ(Load("<a " + n256 + "=\"1\"/>").error, notWellFormed);
    EXPECT_EQ(Load("<a x=\"" + v256 + "\"/>").error, notWellFormed);
    EXPECT_EQ(Load("<a></" + n256 + ">").error, notWellFormed);
    EXPECT_EQ(Load("<a>&" + n256 + ";</a>").error, notWellFormed);

    // Element text has no limit.
    const QByteArray text(100'000, 't');
    ASSERT_TRUE(Load("<a>" + text + "</a>").result);
    EXPECT_EQ(document.GetElement(0)->GetValue(), text);
}

TEST_F(XmlReaderTest, NestingIsBoundedAt1024Levels)
{
    auto nested = [](int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); };
    // Exactly MaxReadDepth nested elements load and are all counted by CountAllElements; one more
    // level is refused.
    ASSERT_TRUE(Load(nested(ZEMOXmlParser::MaxReadDepth)).result);
    EXPECT_EQ(document.CountAllElements(), ZEMOXmlParser::MaxReadDepth);
    EXPECT_EQ(Load(nested(ZEMOXmlParser::MaxReadDepth + 1)).error, "XML document is not well-formed");
}

TEST_F(XmlReaderTest, AMegabyteOfNestedElementsIsAnErrorNotACrash)
{
    // 350,000 open tags, about a megabyte, must stop at the depth bound with a report, while
    // 250,000 sibling elements never nest and all load as roots.
    EXPECT_EQ(Load(QByteArray("<a>").repeated(350'000)).error, "XML document is not well-formed");
    EXPECT_EQ(Load(QByteArray("<a/>").repeated(250'000)).error, QByteArray());
    EXPECT_EQ(document.GetElementCount(), 250'000);
}

// A file larger than the caller allows is refused before it is read.
TEST_F(XmlReaderTest, ReadsNoMoreBytesThanItsLimit)
{
    const QByteArray bytes = "<a/>" + QByteArray(200'000, ' ');
    // Load leaves the 200,004 bytes in the file at path; loading it again with a limit of exactly
    // its size works, and a limit one byte lower throws XmlFileTooLarge and leaves no elements.
    ASSERT_TRUE(Load(bytes).result);
    EXPECT_TRUE(document.LoadFromFile(path, bytes.size()));
    EXPECT_EQ(document.GetElementCount(), 1);
    EXPECT_THROW(document.LoadFromFile(path, bytes.size() - 1), XmlFileTooLarge);
    EXPECT_EQ(document.GetElementCount(), 0);
}

TEST_F(XmlReaderTest, MissingOrUnreadableFileGivesFalseWithoutReport)
{
    // OpenFailure holds the system's error text with a final full stop, here the text for ENOENT.
    EXPECT_FALSE(document.LoadFromFile(folder.file("missing.xml")));
    EXPECT_EQ(document.OpenFailure(), QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char('.'));
    EXPECT_FALSE(document.LoadFromFile(folder.path()));
    EXPECT_EQ(document.OpenFailure(), QStringLiteral("it is not a regular file."));
    // Neither failed load leaves a file name behind, and the successful load clears OpenFailure.
    EXPECT_EQ(document.GetFileName(), QString());
    test::WriteFileBytes(path, "<a/>");
    ASSERT_TRUE(document.LoadFromFile(path));
    EXPECT_EQ(document.OpenFailure(), QString());
}

// Only a regular file is read: opening a named pipe would wait for a writer
// for as long as none comes, and a device may hand out bytes without end.
TEST_F(XmlReaderTest, ANamedPipeOrADeviceIsRefusedWithoutWaiting)
{
    test::NamedPipe pipe(folder.file("pipe.xml"));
    for (const QString& name : {pipe.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(name.toStdString());
        test::LoadOutcome outcome;
        try {
            // The limit is 1,048,576 bytes; a parse report would be caught here, and none is
            // expected because the file must be refused before anything is read.
            outcome.result = document.LoadFromFile(name, 1 << 20);
        } catch (const XmlParseError& error) {
            outcome.error = error.bytes();
        }
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.error, QByteArray());
        EXPECT_EQ(document.OpenFailure(), QStringLiteral("it is not a regular file."));
    }
    EXPECT_FALSE(pipe.readerWaited()) << "the reader waited on the pipe until its writer came";
}

TEST_F(XmlReaderTest, ReadOnlyFileLoadsAndKeepsItsName)
{
    test::WriteFileBytes(path, "<a>1</a>");
    // Only read permission is left, so the load succeeds only if it opens the file for reading
    // alone.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(document.LoadFromFile(path));
    EXPECT_EQ(Dump(document), "a=\"1\"");
    EXPECT_EQ(document.GetFileName(), path);
}

TEST_F(XmlReaderTest, LineCounterGoesOnOverLoadsOfOneDocument)
{
    ASSERT_TRUE(Load("<a>\n\n</a>\n").result);
    EXPECT_EQ(document.GetLineNumber(), 3);
    // The first load counted three line ends, so the error on the second line of this load is
    // reported at 4 rather than 1.
    EXPECT_EQ(Load("\n<a></b>").error, Report("[Parser Error]%F(4): expected tag 'a' got tag 'b'"));
}

}  // namespace
}  // namespace orvo
