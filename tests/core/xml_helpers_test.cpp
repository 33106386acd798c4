/*
 * Tests helpers over TinyXML: finding children, reading and writing attributes in several
 * encodings, and parsing text under limits. TiWithinLimits scans the raw markup, and
 * TiParseDocument refuses text beyond its limits by returning false. The tests look at doc.Error()
 * separately from that result. Elements belong to their document, so the pointers used here are
 * valid only while it lives.
 */
#include "core/files/xml_helpers.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace vuvo {
namespace {

TEST(XmlHelpers, ChildrenByName) {
    TiXmlDocument doc;
    ASSERT_TRUE(TiParseDocument(doc, "<p><a i='1'/><b/><a i='2' k='x'/><c/>text<!--n--><a i='3' k='x'/></p>", {}));
    ASSERT_FALSE(doc.Error());
    TiXmlElement* p = doc.FirstChildElement("p");
    EXPECT_EQ(TiChildNum(p, "a"), 3);
    EXPECT_EQ(TiChildNum(p, "z"), 0);
    // The index starts at 0 and counts only children of the given name, so b, c, the text and the
    // comment are skipped and index 2 is the element with i='3'.
    EXPECT_EQ(Attribute(TiChildElement(p, "a", 2), "i"), "3");
    EXPECT_EQ(TiChildElement(p, "a", 3), nullptr);
    EXPECT_EQ(TiChildElement(p, "a", -1), nullptr);
    EXPECT_EQ(Attribute(TiLastChild(p, "a"), "i"), "3");
    EXPECT_EQ(TiLastChild(p, "z"), nullptr);
    // Two children carry k='x'; the first in document order wins.
    EXPECT_EQ(Attribute(TiChildElement(p, "a", "k", "x"), "i"), "2");
    EXPECT_EQ(TiChildElement(p, "a", "k", "y"), nullptr);
    EXPECT_EQ(TiChildElement(p, "b", "k", ""), nullptr) << "a missing attribute does not equal the empty text";
}

TEST(XmlHelpers, AttributesInEveryEncoding) {
    TiXmlElement e("e");
    e.SetAttribute("empty", "");
    EXPECT_EQ(Attribute(&e, "empty"), "");
    EXPECT_EQ(Attribute(&e, "missing"), "");
    EXPECT_EQ(AttributeUnicode(&e, "missing"), u"");

    std::u16string text = u"ページ \U0001F600 <&\"'>";
    SetAttributeUnicode(&e, "w", text);
    EXPECT_EQ(AttributeUnicode(&e, "w"), text);
    // Attribute gives the stored UTF-8 with markup characters as plain text, not as entities.
    EXPECT_EQ(Attribute(&e, "w"), "\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8 \xF0\x9F\x98\x80 <&\"'>");
    SetAttributeNstring(&e, "n", u"\u00E9");
    EXPECT_EQ(AttributeNstring(&e, "n"), u"\u00E9");
    EXPECT_EQ(AttributeSJIS(&e, "n"), "?") << "a character the code page lacks";
    SetAttributeSJIS(&e, "s", "plain");
    EXPECT_EQ(Attribute(&e, "s"), "plain");
    SetAttributeSJIS(&e, "s", "again");
    EXPECT_EQ(Attribute(&e, "s"), "again") << "setting replaces";
}

TEST(XmlHelpers, LimitsFollowTheMarkup) {
    TiLimits two;
    two.maxDepth = 2;
    two.maxAttributes = 2;
    // Depth counts open elements, not their total: each b is at level 2 and is closed before the
    // next begins, and the second a starts again at level 1.
    EXPECT_TRUE(TiWithinLimits("<a><b/><b x='1' y='2'/></a><a/>", two));
    EXPECT_FALSE(TiWithinLimits("<a><b><c/></b></a>", two));
    EXPECT_FALSE(TiWithinLimits("<a x='1' y='2' z='3'/>", two));
    EXPECT_TRUE(TiWithinLimits("<a><!-- <b><c><d> --><![CDATA[<b><c><d>]]><b v='/>'></b></a>", two))
        << "markup inside comments, CDATA and quoted values does not count";
    EXPECT_TRUE(TiWithinLimits("<?xml version='1.0'?><!DOCTYPE a><a><b/></a>", two));
    // Counting the equals signs inside the quotes would make three attributes and exceed the limit
    // of two.
    EXPECT_TRUE(TiWithinLimits("<a x='=='/>", two));
    // A declaration hides '>' and end tags only inside its version, encoding and standalone values.
    EXPECT_FALSE(TiWithinLimits("<a><a><?xml version='</a></a>'?><a/>", two));
    // foo is not one of the three known values, so the first > ends the declaration and the three
    // a tags after it count as nested. The upper-case XML is recognised as well.
    EXPECT_FALSE(TiWithinLimits("<?XML foo='x><a><a><a>'?>", two));
    EXPECT_TRUE(TiWithinLimits("<?xml version=\"1.0\" encoding='<a><a><a>' ?><a><b/></a>", two));

    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    TiXmlDocument doc;
    // Default limits already refuse this depth.
    EXPECT_FALSE(TiParseDocument(doc, deep, {})) << "would overflow the parser's stack";
    TiLimits small;
    small.maxBytes = 10;
    // The text is 17 bytes long against a limit of 10.
    EXPECT_FALSE(TiParseDocument(doc, "<a>0123456789</a>", small));
}

TEST(XmlHelpers, ParseLikeAFile) {
    TiXmlDocument doc;
    // A byte order mark and Windows line ends must not disturb parsing.
    ASSERT_TRUE(TiParseDocument(doc, "\xEF\xBB\xBF<r a='x\r\ny'>\r\n<c/></r>", {}));
    EXPECT_FALSE(doc.Error());
    EXPECT_NE(doc.FirstChildElement("r"), nullptr);
    TiXmlDocument cut;
    // The length 16 keeps the zero and the 4 bytes after it in the string: 11 + 1 + 4. Without it
    // the literal would end at the zero and the test would prove nothing.
    ASSERT_TRUE(TiParseDocument(cut, std::string("<r><c/></r>\0<x/>", 16), {}));
    EXPECT_FALSE(cut.Error()) << "reading stops at a zero byte";
    TiXmlDocument latin;
    // In UTF-8 the byte E9 would announce two more bytes, but here a quote and a slash follow. The
    // value must come back byte for byte and end only at its own single quote.
    ASSERT_TRUE(TiParseDocument(latin, "<r v='caf\xE9\"/>' w='1'/>", {}));
    EXPECT_EQ(Attribute(latin.FirstChildElement("r"), "v"), "caf\xE9\"/>");
}

}  // namespace
}  // namespace vuvo
