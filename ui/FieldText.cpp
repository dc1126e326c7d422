/*
 * Converts between Qt's UTF-16 text and the banner's Windows-1252 bytes one character at a time,
 * with a line break always standing as the paragraph separator that ends a field's block.
 * toQString keeps every byte as its own character, while toFieldText folds each break the
 * plain-text rule finds into one separator; fieldByte goes back the other way. Outside text
 * reaches composition's plain-text reader through a borrowed UTF-16 view.
 */
#include "ui/FieldText.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"

#include <string>

using namespace Qt::StringLiterals;

namespace ui {

using composition::TColor;

namespace {

// kLineBreak becomes QChar::ParagraphSeparator, the one kind of line break a field holds; every
// other byte goes through the code page.
QChar toQChar(unsigned char byte)
{
    return byte == composition::kLineBreak ? QChar(QChar::ParagraphSeparator) : QChar(composition::toUnicode(byte));
}

} // namespace

std::u16string_view utf16View(QStringView text)
{
    // The view borrows text's buffer, so it stays valid only as long as that QString lives
    // unchanged.
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

QString toQString(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes)
        text += QChar(composition::toUnicode(static_cast<unsigned char>(byte)));
    return text;
}

QString toFieldText(std::span<const composition::FormattedChar> chars)
{
    QString text;
    text.reserve(qsizetype(chars.size()));
    for (const composition::FormattedChar &c : chars)
        text += toQChar(c.ch);
    return text;
}

QString toFieldText(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // lineBreakAt gives the length of a break starting at i, or zero; for a two-byte break
        // such as CR LF one separator is added and i skips the second byte.
        if (const std::size_t breakLength = composition::lineBreakAt(bytes, i)) {
            text += toQChar(composition::kLineBreak);
            i += breakLength - 1;
        } else {
            text += QChar(composition::toUnicode(static_cast<unsigned char>(bytes[i])));
        }
    }
    return text;
}

unsigned char fieldByte(QChar c)
{
    if (composition::isLineBreak(c.unicode()))
        return composition::kLineBreak;
    // A surrogate half has no code-page byte, so it reads as kReplacement rather than being
    // converted.
    return c.isSurrogate() ? composition::kReplacement : composition::fromUnicode(c.unicode());
}

void appendPlainText(composition::RichTextBuilder &text, QStringView plain, TColor color)
{
    composition::appendPlainText(text, utf16View(plain), color);
}

std::vector<composition::FormattedChar> plainTextChars(QStringView text, TColor color)
{
    composition::RichTextBuilder chars;
    appendPlainText(chars, text, color);
    return chars.take().chars;
}

} // namespace ui
