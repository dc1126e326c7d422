#include "ui/FieldDocument.h"

#include "composition/Types.h"
#include "tests/ui/TestSupport.h"
#include "ui/Fonts.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace testsupport;

// The adapter on a bare document, without a widget: the reading rules for line breaks, and what it writes.
class TestFieldDocument : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaksReadAsTheTextBeside_data();
    void lineBreaksReadAsTheTextBeside();
    void insertedRunsReadBack();
    void aReaderSaysWhatAnObjectStandsFor();
};

void TestFieldDocument::lineBreaksReadAsTheTextBeside_data()
{
    QTest::addColumn<Chars>("inserted");
    QTest::addColumn<Chars>("read");
    // Each character is inserted in its own format, breaks included; only the text's formats count.
    QTest::newRow("after text: as the text before it")
        << runs({{u"a"_s, red}, {u"\n"_s, green}, {u"b"_s, blue}}) << runs({{u"a\n"_s, red}, {u"b"_s, blue}});
    QTest::newRow("at the start: as the text after it")
        << runs({{u"\n\n"_s, red}, {u"b"_s, blue, I}}) << runs({{u"\n\nb"_s, blue, I}});
    QTest::newRow("breaks alone: as the field's format") << runs({{u"\n\n"_s, red, B}}) << runs({{u"\n\n"_s, black}});
}

// The README's rule "A line break takes the format of the text before it".
void TestFieldDocument::lineBreaksReadAsTheTextBeside()
{
    QFETCH(Chars, inserted);
    QFETCH(Chars, read);
    QTextDocument document;
    const QTextCharFormat field = ui::fieldFormat(ui::timesNewRoman(15), black);
    QTextCursor cursor(&document);
    ui::insertChars(cursor, inserted, field);

    QCOMPARE(ui::documentLength(document), int(inserted.size()));
    QCOMPARE(ui::formattedChars(document, 0, ui::documentLength(document), field), read);
    // Any part reads as it does within the whole.
    QCOMPARE(ui::formattedChars(document, 1, 1, field), Chars{read.at(1)});
}

void TestFieldDocument::insertedRunsReadBack()
{
    QTextDocument document;
    const QTextCharFormat field = ui::fieldFormat(ui::timesNewRoman(15), black);
    ui::setText1252(document, "xy\r\nz", field);
    QTextCursor cursor = ui::selectionCursor(&document, 1, 1);
    const Chars inserted = runs({{u"AB"_s, red, B}, {u"C"_s, green, U | S}});
    ui::insertChars(cursor, inserted, field);

    // The break after the insertion reads as its last character now.
    QCOMPARE(ui::formattedChars(document, 0, 100, field),
             runs({{u"x"_s, black}, {u"AB"_s, red, B}, {u"C\n"_s, green, U | S}, {u"z"_s, black}}));
    QCOMPARE(cursor.position(), 4);
    const std::vector<ui::FormatRun> formatRuns = ui::formatRuns(document, 0, ui::documentLength(document), field);
    // x, AB, C, the break, z.
    QCOMPARE(formatRuns.size(), std::size_t(5));
    QCOMPARE(formatRuns[1].start, 1);
    QCOMPARE(formatRuns[1].end, 3);
}

void TestFieldDocument::aReaderSaysWhatAnObjectStandsFor()
{
    QTextDocument document;
    const QTextCharFormat field = ui::fieldFormat(ui::timesNewRoman(15), black);
    QTextCursor cursor(&document);
    cursor.insertText(u"a"_s + QChar(QChar::ObjectReplacementCharacter) + u"b"_s, field);
    const auto softHyphen = [](QChar c, const QTextCharFormat &) {
        return c == QChar::ObjectReplacementCharacter ? QChar(0xAD) : c;
    };

    QCOMPARE(textOf(ui::formattedChars(document, 0, 3, field)), u"a?b"_s);
    QCOMPARE(textOf(ui::formattedChars(document, 0, 3, field, softHyphen)), u"a\u00ADb"_s);
}

QTEST_MAIN(TestFieldDocument)
#include "FieldDocumentTest.moc"
