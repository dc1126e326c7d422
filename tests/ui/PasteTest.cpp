/*
 * Exercises the main form's preview field (RichEdit1) and the help window's field through paste,
 * drop, copy, cut and the banner-code decode, and checks the characters, colours, styles and
 * banner code that arrive. Expected content is written as runs of text sharing one colour and
 * style set, which runs flattens into per-character Chars that are compared through describe. Most
 * checks then call Button1Click, which fills RichEdit2 with the preview's banner code, and compare
 * that Windows-1252 text with the expected code. fixtureKeys is the shared answer key for the
 * office files read by fixtures, everyFixtureHasAKey and pastedColoursBecomeBannerColours. On Unix
 * a FifoWatch thread detects any attempt to open the resource files that pasted HTML names.
 */
#include "composition/BannerCode.h"
#include "composition/BannerColour.h"
#include "composition/Cp1252.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;
using testsupport::allChars, testsupport::Chars, testsupport::fromBytes, testsupport::text1252;
using testsupport::B, testsupport::I, testsupport::U, testsupport::S;
using testsupport::htmlMime, testsupport::mimeAs, testsupport::paste, testsupport::plainMime, testsupport::rtfMime;

namespace {

// Short aliases for the composition palette, so that expected runs stay readable in the data
// tables.
constexpr TColor black = composition::kBlack;
constexpr TColor red = composition::kRed;
constexpr TColor green = composition::kGreen;
constexpr TColor blue = composition::kBlue;

// One stretch of expected text that shares a single colour and style set; runs turns a list of
// these into per-character Chars.
struct Run
{
    QString text; // '\n' for a line break
    // Defaults to black with no style, which is exactly what plain text arrives as, so plain runs
    // need only their text.
    TColor color = black;
    // Bitmask of the B, I, U and S style flags, combined with |, for example U | S for underlined
    // strike-out.
    unsigned styles = 0;
};

// Each run's UTF-8 text goes through cp1252FromUtf8, so "ÄÖÜß€" gives one byte per letter, and
// each byte gets the run's colour and styles. For example {{"A", red}, {"BC", black}} gives three
// characters: A red, then B and C black.
Chars runs(std::initializer_list<Run> list)
{
    Chars chars;
    for (const Run &run : list)
        for (const char c : composition::testsupport::cp1252FromUtf8(run.text.toStdString()))
            chars.push_back({static_cast<unsigned char>(c), run.color, TFontStyles(run.styles)});
    return chars;
}

// Text as each form carries red bold; plain text carries no format and arrives black and regular.
QByteArray redBold(const QString &form, const QByteArray &text)
{
    // HTML uses the dark red #800000 in a style attribute and wraps the text in <b>; RTF defines
    // that same colour as entry 1 of its colour table and selects it with \cf1 and \b.
    if (form == u"html"_s)
        return "<p style=\"color:#800000\"><b>" + text + "</b></p>";
    if (form == u"rtf"_s)
        return R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1\b )" + text + "}";
    return text;
}

// The per-character counterpart of redBold: what one character of that payload should look like
// once it lands in the preview.
FormattedChar redBoldChar(const QString &form, char c)
{
    return form == u"plain"_s ? FormattedChar{static_cast<unsigned char>(c), black, {}}
                              : FormattedChar{static_cast<unsigned char>(c), red, TFontStyles(B)};
}

// Much of what is pasted here is about control characters, so a failure must show them.
QString describe(const Chars &chars) { return testsupport::describe(chars, testsupport::Controls::Escaped); }

// Drops colours and styles and decodes the raw Windows-1252 bytes through fromBytes, so that
// checks about text alone are not affected by formats.
QString textOf(const Chars &chars)
{
    std::string bytes;
    for (const FormattedChar &c : chars)
        bytes += char(c.ch);
    return fromBytes(bytes);
}

// SKRIVOLANT_FIXTURES is the folder the build passes in. A missing file aborts the whole run
// through qFatal instead of failing just one row.
QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(SKRIVOLANT_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

// The events of another program's drag that ends over the field, at the viewport's centre unless told.
void drop(QTextEdit *field, QMimeData *mime, std::optional<QPoint> where = std::nullopt)
{
    // The drop takes ownership of the mime data and frees it when it returns, after all three
    // events have used it, so callers pass a freshly allocated QMimeData.
    const std::unique_ptr<QMimeData> owned(mime);
    // Unless a position is given, the drop lands on the viewport's centre, in viewport
    // coordinates.
    const QPoint at = where.value_or(field->viewport()->rect().center());
    // Enter, move and drop are sent in the order a real drag delivers them, all as a copy with the
    // left button held and no modifier keys.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &move);
    QDropEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &event);
}

#ifdef Q_OS_UNIX
// Opening a FIFO for reading blocks until a writer comes. A non-blocking open for writing succeeds exactly while
// someone holds it open for reading, and it releases that reader (who then reads end of file). So a watcher that
// keeps trying both notices any reader and keeps a reader from hanging the test.
class FifoWatch
{
public:
    // Turns each path into the local 8-bit file name that ::open expects.
    explicit FifoWatch(const QStringList &paths)
    {
        for (const QString &path : paths)
            m_paths.push_back(QFile::encodeName(path).toStdString());
        // Atomics can be neither copied nor moved, so the flag vector is built at its final size
        // in one go. It has to be complete before the thread starts, because the thread writes
        // into it.
        m_opened = std::vector<std::atomic<bool>>(m_paths.size());
        // The thread polls about every millisecond until it is stopped, then polls once more, so a
        // reader that opened the file just before stop is still counted.
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            poll();
        });
    }
    // Joins the thread before the members it reads are destroyed, even if a test returns early
    // without calling stop.
    ~FifoWatch() { stop(); }

    // The paths somebody opened for reading.
    QStringList stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        QStringList opened;
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            if (m_opened[i])
                opened << QFile::decodeName(m_paths[i].c_str());
        return opened;
    }

private:
    // Each successful open is closed at once, so a reader it met gets end of file right away.
    // O_CLOEXEC keeps the descriptor out of any child process.
    void poll()
    {
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            const int fd = ::open(m_paths[i].c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened[i] = true;
                ::close(fd);
            }
        }
    }

    // The encoded paths, indexed in parallel with m_opened.
    std::vector<std::string> m_paths;
    // Set by the polling thread and read by stop after the join.
    std::vector<std::atomic<bool>> m_opened;
    // Written by stop and read by the polling thread; it is atomic because two threads touch it.
    std::atomic<bool> m_stop{false};
    // Declared last and started in the constructor body, after the other members are ready.
    std::thread m_thread;
};

// Owner-only permissions. It returns false if the FIFO cannot be created, for example because the
// path already exists.
bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }
// Tells resourcesAreNeverLoaded whether its proof that an unguarded document really opens the file
// can run at all.
constexpr bool kFilesWatched = true;
#else
// Windows has no FIFOs to catch an open with. The guard against loading is the same code on every system; there the
// rows that name files check what the paste leaves, and the rows that name the local server the network.
class FifoWatch
{
public:
    // Watches nothing, so stop always reports that nothing was opened.
    explicit FifoWatch(const QStringList &) {}
    QStringList stop() { return {}; }
};

// Reports success without creating anything, so the FIFO set-up loop in resourcesAreNeverLoaded
// passes on this platform.
bool makeFifo(const QString &) { return true; }
// Turns off the control check, which would otherwise fail for lack of a watch.
constexpr bool kFilesWatched = false;
#endif

} // namespace

// m_form comes from FormTestBase and is the main form under test. Each slot ending in _data fills
// the table for the slot of the same name without it.
class TestPaste : public FormTestBase
{
    Q_OBJECT

private slots:

    void fixtures_data();
    void fixtures();
    void everyFixtureHasAKey();

    void richestFormWins_data();
    void richestFormWins();
    void everyWayInTakesEveryForm_data();
    void everyWayInTakesEveryForm();
    void pastedColoursBecomeBannerColours_data();
    void pastedColoursBecomeBannerColours();
    void dropIntoPreview();

    void resourcesAreNeverLoaded_data();
    void resourcesAreNeverLoaded();

    void hostileHtmlIsBounded_data();
    void hostileHtmlIsBounded();
    void nothingToPasteKeepsSelection_data();
    void nothingToPasteKeepsSelection();
    void tablesPasteNoStrayLineBreak_data();
    void tablesPasteNoStrayLineBreak();
    void dropSetsInsertPosAfterDroppedText_data();
    void dropSetsInsertPosAfterDroppedText();

    void pasteStopsAtPreviewLimit_data();
    void pasteStopsAtPreviewLimit();
    void hugePasteIsCut_data();
    void hugePasteIsCut();
    void cutAtALineBreak_data();
    void cutAtALineBreak();
    void badInput_data();
    void badInput();
    void everyFormAsOtherProgramsOfferIt_data();
    void everyFormAsOtherProgramsOfferIt();
    void decomposedLettersCompose_data();
    void decomposedLettersCompose();
    void everyCutOfAnRtfFileIsReadAsFarAsItGoes();

    void strikeOutAndLinks_data();
    void strikeOutAndLinks();

    void copyOffersAllForms();
    void copyRoundTrip_data();
    void copyRoundTrip();
    void cutTakesFormatsAlong();

    void decodeAction();
    void decodeBannerCode_data();
    void decodeBannerCode();
    void decodedCodeComesBackUnchanged_data();
    void decodedCodeComesBackUnchanged();
    void decodeStopsAtPreviewLimit();
    void decodeReadsNoFurtherThanACodeCanReach();
    void ordinaryPasteOfACodeIsLiteral();
    void decodeFromContextMenu();

private:
    // Checks every fragment of the field's document against Times New Roman at 15 pixels.
    void verifyPreviewFont(const ui::RichTextField *field);
    // Opens the preview's context menu and triggers the entry matched by object name or by text.
    void triggerContextAction(const QString &name);
    // Puts the code on the clipboard and decodes it into the preview with Ctrl+V plus Shift.
    void decodeFromClipboard(const QString &code);
};

// Whatever font the content names, the preview shows every character in its own face and size.
void TestPaste::verifyPreviewFont(const ui::RichTextField *field)
{
    // An empty document has no fragments, so it passes. Otherwise every fragment in every block is
    // checked, and a failure message names the fragment's position and text.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString where = u"at %1: \"%2\""_s.arg(it.fragment().position()).arg(it.fragment().text());
            QVERIFY2(format.font().family() == ui::timesNewRoman(15).family(),
                     qPrintable(where + format.font().family()));
            QVERIFY2(format.font().pixelSize() == 15, qPrintable(where + QString::number(format.font().pixelSize())));
        }
    }
}

namespace {

// One office file's expected result: its name in the fixtures folder, the characters it should
// leave in the preview, and the banner code Button1Click should then produce.
struct FixtureKey
{
    QString file;
    Chars chars;
    QString code;
};

// The answer key of the files LibreOffice and AbiWord wrote. In the preview a character without a colour of its
// own is explicit black, and a line break reads as the text before it.
std::vector<FixtureKey> fixtureKeys()
{
    // Expected previews shared by the files that the two office programs wrote for the same case.
    const Chars a = runs({{u"A"_s, red}, {u"BC"_s, black}});
    const Chars b = runs({{u"ab"_s, black, B}, {u"c"_s, black}});
    const Chars e = runs({{u"H"_s, green, I}, {u"a"_s, blue, U}, {u"llo ÄÖÜß€"_s, black}});
    const Chars g = runs({{u"one  two\n"_s, black}, {u"cell"_s, red}});
    // AbiWord's import lost the second space and every colour of this case.
    const Chars gAbiword = runs({{u"one two\ncell"_s, black}});
    const Chars h = runs({{u"Z??Z"_s, black}});
    const Chars l = runs({{u"A"_s, blue, B}, {u"b"_s, black}});
    // Written by AbiWord from <font color> runs of a web page's red #ff0000 and green #008000, grey #808080, orange
    // #ffa500, navy #000080 and the game's own red #800000: each pastes as the banner colour it looks like.
    const Chars c =
        runs({{u"R"_s, red}, {u"G"_s, green}, {u"y"_s, black}, {u"o"_s, red}, {u"n"_s, blue}, {u"r"_s, red}});
    // Read against c: "~r" gives red, "~g" green, "~k" black and "~b" blue, each applying to the
    // letters after it.
    const QString cCode = u"~rR~gG~ky~ro~bn~rr"_s;
    // Qt keeps the line break AbiWord writes before </p> as a space, without a colour of its own.
    const Chars cHtml = runs({{u"R"_s, red},
                              {u"G"_s, green},
                              {u"y"_s, black},
                              {u"o"_s, red},
                              {u"n"_s, blue},
                              {u"r"_s, red},
                              {u" "_s, black}});
    // The codes show that "~B", "~I" and "~U" switch a style on and off. In bCode, "~Bab~Bc" makes
    // "ab" bold and leaves "c" regular. gCode carries the line break as CR LF.
    const QString aCode = u"~rA~kBC"_s, bCode = u"~k~Bab~Bc"_s, eCode = u"~g~IH~b~U~Ia~k~Ullo ÄÖÜß€"_s,
                  gCode = u"~kone  two\r\n~rcell"_s, hCode = u"~kZ??Z"_s, lCode = u"~b~BA~k~Bb"_s;
    // Each entry's file name must exist in the fixtures folder; everyFixtureHasAKey checks that
    // the two lists match.
    return {
        {u"a-red-then-black.lo.rtf"_s, a, aCode},
        {u"a-red-then-black.lo.html"_s, a, aCode},
        {u"a-red-then-black.abiword.rtf"_s, a, aCode},
        {u"b-bold-then-regular.lo.rtf"_s, b, bCode},
        {u"c-lookalike-colours.abiword.rtf"_s, c, cCode},
        {u"c-lookalike-colours.abiword.html"_s, cHtml, cCode + u"~k "_s},
        {u"b-bold-then-regular.lo.html"_s, b, bCode},
        {u"e-hallo-umlauts.lo.rtf"_s, e, eCode},
        {u"e-hallo-umlauts.lo.html"_s, e, eCode},
        {u"e-hallo-umlauts.abiword.rtf"_s, e, eCode},
        {u"g-image-and-table.lo.rtf"_s, g, gCode},
        {u"g-image-and-table.lo.html"_s, g, gCode},
        {u"g-image-and-table.abiword.rtf"_s, gAbiword, u"~kone two\r\ncell"_s},
        {u"h-outside-cp1252.lo.rtf"_s, h, hCode},
        {u"h-outside-cp1252.lo.html"_s, h, hCode},
        {u"h-outside-cp1252.abiword.rtf"_s, h, hCode},
        {u"l-heading-bold-off.lo.rtf"_s, l, lCode},
        {u"l-heading-bold-off.lo.html"_s, l, lCode},
        {u"l-heading-bold-off.abiword.rtf"_s, l, lCode},
    };
}

} // namespace

// One row per key, named after its file.
void TestPaste::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");
    for (const FixtureKey &key : fixtureKeys())
        QTest::newRow(qPrintable(key.file)) << key.file << key.chars << key.code;
}

// Pastes a fixture in the form its extension names, with HTML decoded from UTF-8, then checks the
// preview, its font, the caret and the encoded banner code.
void TestPaste::fixtures()
{
    QFETCH(QString, file);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    const QByteArray bytes = readFixture(file);
    // Files ending in .html go in as HTML; every other file goes in as RTF.
    paste(m_form->RichEdit1, file.endsWith(u".html"_s) ? htmlMime(QString::fromUtf8(bytes)) : rtfMime(bytes));

    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
    verifyPreviewFont(m_form->RichEdit1);
    // With an empty preview, the caret ends right after the last pasted character, so its position
    // equals the number of characters expected.
    QCOMPARE(m_form->RichEdit1->selectionStart(), int(expected.size()));

    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

// Comparing the two sorted lists fails both when a file has no key and when a key names a file
// that does not exist. Only .rtf and .html files count.
void TestPaste::everyFixtureHasAKey()
{
    QStringList keyed;
    for (const FixtureKey &key : fixtureKeys())
        keyed << key.file;
    keyed.sort();
    QStringList files = QDir(QStringLiteral(SKRIVOLANT_FIXTURES)).entryList({u"*.rtf"_s, u"*.html"_s}, QDir::Files);
    files.sort();
    QCOMPARE(files, keyed);
}

// Checks which form wins when several are offered: RTF, in either MIME type, beats HTML, and HTML
// beats plain text. A null value leaves that form out of the offer entirely.
void TestPaste::richestFormWins_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("richtext");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<Chars>("before");
    QTest::addColumn<Chars>("expected");

    const QByteArray rtf = R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1 R})";
    // Bytes that are not RTF, so the field has to fall back to the next form on offer.
    const QByteArray notRtf = "R, but no RTF";
    const QString html = u"<b>H</b>"_s;
    const QString plain = u"P"_s;
    const Chars none;
    const Chars fromRtf = runs({{u"R"_s, red}});
    const Chars fromHtml = runs({{u"H"_s, black, B}});
    const Chars fromPlain = runs({{u"P"_s}});
    // Content placed before the caret, to show that the pasted text does not inherit its format.
    const Chars redBold = runs({{u"X"_s, red, B}});

    QTest::newRow("RTF, HTML and plain") << rtf << QByteArray() << html << plain << none << fromRtf;
    QTest::newRow("HTML and plain") << QByteArray() << QByteArray() << html << plain << none << fromHtml;
    QTest::newRow("text/richtext holding RTF") << QByteArray() << rtf << html << plain << none << fromRtf;
    QTest::newRow("text/rtf without RTF, HTML") << notRtf << QByteArray() << html << plain << none << fromHtml;
    QTest::newRow("text/rtf without RTF, plain") << notRtf << QByteArray() << QString() << plain << none << fromPlain;
    QTest::newRow("text/richtext without RTF") << QByteArray() << notRtf << QString() << plain << none << fromPlain;
    QTest::newRow("plain only") << QByteArray() << QByteArray() << QString() << plain << none << fromPlain;
    QTest::newRow("plain outside Windows-1252")
        << QByteArray() << QByteArray() << QString() << u"ł→"_s << none << runs({{u"??"_s}});
    QTest::newRow("plain CR LF") << QByteArray() << QByteArray() << QString() << u"a\r\nb"_s << none
                                 << runs({{u"a\nb"_s}});
    // Pasted text never takes on the format of the character before the caret.
    QTest::newRow("plain after red bold")
        << QByteArray() << QByteArray() << QString() << plain << redBold << runs({{u"X"_s, red, B}, {u"P"_s}});
    // RTF without a colour table or \b arrives black and regular, even right after red bold text.
    QTest::newRow("automatic RTF after red bold") << QByteArray(R"({\rtf1 a})") << QByteArray() << QString()
                                                  << QString() << redBold << runs({{u"X"_s, red, B}, {u"a"_s}});
    QTest::newRow("uncoloured HTML after red bold") << QByteArray() << QByteArray() << u"<i>a</i>"_s << QString()
                                                    << redBold << runs({{u"X"_s, red, B}, {u"a"_s, black, I}});
    // Windows' "HTML Format" as Qt hands it on: the whole document, the copied fragment padded with line breaks.
    QTest::newRow("HTML Format with padded fragment")
        << QByteArray() << QByteArray()
        << u"<html><body>\r\n<!--StartFragment--><html><body><b>ab</b>c</body></html>\n<!--EndFragment-->\r\n"
           "</body></html>"_s
        << QString() << none << runs({{u"ab"_s, black, B}, {u"c"_s}});
}

// Inserts the row's earlier content first, so the paste lands after it, then offers exactly the
// forms the row gives.
void TestPaste::richestFormWins()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, richtext);
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(Chars, before);
    QFETCH(Chars, expected);

    m_form->RichEdit1->insertFormatted(before);
    auto *mime = new QMimeData;
    // The null checks tell an absent form apart from an empty one; only the forms the row names
    // are put on the mime data.
    if (!plain.isNull())
        mime->setText(plain);
    if (!html.isNull())
        mime->setHtml(html);
    if (!rtf.isNull())
        mime->setData(u"text/rtf"_s, rtf);
    if (!richtext.isNull())
        mime->setData(u"text/richtext"_s, richtext);
    paste(m_form->RichEdit1, mime);

    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
    verifyPreviewFont(m_form->RichEdit1);
}

// Four MIME names under which programs offer RTF; each must give the same red R.
void TestPaste::everyWayInTakesEveryForm_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Chars>("expected");

    const QByteArray rtf = R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1 R})";
    const Chars fromRtf = runs({{u"R"_s, red}});
    for (const QString &format : {u"text/rtf"_s, u"application/rtf"_s, u"text/richtext"_s,
                                  u"application/x-qt-windows-mime;value=\"Rich Text Format\""_s})
        QTest::newRow(qPrintable(format)) << format << rtf << fromRtf;
    QTest::newRow("text/html") << u"text/html"_s << QByteArray("<b>H</b>") << runs({{u"H"_s, black, B}});
    QTest::newRow("text/plain") << u"text/plain"_s << QByteArray("P") << runs({{u"P"_s}});
}

// Ctrl+V, the context menu's "Einfügen" and a drop from another program take the same forms.
void TestPaste::everyWayInTakesEveryForm()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(Chars, expected);
    ui::RichTextField *preview = m_form->RichEdit1;
    const auto offered = [&] {
        auto *mime = new QMimeData;
        mime->setData(format, data);
        return mime;
    };

    // The clipboard owns the mime data from here on.
    QGuiApplication::clipboard()->setMimeData(offered());
    QVERIFY(preview->canPaste());
    // createStandardContextMenu hands ownership to the caller, so the unique_ptr frees the menu.
    // Its paste entry is looked up by Qt's object name and must be enabled for this form.
    const std::unique_ptr<QMenu> menu(preview->createStandardContextMenu());
    const QAction *paste = menu->findChild<QAction *>(u"edit-paste"_s);
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());

    // Pastes the same clipboard through the keyboard.
    QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(describe(allChars(preview)), describe(expected));

    // Clears the preview so the drop's result is compared on its own.
    preview->clear();
    drop(preview, offered());
    QCOMPARE(describe(allChars(preview)), describe(expected));
}

// Every fixture row passes the file name as its bytes; the other rows pass the payload directly.
void TestPaste::pastedColoursBecomeBannerColours_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes"); // a fixture's name, RTF as is, HTML as UTF-8
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");

    // The office files whose colours change; every other fixture uses the banner colours alone.
    for (const FixtureKey &key : fixtureKeys())
        if (key.file.startsWith(u"c-lookalike-colours"_s))
            QTest::newRow(qPrintable(key.file)) << u"fixture"_s << key.file.toUtf8() << key.chars << key.code;
    // #ff0000, rgb(0,128,0) and #4169e1 become red, green and blue, while grey and white both
    // arrive black.
    QTest::newRow("HTML: web colours, grey and white")
        << u"html"_s
        << QByteArray("<font color=\"#ff0000\">a</font><span style=\"color:rgb(0,128,0)\">b</span>"
                      "<font color=\"gray\">c</font><font color=\"#ffffff\">d</font><font color=\"#4169e1\">e</font>")
        << runs({{u"a"_s, red}, {u"b"_s, green}, {u"cd"_s, black}, {u"e"_s, blue}}) << u"~ra~gb~kcd~be"_s;
    QTest::newRow("RTF: a word processor's red, green, dark grey and blue")
        << u"rtf"_s
        << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;\red51\green51\blue51;)"
                      R"(\red0\green0\blue255;}\cf1 a\cf2 b\cf3 c\cf4 d})")
        << runs({{u"a"_s, red}, {u"b"_s, green}, {u"c"_s, black}, {u"d"_s, blue}}) << u"~ra~gb~kc~bd"_s;
    // What the game's chat and the program itself write pastes exactly as before.
    QTest::newRow("HTML: the banner colours and automatic")
        << u"html"_s
        << QByteArray("<font color=\"#800000\">r</font><font color=\"#006400\">g</font>"
                      "<font color=\"#0000ff\">b</font><font color=\"#000000\">k</font>x")
        << runs({{u"r"_s, red}, {u"g"_s, green}, {u"b"_s, blue}, {u"kx"_s, black}}) << u"~rr~gg~bb~kkx"_s;
    QTest::newRow("RTF: the banner colours and automatic")
        << u"rtf"_s
        << QByteArray(R"({\rtf1{\colortbl;\red128\green0\blue0;\red0\green100\blue0;\red0\green0\blue255;)"
                      R"(\red0\green0\blue0;}\cf1 r\cf2 g\cf3 b\cf4 k\cf0 x})")
        << runs({{u"r"_s, red}, {u"g"_s, green}, {u"b"_s, blue}, {u"kx"_s, black}}) << u"~rr~gg~bb~kkx"_s;
}

// Reads the payload once, then pastes it and drops it into the cleared preview, expecting the same
// characters and code both times.
void TestPaste::pastedColoursBecomeBannerColours()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    QString html;
    QByteArray rtf;
    // Fixture rows choose HTML or RTF from the file's extension, as fixtures does.
    if (form == u"fixture"_s) {
        const QString file = QString::fromUtf8(bytes);
        if (file.endsWith(u".html"_s))
            html = QString::fromUtf8(readFixture(file));
        else
            rtf = readFixture(file);
    } else if (form == u"html"_s) {
        html = QString::fromUtf8(bytes);
    } else {
        rtf = bytes;
    }
    // By paste and by a drop from another program alike.
    for (const bool dropped : {false, true}) {
        m_form->RichEdit1->clear();
        // html stays null unless an HTML form was chosen, so a null string selects RTF. New mime
        // data is built on each pass because paste and drop free it.
        QMimeData *mime = html.isNull() ? rtfMime(rtf) : htmlMime(html);
        if (dropped)
            drop(m_form->RichEdit1, mime);
        else
            paste(m_form->RichEdit1, mime);
        QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
        m_form->Button1Click();
        QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
    }
}

// Dropped content goes where the pointer lets go of it, by the rules of a paste.
void TestPaste::dropIntoPreview()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->insertFormatted(runs({{u"xyz"_s, blue, I}}));
    // caretPoint turns a character position into a point on the viewport, so each drop lands
    // between known characters.
    const auto pointAt = [preview](int position) { return testsupport::caretPoint(preview, position); };
    drop(preview, htmlMime(u"<b style=\"color:#800000\">Q</b>"_s), pointAt(1));
    QCOMPARE(describe(allChars(preview)), describe(runs({{u"x"_s, blue, I}, {u"Q"_s, red, B}, {u"yz"_s, blue, I}})));
    QCOMPARE(preview->selectionStart(), 2);
    QCOMPARE(preview->selectionLength(), 0);
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), u"~b~Ix~r~B~IQ~b~B~Iyz"_s);

    // Plain text, at the end: black and regular, whatever it lands beside.
    drop(preview, plainMime(u"a\r\nb"_s), pointAt(4));
    QCOMPARE(describe(allChars(preview)),
             describe(runs({{u"x"_s, blue, I}, {u"Q"_s, red, B}, {u"yz"_s, blue, I}, {u"a\nb"_s}})));

    // A drop into a full preview takes what fits and says so.
    preview->setText1252(std::string(9998, 'a'));
    drop(preview, plainMime(u"BCD"_s), pointAt(0));
    QCOMPARE(preview->length(), 10000);
    QCOMPARE(textOf(preview->formattedChars(0, 3)), u"BCa"_s);
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
}

// The ten resource rows times the three ways in make thirty rows.
void TestPaste::resourcesAreNeverLoaded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Whether a plain QTextDocument, laid out and painted, opens the file: proof that the watch sees a load.
    QTest::addColumn<bool>("qtAloneOpens");

    // One kind of resource reference. The HTML still holds placeholders, which are filled in for
    // each run.
    struct Row
    {
        const char *name;
        QString html;
        QString text;
        // False for the rows aimed at the server, whose control check would go through the network
        // and not through the FIFOs.
        bool qtAloneOpens;
    };
    // {dir} is a folder of FIFOs, {port} a listening local server.
    const Row rows[] = {
        {"img, absolute file URL", u"<p>a<img src=\"file://{dir}/image.png\">b</p>"_s, u"ab"_s, true},
        {"img, absolute path", u"<p>a<img src=\"{dir}/image.png\">b</p>"_s, u"ab"_s, true},
        {"img, relative path", u"<p>a<img src=\"relative.png\">b</p>"_s, u"ab"_s, true},
        {"img, sized", u"<p>a<img src=\"{dir}/image.png\" width=4 height=4>b</p>"_s, u"ab"_s, true},
        {"link stylesheet",
         u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"file://{dir}/style.css\"></head>"
         "<body>ab</body></html>"_s,
         u"ab"_s, true},
        {"style @import",
         u"<html><head><style>@import url(file://{dir}/style.css);</style></head><body>ab</body></html>"_s, u"ab"_s,
         true},
        {"CSS background image", u"<p style=\"background-image: url(file://{dir}/image.png)\">ab</p>"_s, u"ab"_s, true},
        {"body background", u"<body background=\"{dir}/image.png\">ab</body>"_s, u"ab"_s, true},
        {"remote img", u"<p>a<img src=\"http://127.0.0.1:{port}/x.png\">b</p>"_s, u"ab"_s, false},
        {"remote stylesheet",
         u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"http://127.0.0.1:{port}/x.css\">"
         "<style>@import url(http://127.0.0.1:{port}/y.css);</style></head><body>ab</body></html>"_s,
         u"ab"_s, false},
    };
    // The help window's field is editable and takes rich text too, by paste and by drop.
    const struct
    {
        const char *name;
        QString field;
        bool dropped;
    } ways[] = {
        {"preview", u"preview"_s, false}, {"help, pasted", u"help"_s, false}, {"help, dropped", u"help"_s, true}};
    for (const auto &way : ways)
        for (const Row &row : rows)
            QTest::addRow("%s: %s", way.name, row.name)
                << way.field << way.dropped << row.html << row.text << row.qtAloneOpens;
}

// Any attempt to read the FIFOs is caught by the watch, and any request to the listening server
// shows up as a connection. Where Qt alone would open the file, the last block checks that the
// watch really sees it.
void TestPaste::resourcesAreNeverLoaded()
{
    QFETCH(QString, field);
    QFETCH(bool, dropped);
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, qtAloneOpens);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every file a row can name exists as a FIFO in the temporary folder, so a load blocks until
    // the watch's write-side open releases it.
    const QStringList fifos = {dir.filePath(u"image.png"_s), dir.filePath(u"style.css"_s),
                               dir.filePath(u"relative.png"_s)};
    for (const QString &fifo : fifos)
        QVERIFY2(makeFifo(fifo), qPrintable(fifo));
    // A relative reference resolves against the working directory.
    const QString previous = QDir::currentPath();
    // The scope guard puts back the previous working folder even when a later check returns early.
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    // Bound to the loopback address on a free port, which the HTML then names, so any fetch of a
    // remote resource would connect here.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    html.replace(u"{dir}"_s, dir.path()).replace(u"{port}"_s, QString::number(server.serverPort()));

    // The help window is shown and waited on until exposed, so the repaint below actually paints
    // its field.
    std::unique_ptr<TForm2> help;
    ui::RichTextField *target = m_form->RichEdit1;
    if (field == u"help"_s) {
        help = std::make_unique<TForm2>();
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        target = help->RichEdit1;
        target->clear();
    }
    {
        // The watch lives only through the paste and the paint, so its thread is joined before the
        // text is checked.
        FifoWatch watch(fifos);
        if (dropped)
            drop(target, htmlMime(html));
        else
            paste(target, htmlMime(html));
        // Painting the field is where an image in the document would be loaded.
        target->viewport()->repaint();
        // Gives anything that was queued by the paste or the paint time to run while the watch is
        // still active.
        QTest::qWait(50);
        QCOMPARE(watch.stop(), QStringList());
    }
    QCOMPARE(textOf(allChars(target)), text);
    // No connection may be pending, and none may arrive within another 100 ms.
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!server.waitForNewConnection(100));

    // The same HTML in a bare QTextDocument painted onto an image must open a FIFO; otherwise the
    // row would pass without proving the field guards against anything.
    if (qtAloneOpens && kFilesWatched) {
        FifoWatch watch(fifos);
        QTextDocument document;
        document.setHtml(html);
        QImage image(200, 50, QImage::Format_ARGB32);
        QPainter painter(&image);
        document.drawContents(&painter);
        QVERIFY2(!watch.stop().isEmpty(), "a plain QTextDocument did not load it either; the row proves nothing");
    }
}

// Elements that yield no text, and nesting, cost the importer as much as text does; past its limits the rest of the
// HTML is not taken, as text past the preview's room is not, whatever it would have yielded.
void TestPaste::hostileHtmlIsBounded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    // Each hostile row has "abc" before the flood and "def" after it; only "abc" may arrive.
    const QString abc = u"<p>abc</p>"_s, def = u"<p>def</p>"_s;
    for (const QString &field : {u"preview"_s, u"help"_s}) {
        QTest::addRow("%s: text after a hundred thousand empty paragraphs", qPrintable(field))
            << field << abc + u"<p></p>"_s.repeated(100000) + def << u"abc"_s;
        QTest::addRow("%s: text after twenty thousand empty bold runs", qPrintable(field))
            << field << abc + u"<b></b>"_s.repeated(20000) + def << u"abc"_s;
        QTest::addRow("%s: text nested two thousand deep", qPrintable(field))
            << field << abc + u"<span>"_s.repeated(2000) + u"def"_s << u"abc"_s;
    }
    // Elements that never become text are left out before the import, so what follows them still comes.
    QTest::newRow("preview: text after a hundred thousand empty table cells")
        << u"preview"_s << u"<table><tr>"_s + u"<td></td>"_s.repeated(100000) + u"<td>abc</td></tr></table>"_s
        << u"abc"_s;
}

// The help window is created but not shown; only the pasted text is checked there.
void TestPaste::hostileHtmlIsBounded()
{
    QFETCH(QString, field);
    QFETCH(QString, html);
    QFETCH(QString, text);

    std::unique_ptr<TForm2> help;
    ui::RichTextField *target = m_form->RichEdit1;
    if (field == u"help"_s) {
        help = std::make_unique<TForm2>();
        target = help->RichEdit1;
        target->clear();
    }
    paste(target, htmlMime(html));
    QCOMPARE(target->toPlainText(), text);
    // The player is told that part of it was not taken.
    if (field == u"preview"_s) {
        // A cut is expected exactly when the HTML held "def" and the expected text does not. For
        // example, the empty-paragraphs row expects a tooltip note, while the table-cells row does
        // not.
        const bool cut = html.contains(u"def"_s) && !text.contains(u"def"_s);
        QVERIFY2(m_form->Label1->toolTip().contains(u"nicht übernommen"_s) == cut,
                 qPrintable(m_form->Label1->toolTip()));
    }
}

// The field's own context menu, as a player opens it over the preview: the action with this object name (Qt's own
// entries) or this text is triggered, as clicking it would.
void TestPaste::triggerContextAction(const QString &name)
{
    bool found = false;
    QTimer inMenu;
    inMenu.setSingleShot(true);
    connect(&inMenu, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            // Every entry whose object name or text matches is triggered.
            if (action->objectName() == name || action->text() == name) {
                found = true;
                // Triggered even while greyed out: a disabled entry must do nothing either way.
                action->activate(QAction::Trigger);
            }
        }
        // Closing the menu ends its loop, so sendEvent returns and the found flag can be checked.
        menu->close();
    });
    inMenu.start(0);
    QWidget *viewport = m_form->RichEdit1->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QVERIFY2(found, qPrintable(name));
}

// Five ways in crossed with four clipboards that hold nothing pasteable give twenty rows.
void TestPaste::nothingToPasteKeepsSelection_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    for (const char *way : {"Ctrl+V", "Shift+Insert", "context menu", "Ctrl+Shift+V", "Bannercode einfügen"})
        for (const char *clipboard : {"empty", "an image", "HTML of a picture", "control characters"})
            QTest::addRow("%s, %s", way, clipboard) << QString::fromUtf8(way) << QString::fromUtf8(clipboard);
}

// Types "abcdef" and selects "def"; no way in may change the text or that selection.
void TestPaste::nothingToPasteKeepsSelection()
{
    QFETCH(QString, way);
    QFETCH(QString, clipboard);

    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"abcdef"_s);
    preview->setSelection(3, 3);
    if (clipboard == u"empty"_s) {
        QGuiApplication::clipboard()->clear();
    } else if (clipboard == u"an image"_s) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
    } else if (clipboard == u"HTML of a picture"_s) {
        QGuiApplication::clipboard()->setMimeData(htmlMime(u"<p><img src=\"bild.png\"></p>"_s));
    } else {
        // Only controls the paste removes, so nothing is left to insert.
        QGuiApplication::clipboard()->setText(u"\u0001\u0002\u001b"_s);
    }

    if (way == u"Ctrl+V"_s)
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    else if (way == u"Shift+Insert"_s)
        QTest::keyClick(preview, Qt::Key_Insert, Qt::ShiftModifier);
    else if (way == u"context menu"_s)
        triggerContextAction(u"edit-paste"_s);
    else if (way == u"Ctrl+Shift+V"_s)
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    else
        triggerContextAction(u"Bannercode einfügen"_s);

    QCOMPARE(preview->toPlainText(), u"abcdef"_s);
    // Both numbers are checked in one string, so a failure shows start and length together.
    QCOMPARE(u"%1+%2"_s.arg(preview->selectionStart()).arg(preview->selectionLength()), u"3+3"_s);
}

// Qt puts an empty block before every table, and after it; such blocks and empty cells are no line of text.
void TestPaste::tablesPasteNoStrayLineBreak_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("code");
    QTest::newRow("a one-cell table") << u"<table><tr><td>abc</td></tr></table>"_s << u"~kQabc"_s;
    QTest::newRow("a spreadsheet cell from a browser")
        << u"<html><body><!--StartFragment--><table><tbody><tr><td><font color=\"#800000\">Rot</font></td></tr>"
           "</tbody></table><!--EndFragment--></body></html>"_s
        << u"~kQ~rRot"_s;
    QTest::newRow("cells of a row") << u"<table><tr><td>a</td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("an empty cell between two")
        << u"<table><tr><td>a</td><td></td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("a cell holding a line break only")
        << u"<table><tr><td>a</td><td><br></td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("two tables") << u"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>"_s
                                << u"~kQa\r\nb"_s;
    QTest::newRow("paragraphs around a table")
        << u"<p>x</p><table><tr><td>a</td></tr></table><p>y</p>"_s << u"~kQx\r\na\r\ny"_s;
    // Line breaks between real lines of text stay, empty ones included.
    QTest::newRow("paragraphs") << u"<p>a</p><p>b</p>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("an empty line between paragraphs") << u"<p>a</p><p><br></p><p>b</p>"_s << u"~kQa\r\n\r\n\r\nb"_s;
    QTest::newRow("a line break inside a cell") << u"<table><tr><td>a<br>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
}

// Types a Q first, pastes the HTML after it, then compares the encoded banner code.
void TestPaste::tablesPasteNoStrayLineBreak()
{
    QFETCH(QString, html);
    QFETCH(QString, code);
    QTest::keyClicks(m_form->RichEdit1, u"Q"_s);
    paste(m_form->RichEdit1, htmlMime(html));
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

void TestPaste::dropSetsInsertPosAfterDroppedText_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("plain text") << u"plain"_s;
    QTest::newRow("HTML") << u"html"_s;
    QTest::newRow("RTF") << u"rtf"_s;
}

// A drop inserts like a paste by mouse, so the colour buttons then act on the last dropped character.
void TestPaste::dropSetsInsertPosAfterDroppedText()
{
    QFETCH(QString, form);
    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"abcdefgh"_s);
    // A press at the start, as a drag from within the field begins with.
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
                      preview->cursorRect(QTextCursor(preview->document())).center());
    // Confirms that the press set InsertPos to 0 before the caret is moved.
    QCOMPARE(m_form->InsertPos, 0);
    preview->setCaret(8);

    QMimeData *mime = form == u"plain"_s  ? plainMime(u"XY"_s)
                      : form == u"html"_s ? htmlMime(u"<b>XY</b>"_s)
                                          : rtfMime("{\\rtf1 XY}");
    // Dropped right of the text's end.
    const QWidget *viewport = preview->viewport();
    // A point near the viewport's right edge, right of "abcdefgh", so the text is appended.
    drop(preview, mime, QPoint(viewport->width() - 2, viewport->height() / 2));
    QCOMPARE(preview->toPlainText(), u"abcdefghXY"_s);
    QCOMPARE(m_form->InsertPos, 10);
    // BitBtn1 turns the character before InsertPos red, which makes the code end with "X~rY".
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    m_form->Button1Click();
    QVERIFY2(fromBytes(text1252(m_form->RichEdit2)).endsWith(u"X~rY"_s), qPrintable(m_form->RichEdit2->toPlainText()));
}

// Twenty characters are pasted in each form, with red bold applied in rich forms.
void TestPaste::pasteStopsAtPreviewLimit_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("noted");

    // 9,990 characters in the preview, the caret at the end (or a selection from the start), twenty pasted.
    for (const QString &form : {u"plain"_s, u"html"_s, u"rtf"_s}) {
        // 9990 plus 20 goes over 10000, so only the first 10 are taken and the tooltip must note
        // that the rest was left out.
        QTest::addRow("%s, ten of twenty", qPrintable(form)) << 9990 << 0 << form << 10 << true;
        // With 10000 already in the preview and 5 selected from the start, the selection frees 5
        // places, so 5 are taken.
        QTest::addRow("%s, full preview, selection of five", qPrintable(form)) << 10000 << 5 << form << 5 << true;
    }
    // 9980 plus 20 is exactly 10000, so everything is taken and nothing is noted.
    QTest::newRow("plain, exactly fits") << 9980 << 0 << u"plain"_s << 20 << false;
    QTest::newRow("rtf, exactly fits") << 9980 << 0 << u"rtf"_s << 20 << false;
    QTest::newRow("html, exactly fits") << 9980 << 0 << u"html"_s << 20 << false;
}

// The pasted characters must start where the selection or caret was, followed by the remaining
// 'a's.
void TestPaste::pasteStopsAtPreviewLimit()
{
    QFETCH(int, preset);
    QFETCH(int, selectionLength);
    QFETCH(QString, form);
    QFETCH(int, taken);
    QFETCH(bool, noted);

    const QString pasted = u"0123456789ABCDEFGHIJ"_s;
    ui::RichTextField *preview = m_form->RichEdit1;
    // The preset is that many 'a's, and the selection or caret then decides where the paste goes.
    preview->setText1252(std::string(std::size_t(preset), 'a'));
    if (selectionLength > 0)
        preview->setSelection(0, selectionLength);
    else
        preview->setCaret(preset);
    const int start = preview->selectionStart();

    paste(preview, mimeAs(form, redBold(form, pasted.toLatin1())));

    // Length after the paste is the preset minus the selection plus the twenty, capped at 10000.
    // For example, 10000 − 5 + 20 = 10015 gives 10000.
    QCOMPARE(preview->length(), std::min(10000, preset - selectionLength + int(pasted.size())));
    QCOMPARE(textOf(preview->formattedChars(start, taken)), pasted.left(taken));
    QCOMPARE(textOf(preview->formattedChars(start + taken, preview->length())),
             QString(preview->length() - start - taken, u'a'));
    const QString tip = m_form->Label1->toolTip();
    QVERIFY2(tip.contains(u"nicht übernommen"_s) == noted, qPrintable(tip));
}

void TestPaste::hugePasteIsCut_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("plain") << u"plain"_s;
    QTest::newRow("html") << u"html"_s;
    QTest::newRow("rtf") << u"rtf"_s;
}

// Offers 10 MiB of 'x' in each form; the preview keeps 10000 characters and the tooltip notes the
// cut.
void TestPaste::hugePasteIsCut()
{
    QFETCH(QString, form);
    constexpr qsizetype size = 10 * 1024 * 1024;
    paste(m_form->RichEdit1, mimeAs(form, redBold(form, QByteArray(size, 'x'))));

    // What is taken keeps its format, at the start as at the cut: the importer reads a huge paste in slices.
    QCOMPARE(m_form->RichEdit1->length(), 10000);
    // The expected format per character depends on the form: red bold for HTML and RTF, black and
    // regular for plain text.
    const Chars tens(10, redBoldChar(form, 'x'));
    QCOMPARE(describe(m_form->RichEdit1->formattedChars(0, 10)), describe(tens));
    // Asks for 20 characters from 9990 but expects 10, so the call must stop at the field's end.
    QCOMPARE(describe(m_form->RichEdit1->formattedChars(9990, 20)), describe(tens));
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
}

// For RTF and HTML the paragraph break never arrives without the "d", so both room sizes give
// "abc". Plain text with room for 4 takes the line break too.
void TestPaste::cutAtALineBreak_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("taken");
    // "abc", a line break and "d": room for "abc" alone, or for "abc" and the break but not the "d". A paragraph
    // break goes only with the text after it; a line break of plain text is a character of its own.
    for (const int room : {3, 4}) {
        QTest::addRow("rtf, room for %d", room)
            << u"text/rtf"_s << QByteArray(R"({\rtf1 abc\par d})") << room << u"abc"_s;
        QTest::addRow("html, room for %d", room)
            << u"text/html"_s << QByteArray("<p>abc</p><p>d</p>") << room << u"abc"_s;
        QTest::addRow("plain, room for %d", room)
            << u"text/plain"_s << QByteArray("abc\r\nd") << room << (room == 3 ? u"abc"_s : u"abc\n"_s);
    }
}

// Whatever is left out at the limit, the field says so.
void TestPaste::cutAtALineBreak()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(int, room);
    QFETCH(QString, taken);
    ui::RichTextField *preview = m_form->RichEdit1;
    const int preset = preview->maxLength() - room;
    preview->setText1252(std::string(std::size_t(preset), 'x'));
    preview->setCaret(preset);
    QSignalSpy limit(preview, &ui::RichTextField::truncated);
    auto *mime = new QMimeData;
    mime->setData(format, data);
    paste(preview, mime);

    // With room 4 for RTF or HTML only "abc" lies past the preset, so the returned text is three
    // characters long.
    QCOMPARE(textOf(preview->formattedChars(preset, room)), taken);
    QCOMPARE(limit.count(), 1);
}

// Broken, nested or control-laden payloads must still paste what can be read, with nothing beyond
// it.
void TestPaste::badInput_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes"); // RTF as is, HTML and plain text as UTF-8
    QTest::addColumn<Chars>("expected");

    const QByteArray fixture = readFixture(u"a-red-then-black.lo.rtf"_s);
    // Cutting the fixture just before its last paragraph mark still gives all its text and
    // colours.
    QTest::newRow("rtf cut before the last paragraph mark")
        << u"rtf"_s << fixture.left(fixture.lastIndexOf("\n\\par }")) << runs({{u"A"_s, red}, {u"BC"_s, black}});
    // Cutting the fixture inside its colour table leaves nothing to paste.
    QTest::newRow("rtf cut in the colour table") << u"rtf"_s << fixture.left(fixture.indexOf("\\green128")) << Chars();
    QTest::newRow("rtf without closing braces")
        << u"rtf"_s << QByteArray(R"({\rtf1{\colortbl;\red128\green0\blue0;}{\cf1\b AB)") << runs({{u"AB"_s, red, B}});
    QTest::newRow("rtf only the signature") << u"rtf"_s << QByteArray("{\\rtf") << Chars();
    QTest::newRow("rtf stray closing braces") << u"rtf"_s << QByteArray(R"({\rtf1 a}}}b)") << runs({{u"a"_s}});

    // Sized explicitly, because a string literal would end at the NUL; the NUL itself is dropped
    // in every form.
    const QByteArray nul("a\0b", 3);
    QTest::newRow("plain with NUL") << u"plain"_s << nul << runs({{u"ab"_s}});
    QTest::newRow("html with NUL") << u"html"_s << QByteArray("<b>" + nul + "</b>") << runs({{u"ab"_s, black, B}});
    QTest::newRow("rtf with NUL") << u"rtf"_s << QByteArray("{\\rtf1 " + nul + "}") << runs({{u"ab"_s}});

    // Control characters carry nothing the game could show; only the tab stays.
    QTest::newRow("plain control characters") << u"plain"_s
                                              << QByteArray("a\x01\x08\x1b\tb\x7f\xc2\x85\xc2\x9d"
                                                            "c")
                                              << runs({{u"a\tb\u007fc"_s}});
    // &#133; is no control: HTML reads character references 128 to 159 as Windows-1252.
    QTest::newRow("html control characters") << u"html"_s
                                             << QByteArray("<p>a\x01\x1b"
                                                           "b&#1;&#27;&#127;c\x7f\xc2\x81"
                                                           "d&#133;</p>")
                                             << runs({{u"ab\u007fc\u007fd…"_s}});
    QTest::newRow("rtf C0 control characters")
        << u"rtf"_s << QByteArray(R"({\rtf1\ansi a\'01\'1bb\tab c\uc0\u1 \u27 d})") << runs({{u"ab\tcd"_s}});
    // The delete character is a palette character, so a banner may hold it.
    QTest::newRow("rtf DEL") << u"rtf"_s << QByteArray(R"({\rtf1\ansi a\'7fb\uc0\u127 c})")
                             << runs({{u"a\u007fb\u007fc"_s}});
    QTest::newRow("rtf C1 controls") << u"rtf"_s
                                     << QByteArray(
                                            R"({\rtf1\ansi\ansicpg1252 a\'81\'8d\'8f\'90\'9db\uc0\u133 \u129 c})")
                                     << runs({{u"abc"_s}});

    // Nesting 1000 deep is built by loops, with the opening and closing tags of divs and spans in
    // step.
    QByteArray divs, spans;
    for (int i = 0; i < 1000; ++i) {
        divs += "<div>";
        spans += "<span style=\"color:#800000\">";
    }
    divs += "x";
    spans += "<b>y</b>";
    for (int i = 0; i < 1000; ++i) {
        divs += "</div>";
        spans += "</span>";
    }
    // Deep nesting within the importer's limits still yields the innermost text and its formats.
    QTest::newRow("html 1000 nested divs") << u"html"_s << divs << runs({{u"x"_s}});
    QTest::newRow("html 1000 nested spans") << u"html"_s << spans << runs({{u"y"_s, red, B}});
    QTest::newRow("html 1000 unclosed spans")
        << u"html"_s << QByteArray("<span>").repeated(1000) + "z" << runs({{u"z"_s}});
}

// mimeAs wraps the bytes in the MIME type of the row's form.
void TestPaste::badInput()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(Chars, expected);

    paste(m_form->RichEdit1, mimeAs(form, bytes));
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
}

// Each row is added for both fields, named by field and case.
void TestPaste::everyFormAsOtherProgramsOfferIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Chars>("expected");

    for (const QString &field : {u"preview"_s, u"help"_s}) {
        // Captures the field by reference, so each row records the field of the current pass.
        const auto row = [&](const char *name, const QString &format, const QByteArray &data, const Chars &expected) {
            QTest::addRow("%s: %s", qPrintable(field), name) << field << format << data << expected;
        };
        // A MIME type with parameters is the same form; its charset says how its bytes are text.
        row("text/plain;charset=utf-8", u"text/plain;charset=utf-8"_s, QByteArray("Gr\xc3\xbc\xc3\x9f"),
            runs({{u"Grüß"_s}}));
        row("text/plain; charset=ISO-8859-1", u"text/plain; charset=ISO-8859-1"_s, QByteArray("Gr\xfc\xdf"),
            runs({{u"Grüß"_s}}));
        row("text/html;charset=utf-8", u"text/html;charset=utf-8"_s, QByteArray("<b>\xc3\xa4</b>"),
            runs({{u"ä"_s, black, B}}));
        // Text after an unclosed <link> is text like any other.
        row("text after an unclosed link", u"text/html"_s, QByteArray("ab<link rel=stylesheet href=x.css>cd"),
            runs({{u"abcd"_s}}));
        // What a page hides does not show, as RTF's hidden text does not.
        row("display:none and visibility:hidden", u"text/html"_s,
            QByteArray("a<span style=\"display:none\">b</span><span style=\"visibility:hidden\">c</span>"
                       "<style>.x{display:none}</style><i class=\"x\">d</i>e"),
            runs({{u"ae"_s}}));
        row("RTF hidden text", u"text/rtf"_s, QByteArray(R"({\rtf1 a{\v b}c})"), runs({{u"ac"_s}}));
    }
}

// Ctrl+V and a drop alike, into the preview and into the help window.
void TestPaste::everyFormAsOtherProgramsOfferIt()
{
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(Chars, expected);

    std::unique_ptr<TForm2> help;
    ui::RichTextField *target = m_form->RichEdit1;
    if (field == u"help"_s) {
        help = std::make_unique<TForm2>();
        target = help->RichEdit1;
    }
    const auto offered = [&] {
        auto *mime = new QMimeData;
        mime->setData(format, data);
        return mime;
    };
    for (const bool dropped : {false, true}) {
        target->clear();
        if (dropped)
            drop(target, offered());
        else
            paste(target, offered());
        QCOMPARE(textOf(allChars(target)), textOf(expected));
        if (field == u"preview"_s)
            QCOMPARE(describe(allChars(target)), describe(expected));
    }
}

// Six ways in, each expecting the same composed text.
void TestPaste::decomposedLettersCompose_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"typed", "plain text", "HTML", "RTF", "dropped", "Bannercode einfügen"})
        QTest::newRow(way) << QString::fromUtf8(way);
}

// Text in NFD, as some systems and web pages write it, gives the letters Windows-1252 has, however it comes in.
void TestPaste::decomposedLettersCompose()
{
    QFETCH(QString, way);
    // u followed by U+0308 and A followed by U+030A; these must end up as ü and Å.
    const QString decomposed = u"Mu\u0308ller A\u030A"_s;
    ui::RichTextField *preview = m_form->RichEdit1;
    if (way == u"typed"_s) {
        // Each character a key press of its own, the combining mark too, as an input method may send them.
        for (const QChar c : decomposed)
            QTest::sendKeyEvent(QTest::Click, preview, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (way == u"plain text"_s) {
        paste(preview, plainMime(decomposed));
    } else if (way == u"HTML"_s) {
        paste(preview, htmlMime(u"<p>"_s + decomposed + u"</p>"_s));
    } else if (way == u"RTF"_s) {
        paste(preview, rtfMime(R"({\rtf1 Mu\u776?ller A\u778?})"));
    } else if (way == u"dropped"_s) {
        drop(preview, plainMime(decomposed));
    } else {
        // Decodes the text as banner code, with "~k" in front to set black.
        decodeFromClipboard(u"~k"_s + decomposed);
    }
    QCOMPARE(textOf(allChars(preview)), u"Müller Å"_s);
}

// Pastes every prefix of the fixture, from empty to complete, into a cleared preview.
void TestPaste::everyCutOfAnRtfFileIsReadAsFarAsItGoes()
{
    // A stream cut anywhere gives no more than the whole file and, up to the character at the cut, the same text.
    const QByteArray rtf = readFixture(u"e-hallo-umlauts.lo.rtf"_s);
    const QString full = u"Hallo ÄÖÜß€"_s;
    for (qsizetype cut = 0; cut <= rtf.size(); ++cut) {
        m_form->RichEdit1->clear();
        paste(m_form->RichEdit1, rtfMime(rtf.left(cut)));
        const QString text = textOf(allChars(m_form->RichEdit1));
        // The last character may come from an escape that the cut split, so it is dropped before
        // the prefix comparison. An empty text is compared whole.
        QVERIFY2(text.size() <= full.size() && full.startsWith(text.chopped(std::min<qsizetype>(1, text.size()))),
                 qPrintable(u"cut at %1: \"%2\""_s.arg(cut).arg(text)));
    }
    // The last pass pasted the whole file, so the full text must be there.
    QCOMPARE(textOf(allChars(m_form->RichEdit1)), full);
}

// Strike-out is kept as a style but has no code of its own, so "~kaxb" carries no mark for it.
// Links keep their text and inner formats but lose the link.
void TestPaste::strikeOutAndLinks_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");

    QTest::newRow("strike") << u"a<strike>x</strike>b"_s << runs({{u"a"_s}, {u"x"_s, black, S}, {u"b"_s}})
                            << u"~kaxb"_s;
    QTest::newRow("STRIKE") << u"<STRIKE>x</STRIKE>"_s << runs({{u"x"_s, black, S}}) << u"~kx"_s;
    QTest::newRow("s") << u"<s>y</s>"_s << runs({{u"y"_s, black, S}}) << u"~ky"_s;
    QTest::newRow("CSS line-through") << u"<span style=\"text-decoration: line-through\">z</span>"_s
                                      << runs({{u"z"_s, black, S}}) << u"~kz"_s;
    QTest::newRow("strike in red underline")
        << u"<font color=\"#800000\"><u><strike>v</strike></u></font>"_s << runs({{u"v"_s, red, U | S}}) << u"~r~Uv"_s;
    QTest::newRow("link") << u"<a href=\"#ziel\">t</a>"_s << runs({{u"t"_s}}) << u"~kt"_s;
    QTest::newRow("link to a server") << u"x<a href=\"http://127.0.0.1/\">t</a>y"_s << runs({{u"xty"_s}}) << u"~kxty"_s;
    QTest::newRow("link around own colour and underline")
        << u"<a href=\"#ziel\"><font color=\"#800000\">t</font><u>u</u></a>"_s
        << runs({{u"t"_s, red}, {u"u"_s, black, U}}) << u"~rt~k~Uu"_s;
}

void TestPaste::strikeOutAndLinks()
{
    QFETCH(QString, html);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    paste(m_form->RichEdit1, htmlMime(html));
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

// Copying the whole preview must offer RTF, HTML and plain text; the plain form writes the line
// break as CR LF.
void TestPaste::copyOffersAllForms()
{
    const Chars content = runs({{u"R"_s, red, B}, {u"\n"_s, red, B}, {u"ä€"_s, green, I | U}, {u"x"_s, blue, S}});
    m_form->RichEdit1->insertFormatted(content);
    m_form->RichEdit1->selectAll();
    m_form->RichEdit1->copy();

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QVERIFY2(mime->hasFormat(u"text/rtf"_s), qPrintable(mime->formats().join(u", "_s)));
    QVERIFY(mime->data(u"text/rtf"_s).startsWith("{\\rtf"));
    QVERIFY(mime->hasHtml());
    QVERIFY(mime->hasText());
    QCOMPARE(mime->text(), u"R\r\nä€x"_s);
}

// Five contents in three forms, one partial selection per form, and one plain-only row make
// nineteen rows.
void TestPaste::copyRoundTrip_data()
{
    QTest::addColumn<Chars>("content");
    QTest::addColumn<int>("start");
    // A length of -1 selects everything; otherwise the start and length mark the part copied.
    QTest::addColumn<int>("length"); // -1: select all
    QTest::addColumn<QString>("form");

    const Chars banner = runs({{u"A"_s, red},
                               {u"B"_s, black, B},
                               {u"c"_s, green, I},
                               {u"d"_s, blue, U},
                               {u"e"_s, black, S},
                               {u"\n"_s, black, S},
                               {u"f"_s, red, B | I | U | S}});
    const Chars escapes = runs({{u"\\{}<>&\"' ÄÖÜß€™~"_s, red}});
    const Chars breaks = runs({{u"\nab\n\n"_s, green}});
    const Chars otherColours = runs({{u"a"_s, composition::rgb(255, 0, 0)},
                                     {u"b"_s, composition::rgb(0, 128, 0)},
                                     {u"c"_s, composition::rgb(1, 2, 3), B}});
    const Chars spaces = runs({{u"  a  b\t\t c   "_s, blue}});

    for (const QString &form : {u"all"_s, u"rtf"_s, u"html"_s}) {
        QTest::addRow("banner colours and styles, %s", qPrintable(form)) << banner << 0 << -1 << form;
        QTest::addRow("escapes and Windows-1252, %s", qPrintable(form)) << escapes << 0 << -1 << form;
        QTest::addRow("line breaks at both ends, %s", qPrintable(form)) << breaks << 0 << -1 << form;
        QTest::addRow("other colours, %s", qPrintable(form)) << otherColours << 0 << -1 << form;
        QTest::addRow("spaces and tabs, %s", qPrintable(form)) << spaces << 0 << -1 << form;
        // Start 2 and length 3 select "c", "d" and "e" of the banner content.
        QTest::addRow("part of the text, %s", qPrintable(form)) << banner << 2 << 3 << form;
    }
    QTest::newRow("plain") << banner << 0 << -1 << u"plain"_s;
}

// Copies from this form and pastes only the chosen formats into a second TForm1, which must
// receive the copied characters.
void TestPaste::copyRoundTrip()
{
    QFETCH(Chars, content);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, form);

    m_form->RichEdit1->insertFormatted(content);
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(content));
    if (length < 0)
        m_form->RichEdit1->selectAll();
    else
        m_form->RichEdit1->setSelection(start, length);
    m_form->RichEdit1->copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);

    // The other running copy only sees what the clipboard holds.
    auto *offered = new QMimeData;
    // Offers the pasting form only what the row names, or every format for "all", with bytes
    // copied out of the clipboard's data.
    for (const QString &format : copied->formats()) {
        const bool wanted = form == u"all"_s || (form == u"rtf"_s && format == u"text/rtf"_s) ||
                            (form == u"html"_s && format == u"text/html"_s) ||
                            (form == u"plain"_s && format == u"text/plain"_s);
        if (wanted)
            offered->setData(format, copied->data(format));
    }
    QVERIFY(!offered->formats().isEmpty());

    TForm1 other;
    paste(other.RichEdit1, offered);

    // What was put in, with other colours arriving as the banner colours they look like.
    Chars expected(content.begin() + start, length < 0 ? content.end() : content.begin() + start + length);
    for (FormattedChar &c : expected)
        c = form == u"plain"_s ? FormattedChar{c.ch, black, {}}
                               : FormattedChar{c.ch, composition::nearestBannerColour(c.color), c.styles};
    QCOMPARE(describe(allChars(other.RichEdit1)), describe(expected));
    verifyPreviewFont(other.RichEdit1);
}

// Ctrl+X takes the selection with its formats, and they come back with Ctrl+V.
void TestPaste::cutTakesFormatsAlong()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->insertFormatted(runs({{u"a"_s, red}, {u"b"_s, blue, B}, {u"c"_s, green, I | U}, {u"d"_s}}));
    QTest::keyClick(preview, Qt::Key_Home);
    QTest::keyClick(preview, Qt::Key_Right);
    QTest::keyClick(preview, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(describe(allChars(preview)), describe(runs({{u"a"_s, red}, {u"d"_s}})));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"bc"_s);

    QTest::keyClick(preview, Qt::Key_End);
    // End moves the caret after "d", so the cut text comes back at the end with its formats.
    QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(describe(allChars(preview)),
             describe(runs({{u"a"_s, red}, {u"d"_s}, {u"b"_s, blue, B}, {u"c"_s, green, I | U}})));
}

// Ctrl+V with Shift is the decode shortcut, sent to the preview.
void TestPaste::decodeFromClipboard(const QString &code)
{
    QGuiApplication::clipboard()->setText(code);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
}

// Ctrl+Shift+V decodes into the preview wherever the focus is in the main window, and leaves the focus there.
void TestPaste::decodeAction()
{
    for (QWidget *where : std::initializer_list<QWidget *>{m_form->RichEdit2, m_form->Button1, m_form->RichEdit1}) {
        m_form->RichEdit1->clear();
        QGuiApplication::clipboard()->setText(u"~rA"_s);
        where->setFocus();
        // Waits until the focus really arrives, because it can be applied after setFocus returns.
        QTRY_COMPARE(QApplication::focusWidget(), where);
        QTest::keyClick(where, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(describe(allChars(m_form->RichEdit1)) == describe(runs({{u"A"_s, red}})),
                 qPrintable(where->objectName()));
        // Decoding must not move the focus into the preview.
        QCOMPARE(QApplication::focusWidget(), where);
    }
}

// insertPos is the caret expected after the decode: right after the last decoded character, or
// unchanged when nothing came in.
void TestPaste::decodeBannerCode_data()
{
    QTest::addColumn<Chars>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<int>("insertPos");

    const Chars none;
    const Chars xyz = runs({{u"xyz"_s}});
    QTest::newRow("empty preview") << none << 0 << 0 << u"~rA~k~BB~Bc"_s
                                   << runs({{u"A"_s, red}, {u"B"_s, black, B}, {u"c"_s}}) << 3;
    QTest::newRow("replaces the selection")
        << xyz << 1 << 1 << u"~bQ"_s << runs({{u"x"_s}, {u"Q"_s, blue}, {u"z"_s}}) << 2;
    QTest::newRow("replaces everything") << xyz << 0 << 3 << u"~g~Ii"_s << runs({{u"i"_s, green, I}}) << 1;
    QTest::newRow("at the caret") << xyz << 2 << 0 << u"~r~UAB"_s << runs({{u"xy"_s}, {u"AB"_s, red, U}, {u"z"_s}})
                                  << 4;
    QTest::newRow("line break") << none << 0 << 0 << u"~ka\r\n~rb"_s << runs({{u"a\n"_s}, {u"b"_s, red}}) << 3;
    QTest::newRow("Windows-1252 letters") << none << 0 << 0 << u"~gÄ€~kß"_s << runs({{u"Ä€"_s, green}, {u"ß"_s}}) << 3;
    QTest::newRow("outside Windows-1252") << none << 0 << 0 << u"~rł→"_s << runs({{u"??"_s, red}}) << 2;
    // The code, not the character before the caret, decides the format.
    QTest::newRow("text before any code is black") << runs({{u"R"_s, red, B}}) << 1 << 0 << u"ab~Bc"_s
                                                   << runs({{u"R"_s, red, B}, {u"ab"_s}, {u"c"_s, black, B}}) << 4;
    // "~x" is no code and stays literal text, and so does the following "~" left on its own; "~r"
    // then makes "!" red, which puts the caret at 4.
    QTest::newRow("tilde without a code") << none << 0 << 0 << u"~x~~r!"_s << runs({{u"~x~"_s}, {u"!"_s, red}}) << 4;
    // As in a paste, control characters other than the tab carry nothing the game could show.
    QTest::newRow("C0 control characters") << none << 0 << 0 << u"~ka\u0001\u001b\tb"_s << runs({{u"a\tb"_s}}) << 3;
    QTest::newRow("DEL and C1 controls") << none << 0 << 0 << u"~ka\u007fb\u0085\u0081c"_s << runs({{u"a\u007fbc"_s}})
                                         << 4;
    // An empty clipboard leaves "xyz" and the caret at 1.
    QTest::newRow("empty clipboard") << xyz << 1 << 0 << QString() << xyz << 1;
}

// The recolour step targets the character before insertPos. In the empty-clipboard row that is the
// black "x", so BitBtn1 is clicked and it must turn red.
void TestPaste::decodeBannerCode()
{
    QFETCH(Chars, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, code);
    QFETCH(Chars, expected);
    QFETCH(int, insertPos);

    m_form->RichEdit1->insertFormatted(before);
    m_form->RichEdit1->setSelection(start, length);
    decodeFromClipboard(code);

    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
    verifyPreviewFont(m_form->RichEdit1);
    QCOMPARE(m_form->RichEdit1->selectionStart(), insertPos);
    QCOMPARE(m_form->RichEdit1->selectionLength(), 0);
    // The buttons act on the last character that came in, or on the one before the caret if none did: it turns
    // black, or red where it was black.
    Chars recoloured = expected;
    // Every row has insertPos of at least 1, so this index is in range.
    FormattedChar &target = recoloured[std::size_t(insertPos - 1)];
    const bool wasBlack = target.color == black;
    QTest::mouseClick(wasBlack ? m_form->BitBtn1 : m_form->BitBtn2, Qt::LeftButton);
    target.color = wasBlack ? red : black;
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(recoloured));
}

// Codes that must come back byte for byte after decoding and encoding.
void TestPaste::decodedCodeComesBackUnchanged_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("brief example") << u"~rA~k~BB~Bc"_s;
    QTest::newRow("umlauts") << u"~g~IH~b~U~Ia~k~Ullo ÄÖÜß€"_s;
    QTest::newRow("heading") << u"~b~BA~k~Bb"_s;
    QTest::newRow("line break") << u"~kone  two\r\n~rcell"_s;
    // Styles switched on but never switched off must still produce the same code.
    QTest::newRow("style left open") << u"~r~B~U~Iall"_s;
}

void TestPaste::decodedCodeComesBackUnchanged()
{
    QFETCH(QString, code);
    decodeFromClipboard(code);
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

// 9998 characters leave room for "AB"; the "C" is left out and the tooltip says so.
void TestPaste::decodeStopsAtPreviewLimit()
{
    m_form->RichEdit1->setText1252(std::string(9998, 'a'));
    m_form->RichEdit1->setCaret(9998);
    decodeFromClipboard(u"~rABC"_s);

    QCOMPARE(m_form->RichEdit1->length(), 10000);
    QCOMPARE(describe(m_form->RichEdit1->formattedChars(9997, 3)), describe(runs({{u"a"_s}, {u"AB"_s, red}})));
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
    // The buttons act on the last character that came in.
    QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
    QCOMPARE(describe(m_form->RichEdit1->formattedChars(9997, 3)),
             describe(runs({{u"a"_s}, {u"A"_s, red}, {u"B"_s, blue}})));
}

// A clipboard far longer than any banner's code is read only as far as a code that fills the preview could reach,
// so a huge one cannot stall the window; what lies beyond that never arrives.
void TestPaste::decodeReadsNoFurtherThanACodeCanReach()
{
    // Two million "~k" push the final "~bZ" beyond the reach of the read.
    decodeFromClipboard(u"~rA"_s + u"~k"_s.repeated(2'000'000) + u"~bZ"_s);
    const Chars decoded = allChars(m_form->RichEdit1);
    // The red A at the start must still arrive, and the Z must not.
    QVERIFY2(!decoded.empty() && decoded.front() == runs({{u"A"_s, red}}).front(), qPrintable(describe(decoded)));
    QVERIFY2(!textOf(decoded).contains(u'Z'), qPrintable(describe(decoded)));
}

// Ctrl+V without Shift inserts the code as plain black text, tildes included.
void TestPaste::ordinaryPasteOfACodeIsLiteral()
{
    QGuiApplication::clipboard()->setText(u"~rA~k~BB~Bc"_s);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(runs({{u"~rA~k~BB~Bc"_s}})));
}

// The decode entry must be among the entries the preview's context menu offers, and triggering it
// decodes "~bZ" into a blue Z.
void TestPaste::decodeFromContextMenu()
{
    QGuiApplication::clipboard()->setText(u"~bZ"_s);
    QStringList offered;
    // The menu runs its own event loop; it is looked at and used from inside that loop. The timer dies with the
    // test, so it cannot fire into a later one if the menu never opens.
    QTimer inMenu;
    inMenu.setSingleShot(true);
    // Records every entry's text so that a failure lists what the menu offered, then triggers the
    // decode entry if one exists.
    connect(&inMenu, &QTimer::timeout, this, [&offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *decode = nullptr;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == u"Bannercode einfügen"_s)
                decode = action;
        }
        if (decode)
            decode->trigger();
        menu->close();
    });
    inMenu.start(0);
    QWidget *viewport = m_form->RichEdit1->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);

    QVERIFY2(offered.contains(u"Bannercode einfügen"_s), qPrintable(offered.join(u" | "_s)));
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(runs({{u"Z"_s, blue}})));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPaste)
#include "PasteTest.moc"
