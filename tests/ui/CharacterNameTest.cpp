/*
 * Qt Test cases for the status line (Label3) above the character palette (RichEdit3) and for the
 * palette's accessible description. They check where the line sits and how it looks, that it names
 * the character under the pointer, and that while the palette has focus it names the character
 * marked with the keys. Every expected name comes from composition::characterDescription, so the
 * line and the accessible text are compared against one wording. QTRY_COMPARE waits wherever the
 * line changes only after a mouse move or a focus change has been processed.
 */
#include "composition/CharacterNames.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;

class TestCharacterName : public FormTestBase
{
    Q_OBJECT

private slots:
    void statusLineLiesOnTheBlackGround();
    void namesTheCharacterUnderThePointer_data();
    void namesTheCharacterUnderThePointer();
    void namesTheMarkedCharacterDuringTheWalk();
    void accessibleDescriptionNamesTheMarkedCharacter();

private:
    QString line() const { return m_form->Label3->text(); }
    // Returns a null QPoint when the byte has no position in the palette, which callers check with
    // isNull before moving there.
    QPoint pointOn(unsigned char byte) const
    {
        const int at = palettePosition(m_form->RichEdit3, byte);
        return at < 0 ? QPoint() : pointIn(m_form->RichEdit3, at, 0.5);
    }
    static QString description(unsigned char byte)
    {
        return QString::fromStdString(composition::characterDescription(byte));
    }
};

void TestCharacterName::statusLineLiesOnTheBlackGround()
{
    QLabel *label = m_form->Label3;
    QCOMPARE(label->geometry(), QRect(16, 346, 505, 14));
    QCOMPARE(label->font(), ui::msSansSerif(11));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(196, 160, 116));
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(line(), QString());
    // It covers no control: the button above and the palette below stay where they are, clear of it.
    for (QWidget *control :
         m_form->findChild<QWidget *>(u"ClientArea"_s)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The label and Image1 are left out of the overlap check, and so are hidden widgets, since
        // only a visible control could be covered by the line.
        if (control == label || control == m_form->Image1 || !control->isVisible())
            continue;
        QVERIFY2(!control->geometry().intersects(label->geometry()), qPrintable(control->objectName()));
    }
    QCOMPARE(m_form->Button1->geometry(), QRect(160, 320, 161, 25));
    QCOMPARE(m_form->RichEdit3->geometry(), QRect(16, 360, 505, 185));
}

void TestCharacterName::namesTheCharacterUnderThePointer_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("expected");
    // Each expected line reads glyph, name and Alt code, three spaces apart. The rows for soft
    // hyphen and DEL drop the glyph because it does not show, and space names its key instead of
    // an Alt code.
    QTest::newRow("«") << 0xAB << u"«   Guillemet links   Alt+0171"_s;
    QTest::newRow("–") << 0x96 << u"–   Gedankenstrich   Alt+0150"_s;
    QTest::newRow("—") << 0x97 << u"—   Geviertstrich   Alt+0151"_s;
    QTest::newRow("-") << int('-') << u"-   Bindestrich (Minus)   Alt+0045"_s;
    QTest::newRow("soft hyphen") << 0xAD << u"Bedingter Trennstrich (meist unsichtbar)   Alt+0173"_s;
    QTest::newRow("DEL") << 0x7F << u"Löschzeichen (unsichtbar)   Alt+0127"_s;
    QTest::newRow("space") << int(' ') << u"Leerzeichen   Leertaste"_s;
    QTest::newRow("ä") << 0xE4 << u"ä   Kleines ä   Alt+0228"_s;
}

// The README's rule "The name line".
void TestCharacterName::namesTheCharacterUnderThePointer()
{
    QFETCH(int, byte);
    QFETCH(QString, expected);
    QWidget *viewport = m_form->RichEdit3->viewport();
    const QPoint on = pointOn(static_cast<unsigned char>(byte));
    QVERIFY(!on.isNull());
    QTest::mouseMove(viewport, on);
    QTRY_COMPARE(line(), expected);
    // Right of the last line's end lies no character.
    QTest::mouseMove(viewport, QPoint(viewport->width() - 3, viewport->height() - 3));
    QTRY_COMPARE(line(), QString());
    QTest::mouseMove(viewport, on);
    QTRY_COMPARE(line(), expected);
    // Off the palette the line is empty, and a press on the character leaves the name as it was.
    QTest::mouseMove(m_form->Button1);
    QTRY_COMPARE(line(), QString());
    QTest::mouseMove(viewport, on);
    QTRY_COMPARE(line(), expected);
    // A plain QCOMPARE follows, not QTRY_COMPARE: right after the click the line must still hold
    // the name, and the byte must already be the last one in RichEdit1.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, on);
    QCOMPARE(line(), expected);
    QCOMPARE(allChars(m_form->RichEdit1).back().ch, static_cast<unsigned char>(byte));
}

void TestCharacterName::namesTheMarkedCharacterDuringTheWalk()
{
    ui::CharacterPalette *palette = m_form->RichEdit3;
    palette->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), palette);
    // Focus alone marks 0xFF. Right moves to 0xFE and End to 0xD9, so the walk runs from high
    // bytes to low ones.
    QCOMPARE(line(), description(0xFF));
    QTest::keyClick(palette, Qt::Key_Right);
    QCOMPARE(line(), description(0xFE));
    QTest::keyClick(palette, Qt::Key_End);
    QCOMPARE(line(), description(0xD9));
    // The pointer, moved later, takes over; the next walking key takes the line back.
    QTest::mouseMove(palette->viewport(), pointOn(0x96));
    QTRY_COMPARE(line(), description(0x96));
    // Home moves the mark back to 0xFF's position and takes the line back from the pointer.
    QTest::keyClick(palette, Qt::Key_Home);
    QCOMPARE(palette->markedCharacter(), palettePosition(palette, 0xFF));
    QCOMPARE(line(), description(0xFF));
    // Without the focus there is no walk to name.
    QTest::mouseMove(m_form->Button1);
    m_form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    QTRY_COMPARE(line(), QString());
}

// The README's rule "The marked character is named".
void TestCharacterName::accessibleDescriptionNamesTheMarkedCharacter()
{
    ui::CharacterPalette *palette = m_form->RichEdit3;
    const QString keys = palette->accessibleDescription();
    QVERIFY2(keys.contains(u"Pfeiltasten"_s), qPrintable(keys));
    palette->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), palette);
    QTest::keyClick(palette, Qt::Key_Home);
    // Starting from Home, three Down steps reach 0x89, which the next check confirms against the
    // palette's own content.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(palette, Qt::Key_Down);
    const int marked = palette->markedCharacter();
    QCOMPARE(allChars(palette).at(std::size_t(marked)).ch, static_cast<unsigned char>(0x89));
    // As a screen reader reads it: the marked character, the same way the status line names it, then the keys.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(palette);
    QVERIFY(accessible);
    // With focus, the description is the name, a period and a space, then the key help. Without
    // focus, only the key help is left.
    QCOMPARE(accessible->text(QAccessible::Description), u"%1. %2"_s.arg(description(0x89), keys));
    m_form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    QCOMPARE(accessible->text(QAccessible::Description), keys);
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCharacterName)
#include "CharacterNameTest.moc"
