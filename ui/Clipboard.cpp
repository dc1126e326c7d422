#include "ui/Clipboard.h"

#include "composition/BannerCode.h"
#include "composition/BannerColour.h"
#include "composition/html/HtmlReader.h"
#include "composition/html/HtmlWriter.h"
#include "composition/PlainText.h"
#include "composition/rtf/RtfReader.h"
#include "composition/rtf/RtfWriter.h"
#include "ui/FieldText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <utility>

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using composition::RichText;

namespace ui {

namespace {

// The preview shows only what the code carries: a character without a colour of its own takes its default, black,
// and every other colour the banner colour a player would take it for.
RichText asBannerColours(RichText text)
{
    for (FormattedChar &c : text.chars)
        c.color =
            c.color == composition::clWindowText ? composition::kBlack : composition::nearestBannerColour(c.color);
    return text;
}

// A reader's text, with why characters were left out: a full field first, since then the bound made no difference.
Pasted taken(RichText text, bool htmlBounded = false)
{
    Pasted pasted{std::move(text.chars), std::nullopt};
    if (text.truncated)
        pasted.truncated = LeftOut::FieldFull;
    else if (htmlBounded)
        pasted.truncated = LeftOut::HtmlBounded;
    return pasted;
}

// A MIME type without its parameters, in lower case: "text/plain;charset=utf-8" is text/plain.
QString baseType(const QString &format) { return format.section(u';', 0, 0).trimmed().toLower(); }

// The text of a text format: Qt's own reading for the bare names, the charset parameter's for the others (UTF-8
// where it names none, or one Qt does not know).
QString textOf(const QMimeData &data, const QString &format)
{
    if (format == mime::kHtml)
        return data.html();
    if (format == mime::kPlainText)
        return data.text();
    static const QRegularExpression charset(u";\\s*charset\\s*=\\s*\"?([^\";]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(format);
    QStringDecoder decoder(match.hasMatch() ? match.captured(1).trimmed().toLatin1().constData() : "utf-8");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(data.data(format));
}

// The first offered format whose base type is the one asked for: the bare name if it is there.
QString offered(const QMimeData &data, QLatin1StringView type)
{
    if (data.hasFormat(type))
        return type;
    for (const QString &format : data.formats())
        if (baseType(format) == type)
            return format;
    return {};
}

// Our own reader, not the toolkit's importer: its work follows the size of the paste whatever its shape, and it has
// no way to load anything a page names.
Pasted readHtml(const QString &html, std::size_t maxChars)
{
    composition::HtmlText read = composition::readHtml(utf16View(html), maxChars);
    return taken(asBannerColours(std::move(read.text)), read.bounded);
}

} // namespace

QStringList pastedFormats(const QMimeData &data)
{
    QStringList formats;
    for (const QLatin1StringView format : {mime::kRtf, mime::kRichText, mime::kApplicationRtf}) {
        if (const QString name = offered(data, format); !name.isEmpty())
            formats << name;
    }
    // Windows' registered name is one whole MIME type with its own parameter.
    if (data.hasFormat(mime::kWindowsRtf))
        formats << mime::kWindowsRtf;
    for (const QLatin1StringView format : {mime::kHtml, mime::kPlainText}) {
        if (const QString name = offered(data, format); !name.isEmpty())
            formats << name;
    }
    return formats;
}

bool canPaste(const QMimeData &data) { return !pastedFormats(data).isEmpty(); }

Pasted readPasted(const QMimeData &data, std::size_t maxChars)
{
    for (const QString &format : pastedFormats(data)) {
        const QString type = baseType(format);
        if (type == mime::kHtml)
            return readHtml(textOf(data, format), maxChars);
        if (type == mime::kPlainText) {
            composition::RichTextBuilder text(maxChars);
            appendPlainText(text, textOf(data, format), composition::kBlack);
            return taken(text.take());
        }
        // Anything may come under a rich-text name; what does not look like RTF leaves the next form to be read.
        const QByteArray bytes = data.data(format);
        const std::string_view rtf(bytes.constData(), std::size_t(bytes.size()));
        if (composition::looksLikeRtf(rtf))
            return taken(asBannerColours(composition::readRtf(rtf, maxChars)));
    }
    return {};
}

std::vector<FormattedChar> readBannerCode(const QMimeData &data)
{
    // A code is never longer than a few characters for each banner character; a bound keeps a huge clipboard from
    // stalling the window.
    constexpr qsizetype kMaxCodeUnits = qsizetype(composition::kMaxPreviewChars) * 64;
    // The code's own text goes by the plain-text rule first, so that the decoder sees only what a banner holds.
    const QString format = offered(data, mime::kPlainText);
    const QString code = format.isEmpty() ? QString() : textOf(data, format);
    const std::vector<FormattedChar> text = plainTextChars(QStringView(code).left(kMaxCodeUnits), composition::kBlack);
    return composition::decodeBannerCode(composition::plainText(text));
}

void writeCopied(QMimeData &data, std::span<const FormattedChar> chars)
{
    data.setText(toQString(composition::plainText(chars)));
    data.setHtml(QString::fromStdString(composition::writeHtml(chars)));
    const std::string rtf = composition::writeRtf(chars);
    // On Windows this is "Rich Text Format" (ui/WindowsClipboard).
    data.setData(mime::kRtf, QByteArray(rtf.data(), qsizetype(rtf.size())));
}

} // namespace ui
