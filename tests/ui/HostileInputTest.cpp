#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

namespace {

// Text as each form carries red bold; plain text carries no format and arrives black and regular.
QByteArray redBold(const QString &form, const QByteArray &text)
{
    if (form == u"html"_s)
        return "<p style=\"color:#800000\"><b>" + text + "</b></p>";
    if (form == u"rtf"_s)
        return R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1\b )" + text + "}";
    return text;
}

FormattedChar redBoldChar(const QString &form, char c)
{
    return form == u"plain"_s ? FormattedChar{static_cast<unsigned char>(c), black, {}}
                              : FormattedChar{static_cast<unsigned char>(c), red, TFontStyles(B)};
}

#ifdef Q_OS_UNIX
// Opening a FIFO for reading blocks until a writer comes. A non-blocking open for writing succeeds exactly while
// someone holds it open for reading, and it releases that reader (who then reads end of file). So a watcher that
// keeps trying both notices any reader and keeps a reader from hanging the test.
class FifoWatch
{
public:
    explicit FifoWatch(const QStringList &paths)
    {
        for (const QString &path : paths)
            m_paths.push_back(QFile::encodeName(path).toStdString());
        m_opened = std::vector<std::atomic<bool>>(m_paths.size());
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            poll();
        });
    }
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

    std::vector<std::string> m_paths;
    std::vector<std::atomic<bool>> m_opened;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }
constexpr bool kFilesWatched = true;
#else
// Windows has no FIFOs to catch an open with. The guard against loading is the same code on every system; there the
// rows that name files check what the paste leaves, and the rows that name the local server the network.
class FifoWatch
{
public:
    explicit FifoWatch(const QStringList &) {}
    QStringList stop() { return {}; }
};

bool makeFifo(const QString &) { return true; }
constexpr bool kFilesWatched = false;
#endif

} // namespace

// Content from outside that tries what it should not: to load files or reach the network, to stall the importer, to
// go past the preview's limit, or to bring nothing usable or malformed data.
class TestHostileInput : public FormTestBase
{
    Q_OBJECT

private slots:
    void resourcesAreNeverLoaded_data();
    void resourcesAreNeverLoaded();

    void hostileHtmlIsBounded_data();
    void hostileHtmlIsBounded();
    void nothingToPasteKeepsSelection_data();
    void nothingToPasteKeepsSelection();

    void pasteStopsAtPreviewLimit_data();
    void pasteStopsAtPreviewLimit();
    void hugePasteIsTruncated_data();
    void hugePasteIsTruncated();
    void truncatedAtALineBreak_data();
    void truncatedAtALineBreak();
    void badInput_data();
    void badInput();
    void everyTruncationOfAnRtfFileIsReadAsFarAsItGoes();
};

void TestHostileInput::resourcesAreNeverLoaded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Whether a plain QTextDocument, laid out and painted, opens the file: proof that the watch sees a load.
    QTest::addColumn<bool>("qtAloneOpens");

    struct Row
    {
        const char *name;
        QString html;
        QString text;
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

void TestHostileInput::resourcesAreNeverLoaded()
{
    QFETCH(QString, field);
    QFETCH(bool, dropped);
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, qtAloneOpens);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList fifos = {dir.filePath(u"image.png"_s), dir.filePath(u"style.css"_s),
                               dir.filePath(u"relative.png"_s)};
    for (const QString &fifo : fifos)
        QVERIFY2(makeFifo(fifo), qPrintable(fifo));
    // A relative reference resolves against the working directory.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    html.replace(u"{dir}"_s, dir.path()).replace(u"{port}"_s, QString::number(server.serverPort()));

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
        FifoWatch watch(fifos);
        if (dropped)
            drop(target, htmlMime(html));
        else
            paste(target, htmlMime(html));
        // Painting the field is where an image in the document would be loaded.
        target->viewport()->repaint();
        QTest::qWait(50);
        QCOMPARE(watch.stop(), QStringList());
    }
    QCOMPARE(textOf(allChars(target)), text);
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!server.waitForNewConnection(100));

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
void TestHostileInput::hostileHtmlIsBounded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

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

// The README's rule "Pastes are bounded".
void TestHostileInput::hostileHtmlIsBounded()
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
        const bool truncated = html.contains(u"def"_s) && !text.contains(u"def"_s);
        QVERIFY2(m_form->Label1->toolTip().contains(u"nicht übernommen"_s) == truncated,
                 qPrintable(m_form->Label1->toolTip()));
    }
}

void TestHostileInput::nothingToPasteKeepsSelection_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    for (const char *way : {"Ctrl+V", "Shift+Insert", "context menu", "Ctrl+Shift+V", "Bannercode einfügen"})
        for (const char *clipboard : {"empty", "an image", "HTML of a picture", "control characters"})
            QTest::addRow("%s, %s", way, clipboard) << QString::fromUtf8(way) << QString::fromUtf8(clipboard);
}

void TestHostileInput::nothingToPasteKeepsSelection()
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
        QGuiApplication::clipboard()->setText(u"\u0001\u0002\u001b"_s);
    }

    if (way == u"Ctrl+V"_s)
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    else if (way == u"Shift+Insert"_s)
        QTest::keyClick(preview, Qt::Key_Insert, Qt::ShiftModifier);
    else if (way == u"context menu"_s)
        QVERIFY(useContextMenu(preview, u"edit-paste"_s));
    else if (way == u"Ctrl+Shift+V"_s)
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QVERIFY(useContextMenu(preview, u"Bannercode einfügen"_s));

    QCOMPARE(preview->toPlainText(), u"abcdef"_s);
    QCOMPARE(u"%1+%2"_s.arg(preview->selectionStart()).arg(preview->selectionLength()), u"3+3"_s);
}

void TestHostileInput::pasteStopsAtPreviewLimit_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("noted");

    // 9,990 characters in the preview, the caret at the end (or a selection from the start), twenty pasted.
    for (const QString &form : kForms) {
        QTest::addRow("%s, ten of twenty", qPrintable(form)) << 9990 << 0 << form << 10 << true;
        QTest::addRow("%s, full preview, selection of five", qPrintable(form)) << 10000 << 5 << form << 5 << true;
    }
    QTest::newRow("plain, exactly fits") << 9980 << 0 << u"plain"_s << 20 << false;
    QTest::newRow("rtf, exactly fits") << 9980 << 0 << u"rtf"_s << 20 << false;
    QTest::newRow("html, exactly fits") << 9980 << 0 << u"html"_s << 20 << false;
}

// The README's rule "10,000 characters".
void TestHostileInput::pasteStopsAtPreviewLimit()
{
    QFETCH(int, preset);
    QFETCH(int, selectionLength);
    QFETCH(QString, form);
    QFETCH(int, taken);
    QFETCH(bool, noted);

    const QString pasted = u"0123456789ABCDEFGHIJ"_s;
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->setText1252(std::string(std::size_t(preset), 'a'));
    if (selectionLength > 0)
        preview->setSelection(0, selectionLength);
    else
        preview->setCaret(preset);
    const int start = preview->selectionStart();

    paste(preview, mimeAs(form, redBold(form, pasted.toLatin1())));

    QCOMPARE(preview->length(), std::min(10000, preset - selectionLength + int(pasted.size())));
    QCOMPARE(textOf(preview->formattedChars(start, taken)), pasted.left(taken));
    QCOMPARE(textOf(preview->formattedChars(start + taken, preview->length())),
             QString(preview->length() - start - taken, u'a'));
    const QString tip = m_form->Label1->toolTip();
    QVERIFY2(tip.contains(u"nicht übernommen"_s) == noted, qPrintable(tip));
}

void TestHostileInput::hugePasteIsTruncated_data() { addFormRows(); }

void TestHostileInput::hugePasteIsTruncated()
{
    QFETCH(QString, form);
    constexpr qsizetype size = 10 * 1024 * 1024;
    paste(m_form->RichEdit1, mimeAs(form, redBold(form, QByteArray(size, 'x'))));

    // What is taken keeps its format, at the start as where it was truncated: the importer reads a huge paste in
    // slices.
    QCOMPARE(m_form->RichEdit1->length(), 10000);
    const Chars tens(10, redBoldChar(form, 'x'));
    QCOMPARE(m_form->RichEdit1->formattedChars(0, 10), tens);
    QCOMPARE(m_form->RichEdit1->formattedChars(9990, 20), tens);
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
}

void TestHostileInput::truncatedAtALineBreak_data()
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
void TestHostileInput::truncatedAtALineBreak()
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

    QCOMPARE(textOf(preview->formattedChars(preset, room)), taken);
    QCOMPARE(limit.count(), 1);
}

void TestHostileInput::badInput_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes"); // RTF as is, HTML and plain text as UTF-8
    QTest::addColumn<Chars>("expected");

    const QByteArray fixture = readFixture(u"a-red-then-black.lo.rtf"_s);
    QTest::newRow("rtf truncated before the last paragraph mark")
        << u"rtf"_s << fixture.left(fixture.lastIndexOf("\n\\par }")) << runs({{u"A"_s, red}, {u"BC"_s, black}});
    QTest::newRow("rtf truncated in the colour table")
        << u"rtf"_s << fixture.left(fixture.indexOf("\\green128")) << Chars();
    QTest::newRow("rtf without closing braces")
        << u"rtf"_s << QByteArray(R"({\rtf1{\colortbl;\red128\green0\blue0;}{\cf1\b AB)") << runs({{u"AB"_s, red, B}});
    QTest::newRow("rtf only the signature") << u"rtf"_s << QByteArray("{\\rtf") << Chars();
    QTest::newRow("rtf stray closing braces") << u"rtf"_s << QByteArray(R"({\rtf1 a}}}b)") << runs({{u"a"_s, black}});

    const QByteArray nul("a\0b", 3);
    QTest::newRow("plain with NUL") << u"plain"_s << nul << runs({{u"ab"_s, black}});
    QTest::newRow("html with NUL") << u"html"_s << QByteArray("<b>" + nul + "</b>") << runs({{u"ab"_s, black, B}});
    QTest::newRow("rtf with NUL") << u"rtf"_s << QByteArray("{\\rtf1 " + nul + "}") << runs({{u"ab"_s, black}});

    // Control characters carry nothing the game could show; only the tab stays.
    QTest::newRow("plain control characters") << u"plain"_s
                                              << QByteArray("a\x01\x08\x1b\tb\x7f\xc2\x85\xc2\x9d"
                                                            "c")
                                              << runs({{u"a\tb\u007fc"_s, black}});
    // &#133; is no control: HTML reads character references 128 to 159 as Windows-1252.
    QTest::newRow("html control characters") << u"html"_s
                                             << QByteArray("<p>a\x01\x1b"
                                                           "b&#1;&#27;&#127;c\x7f\xc2\x81"
                                                           "d&#133;</p>")
                                             << runs({{u"ab\u007fc\u007fd…"_s, black}});
    QTest::newRow("rtf C0 control characters")
        << u"rtf"_s << QByteArray(R"({\rtf1\ansi a\'01\'1bb\tab c\uc0\u1 \u27 d})") << runs({{u"ab\tcd"_s, black}});
    // The delete character is a palette character, so a banner may hold it.
    QTest::newRow("rtf DEL") << u"rtf"_s << QByteArray(R"({\rtf1\ansi a\'7fb\uc0\u127 c})")
                             << runs({{u"a\u007fb\u007fc"_s, black}});
    QTest::newRow("rtf C1 controls") << u"rtf"_s
                                     << QByteArray(
                                            R"({\rtf1\ansi\ansicpg1252 a\'81\'8d\'8f\'90\'9db\uc0\u133 \u129 c})")
                                     << runs({{u"abc"_s, black}});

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
    QTest::newRow("html 1000 nested divs") << u"html"_s << divs << runs({{u"x"_s, black}});
    QTest::newRow("html 1000 nested spans") << u"html"_s << spans << runs({{u"y"_s, red, B}});
    QTest::newRow("html 1000 unclosed spans")
        << u"html"_s << QByteArray("<span>").repeated(1000) + "z" << runs({{u"z"_s, black}});
}

void TestHostileInput::badInput()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(Chars, expected);

    paste(m_form->RichEdit1, mimeAs(form, bytes));
    QCOMPARE(allChars(m_form->RichEdit1), expected);
}

void TestHostileInput::everyTruncationOfAnRtfFileIsReadAsFarAsItGoes()
{
    // A stream truncated anywhere gives no more than the whole file and, up to the last character, the same text.
    const QByteArray rtf = readFixture(u"e-hallo-umlauts.lo.rtf"_s);
    const QString full = u"Hallo ÄÖÜß€"_s;
    for (qsizetype end = 0; end <= rtf.size(); ++end) {
        m_form->RichEdit1->clear();
        paste(m_form->RichEdit1, rtfMime(rtf.left(end)));
        const QString text = textOf(allChars(m_form->RichEdit1));
        QVERIFY2(text.size() <= full.size() && full.startsWith(text.chopped(std::min<qsizetype>(1, text.size()))),
                 qPrintable(u"truncated at %1: \"%2\""_s.arg(end).arg(text)));
    }
    QCOMPARE(textOf(allChars(m_form->RichEdit1)), full);
}

QTEST_MAIN(TestHostileInput)
#include "HostileInputTest.moc"
