/*
 * Checks how a text balloon is written to and read from an XML element. Writing turns properties
 * into attributes in a fixed order and each line into a child; reading starts from an existing
 * balloon and changes only what it accepts. The charset is not written: it comes from the font
 * list by name, so the list must be filled before reading.
 */
#include <tinyxml.h>

#include <gtest/gtest.h>

#include "fixed_backend_fixture.h"
#include "vector/text/font_list.h"
#include "vector/text/text_balloon.h"

namespace vuvo {
namespace {

using TextPropertyTest = FixedTextTest;

std::string Print(const TiXmlElement& e) {
    TiXmlPrinter printer;
    // Without indents and line breaks the element prints as one string that can be compared whole.
    printer.SetIndent("");
    printer.SetLineBreak("");
    e.Accept(&printer);
    return printer.CStr();
}

// The balloon given as start supplies the values that remain when an attribute is absent or
// refused; the document has to live until the read is over, as it owns the element.
CTextBalloon Read(const char* xml, const CTextBalloon& start = CTextBalloon()) {
    TiXmlDocument doc;
    doc.Parse(xml);
    CFontList fonts;
    fonts.ListUpFonts(true);
    CTextBalloon b = start;
    GetTextProperty(doc.RootElement(), &b, fonts);
    return b;
}

TEST_F(TextPropertyTest, WritesAttributesInOrderWithLinesAsChildren) {
    CTextBalloon b;
    b.SetFont(u"ＭＳ Ｐゴシック", 128);
    b.unit = kTextUnitPixel;
    b.charSize = 12.5;
    b.charMargin = 0.3;
    b.lineMargin = -2;
    b.column = true;
    b.italic = true;
    b.align = kTextAlignEnd;
    b.rotRad = 0.1234567;
    b.AddLine(u"あ<b>");
    b.AddLine(u"");
    TiXmlElement e("S");
    SetTextProperty(&e, b);
    // The end alignment is written as "bottom", the angle keeps six significant digits, and no
    // outline attributes appear because no outline is set.
    EXPECT_EQ(Print(e),
              "<S type=\"text\" font=\"ＭＳ Ｐゴシック\" unit=\"pixel\" cs=\"12.5\" lm=\"-2\" cm=\"0.3\" column=\"true\" "
              "bold=\"false\" italic=\"true\" strike=\"false\" under=\"false\" align=\"bottom\" rotRad=\"0.123457\">"
              "<Line text=\"あ&lt;b&gt;\" /><Line text=\"\" /></S>");

    b.edgePixel = 4;
    b.edgeColor = Bpp32(0xFF0a0bFFu);
    b.lines.clear();
    TiXmlElement e2("S");
    SetTextProperty(&e2, b);
    // With an outline, both its attributes stand between align and rotRad; the colour has six
    // upper-case digits and no alpha.
    EXPECT_NE(Print(e2).find("align=\"bottom\" edgePixel=\"4\" edgeColor=\"0A0BFF\" rotRad="), std::string::npos)
        << Print(e2);
}

TEST_F(TextPropertyTest, ReadsBackWhatWasWritten) {
    CTextBalloon b;
    b.SetFont(u"Fixed Gothic", 128);
    b.bold = b.strike = b.under = true;
    b.charSize = 24;
    b.charMargin = -1.5;
    b.lineMargin = 3;
    b.align = kTextAlignCenter;
    b.edgePixel = 2;
    b.edgeColor = Bpp32(0xFF123456u);
    b.rotRad = -0.5;
    b.AddLine(u"一行目");
    b.AddLine(u"second");
    TiXmlElement e("S");
    SetTextProperty(&e, b);
    CTextBalloon back;
    CFontList fonts;
    // Needed for equality: the charset 128 can only come back through the listed font.
    fonts.ListUpFonts(true);
    GetTextProperty(&e, &back, fonts);
    EXPECT_EQ(back, b);
}

TEST_F(TextPropertyTest, ReadingKeepsDefaultsAndPassesOverWhatItDoesNotKnow) {
    CTextBalloon start;
    start.unit = kTextUnitPixel;
    start.align = kTextAlignCenter;
    // Unknown words leave the start values alone, and "TRUE" is not taken for "true".
    const CTextBalloon b = Read("<S unit=\"mm\" align=\"left\" bold=\"TRUE\" column=\"true\" />", start);
    EXPECT_EQ(b.unit, kTextUnitPixel);
    EXPECT_EQ(b.align, kTextAlignCenter);
    EXPECT_FALSE(b.bold);
    EXPECT_TRUE(b.column);
    // A missing size reads as 0, not as the default 10: renderers then use the default face size.
    EXPECT_EQ(b.charSize, 0.0);
    EXPECT_EQ(b.lines.size(), 0u);
    EXPECT_EQ(b.FirstLine(), u"");
    EXPECT_EQ(b.font, u"");
    EXPECT_EQ(b.charset, 0u);
}

TEST_F(TextPropertyTest, RightReadsAsEndAndCharsetComesFromTheFontList) {
    const CTextBalloon b = Read("<S align=\"right\" font=\"Fixed Gothic\" />");
    EXPECT_EQ(b.align, kTextAlignEnd);
    EXPECT_EQ(b.charset, 128u);
    EXPECT_EQ(Read("<S font=\"Fixed Sans\" />").charset, 0u);
    // The name must match in case too; otherwise the charset is 0.
    EXPECT_EQ(Read("<S font=\"fixed gothic\" />").charset, 0u);
}

TEST_F(TextPropertyTest, TheFirstBadNumberKeepsItAndTheRestButLinesAreRead) {
    CTextBalloon start;
    start.charSize = 7;
    start.charMargin = 1;
    start.lineMargin = 2;
    start.edgePixel = 3;
    start.rotRad = 0.25;
    struct Case {
        const char* xml;
        double cs, cm, lm;
        int edge;
        double rot;
    };
    // Numbers are read in the order cs, cm, lm, edgePixel, rotRad, and the first bad one ends the
    // reading of numbers. In the second case 9 and 5 are taken, "6x" fails, and lm, edge and angle
    // keep 2, 3 and 0.25. An empty cm counts as 0 and does not stop the rest; "8.5" is no whole
    // number; "inf" and "nan" are refused. A missing edgePixel keeps 3 and reading goes on.
    const Case cases[] = {
        {"<S cs=\"abc\" cm=\"5\" lm=\"6\" edgePixel=\"8\" rotRad=\"1\"><Line text=\"x\"/></S>", 7, 1, 2, 3, 0.25},
        {"<S cs=\"9\" cm=\"5\" lm=\"6x\" edgePixel=\"8\" rotRad=\"1\"><Line text=\"x\"/></S>", 9, 5, 2, 3, 0.25},
        {"<S cs=\"9\" cm=\"\" lm=\"+6\" edgePixel=\"8.5\" rotRad=\"1\"><Line text=\"x\"/></S>", 9, 0, 6, 3, 0.25},
        {"<S cs=\"9\" cm=\"5\" lm=\"6\" edgePixel=\"8\" rotRad=\"nan\"><Line text=\"x\"/></S>", 9, 5, 6, 8, 0.25},
        {"<S cs=\"inf\" cm=\"5\" lm=\"6\" edgePixel=\"8\" rotRad=\"1\"><Line text=\"x\"/></S>", 7, 1, 2, 3, 0.25},
        {"<S cs=\"1e2\" cm=\"-5\" lm=\"6\" rotRad=\"1\"><Line text=\"x\"/></S>", 100, -5, 6, 3, 1.0},
    };
    for (const Case& c : cases) {
        const CTextBalloon b = Read(c.xml, start);
        EXPECT_EQ(b.charSize, c.cs) << c.xml;
        EXPECT_EQ(b.charMargin, c.cm) << c.xml;
        EXPECT_EQ(b.lineMargin, c.lm) << c.xml;
        EXPECT_EQ(b.edgePixel, c.edge) << c.xml;
        EXPECT_EQ(b.rotRad, c.rot) << c.xml;
        // The text line is read in every case, even when the very first number is bad.
        EXPECT_EQ(b.lines, std::vector<std::u16string>{u"x"}) << c.xml;
    }
}

TEST_F(TextPropertyTest, EdgeColourIsOpaqueAndAnEmptyOneIsIgnored) {
    // Six digits carry no alpha, so it is set to 255; lower-case digits are accepted.
    EXPECT_EQ(Read("<S edgeColor=\"00ff00\" />").edgeColor, Bpp32(0xFF00FF00u));
    EXPECT_EQ(Read("<S edgeColor=\"\" />").edgeColor, Bpp32(0xFFFFFFFFu));
}

}  // namespace
}  // namespace vuvo
