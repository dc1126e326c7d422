/*
 * Writes formatted banner characters as one HTML paragraph that keeps white space, with a span for
 * each format run whose style comes from appendStyle and whose text comes from appendText.
 */
#include "composition/html/HtmlWriter.h"

#include "composition/Cp1252.h"
#include "composition/RichText.h"

#include <cstdio>

namespace composition {

namespace {

void appendStyle(std::string &out, const FormattedChar &c)
{
    // Colour is written only when it differs from clWindowText; weight, style and decoration are
    // always written, so bold with strike-out gives
    // font-weight:bold;font-style:normal;text-decoration:line-through.
    if (c.color != clWindowText) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "color:#%02x%02x%02x;", unsigned(redOf(c.color)),
                      unsigned(greenOf(c.color)), unsigned(blueOf(c.color)));
        out += colour;
    }
    out += c.styles.has(fsBold) ? "font-weight:bold;" : "font-weight:normal;";
    out += c.styles.has(fsItalic) ? "font-style:italic;" : "font-style:normal;";
    out += "text-decoration:";
    if (c.styles.has(fsUnderline))
        out += c.styles.has(fsStrikeOut) ? "underline line-through" : "underline";
    else
        out += c.styles.has(fsStrikeOut) ? "line-through" : "none";
}

void appendText(std::string &out, unsigned char ch)
{
    // kLineBreak becomes <br> and the markup characters become references; any other byte goes out
    // as toUtf8 gives it.
    switch (ch) {
    case kLineBreak:
        out += "<br>";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '&':
        out += "&amp;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        out += toUtf8(ch);
    }
}

} // namespace

std::string writeHtml(std::span<const FormattedChar> chars)
{
    // pre-wrap keeps runs of spaces and tabs, which are banner characters like any other.
    std::string html = "<html><body><p style=\"white-space:pre-wrap\">";
    forEachFormatRun(chars, [&html](std::span<const FormattedChar> run) {
        html += "<span style=\"";
        // The run's first character supplies the style for the whole run.
        appendStyle(html, run.front());
        html += "\">";
        for (const FormattedChar &c : run)
            appendText(html, c.ch);
        html += "</span>";
    });
    html += "</p></body></html>";
    return html;
}

} // namespace composition
