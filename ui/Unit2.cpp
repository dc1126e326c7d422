#include "ui/Unit2.h"

#include "composition/Types.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QPoint kOuterPosition{176, 18};
constexpr QSize kOuterSize{688, 564};

// Room for the player's notes many times over, and little enough that no paste, drop or typing makes the window
// stall: Qt's work on a paste grows with the text and, much faster, with the length of a line.
constexpr int kMaxHelpChars = 20000;
constexpr int kMaxHelpLineChars = 2000;

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Hilfe"_s);
    setFont(ui::msSansSerif(11));
    // The main window owns the program's lifetime; an open help window must not keep it running.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Until a window manager reports its frame, the client takes the whole outer size.
    move(kOuterPosition);
    resize(kOuterSize);

    RichEdit1 = new ui::RichTextField(this);
    RichEdit1->setObjectName(u"RichEdit1"_s);
    RichEdit1->setDefaultFormat(ui::timesNewRoman(15), composition::clWindowText);
    // A field for reading and notes, not a banner: Tab types a tab, and frame and margin are the toolkit's own.
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    RichEdit1->setTextMargins(4, 4);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text is longer than the window; unlike a fixed field it has to scroll to be read to the end.
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setPlainText(helpText());
    RichEdit1->setMaxLength(kMaxHelpChars);
    RichEdit1->setMaxLineLength(kMaxHelpLineChars);
    // Input that was cut says so until the text changes again, as the preview's counter does; a cut insertion
    // reports itself after its change.
    connect(RichEdit1, &QTextEdit::textChanged, RichEdit1, [this] { RichEdit1->setToolTip(QString()); });
    connect(RichEdit1, &ui::RichTextField::truncated, RichEdit1, [this](ui::LeftOut) {
        const QLocale german(QLocale::German);
        RichEdit1->setToolTip(
            u"Der Hilfetext fasst höchstens %1 Zeichen, eine Zeile höchstens %2; der Rest wurde nicht übernommen."_s
                .arg(german.toString(kMaxHelpChars), german.toString(kMaxHelpLineChars)));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1);

    setFocusProxy(RichEdit1);
}

QString TForm2::helpText()
{
    // Index 0 is line 1; the empty entries keep the layout of the notes, which players know by their line breaks.
    static const QStringList kLines{
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u"Skrivolant"_s,
        u""_s,
        u"Autor:\t\tdas Skrivolant-Team"_s,
        u"Release:\t\t15. Dezember 2026"_s,
        u"Kurzbeschreibung:\tDAS ultimative Tool zum verändern/kreieren von Meridianbannern"_s,
        u""_s,
        u""_s,
        u""_s,
        u"Wie erstelle ich ein neues Banner?"_s,
        u""_s,
        u"- clicke auf ein ASCII-Zeichen deiner Wahl um es im Vorschaubereich erscheinen zu lassen"_s,
        u"- wähle nun die Farbe bzw/und die Schriftausrichtung"_s,
        u"- in der Vorschau wird der Text so angezeigt wie er in Meridian zu lesen sein wird"_s,
        u"- hast du dein Kunstwerk vollendet, dann clicke auf den Button \"Erstelle Bannercode\""_s,
        u"- wurde der Bannercode angezeigt, kannst du auf den Button mit der Aufschrift \"C\" clicken, um"_s,
        u"  den Code in die Zwischenablage zu kopieren"_s,
        u"- wechsel nun zu Meridian in die F-Tasten-Belegung"_s,
        u"- du kannst den generierten Code mit Shift-Einf hier wieder einfügen"_s,
        u"- nicht vergessen ein s (sprechen), m (Mitteilung an alle) oder gildenn (Gildennachricht)"_s,
        u"  vor den Code zu setzen"_s,
        u""_s,
        u"Wie verändere ich ein bestehendes Banner?"_s,
        u""_s,
        u"Du hast ein cooles Banner gesehen und willst es dir \"ausborgen\" um es deinen Wünschen anzupassen?"_s,
        u"Kein Problem, hier steht wie es geht:"_s,
        u""_s,
        u"- kopiere das Banner in Meridian indem du es mit der Maus markierst und Strg-Einfg drückst"_s,
        u"- füge das Banner in der Zwischenablage in den Skrivolant ein:"_s,
        u"    Clicke auf den Vorschau-Textbereich"_s,
        u"    Drücke Shift-Einfg"_s,
        u"    Verändere das Banner nach deinen Wünschen"_s,
        u"    Clicke auf \"Erstelle Bannercode\""_s,
        u"    Fertig!"_s,
        u""_s,
        u"So einfach ist es ein cooles Banner zu zaubern. "_s,
        u""_s,
        u""_s,
        u"Viel Spaß beim Bannerbauen!"_s,
        u""_s,
        u"Es grüßt euch herzlich"_s,
        u"das Skrivolant-Team"_s,
        u""_s,
        u"Lob, Fragen oder Ideen? Sprecht uns einfach im Spiel an!"_s,
    };
    // What the program can do beyond the notes above, after them and an empty line, so their layout stays.
    static const QStringList kTips{
        u""_s,
        u"Tipp: \"Farbfolge\" im Kontextmenü der Vorschau färbt die Markierung (oder alles) in wechselnden Farben,"_s
        u" Strg+5 in Rot, Grün, Blau."_s,
    };
    return (kLines + kTips).join(u'\n');
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitFrameToOuterSize();
}

void TForm2::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Window managers report their frame only after mapping the window, which reaches us as a move.
    fitFrameToOuterSize();
}

void TForm2::fitFrameToOuterSize()
{
    if (m_frameFitted || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull())
        return;
    m_frameFitted = true;
    resize(kOuterSize - frame);
    move(kOuterPosition);
}
