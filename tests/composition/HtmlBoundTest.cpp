/*
 * Tests boundHtml, which takes UTF-16 HTML and a limit of shown characters and returns a
 * BoundedHtml: the html to pass on and whether it was truncated. The helpers build inputs
 * (repeated, ascii) and measure outputs (narrow, count, shownChars), since the checks look at
 * counts of tags and characters rather than exact strings. The cases check four things: markup
 * that fits passes through except that images become U+FFFC and empty cells are dropped; office
 * fixture files pass through unchanged; each limit truncates at the first part that goes past it;
 * and very large inputs of each slow shape come out below every limit.
 */
#include "composition/HtmlBound.h"

#include "composition/Types.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace composition {
namespace {

// Concatenates unit count times. The reserve sizes the buffer once, so ten-megabyte inputs are not
// built by repeated reallocation. A count of zero gives an empty string.
std::u16string repeated(std::u16string_view unit, std::size_t count)
{
    std::u16string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// Each byte becomes one code unit, so the cases that use it are written in ASCII only.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Maps the result back to a comparable string: ASCII stays as it is, U+FFFC becomes '#', and
// anything else becomes '?'. The expected strings can therefore write an image's placeholder as
// '#'.
std::string narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? char(c) : c == 0xFFFC ? '#' : '?';
    return out;
}

// Counts occurrences by restarting one unit past each hit, so overlapping matches each count.
std::size_t count(std::u16string_view text, std::u16string_view what)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::u16string_view::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// Characters that are neither white space nor part of a tag: a lower bound of what the text shows.
std::size_t shownChars(std::u16string_view html)
{
    // A '<' enters a tag and a '>' leaves it. Only ' ' is skipped, so line breaks, tabs, U+FFFC
    // and every unit of an entity count. For example, "&lt;" counts 4 here, although boundHtml
    // counts it as one character.
    std::size_t shown = 0;
    bool inTag = false;
    for (const char16_t c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && c != u' ')
            ++shown;
    }
    return shown;
}

// Every case is far below kMaxPreviewChars, so nothing may be truncated. Only images and empty td
// or th cells may change.
TEST(HtmlBound, WhatCanBecomeTextGoesOnAsItIs)
{
    struct Case
    {
        const char *what;
        std::string html;
        std::string expected; // '#' for the object replacement character
    };
    const Case cases[] = {
        {"plain markup", "<p><b>ab</b><font color=\"#800000\">c</font></p>",
         "<p><b>ab</b><font color=\"#800000\">c</font></p>"},
        {"an image keeps its place and spaces", "one <img src=\"x.png\"> two", "one # two"},
        {"an image in capitals, quoted '>' in it", "a<IMG alt=\"x>y\" src='z'>b", "a#b"},
        {"a self-closed image", "a<img src=\"x\"/>b", "a#b"},
        {"an empty cell", "<table><tr><td></td><td>x</td></tr></table>", "<table><tr><td>x</td></tr></table>"},
        {"an empty cell with spaces and attributes", "<tr><td width=\"25\"> \n\t</td><td>x</td></tr>",
         "<tr><td>x</td></tr>"},
        {"an empty header cell", "<tr><th></th><td>x</td></tr>", "<tr><td>x</td></tr>"},
        {"an empty cell closed by the next one", "<tr><td><td>x</tr>", "<tr><td>x</tr>"},
        {"an empty cell closed by the row", "<tr><td>x<td>  </tr>", "<tr><td>x</tr>"},
        {"a cell with a line break is no empty cell", "<td><br></td>", "<td><br></td>"},
        {"a cell with a comment is kept", "<td><!-- c --></td>", "<td><!-- c --></td>"},
        {"an image inside a comment stays a comment", "a<!-- <img src=x> -->b", "a<!-- <img src=x> -->b"},
        {"an image inside an attribute is none", "<span title=\"<img src=x>\">t</span>",
         "<span title=\"<img src=x>\">t</span>"},
        {"a lone '<' opens a tag, as the toolkit reads it", "a < img b", "a #"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedHtml bounded = boundHtml(ascii(c.html), kMaxPreviewChars);
        EXPECT_EQ(narrow(bounded.html), c.expected);
        EXPECT_FALSE(bounded.truncated);
    }
}

TEST(HtmlBound, OfficeFilesGoOnUnchanged)
{
    for (const char *name : {"a-red-then-black.lo.html", "b-bold-then-regular.lo.html", "e-hallo-umlauts.lo.html",
                             "h-outside-cp1252.lo.html", "l-heading-bold-off.lo.html"}) {
        SCOPED_TRACE(name);
        // Binary mode keeps the bytes as they are, with no line-ending translation, so the output
        // can be compared with the input unit for unit.
        std::ifstream file(std::string(SKRIVOLANT_FIXTURES) + "/" + name, std::ios::binary);
        // ASSERT returns from the whole test, so a missing fixture also skips the fixtures after
        // it.
        ASSERT_TRUE(file);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Byte by byte is enough here: the comparison only needs the same code units in and out.
        const std::u16string html(bytes.begin(), bytes.end());
        const BoundedHtml bounded = boundHtml(html, kMaxPreviewChars);
        EXPECT_EQ(bounded.html, html);
        EXPECT_FALSE(bounded.truncated);
    }
}

// Where each limit truncates: before the first part that would go past it, and only then.
TEST(HtmlBound, EachLimitTruncatesAtItsPlace)
{
    const std::size_t maxChars = 1000;
    // The cases expect up to 1064 shown characters to pass untruncated with maxChars 1000, so the
    // bound lets 64 past the limit. With 3 * 1064 = 3192 characters, exactly 1064 remain.
    const std::size_t taken = maxChars + 64;
    struct Case
    {
        const char *what;
        std::u16string html;
        bool truncated;
        // SIZE_MAX is a sentinel that skips the check, used where the head's text would make
        // shownChars meaningless.
        std::size_t shown;   // characters outside tags in what goes on, or SIZE_MAX to leave unchecked
        std::size_t maxTags; // '<' in what goes on at most
    };
    // In "an entity counts once", 1064 copies of "&lt;" fill the room and the trailing "&amp;"
    // truncates, while shownChars counts 4 * 1064 = 4256 units. In "images are tags", shownChars
    // counts each kept U+FFFC plus the "a", which gives 1 + kMaxHtmlTags.
    const Case cases[] = {
        {"text up to the limit", u"<p>" + repeated(u"x", taken) + u"</p>", false, taken, 2},
        {"text past the limit", u"<p>" + repeated(u"x", 3 * taken) + u"</p>", true, taken, 1},
        {"spaces do not count", repeated(u"x ", taken), false, taken, 0},
        {"an entity counts once", repeated(u"&lt;", taken) + u"&amp;", true, 4 * taken, 0},
        {"a broken entity is as many characters as it has", repeated(u"&x", taken / 2) + u"y", true, taken, 0},
        {"the head and a style sheet do not count",
         u"<html><head><title>" + repeated(u"t", taken) + u"</title><style>" + repeated(u"s", taken) +
             u"</style></head><body>" + repeated(u"x", taken) + u"</body></html>",
         false, SIZE_MAX, 10},
        {"tags up to their limit", repeated(u"<p>", kMaxHtmlTags), false, 0, kMaxHtmlTags},
        {"tags past their limit", repeated(u"<p></p>", kMaxHtmlTags), true, 0, kMaxHtmlTags},
        {"images are tags", u"a" + repeated(u"<img src=x>", kMaxHtmlTags + 1) + u"b", true, 1 + kMaxHtmlTags, 0},
        {"empty cells are no tags", u"<tr>" + repeated(u"<td></td>", 4 * kMaxHtmlTags) + u"<td>x</td></tr>", false, 1,
         4},
        {"nesting up to its limit", repeated(u"<span>", kMaxHtmlDepth) + u"x", false, 1, kMaxHtmlDepth},
        {"nesting past its limit", repeated(u"<div>", kMaxHtmlDepth + 1) + u"x", true, 0, kMaxHtmlDepth},
        {"closed elements do not nest", repeated(u"<div>x</div>", kMaxHtmlDepth + 1), false, kMaxHtmlDepth + 1,
         2 * (kMaxHtmlDepth + 1)},
        {"paragraphs left open do not nest", repeated(u"<p><b>x", kMaxHtmlDepth + 1), false, kMaxHtmlDepth + 1,
         2 * (kMaxHtmlDepth + 1)},
        {"list items left open do not nest", u"<ul>" + repeated(u"<li>x", kMaxHtmlDepth + 1), false, kMaxHtmlDepth + 1,
         kMaxHtmlDepth + 2},
        {"cells and rows left open do not nest", u"<table>" + repeated(u"<tr><td>x", kMaxHtmlDepth + 1), false,
         kMaxHtmlDepth + 1, 2 * kMaxHtmlDepth + 3},
        {"void elements do not nest", repeated(u"<br>", kMaxHtmlDepth + 1) + u"x", false, 1, kMaxHtmlDepth + 1},
        {"a closing tag closes what it names and all inside it",
         u"<div>" + repeated(u"<span>", kMaxHtmlDepth - 1) + u"</div>" + repeated(u"<i>", kMaxHtmlDepth - 1) + u"x",
         false, 1, SIZE_MAX},
        {"code units past their limit", u"<p>" + repeated(u" ", kMaxHtmlUnits) + u"x", true, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedHtml bounded = boundHtml(c.html, maxChars);
        EXPECT_EQ(bounded.truncated, c.truncated);
        // The code-unit limit holds for every output, truncated or not.
        EXPECT_LE(bounded.html.size(), kMaxHtmlUnits);
        if (c.shown != SIZE_MAX) {
            EXPECT_EQ(shownChars(bounded.html), c.shown);
        }
        EXPECT_LE(count(bounded.html, u"<"), c.maxTags);
        // When nothing is truncated, each '<' of the input either survives or became one U+FFFC,
        // and only each empty "<td></td>" removes two. For example, "<tr><td></td><td>x</td></tr>"
        // has 6 '<', minus 2, which leaves 4.
        if (!c.truncated) {
            EXPECT_EQ(count(bounded.html, u"<") + count(bounded.html, u"\uFFFC"),
                      count(c.html, u"<") - 2 * count(c.html, u"<td></td>"));
        }
    }
}

TEST(HtmlBound, StyleSheetTextPastItsLimitIsLeftOut)
{
    // kMaxStyleSheetUnits / 16 + 100 copies of a 16-unit rule overshoot the limit by about 1600
    // units. The first sheet keeps exactly kMaxStyleSheetUnits units, and the second sheet is
    // emptied, so the limit covers all style elements together. Dropping style text does not count
    // as truncation.
    const std::u16string sheet = repeated(u"p{color:#800000}", kMaxStyleSheetUnits / 16 + 100);
    const BoundedHtml bounded = boundHtml(u"<style>" + sheet + u"</style><style>b{}</style><p>x</p>", kMaxPreviewChars);
    EXPECT_FALSE(bounded.truncated);
    EXPECT_EQ(bounded.html, u"<style>" + sheet.substr(0, kMaxStyleSheetUnits) + u"</style><style></style><p>x</p>");
}

// What ten megabytes of each shape that makes the toolkit's importer slow hand on to it.
TEST(HtmlBound, HostileShapesHandOnLittle)
{
    // 10 MiB of code units per shape.
    constexpr std::size_t kBytes = 10 * 1024 * 1024;
    const struct
    {
        const char *what;
        std::u16string_view unit;
    } shapes[] = {
        {"images", u"<img src=\"x.png\">"},
        {"empty paragraphs", u"<p></p>"},
        {"nested divisions", u"<div>"},
        {"nested spans", u"<span style=\"color:#ff0000\">"},
        {"table rows of empty cells", u"<tr><td></td><td> </td></tr>"},
        {"table rows of cells", u"<tr><td>a</td><td>b</td></tr>"},
        {"line breaks", u"<br>"},
        {"unclosed close tags", u"</x>"},
        {"comments", u"<!-- -->"},
        {"an attribute", u" title=x"},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.what);
        // The attribute shape is not a tag by itself, so an opening "<span" makes the repeated
        // attributes belong to one tag.
        std::u16string html = shape.unit.front() == u' ' ? u"<span" : u"";
        html += repeated(shape.unit, kBytes / shape.unit.size());
        const BoundedHtml bounded = boundHtml(html, kMaxPreviewChars);
        EXPECT_TRUE(bounded.truncated);
        EXPECT_LE(bounded.html.size(), kMaxHtmlUnits);
        // Comments are no elements: the importer skips them in one search.
        EXPECT_LE(count(bounded.html, u"<") - count(bounded.html, u"<!--") + count(bounded.html, u"\uFFFC"),
                  kMaxHtmlTags);
    }
}

} // namespace
} // namespace composition
