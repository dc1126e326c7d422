#pragma once

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/Types.h"
#include "tests/composition/TextTestSupport.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QChar>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDropEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMetaType>
#include <QMimeData>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace composition {

// What QCOMPARE prints of characters: "a/000080/B" is a red bold a, "\\n" a line break. Control characters, which a
// paste can bring and which would otherwise vanish from a failure message, show as their code.
inline QDebug operator<<(QDebug debug, const FormattedChar &c)
{
    using namespace Qt::StringLiterals;
    QString styles;
    for (const auto &[bit, letter] :
         {std::pair{fsBold, u'B'}, {fsItalic, u'I'}, {fsUnderline, u'U'}, {fsStrikeOut, u'S'}})
        if (c.styles.has(bit))
            styles += letter;
    QString ch = QString(QChar(toUnicode(c.ch)));
    if (c.ch == kLineBreak)
        ch = u"\\n"_s;
    else if (c.ch < 0x20 || (c.ch >= 0x7F && c.ch < 0xA0 && ch.at(0).unicode() < 0x100))
        ch = u"<%1>"_s.arg(c.ch, 2, 16, QChar(u'0'));
    const QDebugStateSaver saver(debug);
    debug.noquote().nospace() << u"%1/%2/%3"_s.arg(ch).arg(c.color, 6, 16, QChar(u'0')).arg(styles);
    return debug;
}

inline QDebug operator<<(QDebug debug, const std::vector<FormattedChar> &chars)
{
    const QDebugStateSaver saver(debug);
    debug.nospace();
    for (std::size_t i = 0; i < chars.size(); ++i)
        debug << (i == 0 ? "" : " ") << chars[i];
    return debug;
}

} // namespace composition

namespace testsupport {

using Chars = std::vector<composition::FormattedChar>;

constexpr composition::TColor black = composition::kBlack;
constexpr composition::TColor red = composition::kRed;
constexpr composition::TColor green = composition::kGreen;
constexpr composition::TColor blue = composition::kBlue;

constexpr unsigned B = composition::fsBold;
constexpr unsigned I = composition::fsItalic;
constexpr unsigned U = composition::fsUnderline;
constexpr unsigned S = composition::fsStrikeOut;

// The character builders: one character, or runs of text in one format each.
inline composition::FormattedChar fc(char ch, composition::TColor color, unsigned styles = 0)
{
    return {static_cast<unsigned char>(ch), color, composition::TFontStyles(styles)};
}

// The composition tests' runs, written in Qt's text: '\n' for a line break, all of it Windows-1252 characters.
struct Run
{
    Run(const QString &text_, composition::TColor color_, unsigned styles_ = 0)
        : text(text_)
        , color(color_)
        , styles(styles_)
    {
    }
    QString text;
    composition::TColor color;
    unsigned styles;
};

inline Chars runs(std::initializer_list<Run> list)
{
    std::vector<composition::testsupport::TextRun> utf8;
    for (const Run &run : list)
        utf8.emplace_back(run.text.toStdString(), run.color, run.styles);
    return composition::testsupport::fromUtf8(utf8);
}

// Black x's with a line break every fiftieth character, so that a long filler does not become one huge wrapped line.
inline Chars fillerChars(std::size_t count)
{
    Chars filler;
    for (std::size_t i = 0; i < count; ++i)
        filler.push_back(fc(i % 50 == 49 ? char(composition::kLineBreak) : 'x', composition::kBlack));
    return filler;
}

// One readable entry per character (see the QDebug operator below), for messages and lists of what a test saw.
inline QString describe(const Chars &chars) { return QDebug::toString(chars); }

inline QString fromBytes(const std::string &bytes)
{
    return QString::fromStdString(composition::testsupport::utf8FromCp1252(bytes));
}

// The characters alone, as text.
inline QString textOf(const Chars &chars)
{
    std::string bytes;
    for (const composition::FormattedChar &c : chars)
        bytes += char(c.ch);
    return fromBytes(bytes);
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

// The forms content can be offered in, by mimeAs()'s names.
inline const QStringList kForms{QStringLiteral("plain"), QStringLiteral("html"), QStringLiteral("rtf")};

// The rows of a table whose one column is the form: one for each.
inline void addFormRows()
{
    QTest::addColumn<QString>("form");
    for (const QString &form : kForms)
        QTest::newRow(qPrintable(form)) << form;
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

// Opens the field's own context menu as a player does over it and, from inside the menu's event loop, triggers the
// entry with this object name (Qt's own entries) or this text, as clicking it would: even while it is greyed out, as
// a disabled entry must do nothing either way. Whether the entry was there; offered gets the texts of all entries.
inline bool useContextMenu(QTextEdit *field, const QString &entry, QStringList *offered = nullptr)
{
    bool found = false;
    // The timer dies with the call, so it cannot fire into a later test if the menu never opens.
    QTimer inMenu;
    inMenu.setSingleShot(true);
    QObject::connect(&inMenu, &QTimer::timeout, field, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (offered)
                *offered << action->text();
            if (action->objectName() == entry || action->text() == entry) {
                found = true;
                action->activate(QAction::Trigger);
            }
        }
        menu->close();
    });
    inMenu.start(0);
    QWidget *viewport = field->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return found;
}

// Whatever font the content names, the preview shows every character in its own face and size.
inline void verifyPreviewFont(const QTextEdit *field)
{
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString where =
                QStringLiteral("at %1: \"%2\"").arg(it.fragment().position()).arg(it.fragment().text());
            QVERIFY2(format.font().family() == ui::timesNewRoman(15).family(),
                     qPrintable(where + format.font().family()));
            QVERIFY2(format.font().pixelSize() == 15, qPrintable(where + QString::number(format.font().pixelSize())));
        }
    }
}

// A file another program wrote, from tests/fixtures/paste.
inline QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(SKRIVOLANT_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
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

// The tooltip the field shows with the pointer over the character at position, as the platform asks for it; empty
// for none. Qt keeps a hidden tip's text for a while, so a stand-in shown first tells a new tip from none.
inline QString tooltipAt(QTextEdit *field, int position)
{
    const QPoint at = field->viewport()->mapTo(field, pointIn(field, position, 0.5));
    const QString none = QStringLiteral("(keiner)");
    QToolTip::showText(field->mapToGlobal(at), none, field);
    QHelpEvent event(QEvent::ToolTip, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
    const QString tip = QToolTip::text();
    return tip == none ? QString() : tip;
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
