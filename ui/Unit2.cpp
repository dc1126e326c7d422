#include "ui/Unit2.h"

#include "composition/Types.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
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

const QString kCanDoHeading = u"Was Skrivolant noch kann"_s;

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
    connect(RichEdit1, &ui::RichTextField::truncated, RichEdit1, [this](ui::LeftOut why) {
        // One change may report both reasons; each note keeps its own line.
        QStringList notes = RichEdit1->toolTip().split(u'\n', Qt::SkipEmptyParts);
        const QLocale german(QLocale::German);
        const QString note =
            why == ui::LeftOut::FormatCharacters
                ? ui::kFormatCharactersLeftOut.toString()
                : u"Der Hilfetext fasst höchstens %1 Zeichen, eine Zeile höchstens %2; der Rest wurde nicht übernommen."_s
                      .arg(german.toString(kMaxHelpChars), german.toString(kMaxHelpLineChars));
        if (!notes.contains(note))
            notes << note;
        RichEdit1->setToolTip(notes.join(u'\n'));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1);

    setFocusProxy(RichEdit1);

    // Escape closes the window, as it closes any of the platform's secondary windows; the text keeps its notes.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

const QStringList &TForm2::canDoLines()
{
    // One short line for each thing the program does that the notes above leave out; a new feature adds its own.
    // The keys are named as the buttons' tooltips name them.
    static const QStringList kCanDo{
        u"Nur die ersten 60 Zeichen kommen in den Bannercode; die Zeichen dahinter stehen in der Vorschau auf "
        u"hellerem Grund."_s,
        u"Ein Zeilenumbruch zeigt sich in der Vorschau als kleiner Pfeil am Zeilenende; die Chatzeile von Meridian hat "
        u"nur eine Zeile."_s,
        u"Eine Tilde vor k, r, g, b, B, U oder I liest Meridian als Farb- oder Stilcode; die Vorschau unterstreicht "
        u"sie dann rot gewellt."_s,
        u"Die Zeile über der Zeichentabelle nennt das Zeichen unter dem Mauszeiger und wie du es in Meridian tippst "
        u"(Alt halten, Ziffern auf dem Nummernblock)."_s,
        u"Ins Bannercode-Feld kannst du einen Code auch tippen oder einfügen, die Vorschau zeigt ihn sofort; ändert "
        u"sich die Vorschau danach, steht „Code veraltet“ darunter."_s,
        u"Das Bannercode-Feld ist eine Zeile wie die Chatzeile im Spiel: Ein langer Code rollt seitwärts mit, Pos1 "
        u"und Ende springen an Anfang und Ende des ganzen Codes."_s,
        u"Unsichtbare Formatzeichen (etwa Leerzeichen ohne Breite oder Richtungsmarken) lässt jedes Feld weg, auch "
        u"beim Einfügen; der Tooltip sagt es dann."_s,
        u"Eingefügtes HTML bringt nur, was ein Browser zeigt: Verstecktes, etwa ein zugeklappter Abschnitt außer "
        u"seiner Überschrift, bleibt draußen."_s,
        u"„Farbfolge“ im Kontextmenü der Vorschau färbt die Markierung (oder alles) in wechselnden Farben, Strg+5 in "
        u"Rot, Grün, Blau."_s,
        u"Unter „Farbfolge“ gibt es auch „Schwarz, Grün“; mit „Umgekehrt“ läuft jede Folge von ihrer letzten Farbe "
        u"zur ersten."_s,
        u"Strg+. schreibt jede rot gewellte Tilde als kleine Tilde „˜“, die Meridian als Text zeigt."_s,
        u"F7 zeigt unter jedem Zeichen der Vorschau den Buchstaben seiner Farbe: r, g, b oder k."_s,
        u"Im Bannercode-Feld erscheint jeder Code, wie er wirkt; der Tooltip über einem Code nennt ihn („~r: Rot“)."_s,
        u"Strg+Z macht die letzte Änderung am Banner rückgängig, in Vorschau wie Bannercode-Feld; Strg+Y oder "
        u"Strg+Umschalt+Z stellt sie wieder her."_s,
        u"Strg+H öffnet den Verlauf der in dieser Sitzung kopierten Codes; Eingabe fügt den gewählten in die Vorschau "
        u"ein."_s,
        u"Wurde der Banner seit der letzten Änderung nicht kopiert, fragt Skrivolant beim Schließen nach."_s,
        u"Tab wechselt zwischen Feldern und Buttons; Eingabe oder Leertaste drückt den Button, der den Fokus hat."_s,
        u"In der Zeichentabelle wählen Pfeiltasten, Pos1 und Ende ein Zeichen, Eingabe oder Leertaste fügt es ein."_s,
        u"Strg+F sucht ein Zeichen nach Name oder Alt-Code, Pfeiltasten wählen, Eingabe fügt es ein; leer zeigt die "
        u"Suche die zuletzt eingefügten."_s,
        u"Strg+1, Strg+2, Strg+3 und Strg+4 färben schwarz, rot, grün und blau; Strg+B macht fett, Strg+I kursiv "
        u"und Strg+U unterstrichen."_s,
        u"Strg+Eingabe generiert den Bannercode, Strg+Umschalt+C kopiert ihn, Strg+Umschalt+V fügt einen Bannercode "
        u"aus der Zwischenablage in die Vorschau ein."_s,
        u"Esc schließt dieses Fenster."_s,
    };
    return kCanDo;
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
        u"Kurzbeschreibung:\tDAS ultimative Tool zum Verändern/Kreieren von Meridianbannern"_s,
        u""_s,
        u""_s,
        u""_s,
        u"Wie erstelle ich ein neues Banner?"_s,
        u""_s,
        u"- klicke auf ein ASCII-Zeichen deiner Wahl, um es im Vorschaubereich erscheinen zu lassen"_s,
        u"- wähle nun die Farbe bzw/und die Schriftausrichtung"_s,
        u"- in der Vorschau wird der Text so angezeigt, wie er in Meridian zu lesen sein wird"_s,
        u"- hast du dein Kunstwerk vollendet, dann klicke auf den Button \"Generiere Bannercode\""_s,
        u"- wurde der Bannercode angezeigt, kannst du auf den Button mit der Aufschrift \"C\" klicken, um"_s,
        u"  den Code in die Zwischenablage zu kopieren"_s,
        u"- wechsle nun zu Meridian in die F-Tasten-Belegung"_s,
        u"- du kannst den generierten Code mit Shift-Einf hier wieder einfügen"_s,
        u"- nicht vergessen ein s (sprechen), m (Mitteilung an alle) oder gildenn (Gildennachricht)"_s,
        u"  vor den Code zu setzen"_s,
        u""_s,
        u"Wie verändere ich ein bestehendes Banner?"_s,
        u""_s,
        u"Du hast ein cooles Banner gesehen und willst es dir \"ausborgen\", um es deinen Wünschen anzupassen?"_s,
        u"Kein Problem, hier steht, wie es geht:"_s,
        u""_s,
        u"- kopiere das Banner in Meridian, indem du es mit der Maus markierst und Strg-Einfg drückst"_s,
        u"- füge das Banner in der Zwischenablage in Skrivolant ein:"_s,
        u"    Klicke auf den Vorschau-Textbereich"_s,
        u"    Drücke Shift-Einfg"_s,
        u"    Verändere das Banner nach deinen Wünschen"_s,
        u"    Klicke auf \"Generiere Bannercode\""_s,
        u"    Fertig!"_s,
        u""_s,
        u"So einfach ist es, ein cooles Banner zu zaubern. "_s,
        u""_s,
        u""_s,
        u"Viel Spaß beim Bannerbauen!"_s,
        u""_s,
        u"Es grüßt euch herzlich"_s,
        u"das Skrivolant-Team"_s,
        u""_s,
        u"Lob, Fragen oder Ideen? Sprecht uns einfach im Spiel an!"_s,
    };
    QStringList text = kLines;
    // What the program can do beyond the notes above, after them and an empty line, so their layout stays.
    text << QString() << kCanDoHeading << QString();
    for (const QString &line : canDoLines())
        text << u"- "_s + line;
    return text.join(u'\n');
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
