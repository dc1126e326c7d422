#pragma once

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/Types.h"
#include "tests/composition/TextTestSupport.h"
#include "ui/CharacterPalette.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QByteArray>
#include <QChar>
#include <QClipboard>
#include <QDropEvent>
#include <QMetaType>
#include <QMimeData>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <optional>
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

// Any field of the window: the editable ones and the palette.
template <typename Field> Chars allChars(const Field *field) { return field->formattedChars(0, field->length()); }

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

// The events of another program's drag that ends over the field, at the viewport's centre unless told.
inline void drop(QTextEdit *field, QMimeData *mime, std::optional<QPoint> where = std::nullopt)
{
    const std::unique_ptr<QMimeData> owned(mime);
    const QPoint at = where.value_or(field->viewport()->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &move);
    QDropEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &event);
}

// QTextEdit keeps insertFromMimeData protected; the clipboard and paste() are the way a user reaches it.
inline void paste(ui::RichTextField *field, QMimeData *mime)
{
    QGuiApplication::clipboard()->setMimeData(mime);
    field->paste();
}

// The middle of the caret place before the character at position, in the field's viewport: where a press puts the
// caret there.
inline QPoint caretPoint(const QTextEdit *field, int position)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    return field->cursorRect(cursor).center();
}

// A left click in the field that puts the caret before the character at position.
inline void pressAt(QTextEdit *field, int position)
{
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, caretPoint(field, position));
}

// Where a byte sits in the palette, as the field holds it; -1 where it holds none.
inline int palettePosition(const ui::CharacterPalette *palette, unsigned char byte)
{
    const Chars chars = allChars(palette);
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i].ch == byte && byte != composition::kLineBreak)
            return int(i);
    return -1;
}

// The box a character covers in the field's viewport, from the caret places on either side of it; empty where the
// place after it is on another line.
inline QRect charBox(const QTextEdit *field, int position)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    const QRect before = field->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = field->cursorRect(cursor);
    if (after.top() != before.top())
        return {};
    return QRect(QPoint(before.left(), before.top()), QPoint(after.left() - 1, before.bottom()));
}

// A point inside a character's box, fraction of the way from its left edge, halfway down.
inline QPoint pointIn(const QTextEdit *field, int position, qreal fraction)
{
    const QRect box = charBox(field, position);
    return {box.left() + int(fraction * box.width()), box.center().y()};
}

// Closes the main window from inside the application's event loop, where alone Qt reports the last window closing,
// and returns the loop's exit code: 0 once it has ended because the main window closed, 1 if it still ran after ten
// seconds.
inline int exitCodeAfterClosing(QWidget *mainWindow)
{
    QTimer::singleShot(0, mainWindow, &QWidget::close);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(10'000);
    return QApplication::exec();
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::Chars)
Q_DECLARE_METATYPE(composition::FormattedChar)
