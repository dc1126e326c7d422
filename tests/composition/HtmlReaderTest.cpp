/*
 * Tests readHtml, which turns UTF-16 HTML into an HtmlText: text.chars holds FormattedChar values
 * with a character, a colour and styles; text.truncated tells whether the room ran out; bounded
 * tells whether one of the reader's own limits stopped it. Most cases give the HTML as UTF-8
 * together with the expected runs of formatted text. They compare describe() of both sides, so a
 * failure prints the runs and shows where text or formatting differs. The cases cover tags, CSS
 * from attributes and style sheets, entities, white space, block lines, content a page hides, the
 * reader's limits and the style-sheet limit.
 */
#include "composition/html/HtmlReader.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace composition {
namespace {

using namespace testsupport;

std::u16string repeated(std::u16string_view unit, std::size_t count)
{
    std::u16string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// The html is converted with utf16 before reading, and the expected runs are converted with
// fromUtf8.
struct Case
{
    const char *what;
    std::string html; // UTF-8
    std::vector<TextRun> expected;
};

// Besides matching text, every case here must fit: neither the room nor a reader limit may be hit.
void expectReads(const Case &c)
{
    SCOPED_TRACE(c.what);
    const HtmlText read = readHtml(utf16(c.html));
    EXPECT_EQ(describe(read.text.chars), describe(fromUtf8(c.expected))) << c.html;
    EXPECT_FALSE(read.text.truncated);
    EXPECT_FALSE(read.bounded);
}

TEST(HtmlReader, ReadsWhatACopyCarries)
{
    const TColor red = kRed, blue = kBlue, green = kGreen;
    // Some results traced from the expected values: "#06f" doubles each digit, giving
    // rgb(0,0x66,0xFF). Weight 600 is bold and 500 is not. The line break that a heading or
    // paragraph adds carries that element's formatting. Numeric references 133 and 128 are read as
    // the Windows-1252 bytes and give … and €. A reference past U+10FFFF becomes '?'. An image
    // leaves no character, but the spaces on both sides of it stay. Of the two combining accents
    // after the e, the second one becomes '?'.
    const Case cases[] = {
        {"tags", "<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u><s>s</s><strike>k</strike><del>d</del>x",
         {{"bs", kAuto, B}, {"ie", kAuto, I}, {"u", kAuto, U}, {"skd", kAuto, S}, {"x", kAuto}}},
        {"nested tags add up", "<b>a<i>b<u>c</u></i></b>", {{"a", kAuto, B}, {"b", kAuto, B | I}, {"c", kAuto, B | I | U}}},
        {"headings and header cells are bold", "<h1>H</h1><table><tr><th>t</th></tr></table>",
         {{"H", kAuto, B}, {"\n", kAuto, B}, {"t", kAuto, B}}},
        {"font colour, hex and named", "<font color=\"#800000\">r</font><font color=blue>b</font><font color=\"#06f\">c</font>",
         {{"r", red}, {"b", blue}, {"c", rgb(0, 0x66, 0xFF)}}},
        {"inline style", "<span style=\"color:rgb(0,100,0); font-weight:bold; font-style:italic; text-decoration:underline\">g</span>",
         {{"g", green, B | I | U}}},
        {"inline style undoes a tag", "<b><i><u><span style=\"font-weight:400;font-style:normal;text-decoration:none\">n</span></u></i></b>",
         {{"n", kAuto}}},
        {"percentages and the font shorthand", "<span style=\"color:rgb(0%,0%,100%); font: italic bold 12pt Arial\">x</span>",
         {{"x", blue, B | I}}},
        {"numeric weights", "<span style=\"font-weight:600\">a</span><span style=\"font-weight:500\">b</span>",
         {{"a", kAuto, B}, {"b", kAuto}}},
        {"class rules", "<style>.r{color:#800000} p.b{color:#0000ff} #g{color:#006400}</style><span class=\"x r\">r</span>"
                        "<p class=\"b\">b</p><p id=\"g\">g</p>",
         {{"r", red}, {"\n", blue}, {"b", blue}, {"\n", green}, {"g", green}}},
        {"element rules, the more specific and the later win",
         "<style>p{color:#800000} p{font-weight:bold} span{color:#006400} .a{color:#0000ff} .b{color:#800000}</style>"
         "<p>r<span>g</span><span class=\"b a\">r</span><span class=\"a\" style=\"color:#006400\">g</span></p>",
         {{"r", red, B}, {"g", green, B}, {"r", red, B}, {"g", green, B}}},
        {"selector lists, comments and at-rules",
         "<style><!-- @page { margin: 1in } @media print { b { color: #006400 } } /* b{color:red} */ h1, b "
         "{ color: #800000 } --></style><b>b</b>",
         {{"b", red, B}}},
        {"what is no simple selector is no rule", "<style>div b{color:#800000} b:hover{color:#800000} * * b{color:#800000}</style><b>b</b>",
         {{"b", kAuto, B}}},
        {"links take no colour of their own", "<a href=\"#ziel\">t</a><a href=\"x\"><u>u</u></a>", {{"t", kAuto}, {"u", kAuto, U}}},
        {"entities", "&lt;&gt;&amp;&quot;&apos;&nbsp;&auml;&euro;&#65;&#x42;&#133;&#128;",
         {{"<>&\"'\u00A0ä€AB…€", kAuto}}},
        {"what is no entity stays text", "&amp &foo; &#; &#x110000;", {{"&amp &foo; &#; ?", kAuto}}},
        {"control characters vanish, tab and DEL stay", "a\x01\x1b&#1;&#9;&#127;b", {{"a\t\x7f" "b", kAuto}}},
        {"a '<' that opens no tag is text", "a < b <3 c", {{"a < b <3 c", kAuto}}},
        {"white space collapses", "  a \n\t b  <b> c </b> d  ", {{"a b ", kAuto}, {"c ", kAuto, B}, {"d ", kAuto}}},
        {"white space after a line break shows nothing", "a <br>  b", {{"a \nb", kAuto}}},
        {"an image keeps its place and the spaces around it", "one <img src=\"x.png\"> two", {{"one  two", kAuto}}},
        {"pre and pre-wrap keep spaces and tabs", "<pre>a  b\nc</pre><p style=\"white-space:pre-wrap\">d \te</p>",
         {{"a  b\nc\nd \te", kAuto}}},
        {"paragraphs, divisions and list items are lines", "<p>a</p>x<div>b</div><ul><li>c<li>d</ul>",
         {{"a\nx\nb\nc\nd", kAuto}}},
        {"an empty line between paragraphs stays", "<p>a</p><p><br></p><p>b</p>", {{"a\n\n\nb", kAuto}}},
        {"blank lines at the start and the end are none", "<p> </p><p><br></p><p>a</p><p><br></p>", {{"a", kAuto}}},
        {"a horizontal rule is a line of its own", "<p>a</p><hr><p>b</p>", {{"a\n\nb", kAuto}}},
        {"cells are lines without their spaces", "<table><tr><td> a </td><td></td><td> <br> </td><td>b</td></tr></table>",
         {{"a\nb", kAuto}}},
        {"head, title, style and script show nothing",
         "<html><head><title>t</title><meta charset=utf-8><style>p{}</style></head><body>a<script>b</script>c</body></html>",
         {{"ac", kAuto}}},
        {"comments, doctype and processing instructions show nothing", "<?xml version=\"1.0\"?><!DOCTYPE html>a<!-- <b>x</b> -->b",
         {{"ab", kAuto}}},
        {"text after an unclosed link stays", "ab<link rel=stylesheet href=x.css>cd", {{"abcd", kAuto}}},
        {"text after a link in the head", "<html><head><link rel=stylesheet href=x.css></head><body>ab</body></html>",
         {{"ab", kAuto}}},
        {"display:none leaves text out", "a<span style=\"display:none\">b<b>c</b><span style=\"display:inline\">d</span></span>e",
         {{"ae", kAuto}}},
        {"visibility:hidden leaves text out, visible brings it back",
         "a<span style=\"visibility:hidden\">b<span style=\"visibility:visible\">c</span></span>d", {{"acd", kAuto}}},
        {"hidden by a class rule", "<style>.x{display:none}</style><p>a</p><p class=\"x\">b</p><p>c</p>", {{"a\nc", kAuto}}},
        {"hidden lines are no lines", "<p>a</p><p style=\"display:none\">b<br>c</p><p>d</p>", {{"a\nd", kAuto}}},
        {"decomposed letters compose", "<p>Mu\xCC\x88ller A&#778; e&#769;&#769;</p>", {{"Müller Å é?", kAuto}}},
        {"the fragment of Windows' HTML Format, padded with line breaks",
         "<html><body>\r\n<!--StartFragment--><b>ab</b>c\n<!--EndFragment-->\r\n</body></html>", {{"ab", kAuto, B}, {"c", kAuto}}},
        {"attributes in every quoting", "<span title='a>b' style=color:#800000>r</span><span title=\"<b>\">x</span>",
         {{"r", red}, {"x", kAuto}}},
    };
    for (const Case &c : cases)
        expectReads(c);
}

// Each hidden part is dropped together with the lines and images inside it, and the spaces on
// either side of it collapse into one.
TEST(HtmlReader, WhatAPageHidesStaysOut)
{
    // The README's rule "What a page hides stays out": hidden by markup as by display:none, and with the same white
    // space: the spaces on either side of what is left out collapse into one.
    const Case cases[] = {
        {"the hidden attribute and a template", "<p>sichtbar <span hidden>VERSTECKT</span><template>SCHABLONE</template> ende</p>",
         {{"sichtbar ende", kAuto}}},
        {"as display:none does", "<p>sichtbar <span style=\"display:none\">VERSTECKT</span> ende</p>", {{"sichtbar ende", kAuto}}},
        {"a hidden block is no line, as it makes no box", "a <div style=\"display:none\"><p>x</p></div> b<dialog>c</dialog>d",
         {{"a bd", kAuto}}},
        {"hidden in any spelling and with any value", "a<p HIDDEN>b</p><p hidden=until-found>c</p><b hidden=\"\">d</b>e",
         {{"ae", kAuto}}},
        {"hidden for the whole subtree", "a<div hidden><span style=\"display:inline\">b</span><p>c</p></div>d",
         {{"ad", kAuto}}},
        {"the page's own display undoes the attribute, as in a browser",
         "<style>.z{display:block}</style><div hidden class=z>a</div><span hidden style=\"display:inline\">b</span>",
         {{"a\nb", kAuto}}},
        {"a template holds a document of its own, which closes nothing outside it",
         "<ul><li>a<template><li>b</li><p>c</template>d</ul><table><tr><td>e<template><td>f<tr>g</template>h</td></tr></table>",
         {{"ad\neh", kAuto}}},
        {"a template left open hides the rest", "a<template>b<p>c", {{"a", kAuto}}},
        {"noscript", "a<noscript>b<p>c</p></noscript>d", {{"ad", kAuto}}},
        {"a closed details shows its summary", "<details><summary>Titel</summary>Inhalt<p>mehr</p></details>nach",
         {{"Titel\nnach", kAuto}}},
        {"only its first summary, and nothing before it",
         "<details>vor<summary>T</summary><summary>U</summary><b>x</b></details>", {{"T", kAuto}}},
        {"a summary deeper in a closed details is hidden", "<details><div><summary>T</summary></div></details>x",
         {{"x", kAuto}}},
        {"an open details shows all", "<details open><summary>Titel</summary>Inhalt</details>", {{"Titel\nInhalt", kAuto}}},
        {"a closed details inside an open one", "<details open><summary>A</summary><details><summary>B</summary>c</details>d</details>",
         {{"A\nB\nd", kAuto}}},
        {"a summary of hidden details stays hidden", "<div hidden><details open><summary>T</summary></details></div>x",
         {{"x", kAuto}}},
        {"a dialog shows only when open", "<dialog>a</dialog><dialog open>b</dialog><dialog OPEN=\"\">c</dialog>",
         {{"b\nc", kAuto}}},
        {"a hidden image and line break show nothing", "a <span hidden>x<img src=y> <br></span> b", {{"a b", kAuto}}},
    };
    for (const Case &c : cases)
        expectReads(c);
}

// Where each limit cuts: before the first part that would go past it, and only then.
TEST(HtmlReader, EachLimitCutsAtItsPlace)
{
    // truncated means the maxChars room ran out. bounded means a tag, depth or code-unit limit
    // stopped the reading, and it then leaves everything from the cut onwards unread.
    struct LimitCase
    {
        const char *what;
        std::u16string html;
        std::size_t maxChars;
        std::u16string text; // what is read, '\n' for a line break
        bool truncated;      // by the room
        bool bounded;        // by a limit of the reader
    };
    const std::u16string x1000 = repeated(u"x", 1000);
    // In "spaces between blank lines wait for text", the line breaks before "b" are held until
    // text follows, and the breaks plus "b" do not fit in 5, so only "a" is kept. In "tags past
    // their limit", kMaxHtmlTags / 2 pairs use up every allowed tag, the next "<b>" is one too
    // many, and so the "x" is never read. In "closed elements do not nest", kMaxHtmlDepth + 1
    // divisions give that many "x", with one line break between each pair.
    const LimitCase cases[] = {
        {"text up to the limit", u"<p>" + x1000 + u"</p>", 1000, x1000, false, false},
        {"text past the limit", u"<p>" + x1000 + u"y</p>", 1000, x1000, true, false},
        {"spaces between blank lines wait for text", u"<p>a</p>" + repeated(u"<p><br></p>", 10) + u"<p>b</p>", 5,
         u"a", true, false},
        {"tags up to their limit", repeated(u"<img>", kMaxHtmlTags) + u"x", 10, u"x", false, false},
        {"tags past their limit", repeated(u"<b></b>", kMaxHtmlTags / 2) + u"<b>x", 10, u"", false, true},
        {"text before the cut is taken", u"<p>abc</p>" + repeated(u"<p></p>", kMaxHtmlTags) + u"<p>def</p>", 100,
         u"abc", false, true},
        {"empty cells are no tags", u"<tr>" + repeated(u"<td></td>", 4 * kMaxHtmlTags) + u"<td>x</td></tr>", 10, u"x",
         false, false},
        {"nesting up to its limit", repeated(u"<span>", kMaxHtmlDepth) + u"x", 10, u"x", false, false},
        {"nesting past its limit", u"a" + repeated(u"<div>", kMaxHtmlDepth + 1) + u"x", 10, u"a", false, true},
        {"closed elements do not nest", repeated(u"<div>x</div>", kMaxHtmlDepth + 1), 10000,
         repeated(u"x\n", kMaxHtmlDepth) + u"x", false, false},
        {"paragraphs left open do not nest", repeated(u"<p><b>x", kMaxHtmlDepth + 1), 10000,
         repeated(u"x\n", kMaxHtmlDepth) + u"x", false, false},
        {"list items left open do not nest", u"<ul>" + repeated(u"<li>x", kMaxHtmlDepth + 1), 10000,
         repeated(u"x\n", kMaxHtmlDepth) + u"x", false, false},
        {"cells and rows left open do not nest", u"<table>" + repeated(u"<tr><td>x", kMaxHtmlDepth + 1), 10000,
         repeated(u"x\n", kMaxHtmlDepth) + u"x", false, false},
        {"void elements do not nest", repeated(u"<br>", kMaxHtmlDepth + 1) + u"x", 10000,
         repeated(u"\n", kMaxHtmlDepth + 1) + u"x", false, false},
        {"a closing tag closes what it names and all inside it",
         u"<div>" + repeated(u"<span>", kMaxHtmlDepth - 1) + u"</div>" + repeated(u"<i>", kMaxHtmlDepth - 1) + u"x",
         10, u"x", false, false},
        {"a cell's text past the limit", u"<td>abc def h</td>", 7, u"abc def", true, false},
        {"a cell's spaces around its text take no room", u"<td style=\"white-space:pre\">  abcdefg  </td>", 7,
         u"abcdefg", false, false},
        {"code units past their limit", u"<p>" + repeated(u" ", kMaxHtmlUnits) + u"x", 10, u"", false, true},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlText read = readHtml(c.html, c.maxChars);
        std::u16string text;
        // Each character is taken as one code unit, so these cases use only BMP characters.
        for (const FormattedChar &fc : read.text.chars)
            text += char16_t(fc.ch);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(read.text.truncated, c.truncated);
        EXPECT_EQ(read.bounded, c.bounded);
    }
}

TEST(HtmlReader, StyleSheetTextPastItsLimitIsLeftOut)
{
    const std::u16string rule = u"b{color:#800000}";
    // The filler plus the b rule is exactly kMaxStyleSheetUnits units long, so the b rule still
    // applies. The i rule in the second style element starts past the shared limit and is ignored,
    // which leaves "i" italic with no colour.
    const std::u16string filler = repeated(u" ", kMaxStyleSheetUnits - rule.size());
    // The first rule is within the limit, the second starts past it.
    const HtmlText read =
        readHtml(u"<style>" + filler + rule + u"</style><style>i{color:#800000}</style><b>b</b><i>i</i>");
    EXPECT_EQ(describe(read.text.chars), describe(fromUtf8({{"b", kRed, B}, {"i", kAuto, I}})));
    EXPECT_FALSE(read.text.truncated);
    EXPECT_FALSE(read.bounded);
}

} // namespace
} // namespace composition
