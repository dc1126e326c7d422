#pragma once

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/Types.h"
#include "tests/composition/TextTestSupport.h"
#include "ui/RichTextField.h"

#include <QByteArray>
#include <QChar>
#include <QClipboard>
#include <QGuiApplication>
#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Chars = std::vector<composition::FormattedChar>;

constexpr unsigned B = composition::fsBold;
constexpr unsigned I = composition::fsItalic;
constexpr unsigned U = composition::fsUnderline;
constexpr unsigned S = composition::fsStrikeOut;

inline composition::FormattedChar fc(char ch, composition::TColor color, unsigned styles = 0)
{
    return {static_cast<unsigned char>(ch), color, composition::TFontStyles(styles)};
}

// A paste can bring control characters, which would otherwise vanish from a failure message.
enum class Controls
{
    AsTheyAre,
    Escaped
};

// One readable entry per character, so that a failed comparison shows which character and which attribute differ.
inline QString describe(const Chars &chars, Controls controls = Controls::AsTheyAre)
{
    using namespace Qt::StringLiterals;
    QStringList entries;
    for (const composition::FormattedChar &c : chars) {
        QString styles;
        for (const auto &[bit, letter] : {std::pair{B, u'B'}, {I, u'I'}, {U, u'U'}, {S, u'S'}})
            if (c.styles.bits & bit)
                styles += letter;
        QString ch = QString(QChar(composition::toUnicode(c.ch)));
        if (c.ch == composition::kLineBreak)
            ch = u"\\n"_s;
        else if (controls == Controls::Escaped &&
                 (c.ch < 0x20 || (c.ch >= 0x7F && c.ch < 0xA0 && ch.at(0).unicode() < 0x100)))
            ch = u"<%1>"_s.arg(c.ch, 2, 16, QChar(u'0'));
        entries << u"%1/%2/%3"_s.arg(ch).arg(c.color, 6, 16, QChar(u'0')).arg(styles);
    }
    return entries.join(u' ');
}

inline QString fromBytes(const std::string &bytes)
{
    return QString::fromStdString(composition::testsupport::utf8FromCp1252(bytes));
}

inline Chars allChars(const ui::RichTextField *field) { return field->formattedChars(0, field->length()); }

// The whole text as Windows-1252 bytes, CR LF for a line break, as the code reaches the clipboard.
inline std::string text1252(const ui::RichTextField *field) { return composition::plainText(allChars(field)); }

// What reading the selection's format reports, as the code relies on: a selection gives its first character, the
// caret the format a character typed there takes.
inline composition::FormattedChar selectionFormat(const ui::RichTextField *field)
{
    return field->selectionLength() > 0 ? field->formattedChars(field->selectionStart(), 1).front()
                                        : field->typingFormat();
}

// Black x's with a line break every fiftieth character, so that a long filler does not become one huge wrapped line.
inline Chars fillerChars(std::size_t count)
{
    Chars filler;
    for (std::size_t i = 0; i < count; ++i)
        filler.push_back(fc(i % 50 == 49 ? char(composition::kLineBreak) : 'x', composition::kBlack));
    return filler;
}

inline QMimeData *rtfMime(const QByteArray &rtf, const QString &format = QStringLiteral("text/rtf"))
{
    auto *mime = new QMimeData;
    mime->setData(format, rtf);
    return mime;
}

inline QMimeData *htmlMime(const QString &html)
{
    auto *mime = new QMimeData;
    mime->setHtml(html);
    return mime;
}

inline QMimeData *plainMime(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    return mime;
}

// Content offered in one form only: "plain" or "html" (content in UTF-8), or "rtf".
inline QMimeData *mimeAs(const QString &form, const QByteArray &content)
{
    if (form == QLatin1String("plain"))
        return plainMime(QString::fromUtf8(content));
    if (form == QLatin1String("html"))
        return htmlMime(QString::fromUtf8(content));
    if (form == QLatin1String("rtf"))
        return rtfMime(content);
    qFatal("no such form: %s", qPrintable(form));
}

// QTextEdit keeps insertFromMimeData protected; the clipboard and paste() are the way a user reaches it.
inline void paste(ui::RichTextField *field, QMimeData *mime)
{
    QGuiApplication::clipboard()->setMimeData(mime);
    field->paste();
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Chars)
Q_DECLARE_METATYPE(composition::FormattedChar)
