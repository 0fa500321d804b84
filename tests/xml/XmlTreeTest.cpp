/*
 * Exercises the in-memory tree of ZEMOXmlParser without any file: where document-level AddElement
 * attaches new elements, null results for bad indexes, exact-match lookups, the entity Translate
 * table, Clear, and tearing down a very deep tree. Each test builds its own document and checks it
 * through accessors or the compact Dump form.
 */
#include "xml/XmlParserElement.h"
#include "xml/ZEMOXmlParser.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvo {
namespace {

TEST(XmlTree, DocumentAddElementNestsUnderTheOpenElement)
{
    ZEMOXmlParser document;
    auto* a = document.AddElement("a");
    auto* b = document.AddElement("b");
    ASSERT_EQ(document.GetElementCount(), 1);
    EXPECT_EQ(document.GetElement(0), a);
    ASSERT_EQ(a->GetElementCount(), 1);
    EXPECT_EQ(a->GetElement(0), b);
    // An element's own AddElement leaves the open element as it was.
    b->AddElement("c");
    // Dump gives "a{b{c,d}}", so document-level AddElement("b") left b open and "d" lands under b,
    // not under a.
    document.AddElement("d");
    EXPECT_EQ(test::Dump(document), "a{b{c,d}}");
}

TEST(XmlTree, IndexesOutOfRangeGiveNull)
{
    ZEMOXmlParser document;
    auto* root = document.AddElement("root");
    root->AddElement("child");
    root->AddAttribute("name", "value");
    EXPECT_EQ(document.GetElement(1), nullptr);
    // unsigned(-1) is the largest unsigned value; it must give null like any other index past the
    // end.
    EXPECT_EQ(document.GetElement(unsigned(-1)), nullptr);
    EXPECT_EQ(root->GetElement(1), nullptr);
    EXPECT_EQ(root->GetElement(unsigned(-1)), nullptr);
    EXPECT_EQ(root->GetAttribute(1), nullptr);
    EXPECT_EQ(root->GetAttribute(unsigned(-1)), nullptr);
}

TEST(XmlTree, FindIsExactAndTakesTheFirstOfDuplicates)
{
    ZEMOXmlParser document;
    auto* root = document.AddElement("tables");
    root->AddElement("table");
    root->AddElement("entry");
    root->AddElement("entry");
    root->AddAttribute("name", "1");
    root->AddAttribute("name", "2");
    // Lookups are case-sensitive and give -1 when nothing matches.
    EXPECT_EQ(root->FindElement("Table"), -1);
    EXPECT_EQ(root->FindElement("table"), 0);
    // With two "entry" children, the first one's index, 1, is returned.
    EXPECT_EQ(root->FindElement("entry"), 1);
    EXPECT_EQ(root->FindAttribute("name"), 0);
    EXPECT_EQ(root->FindAttribute("Name"), -1);
    // A second "name" attribute is kept beside the first rather than replacing it.
    EXPECT_EQ(root->GetAttributeCount(), 2);
}

TEST(XmlTree, TranslateUsesTheEntityTableBothWays)
{
    const ZEMOXmlParser document;
    // Entity names map to their characters and those characters map to escaped forms; an unknown
    // name, an empty key and an upper-case name come back unchanged.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"lt", "<"},      {"gt", ">"},   {"amp", "&"},   {"apos", "'"},   {"quot", "\""},
        {"<", "&lt;"},    {">", "&gt;"}, {"&", "&amp;"}, {"'", "&apos;"}, {"\"", "&quot;"},
        {"nbsp", "nbsp"}, {"", ""},      {"LT", "LT"},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(document.Translate(key), value) << key.constData();
}

TEST(XmlTree, ClearEmptiesRootsAndOpenStack)
{
    ZEMOXmlParser document;
    document.AddElement("a");
    document.Clear();
    EXPECT_EQ(document.GetElementCount(), 0);
    document.AddElement("b");  // nothing is open any more: a new root
    EXPECT_EQ(test::Dump(document), "b");
}

TEST(XmlTree, AVeryDeepTreeIsDestroyedWithoutExhaustingTheStack)
{
    // A million levels would overflow any stack if each level's destructor
    // destroyed its children recursively.
    constexpr int Depth = 1'000'000;
    auto document = std::make_unique<ZEMOXmlParser>();
    ZEMOXmlParserBase::Element* element = document->AddElement("a");
    for (int i = 1; i < Depth; ++i)
        element = element->AddElement("a");
    // An attribute on the deepest element puts attribute teardown at the bottom of the chain too.
    element->AddAttribute("x", "1");
    EXPECT_EQ(document->CountAllElements(), Depth);
    document->Clear();
    EXPECT_EQ(document->GetElementCount(), 0);

    // The second chain is left to the destructor rather than Clear, so both teardown paths meet a
    // million levels.
    element = document->AddElement("a");
    for (int i = 1; i < Depth; ++i)
        element = element->AddElement("a");
    document.reset();
}

}  // namespace
}  // namespace orvo
