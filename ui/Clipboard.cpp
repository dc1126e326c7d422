#include "ui/Clipboard.h"

#include "composition/BannerCode.h"
#include "composition/BannerColour.h"
#include "composition/html/HtmlReader.h"
#include "composition/html/HtmlWriter.h"
#include "composition/html/HtmlBytes.h"
#include "composition/PlainText.h"
#include "composition/rtf/RtfReader.h"
#include "composition/rtf/RtfWriter.h"
#include "ui/FieldText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <string>
#include <string_view>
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
    Pasted pasted{std::move(text.chars), std::nullopt, text.formatLeftOut};
    if (text.truncated)
        pasted.truncated = LeftOut::FieldFull;
    else if (htmlBounded)
        pasted.truncated = LeftOut::HtmlBounded;
    return pasted;
}

// A MIME type without its parameters, in lower case: "text/plain;charset=utf-8" is text/plain.
QString baseType(const QString &format) { return format.section(u';', 0, 0).trimmed().toLower(); }

// The charset parameter of a MIME type: "latin1" of "text/plain;charset=latin1"; empty where it names none.
QString charsetOf(const QString &format)
{
    static const QRegularExpression charset(u";\\s*charset\\s*=\\s*\"?([^\";]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(format);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The text of a plain-text format: Qt's own reading for the bare name, the charset parameter's for the others
// (UTF-8 where it names none, or one Qt does not know).
QString textOf(const QMimeData &data, const QString &format)
{
    if (format == mime::kPlainText)
        return data.text();
    const QString charset = charsetOf(format);
    QStringDecoder decoder(charset.isEmpty() ? "utf-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(data.data(format));
}

// The text of an HTML format, decoded from its bytes by our own rule as browsers decode a page: Qt's html() would
// guess UTF-16 from a NUL among the bytes, and follow a <meta> that names UTF-16 on bytes that are UTF-8.
std::u16string htmlOf(const QMimeData &data, const QString &format)
{
    const QByteArray bytes = data.data(format);
    const QByteArray charset = charsetOf(format).toLatin1();
    // The reader reads no further than its bound, and sees there was more.
    return composition::decodeHtmlBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                        std::string_view(charset.constData(), std::size_t(charset.size())),
                                        composition::kMaxHtmlUnits + 1);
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
Pasted readHtml(std::u16string_view html, std::size_t maxChars)
{
    composition::HtmlText read = composition::readHtml(html, maxChars);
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
            return readHtml(htmlOf(data, format), maxChars);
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

bool offersPlainText(const QMimeData &data) { return !offered(data, mime::kPlainText).isEmpty(); }

QString plainTextOf(const QMimeData &data)
{
    const QString format = offered(data, mime::kPlainText);
    return format.isEmpty() ? QString() : textOf(data, format);
}

std::vector<FormattedChar> readBannerCode(const QMimeData &data)
{
    // A code is never longer than a few characters for each banner character; a bound keeps a huge clipboard from
    // stalling the window.
    constexpr qsizetype kMaxCodeUnits = qsizetype(composition::kMaxPreviewChars) * 64;
    // The code's own text goes by the plain-text rule first, so that the decoder sees only what a banner holds.
    const QString code = plainTextOf(data);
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
