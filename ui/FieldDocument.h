#pragma once

// The conversion between a field's QTextDocument and banner characters, as functions over the document or a cursor,
// so that every field (preview, code, palette, help text) reads and writes its text by the same reading rules, the
// ones the banner code depends on:
//  - each character reads with its own format; a line break reads as the text before it, with none before it as
//    the text after it, and in a document of line breaks alone as the field's default format;
//  - a document has one kind of line break, the paragraph separator that ends a block, whichever key or form
//    brought it;
//  - positions count a line break as one character; positions past the end are clamped to the text's length.

#include "composition/Types.h"

#include <QChar>
#include <QTextCharFormat>
#include <span>
#include <string>
#include <vector>

class QFont;
class QPointF;
class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace ui {

// How many characters the document holds.
int documentLength(const QTextDocument &document);

// The character whose box holds the point of the laid-out document, or -1 beside the text.
int characterAt(const QTextDocument &document, const QPointF &point);
// The character of the field under the point of its viewport, as scrolled, or -1 beside the text.
int characterAt(const QTextEdit &field, const QPoint &viewportPos);

// A cursor that selects [start, start + length), clamped to the text; the anchor at start.
QTextCursor selectionCursor(QTextDocument *document, int start, int length);

// The format of a field's text: the font with all its properties, and the colour.
QTextCharFormat fieldFormat(const QFont &font, composition::TColor color);
// That format with the character's colour and styles.
QTextCharFormat charFormatFor(const QTextCharFormat &fieldFormat, const composition::FormattedChar &c);

// Which character a character of the document reads as. Without one, a boxed character (ui/BoxedCharacters.h) reads
// as the character it stands for and every other character as itself.
using CharacterReader = QChar (*)(QChar c, const QTextCharFormat &format);

// The characters [from, from + count) with their formats; stops early at the end of the text, so its cost follows
// count, not the length of the document. fieldFormat is what a document of line breaks alone reads as.
std::vector<composition::FormattedChar> formattedChars(const QTextDocument &document, int from, int count,
                                                       const QTextCharFormat &fieldFormat,
                                                       CharacterReader read = nullptr);

// A stretch [start, end) of the text in one format, line breaks with the format they read as.
struct FormatRun
{
    int start;
    int end;
    QTextCharFormat format;
};
std::vector<FormatRun> formatRuns(const QTextDocument &document, int from, int to, const QTextCharFormat &fieldFormat);

// Gives the characters from `from` on one colour each, their fonts and styles kept, in one edit block, so that one
// undo takes it back. Characters that have their colour already are left alone, and so is a line break, which reads
// as the text before it; false when nothing changed, and then there is no undo step either.
bool recolor(QTextDocument &document, int from, std::span<const composition::TColor> colors,
             const QTextCharFormat &fieldFormat);

// Writes the byte in place of the character at each of the positions, in that character's own format, in one edit
// block, so that one undo takes it back; false when there was none.
bool replaceCharacters(QTextDocument &document, std::span<const std::size_t> positions, unsigned char byte);

// Replaces the cursor's selection with the characters, each run of one format in a single insertion, so that a
// long paste costs a handful of document operations; the cursor ends just after them. The characters the font
// shows as nothing go in boxed, as in setText1252().
void insertChars(QTextCursor &cursor, std::span<const composition::FormattedChar> chars,
                 const QTextCharFormat &fieldFormat);

// Replaces the whole text with bytes (CR LF, CR or LF for a line break), in the field's format.
void setText1252(QTextDocument &document, const std::string &bytes, const QTextCharFormat &fieldFormat);

} // namespace ui
