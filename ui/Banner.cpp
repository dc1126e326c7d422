#include "ui/Banner.h"

#include "composition/BannerCode.h"
#include "composition/ButtonTarget.h"
#include "composition/CharacterNames.h"
#include "composition/ColourRun.h"
#include "composition/StyleTables.h"
#include "ui/Artwork.h"
#include "ui/CharacterPalette.h"
#include "ui/CharacterSearchLine.h"
#include "ui/Clipboard.h"
#include "ui/CodeField.h"
#include "ui/CodeSync.h"
#include "ui/ColourLetters.h"
#include "ui/FocusFrame.h"
#include "ui/Fonts.h"
#include "ui/FormatMapping.h"
#include "ui/Geometry.h"
#include "ui/Keys.h"
#include "ui/PaletteLights.h"
#include "ui/PreviewMarks.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"
#include "ui/Verlauf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <string>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

namespace {

const QColor kFieldBackground(196, 160, 116);
const QColor kCounterOverLimit(255, 64, 64);

// The platform's standard caption colours; the colours the buttons apply are the game's, not these.
const QColor kCaptionRed(255, 0, 0);
const QColor kCaptionGreen(0, 128, 0);
const QColor kCaptionBlue(0, 0, 255);

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// A shortcut as the window's German texts name it.
QString keyText(QKeyCombination keys)
{
    QString text;
    if (keys.keyboardModifiers() & Qt::ControlModifier)
        text += u"Strg+"_s;
    if (keys.keyboardModifiers() & Qt::ShiftModifier)
        text += u"Umschalt+"_s;
    text += keys.key() == Qt::Key_Return ? u"Eingabe"_s : QKeySequence(keys.key()).toString(QKeySequence::PortableText);
    return text;
}

// Enter and Return press the focused button, as on Windows; Qt's buttons take them only inside a dialog.
class EnterClicks final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!ui::isEnter(*key) || !ui::pressedAlone(*key))
            return false;
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , m_client(new QWidget(this))
    , m_enterClicks(new EnterClicks(this))
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Skrivolant"_s);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ui::msSansSerif(11));

    m_client->setObjectName(u"ClientArea"_s);
    m_client->setAutoFillBackground(true);
    setPaletteColor(m_client, QPalette::Window, Qt::black);
    m_client->setFixedSize(ui::geometry::kClientArea);
    setCentralWidget(m_client);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(u"MainMenu1"_s);
    Hilfe1 = MainMenu1->addAction(u"Hilfe"_s);
    Hilfe1->setObjectName(u"Hilfe1"_s);

    setupControls();
    setupHistory();
    setupWiring();
    setupTabOrder();
    setupNames();
    setupSearch();

    // The window takes exactly the client area plus the menu bar and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(192, 107);

    FormCreate();
}

TForm1::~TForm1()
{
    // The palette names no character once the pointer leaves it, which its destruction, after this window's own,
    // would still report here.
    RichEdit3->disconnect(this);
    Edit1->disconnect(this);
}

void TForm1::wireButton(QPushButton *button, void (TForm1::*handler)(), QKeyCombination keys, const QString &name,
                        const QString &does)
{
    connect(button, &QPushButton::clicked, this, handler);
    button->installEventFilter(m_enterClicks);
    addShortcut(button, keys);
    // The name for screen readers and UI automation; the tooltip serves them as the description too.
    button->setAccessibleName(name);
    button->setToolTip(u"%1 (%2)"_s.arg(does, keyText(keys)));
}

void TForm1::addShortcut(QPushButton *button, QKeyCombination keys)
{
    // A shortcut clicks its button, so it does exactly what a click does, and leaves the focus where it is.
    connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, button, &QPushButton::click);
}

void TForm1::setupColourAndStyleButtons()
{
    const QColor windowText = palette().color(QPalette::WindowText);
    const QString colours = u"Färbt die Auswahl oder das zuletzt eingefügte Zeichen %1"_s;
    const QString styles = u"Macht die Auswahl oder das zuletzt eingefügte Zeichen %1"_s;
    const TFontStyles bold(composition::fsBold), italic(composition::fsItalic), underline(composition::fsUnderline);
    const struct
    {
        QPushButton *TForm1::*member;
        QString objectName;
        QString caption;
        QRect geometry;
        int fontHeight;
        TFontStyles fontStyles;
        QColor captionColor;
        void (TForm1::*handler)();
        QKeyCombination keys;
        QString name;
        QString does;
    } buttons[] = {
        // The look on the first line of a row, what the button does on the second.
        // clang-format off
        {&TForm1::BitBtn2, u"BitBtn2"_s, u"SCHWARZ"_s, ui::geometry::kBitBtn2, 11, bold, windowText,
         &TForm1::BitBtn2Click, Qt::CTRL | Qt::Key_1, u"Schwarz"_s, colours.arg(u"schwarz"_s)},
        {&TForm1::BitBtn1, u"BitBtn1"_s, u"ROT"_s, ui::geometry::kBitBtn1, 11, bold, kCaptionRed,
         &TForm1::BitBtn1Click, Qt::CTRL | Qt::Key_2, u"Rot"_s, colours.arg(u"rot"_s)},
        {&TForm1::BitBtn3, u"BitBtn3"_s, u"GRÜN"_s, ui::geometry::kBitBtn3, 11, bold, kCaptionGreen,
         &TForm1::BitBtn3Click, Qt::CTRL | Qt::Key_3, u"Grün"_s, colours.arg(u"grün"_s)},
        {&TForm1::BitBtn4, u"BitBtn4"_s, u"BLAU"_s, ui::geometry::kBitBtn4, 11, bold, kCaptionBlue,
         &TForm1::BitBtn4Click, Qt::CTRL | Qt::Key_4, u"Blau"_s, colours.arg(u"blau"_s)},
        {&TForm1::BitBtn5, u"BitBtn5"_s, u"FETT"_s, ui::geometry::kBitBtn5, 13, bold, Qt::black,
         &TForm1::BitBtn5Click, Qt::CTRL | Qt::Key_B, u"Fett"_s, styles.arg(u"fett"_s)},
        {&TForm1::BitBtn6, u"BitBtn6"_s, u"KURSIV"_s, ui::geometry::kBitBtn6, 13, italic, Qt::black,
         &TForm1::BitBtn6Click, Qt::CTRL | Qt::Key_I, u"Kursiv"_s, styles.arg(u"kursiv"_s)},
        {&TForm1::BitBtn7, u"BitBtn7"_s, u"UNTERSTR."_s, ui::geometry::kBitBtn7, 13, underline, Qt::black,
         &TForm1::BitBtn7Click, Qt::CTRL | Qt::Key_U, u"Unterstrichen"_s,
         u"Unterstreicht die Auswahl oder das zuletzt eingefügte Zeichen"_s},
        // clang-format on
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.caption, m_client);
        this->*b.member = button;
        button->setObjectName(b.objectName);
        button->setGeometry(b.geometry);
        QFont font = ui::msSansSerif(b.fontHeight);
        ui::setStyles(font, b.fontStyles);
        button->setFont(font);
        setPaletteColor(button, QPalette::ButtonText, b.captionColor);
        // A click leaves the keyboard focus in the preview, so the player can go on typing; Tab still reaches it.
        button->setFocusPolicy(Qt::TabFocus);
        wireButton(button, b.handler, b.keys, b.name, b.does);
    }
}

void TForm1::setupControls()
{
    Image1 = new QLabel(m_client);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(ui::geometry::kImage1);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(ui::titlePicture());

    const QFont fieldFont = ui::timesNewRoman(15);

    RichEdit1 = new ui::RichTextField(m_client);
    RichEdit1->setObjectName(u"RichEdit1"_s);
    RichEdit1->setGeometry(ui::geometry::kRichEdit1);
    RichEdit1->setDefaultFormat(fieldFont, composition::kBlack);
    RichEdit1->setMaxLength(int(composition::kMaxPreviewChars));
    setPaletteColor(RichEdit1, QPalette::Base, kFieldBackground);
    ui::showHintAndBreaks(*RichEdit1, u"Hier tippen oder unten Zeichen wählen"_s);

    setupPreviewMenu();

    Button1 = new QPushButton(u"Generiere Bannercode"_s, m_client);
    Button1->setObjectName(u"Button1"_s);
    Button1->setGeometry(ui::geometry::kButton1);
    wireButton(Button1, &TForm1::Button1Click, Qt::CTRL | Qt::Key_Return, u"Generiere Bannercode"_s,
               u"Macht aus der Vorschau den Bannercode"_s);
    addShortcut(Button1, Qt::CTRL | Qt::Key_Enter);

    // The code as the generator writes it, or as the player types it; the preview follows what the player types.
    RichEdit2 = new ui::CodeField(m_client);
    RichEdit2->setObjectName(u"RichEdit2"_s);
    RichEdit2->setGeometry(ui::geometry::kRichEdit2);
    RichEdit2->setDefaultFormat(fieldFont, composition::kBlack);
    // Twenty pixels hold the frame and one 11-point line only without a margin above and below the line; with one,
    // the field scrolls the line by a pixel to show the caret.
    RichEdit2->setTextMargins(1, 0);
    RichEdit2->setMaxDecodedChars(composition::kMaxPreviewChars);
    ui::showHintAndBreaks(*RichEdit2, u"Bannercode: „Generiere Bannercode“ oder selbst tippen"_s);
    RichEdit2->setMaxLength(int(composition::kMaxCodeChars));
    setPaletteColor(RichEdit2, QPalette::Base, kFieldBackground);

    RichEdit3 = new ui::CharacterPalette(m_client);
    RichEdit3->setObjectName(u"RichEdit3"_s);
    RichEdit3->setGeometry(ui::geometry::kRichEdit3);
    setPaletteColor(RichEdit3, QPalette::Base, kFieldBackground);

    // Where the keyboard is, at a glance: the fields draw their frame, the buttons theirs, the palette its mark too.
    for (QAbstractScrollArea *field : std::initializer_list<QAbstractScrollArea *>{RichEdit1, RichEdit2, RichEdit3})
        ui::showFocusFrame(*field);

    setupColourAndStyleButtons();

    Button2 = new QPushButton(u"C"_s, m_client);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(ui::geometry::kButton2);
    wireButton(Button2, &TForm1::Button2Click, Qt::CTRL | Qt::SHIFT | Qt::Key_C, u"Bannercode kopieren"_s,
               u"Kopiert den Bannercode in die Zwischenablage"_s);

    setupNotes();

    setupCharacterNames();
}

// The preview's context menu beyond the editor's own entries, in the order a player reaches for them.
void TForm1::setupPreviewMenu()
{
    // The codes copied in this session, from anywhere in the window; the entry goes above the two that change the
    // banner.
    Verlauf1 = new QAction(u"Verlauf"_s, RichEdit1);
    Verlauf1->setObjectName(u"Verlauf1"_s);
    Verlauf1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Verlauf1->setShortcutContext(Qt::WindowShortcut);
    RichEdit1->addContextAction(Verlauf1);

    // Turns a banner code from the clipboard back into styled characters, so a banner known only as its code
    // can be changed and coded again.
    BannercodeEinfuegen1 = new QAction(u"Bannercode einfügen"_s, RichEdit1);
    BannercodeEinfuegen1->setObjectName(u"BannercodeEinfuegen1"_s);
    BannercodeEinfuegen1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // From anywhere in the window, like every other shortcut; the help window's text is another window.
    BannercodeEinfuegen1->setShortcutContext(Qt::WindowShortcut);
    // The entries that change how the preview reads come first, the ones that bring in or colour text last.
    TildenAlsText1 = new QAction(u"Tilden als Text schreiben"_s, RichEdit1);
    TildenAlsText1->setObjectName(u"TildenAlsText1"_s);
    TildenAlsText1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    TildenAlsText1->setShortcutContext(Qt::WindowShortcut);
    // Nothing is marked in the empty preview.
    TildenAlsText1->setEnabled(false);
    RichEdit1->addContextAction(TildenAlsText1);
    ui::explainPreviewMarks(*RichEdit1);
    setupColourLetters();
    RichEdit1->addContextAction(BannercodeEinfuegen1);
    setupColourRuns();
}

// The counter beside the preview, what "C" did, and whether the code is out of date.
void TForm1::setupNotes()
{
    Label1 = new QLabel(m_client);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(ui::geometry::kLabel1);
    Label1->setFont(ui::msSansSerif(11));
    RichEdit1Change();

    // Says what "C" did, on the black ground under the strip's end, so it covers neither the code nor a control.
    Label2 = new QLabel(m_client);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(ui::geometry::kLabel2);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setFont(ui::msSansSerif(11));
    setPaletteColor(Label2, QPalette::WindowText, kFieldBackground);
    Label2->hide();
    // Says that the code no longer shows the preview, under the code's start, where the eye reading the code falls:
    // a grey dark enough to read on the tan is too near black to tell the code's state by itself.
    Label4 = new QLabel(u"Code veraltet"_s, m_client);
    Label4->setObjectName(u"Label4"_s);
    Label4->setGeometry(ui::geometry::kLabel4);
    QFont outOfDate = ui::msSansSerif(11);
    outOfDate.setItalic(true);
    Label4->setFont(outOfDate);
    setPaletteColor(Label4, QPalette::WindowText, kFieldBackground);
    Label4->hide();
    connect(RichEdit2, &ui::CodeField::outOfDateChanged, Label4, &QWidget::setVisible);
    m_copyNoteTimer = new QTimer(this);
    m_copyNoteTimer->setSingleShot(true);
    m_copyNoteTimer->setInterval(2000);
    connect(m_copyNoteTimer, &QTimer::timeout, Label2, &QWidget::hide);
}

void TForm1::setupCharacterNames()
{
    // Names the palette character under the pointer or the walk's mark, on the black ground between the button and
    // the palette, since look-alikes such as - – — cannot be told apart at a glance.
    Label3 = new QLabel(m_client);
    Label3->setObjectName(u"Label3"_s);
    Label3->setGeometry(ui::geometry::kLabel3);
    Label3->setFont(ui::msSansSerif(11));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setPaletteColor(Label3, QPalette::WindowText, kFieldBackground);
    connect(RichEdit3, &ui::CharacterPalette::namedCharacterChanged, this, &TForm1::nameCharacters);
    connect(RichEdit3, &ui::CharacterPalette::walkMarkChanged, this, &TForm1::nameCharacters);
    nameCharacters();
}

void TForm1::nameCharacters()
{
    const int pointed = RichEdit3->namedCharacter();
    const bool searching = Edit1 && Edit1->isOpen();
    const std::optional<unsigned char> found = searching ? Edit1->markedCharacter() : std::nullopt;
    const QString foundText = found       ? QString::fromStdString(composition::characterDescription(*found))
                              : searching ? Edit1->note()
                                          : QString();
    Label3->setText(pointed >= 0 ? paletteCharacterText(pointed) : foundText);
    // A screen reader reads the line's name, which says what it is, and this, what it shows.
    Label3->setAccessibleDescription(Label3->text());
    // The keys are all a player without a mouse needs to know about the palette; during the walk or a search a
    // screen reader announces the marked character before them.
    const QString keys =
        u"Pfeiltasten, Pos1 und Ende wählen ein Zeichen; Eingabe oder Leertaste fügt es in die Vorschau ein"_s;
    const int walkMark = RichEdit3->hasFocus() ? RichEdit3->markedCharacter() : -1;
    const QString marked = searching ? foundText : walkMark >= 0 ? paletteCharacterText(walkMark) : QString();
    RichEdit3->setAccessibleDescription(marked.isEmpty() ? keys : u"%1. %2"_s.arg(marked, keys));
}

// The palette character at the position with its name and keystroke; empty for none.
QString TForm1::paletteCharacterText(int at) const
{
    const std::vector<FormattedChar> chars = RichEdit3->formattedChars(at, 1);
    return at < 0 || chars.empty() ? QString()
                                   : QString::fromStdString(composition::characterDescription(chars.front().ch));
}

void TForm1::setupSearch()
{
    // Beside "Generiere Bannercode", as tall and ending where the palette ends: it covers neither the preview nor
    // the code, and the status line under it names what it marks.
    Edit1 = new ui::CharacterSearchLine(m_client);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(329, 320, 192, 25);
    Edit1->setFont(ui::msSansSerif(11));
    setPaletteColor(Edit1, QPalette::Base, kFieldBackground);
    m_paletteLights = new ui::PaletteLights(RichEdit3);
    connect(Edit1, &ui::CharacterSearchLine::marksChanged, this, [this] {
        m_paletteLights->light(Edit1->matches(), Edit1->markedCharacter());
        nameCharacters();
    });
    connect(Edit1, &ui::CharacterSearchLine::chosen, this, &TForm1::RichEdit3MouseDown);
    connect(Edit1, &ui::CharacterSearchLine::closed, this, &TForm1::closeSearch);
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, &TForm1::openSearch);
}

void TForm1::openSearch()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus != Edit1)
        m_focusBeforeSearch = focus && focus->window() == this ? focus : RichEdit1;
    Edit1->open();
}

void TForm1::closeSearch()
{
    m_paletteLights->darken();
    nameCharacters();
    // Closed from inside, by Enter or Escape; a press or Tab elsewhere has put the focus where the player wanted.
    if (Edit1->hasFocus() && m_focusBeforeSearch)
        m_focusBeforeSearch->setFocus(Qt::OtherFocusReason);
}

void TForm1::setupWiring()
{
    connect(RichEdit1, &ui::RichTextField::mouseDown, this, &TForm1::RichEdit1MouseDown);
    connect(RichEdit1, &ui::RichTextField::dropped, this, [this] { InsertPos = RichEdit1->selectionStart(); });
    // The note that something was left out stays until the text changes again: a truncated insertion reports
    // itself after its change.
    connect(RichEdit1, &QTextEdit::textChanged, this, [this] {
        m_truncation.reset();
        m_formatLeftOut = false;
        RichEdit1Change();
        ui::markPreview(*RichEdit1);
        TildenAlsText1->setEnabled(!ui::markedTildes(*RichEdit1).empty());
    });
    connect(RichEdit1, &ui::RichTextField::truncated, this, [this](ui::LeftOut why) {
        if (why == ui::LeftOut::FormatCharacters)
            m_formatLeftOut = true;
        else
            m_truncation = why;
        RichEdit1Change();
    });
    connect(RichEdit2, &ui::CodeField::codeEdited, this, &TForm1::RichEdit2Change);
    connect(RichEdit3, &ui::CharacterPalette::characterPicked, this, &TForm1::RichEdit3MouseDown);
    connect(Hilfe1, &QAction::triggered, this, &TForm1::Hilfe1Click);
    connect(BannercodeEinfuegen1, &QAction::triggered, this, &TForm1::BannercodeEinfuegen1Click);
    connect(TildenAlsText1, &QAction::triggered, this, &TForm1::TildenAlsText1Click);
}

void TForm1::setupHistory()
{
    m_codeSync = new ui::CodeSync(*RichEdit1, *RichEdit2, this);
    // Undo and redo act on the banner wherever the focus is, in either field too; the help window is another
    // window, whose text keeps its own history.
    Rueckgaengig1 = new QAction(u"Rückgängig"_s, this);
    Rueckgaengig1->setObjectName(u"Rueckgaengig1"_s);
    Rueckgaengig1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Wiederholen1 = new QAction(u"Wiederherstellen"_s, this);
    Wiederholen1->setObjectName(u"Wiederholen1"_s);
    Wiederholen1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction *action : {Rueckgaengig1, Wiederholen1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(Rueckgaengig1, &QAction::triggered, m_codeSync, &ui::CodeSync::undo);
    connect(Wiederholen1, &QAction::triggered, m_codeSync, &ui::CodeSync::redo);
    RichEdit1->setHistoryActions(Rueckgaengig1, Wiederholen1);
    RichEdit2->setHistoryActions(Rueckgaengig1, Wiederholen1);

    // The codes copied in this session, to go back to one of them.
    m_verlauf = new ui::Verlauf(this);
    connect(Verlauf1, &QAction::triggered, this, &TForm1::Verlauf1Click);
    connect(m_verlauf, &ui::Verlauf::chosen, this,
            [this](const std::string &code) { insertBannerCode(composition::decodeBannerCode(code)); });
}

void TForm1::setupTabOrder()
{
    // The window's controls are made in their tab order; Tab follows it, the picture and the labels left out.
    QWidget *previous = nullptr;
    for (QWidget *control : m_client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    RichEdit1->setFocus();
}

void TForm1::setupNames()
{
    // Names for screen readers and UI automation; the buttons have theirs with their shortcuts.
    Image1->setAccessibleName(u"Titelbild"_s);
    RichEdit1->setAccessibleName(u"Vorschau"_s);
    RichEdit2->setAccessibleName(u"Bannercode"_s);
    RichEdit3->setAccessibleName(u"Zeichentabelle"_s);
    Label3->setAccessibleName(u"Zeichenname"_s);
}

void TForm1::FormCreate() { InsertPos = 0; }

void TForm1::RichEdit1MouseDown() { InsertPos = RichEdit1->pressPosition(); }

void TForm1::RichEdit1Change()
{
    const int length = RichEdit1->length();
    const bool over = length > int(composition::kMaxBannerChars);
    Label1->setText(u"%1/%2"_s.arg(length).arg(composition::kMaxBannerChars));
    setPaletteColor(Label1, QPalette::WindowText, over ? kCounterOverLimit : kFieldBackground);
    QString tip =
        u"Nur die ersten %1 Zeichen der Vorschau kommen in den Bannercode."_s.arg(composition::kMaxBannerChars);
    // What the preview's marks mean.
    tip += u"\nDie Zeichen dahinter stehen in der Vorschau auf hellerem Grund."_s;
    tip += u"\nMeridian liest ~ vor k, r, g, b, B, U oder I als Farb- oder Stilcode."_s;
    // The way out, while there is something to take it for.
    if (!ui::markedTildes(*RichEdit1).empty())
        tip += u" Strg+. schreibt sie als ˜"_s;
    // In words: the fonts the tooltip may fall back on need not have an arrow.
    tip += u"\nDie Chatzeile von Meridian hat nur eine Zeile; ein Zeilenumbruch, in der Vorschau ein kleiner Pfeil, "
           u"kommt trotzdem in den Code."_s;
    if (m_truncation == ui::LeftOut::FieldFull)
        tip += u"\nDie Vorschau fasst höchstens %1 Zeichen; der Rest wurde nicht übernommen."_s.arg(
            QLocale(QLocale::German).toString(RichEdit1->maxLength()));
    else if (m_truncation == ui::LeftOut::HtmlBounded)
        tip += u"\nVom Eingefügten kam nur der Anfang in die Vorschau; der Rest wurde nicht übernommen."_s;
    if (m_formatLeftOut)
        tip += u'\n' + ui::kFormatCharactersLeftOut.toString();
    Label1->setToolTip(tip);
}

void TForm1::Button1Click() { m_codeSync->generate(); }

// Every change the player makes to the code shows at once in the preview, decoded as "Bannercode einfügen" does.
void TForm1::RichEdit2Change() { InsertPos = m_codeSync->codeEdited().value_or(InsertPos); }

void TForm1::Button2Click()
{
    const bool hasCode = RichEdit2->length() > 0;
    RichEdit2->selectAll();
    RichEdit2->copy();
    RichEdit2->setCaret(0);
    // Copying shows nothing by itself, and the player's next step is in the game, where a missing code shows late.
    Label2->setText(!hasCode ? u"noch kein Code"_s : m_codeSync->outOfDate() ? u"kopiert (veraltet)"_s : u"kopiert"_s);
    Label2->show();
    m_copyNoteTimer->start();
    m_codeSync->copied();
    if (hasCode)
        m_verlauf->add(RichEdit2->code());
}

void TForm1::RichEdit3MouseDown(unsigned char byte)
{
    // Straight into the preview: the player's clipboard may hold a banner waiting to be pasted.
    const FormattedChar character{byte, composition::kBlack, {}};
    if (RichEdit1->insertFormatted({&character, 1}) == 0)
        return;
    RichEdit1->setSelectionLength(0);
    InsertPos = RichEdit1->selectionStart();
    Edit1->remember(character.ch);
}

void TForm1::reformatButtonTarget(const std::function<void()> &change)
{
    const auto target = composition::buttonTarget(InsertPos, RichEdit1->selectionStart(), RichEdit1->selectionLength(),
                                                  RichEdit1->length());
    if (!target)
        return;
    // The player's selection stays; otherwise the picked character is selected for the change, and the caret
    // returns to just after it so that typing goes on in its new format.
    const bool ownSelection = RichEdit1->selectionLength() > 0;
    if (!ownSelection)
        RichEdit1->setSelection(target->start, target->length);
    change();
    if (!ownSelection)
        RichEdit1->setCaret(InsertPos);
}

void TForm1::applyColor(TColor color)
{
    reformatButtonTarget([this, color] { RichEdit1->setSelectionColor(color); });
}

void TForm1::applyStyle(TFontStyles (*table)(TFontStyles))
{
    // Each character through the table from its own styles.
    reformatButtonTarget([this, table] { RichEdit1->mapSelectionStyles(table); });
}

void TForm1::BitBtn2Click() { applyColor(composition::kBlack); }

void TForm1::BitBtn1Click() { applyColor(composition::kRed); }

void TForm1::BitBtn3Click() { applyColor(composition::kGreen); }

void TForm1::BitBtn4Click() { applyColor(composition::kBlue); }

void TForm1::BitBtn5Click() { applyStyle(composition::applyBold); }

void TForm1::BitBtn6Click() { applyStyle(composition::applyItalic); }

void TForm1::BitBtn7Click() { applyStyle(composition::applyUnderline); }

void TForm1::Hilfe1Click()
{
    // Made on first use, which spares the start-up its text; kept from then on, so that the player's notes in it
    // last as long as the program. show() on a visible window changes nothing and does not raise it.
    if (!m_helpWindow)
        m_helpWindow = std::make_unique<TForm2>();
    m_helpWindow->show();
}

void TForm1::BannercodeEinfuegen1Click()
{
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    insertBannerCode(clipboard ? ui::readBannerCode(*clipboard) : std::vector<FormattedChar>());
}

void TForm1::Verlauf1Click() { m_verlauf->open(); }

void TForm1::insertBannerCode(const std::vector<FormattedChar> &decoded)
{
    // Nothing usable leaves the selection as it is, as an empty paste does.
    if (!decoded.empty())
        RichEdit1->insertFormatted(decoded);
    InsertPos = RichEdit1->selectionStart();
}

void TForm1::setupColourLetters()
{
    Farbbuchstaben1 = new QAction(u"Farbbuchstaben"_s, RichEdit1);
    Farbbuchstaben1->setObjectName(u"Farbbuchstaben1"_s);
    Farbbuchstaben1->setCheckable(true);
    Farbbuchstaben1->setShortcut(QKeySequence(Qt::Key_F7));
    Farbbuchstaben1->setShortcutContext(Qt::WindowShortcut);
    RichEdit1->addContextAction(Farbbuchstaben1);
    ui::describeColourRunsToScreenReaders(*RichEdit1);
    RichEdit1->addMarkPainter([this](QPainter &painter, const QRect &rect) {
        if (Farbbuchstaben1->isChecked())
            ui::paintColourLetters(*RichEdit1, painter, rect);
    });
    connect(Farbbuchstaben1, &QAction::toggled, RichEdit1->viewport(), qOverload<>(&QWidget::update));
    // Where the letters go depends on what of the field is in sight, so a scroll paints them anew, not only the strip
    // it uncovers.
    connect(RichEdit1->verticalScrollBar(), &QScrollBar::valueChanged, RichEdit1->viewport(), [this] {
        if (Farbbuchstaben1->isChecked())
            RichEdit1->viewport()->update();
    });
}

void TForm1::TildenAlsText1Click()
{
    RichEdit1->replaceCharacters(ui::markedTildes(*RichEdit1), composition::kTextTilde);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_codeSync->bannerUncopied()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         u"Der Banner wurde seit der letzten Änderung nicht kopiert."_s, QMessageBox::NoButton, this);
    question.setObjectName(u"Schliessen1"_s);
    QPushButton *copy = question.addButton(u"Kopieren und beenden"_s, QMessageBox::AcceptRole);
    QPushButton *discard = question.addButton(u"Ohne Kopieren beenden"_s, QMessageBox::DestructiveRole);
    question.setEscapeButton(question.addButton(u"Abbrechen"_s, QMessageBox::RejectRole));
    question.setDefaultButton(copy);
    question.exec();
    // Only an answer that says so ends the program; the question closed any other way keeps the banner.
    if (question.clickedButton() != copy && question.clickedButton() != discard) {
        event->ignore();
        return;
    }
    if (question.clickedButton() == copy) {
        Button1Click();
        Button2Click();
    }
    event->accept();
}

void TForm1::setupColourRuns()
{
    Farbfolge1 = new QMenu(u"Farbfolge"_s, RichEdit1);
    Farbfolge1->setObjectName(u"Farbfolge1"_s);
    const struct
    {
        QString objectName;
        QString caption;
        std::span<const TColor> sequence;
    } runs[] = {
        {u"RotGruenBlau1"_s, u"Rot, Grün, Blau"_s, composition::kRedGreenBlue},
        {u"RotBlau1"_s, u"Rot, Blau"_s, composition::kRedBlue},
        {u"RotGruen1"_s, u"Rot, Grün"_s, composition::kRedGreen},
        {u"GruenBlau1"_s, u"Grün, Blau"_s, composition::kGreenBlue},
        {u"SchwarzRot1"_s, u"Schwarz, Rot"_s, composition::kBlackRed},
        {u"SchwarzBlau1"_s, u"Schwarz, Blau"_s, composition::kBlackBlue},
        {u"SchwarzGruen1"_s, u"Schwarz, Grün"_s, composition::kBlackGreen},
    };
    for (const auto &run : runs) {
        QAction *action = Farbfolge1->addAction(run.caption);
        action->setObjectName(run.objectName);
        connect(action, &QAction::triggered, this, [this, sequence = run.sequence] { Farbfolge1Click(sequence); });
    }
    RotGruenBlau1 = Farbfolge1->actions().front();
    RotGruenBlau1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    // From anywhere in the window, like the colour buttons' shortcuts.
    RotGruenBlau1->setShortcutContext(Qt::WindowShortcut);
    addAction(RotGruenBlau1);
    Farbfolge1->addSeparator();
    Wortweise1 = Farbfolge1->addAction(u"Wortweise"_s);
    Wortweise1->setObjectName(u"Wortweise1"_s);
    Wortweise1->setCheckable(true);
    Umgekehrt1 = Farbfolge1->addAction(u"Umgekehrt"_s);
    Umgekehrt1->setObjectName(u"Umgekehrt1"_s);
    Umgekehrt1->setCheckable(true);
    RichEdit1->addContextAction(Farbfolge1->menuAction());
}

void TForm1::Farbfolge1Click(std::span<const TColor> sequence)
{
    // The selection stays, so the player can try the next sequence on it at once; without one the run takes the
    // whole preview, the characters the code leaves out included.
    const bool selected = RichEdit1->selectionLength() > 0;
    const int from = selected ? RichEdit1->selectionStart() : 0;
    const int count = selected ? RichEdit1->selectionLength() : RichEdit1->length();
    const composition::RunStep step =
        Wortweise1->isChecked() ? composition::RunStep::PerWord : composition::RunStep::PerCharacter;
    const composition::RunOrder order =
        Umgekehrt1->isChecked() ? composition::RunOrder::Reversed : composition::RunOrder::Forward;
    RichEdit1->setColors(from, composition::colourRun(RichEdit1->formattedChars(from, count), sequence, step, order));
}
