#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

bool isDark(QRgb c) { return qGray(c) < 100; }
bool isLight(QRgb c) { return qGray(c) > 215; }

} // namespace

// "Farbbuchstaben": the banner colours told apart without seeing them.
class TestColourLetters : public FormTestBase
{
    Q_OBJECT

private slots:
    void offAtStartAndToggledByF7AndTheMenu();
    void letterUnderEachCharacterOnBothGrounds_data();
    void letterUnderEachCharacterOnBothGrounds();
    void accessibleDescriptionNamesTheRuns_data();
    void accessibleDescriptionNamesTheRuns();
    void describedOnceAScreenReaderComesUp();

private:
    ui::RichTextField *preview() const { return m_form->RichEdit1; }
    void decode(const QString &code)
    {
        QGuiApplication::clipboard()->setText(code);
        m_form->BannercodeEinfuegen1->trigger();
    }
    QImage shown() const { return preview()->viewport()->grab().toImage(); }
    // The pixels under the character at position that the letters change, in the picture with them; empty where
    // they change nothing.
    QImage letterUnder(const QImage &with, const QImage &without, int position) const
    {
        const QRect box = charBox(preview(), position);
        const QRect below = QRect(box.left(), box.center().y(), box.width(), with.height()) & with.rect();
        QRect changed;
        for (int y = below.top(); y <= below.bottom(); ++y)
            for (int x = below.left(); x <= below.right(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        return changed.isEmpty() ? QImage() : with.copy(changed);
    }
    // The letter's ink alone, as a picture of black and white cut to the ink: the same letter gives the same
    // picture wherever it stands and whatever lies around it.
    static QImage inkOf(const QImage &letter)
    {
        QRect ink;
        for (int y = 0; y < letter.height(); ++y)
            for (int x = 0; x < letter.width(); ++x)
                if (isDark(letter.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        QImage shape(ink.size(), QImage::Format_Mono);
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                shape.setPixel(x, y, isDark(letter.pixel(ink.left() + x, ink.top() + y)) ? 1 : 0);
        return shape;
    }
};

void TestColourLetters::offAtStartAndToggledByF7AndTheMenu()
{
    QAction *letters = m_form->Farbbuchstaben1;
    QVERIFY(letters->isCheckable());
    QVERIFY(!letters->isChecked());
    QCOMPARE(letters->shortcut(), QKeySequence(Qt::Key_F7));
    QTest::keyClicks(preview(), u"abc"_s);
    QTest::keyClick(preview(), Qt::Key_F7);
    QVERIFY(letters->isChecked());
    // From the code field too, as every shortcut of the window; there the preview's caret does not show.
    m_form->RichEdit2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit2);
    const QImage with = shown();
    QTest::keyClick(m_form->RichEdit2, Qt::Key_F7);
    QVERIFY(!letters->isChecked());
    const QImage without = shown();
    QVERIFY(!letterUnder(with, without, 1).isNull());
    QStringList offered;
    QVERIFY(useContextMenu(preview(), u"Farbbuchstaben"_s, &offered));
    QVERIFY(letters->isChecked());
    QCOMPARE(shown(), with);
    // Nothing of it reaches the text or the code.
    QCOMPARE(preview()->toPlainText(), u"abc"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(text1252(m_form->RichEdit2), "~kabc");
    // A new window, as after a new start, has them off again.
    TForm1 another;
    QVERIFY(!another.Farbbuchstaben1->isChecked());
}

void TestColourLetters::letterUnderEachCharacterOnBothGrounds_data()
{
    // Characters before the ones looked at, the last of them a line break: past the 60th they lie on the darker
    // ground, on a line of their own.
    QTest::addColumn<int>("offset");
    QTest::newRow("field's ground") << 0;
    QTest::newRow("ground past the 60th") << 62;
}

// The README's rule "Colour letters".
void TestColourLetters::letterUnderEachCharacterOnBothGrounds()
{
    QFETCH(int, offset);
    // A caret that does not blink, so that two pictures differ by the letters alone.
    QApplication::setCursorFlashTime(0);
    // Red, green, blue, black and red again, all under the same character; a space and a line break between.
    QString code = offset == 0 ? u"~k"_s : u"~k"_s + QString(offset - 1, u'a') + u"\r\n"_s;
    code += u"~rx~gx~bx~kx ~rx\n~gx"_s;
    decode(code);
    preview()->setCaret(offset);
    QTRY_VERIFY(charBox(preview(), offset + 4).isValid());
    QVERIFY(preview()->viewport()->rect().contains(charBox(preview(), offset + 5)));
    const QImage without = shown();
    m_form->Farbbuchstaben1->trigger();
    const QImage with = shown();

    QList<QImage> letters;
    for (const int at : {0, 1, 2, 3, 5}) {
        const QImage letter = letterUnder(with, without, offset + at);
        QVERIFY2(!letter.isNull(), qPrintable(u"no letter under %1"_s.arg(at)));
        // Dark ink inside a light rim, whatever the ground.
        int dark = 0;
        int light = 0;
        for (int y = 0; y < letter.height(); ++y)
            for (int x = 0; x < letter.width(); ++x) {
                dark += isDark(letter.pixel(x, y)) ? 1 : 0;
                light += isLight(letter.pixel(x, y)) ? 1 : 0;
            }
        QVERIFY2(dark >= 3 && light >= 8, qPrintable(u"under %1: %2 dark, %3 light"_s.arg(at).arg(dark).arg(light)));
        letters << inkOf(letter);
    }
    // r, g, b and k differ; the two reds are the same letter.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            QVERIFY2(letters[i] != letters[j], qPrintable(u"%1 and %2"_s.arg(i).arg(j)));
    QCOMPARE(letters[4], letters[0]);
    // None under the space.
    QVERIFY(letterUnder(with, without, offset + 4).isNull());
    // Nothing over the line in sight: no letters of a line scrolled away above it.
    const int top = charBox(preview(), offset).center().y();
    QCOMPARE(with.copy(0, 0, with.width(), top), without.copy(0, 0, without.width(), top));
}

void TestColourLetters::accessibleDescriptionNamesTheRuns_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::newRow("Hallo") << u"~rHa~gllo"_s << u"Rot: Ha. Grün: llo."_s;
    QTest::newRow("every colour") << u"~ra~gb~bc~kd"_s << u"Rot: a. Grün: b. Blau: c. Schwarz: d."_s;
    QTest::newRow("words and a line break") << u"~rab ~gc\r\nd"_s << u"Rot: ab . Grün: c d."_s;
    QTest::newRow("empty") << QString() << QString();
}

// The README's rule "Colour runs in words".
void TestColourLetters::accessibleDescriptionNamesTheRuns()
{
    QFETCH(QString, code);
    QFETCH(QString, description);
    // As a screen reader makes it; without one the description is not kept up.
    QAccessible::setActive(true);
    QTest::keyClicks(preview(), u"x"_s);
    QTest::keyClick(preview(), Qt::Key_Backspace);
    if (!code.isEmpty())
        decode(code);
    QCOMPARE(preview()->accessibleDescription(), description);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(preview());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // It follows every change, a colour as much as the text.
    if (code == u"~rHa~gllo"_s) {
        preview()->setSelection(0, 2);
        QTest::keyClick(preview(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(accessible->text(QAccessible::Description), u"Blau: Ha. Grün: llo."_s);
    }
}

void TestColourLetters::describedOnceAScreenReaderComesUp()
{
    QAccessible::setActive(false);
    decode(u"~rHa~gllo"_s);
    QCOMPARE(preview()->accessibleDescription(), QString());
    QAccessible::setActive(true);
    QCOMPARE(preview()->accessibleDescription(), u"Rot: Ha. Grün: llo."_s);
}

QTEST_MAIN(TestColourLetters)
#include "ColourLettersTest.moc"
