/*
 * Stores the characters that print without ink as inline text objects, so each gets a visible box.
 * insertFieldText splits field text at every such character and inserts it as an
 * object-replacement character whose format records the character's code under
 * kStandsForCharacter. showBoxedCharacters must register the handler on the document's layout
 * before those objects can be sized and drawn. readBoxed undoes the swap when text is read back.
 */
#include "ui/BoxedCharacters.h"

#include "composition/Cp1252.h"
#include "ui/FieldText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

const QColor kInvisibleCharBox(166, 132, 92);
constexpr qreal kMinBoxWidth = 10;

bool isBoxed(QChar c) { return composition::isInkless(fieldByte(c)); }

} // namespace

QSizeF BoxedCharacterHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QFontMetricsF metrics(format.toCharFormat().font());
    // The box is at least kMinBoxWidth wide even where the font's hyphen is narrower, and as tall
    // as the font's ascent.
    return {std::max(kMinBoxWidth, metrics.horizontalAdvance(u'-')), metrics.ascent()};
}

void BoxedCharacterHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                       const QTextFormat &format)
{
    const QTextCharFormat charFormat = format.toCharFormat();
    // Fills only the lower three quarters, inset one pixel at each side: a 20-pixel-high rect
    // loses its top 5 pixels.
    painter->fillRect(rect.adjusted(1, rect.height() * 0.25, -1, 0), kInvisibleCharBox);
    if (charFormat.intProperty(kStandsForCharacter) == 0xAD) {
        // The soft hyphen looks like the hyphen it becomes at a line's end.
        painter->setFont(charFormat.font());
        painter->setPen(charFormat.foreground().color());
        painter->drawText(rect, Qt::AlignHCenter | Qt::AlignBottom, u"-"_s);
    }
}

void showBoxedCharacters(QTextDocument &document, QObject *owner)
{
    document.documentLayout()->registerHandler(BoxedCharacterHandler::kObjectType, new BoxedCharacterHandler(owner));
}

QChar readBoxed(QChar c, const QTextCharFormat &format)
{
    // Only a replacement character that carries the property is turned back; a bare U+FFFC reads
    // as itself.
    return c == QChar::ObjectReplacementCharacter && format.hasProperty(BoxedCharacterHandler::kStandsForCharacter)
               ? QChar(format.intProperty(BoxedCharacterHandler::kStandsForCharacter))
               : c;
}

void insertFieldText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    // start is the first character not yet inserted, so each run between boxed characters goes in
    // with one call.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBoxed(text.at(i)))
            continue;
        // "a", soft hyphen, "b" inserts "a", then one object, then "b"; adjacent boxed characters
        // insert no empty run.
        if (i > start)
            cursor.insertText(text.mid(start, i - start), format);
        QTextCharFormat boxed = format;
        boxed.setObjectType(BoxedCharacterHandler::kObjectType);
        boxed.setProperty(BoxedCharacterHandler::kStandsForCharacter, int(text.at(i).unicode()));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), boxed);
        start = i + 1;
    }
    // The tail after the last boxed character; empty text inserts nothing.
    if (start < text.size())
        cursor.insertText(text.mid(start), format);
}

} // namespace ui
