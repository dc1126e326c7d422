#include "ui/Paste.h"

#include "composition/BannerCode.h"
#include "composition/BannerColour.h"
#include "composition/HtmlBound.h"
#include "composition/PlainText.h"
#include "composition/RtfReader.h"
#include "composition/RtfWriter.h"
#include "ui/CharFormat.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <algorithm>

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using composition::RichText;

namespace ui {

namespace {

// A document that never loads a resource. Qt's own QTextDocument::loadResource opens local files named by
// <img src>, <link href> or a style sheet import; for pasted content that must not happen.
class UntrustedDocument final : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Qt's importer ignores <strike>, which word processors write for strike-out, but honours <s>. Links lose their
// implied blue and underline: only what the content sets itself counts.
QString prepareHtml(QString html)
{
    static const QRegularExpression strike(u"<(/?)strike\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchorOpen(u"<a\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchorClose(u"</a\\s*>"_s, QRegularExpression::CaseInsensitiveOption);
    // Windows' "HTML Format" marks what was copied with fragment comments, and programs (Wine among them) wrap the
    // fragment in line breaks of their own; Qt takes the whole document, and would read those as a space.
    static const QRegularExpression fragmentPadding(u"\\s*(<!--(Start|End)Fragment-->)\\s*"_s);
    html.replace(fragmentPadding, u"\\1"_s);
    html.replace(strike, u"<\\1s"_s);
    html.replace(anchorOpen, u"<span>"_s);
    html.replace(anchorClose, u"</span>"_s);
    return html;
}

// The preview shows only what the code carries: a character without a colour of its own takes its default, black,
// and every other colour the banner colour a player would take it for.
RichText asBannerColours(RichText text)
{
    for (FormattedChar &c : text.chars)
        c.color =
            c.color == composition::clWindowText ? composition::kBlack : composition::nearestBannerColour(c.color);
    return text;
}

// Whether the block is a table cell; false for an invalid block.
bool inTable(const QTextBlock &block) { return block.isValid() && QTextCursor(block).currentTable(); }

RichText importHtml(const QString &html, std::size_t maxChars)
{
    UntrustedDocument document;
    document.setHtml(prepareHtml(html));

    composition::RichTextBuilder text(maxChars);
    bool seenText = false;
    // The blank lines before any text, for a paste that has nothing else: spaces kept by pre-wrap and line breaks
    // are what it holds then, as a copy of nothing but spaces and line breaks does.
    std::vector<FormattedChar> blankOnly;
    for (QTextBlock block = document.begin(); block.isValid() && !text.truncated(); block = block.next()) {
        std::vector<FormattedChar> line;
        for (auto it = block.begin(); !it.atEnd() && line.size() <= maxChars; ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat())
                appendLaidOutText(line, fragment.text(), toTColor(format), toStyles(format));
        }
        // A paragraph of plain spaces is empty to HTML, which collapses them; no-break spaces are text.
        const bool blank = std::all_of(line.begin(), line.end(), [](const FormattedChar &c) {
            return c.ch == ' ' || c.ch == composition::kLineBreak;
        });
        const bool cell = inTable(block);
        // Qt puts an empty block before and after every table, neither of which is a line, and nor is an empty
        // cell. Blank lines before the first text are none either, as blank lines at the end are none.
        if (blank && !seenText && !cell && !inTable(block.previous()) && !inTable(block.next()) &&
            blankOnly.size() <= maxChars) {
            if (block != document.begin() && !blankOnly.empty())
                blankOnly.push_back({composition::kLineBreak, composition::kBlack, {}});
            blankOnly.insert(blankOnly.end(), line.begin(), line.end());
        }
        if (blank && (cell || inTable(block.previous()) || inTable(block.next()) || !seenText))
            continue;
        if (seenText)
            text.breakParagraph();
        seenText = seenText || !blank;
        // Qt's importer keeps the source's indentation around a table cell's text, which HTML does not show.
        if (cell) {
            while (!line.empty() && line.back().ch == ' ')
                line.pop_back();
            const auto shown =
                std::find_if(line.begin(), line.end(), [](const FormattedChar &c) { return c.ch != ' '; });
            line.erase(line.begin(), shown);
        }
        // A blank line waits, as a paragraph break does, until more text follows.
        for (const FormattedChar &c : line) {
            if (blank)
                text.appendWaiting(c);
            else if (!text.append(c))
                break;
        }
    }
    if (!seenText)
        for (const FormattedChar &c : blankOnly)
            if (!text.append(c))
                break;
    return text.take();
}

// HTML through Qt's own importer with every resource load refused, and only as much of it as can matter: the
// importer's work grows faster than its input, with elements that yield no text as much as with text.
RichText readHtml(const QString &html, std::size_t maxChars)
{
    const QStringView view(html);
    const composition::BoundedHtml bounded =
        composition::boundHtml(std::u16string_view(view.utf16(), std::size_t(view.size())), maxChars);
    RichText text = importHtml(QString::fromUtf16(bounded.html.data(), qsizetype(bounded.html.size())), maxChars);
    text.truncated = text.truncated || bounded.cut;
    return text;
}

} // namespace

QStringList pastedFormats(const QMimeData &data)
{
    QStringList formats;
    for (const QLatin1StringView format : {mime::kRtf, mime::kRichText, mime::kApplicationRtf, mime::kWindowsRtf}) {
        if (data.hasFormat(format))
            formats << format;
    }
    if (data.hasHtml())
        formats << mime::kHtml;
    if (data.hasText())
        formats << mime::kPlainText;
    return formats;
}

bool canPaste(const QMimeData &data) { return !pastedFormats(data).isEmpty(); }

RichText readPasted(const QMimeData &data, std::size_t maxChars)
{
    for (const QString &format : pastedFormats(data)) {
        if (format == mime::kHtml)
            return asBannerColours(readHtml(data.html(), maxChars));
        if (format == mime::kPlainText) {
            composition::RichTextBuilder text(maxChars);
            appendPlainText(text, data.text(), composition::kBlack);
            return text.take();
        }
        // Anything may come under a rich-text name; what does not look like RTF leaves the next form to be read.
        const QByteArray bytes = data.data(format);
        const std::string_view rtf(bytes.constData(), std::size_t(bytes.size()));
        if (composition::looksLikeRtf(rtf))
            return asBannerColours(composition::readRtf(rtf, maxChars));
    }
    return {};
}

std::vector<FormattedChar> readBannerCode(const QMimeData &data)
{
    // A code is never longer than a few characters for each banner character; a bound keeps a huge clipboard from
    // stalling the window.
    constexpr qsizetype kMaxCodeUnits = qsizetype(composition::kMaxPreviewChars) * 64;
    // The code's own text goes by the plain-text rule first, so that the decoder sees only what a banner holds.
    const std::vector<FormattedChar> text =
        plainTextChars(QStringView(data.text()).left(kMaxCodeUnits), composition::kBlack);
    return composition::decodeBannerCode(composition::plainText(text));
}

namespace {

QString toHtml(std::span<const FormattedChar> chars)
{
    // pre-wrap keeps runs of spaces and tabs, which are banner characters like any other.
    QString html = u"<html><body><p style=\"white-space:pre-wrap\">"_s;
    std::size_t i = 0;
    while (i < chars.size()) {
        std::size_t end = i + 1;
        while (end < chars.size() && chars[end].color == chars[i].color && chars[end].styles == chars[i].styles)
            ++end;
        QStringList css;
        if (chars[i].color != composition::clWindowText)
            css << u"color:%1"_s.arg(toQColor(chars[i].color).name());
        css << (chars[i].styles.has(composition::fsBold) ? u"font-weight:bold"_s : u"font-weight:normal"_s);
        css << (chars[i].styles.has(composition::fsItalic) ? u"font-style:italic"_s : u"font-style:normal"_s);
        QStringList decoration;
        if (chars[i].styles.has(composition::fsUnderline))
            decoration << u"underline"_s;
        if (chars[i].styles.has(composition::fsStrikeOut))
            decoration << u"line-through"_s;
        css << u"text-decoration:%1"_s.arg(decoration.isEmpty() ? u"none"_s : decoration.join(u' '));
        html += u"<span style=\"%1\">"_s.arg(css.join(u';'));
        html += toHtmlText(chars.subspan(i, end - i));
        html += u"</span>"_s;
        i = end;
    }
    html += u"</p></body></html>"_s;
    return html;
}

} // namespace

void writeCopied(QMimeData &data, std::span<const FormattedChar> chars)
{
    data.setText(toQString(composition::plainText(chars)));
    data.setHtml(toHtml(chars));
    const std::string rtf = composition::writeRtf(chars);
    // On Windows this is "Rich Text Format" (ui/WindowsClipboard).
    data.setData(mime::kRtf, QByteArray(rtf.data(), qsizetype(rtf.size())));
}

} // namespace ui
