#include "ui/Banner.h"

#include "composition/BannerCode.h"
#include "composition/ButtonTarget.h"
#include "composition/StyleTables.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"
#include "ui/Paste.h"
#include "ui/RichTextField.h"
#include "ui/TitlePicture.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <string>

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

void setBackground(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , m_client(new QWidget(this))
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Skrivolant"_s);
    setWindowIcon(QIcon(QPixmap(u":/skrivolant/skrivolant.png"_s, "PNG")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ui::msSansSerif(11));

    m_client->setObjectName(u"ClientArea"_s);
    m_client->setAutoFillBackground(true);
    setBackground(m_client, QPalette::Window, Qt::black);
    m_client->setFixedSize(536, 598);
    setCentralWidget(m_client);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(u"MainMenu1"_s);
    Hilfe1 = MainMenu1->addAction(u"Hilfe"_s);
    Hilfe1->setObjectName(u"Hilfe1"_s);

    setupControls();
    setupWiring();
    setupTabOrder();
    setupShortcuts();
    setupNames();

    // The window takes exactly the client area plus the menu bar and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(192, 107);

    FormCreate();
}

TForm1::~TForm1() = default;

QPushButton *TForm1::makeCaptionButton(const QString &caption, const QRect &geometry, const QFont &font,
                                       const QColor &captionColor)
{
    auto *button = new QPushButton(caption, m_client);
    button->setGeometry(geometry);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, captionColor);
    button->setPalette(palette);
    // A click leaves the keyboard focus in the preview, so the player can go on typing; Tab still reaches it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void TForm1::setupControls()
{
    Image1 = new QLabel(m_client);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(-24, 0, 609, 385);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(ui::titlePicture());

    const QFont fieldFont = ui::timesNewRoman(15);

    RichEdit1 = new ui::RichTextField(m_client);
    RichEdit1->setObjectName(u"RichEdit1"_s);
    RichEdit1->setGeometry(24, 280, 433, 25);
    RichEdit1->setDefaultFormat(fieldFont, composition::kBlack);
    RichEdit1->setMaxLength(int(composition::kMaxPreviewChars));
    setBackground(RichEdit1, QPalette::Base, kFieldBackground);

    // Turns a banner code from the clipboard back into styled characters, so a banner known only as its code
    // can be changed and coded again.
    BannercodeEinfuegen1 = new QAction(u"Bannercode einfügen"_s, RichEdit1);
    BannercodeEinfuegen1->setObjectName(u"BannercodeEinfuegen1"_s);
    BannercodeEinfuegen1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    BannercodeEinfuegen1->setShortcutContext(Qt::WidgetShortcut);
    RichEdit1->addContextAction(BannercodeEinfuegen1);

    Button1 = new QPushButton(u"Generiere Bannercode"_s, m_client);
    Button1->setObjectName(u"Button1"_s);
    Button1->setGeometry(160, 320, 161, 25);

    RichEdit2 = new ui::RichTextField(m_client);
    RichEdit2->setObjectName(u"RichEdit2"_s);
    RichEdit2->setGeometry(22, 187, 434, 20);
    RichEdit2->setDefaultFormat(fieldFont, composition::kBlack);
    // Twenty pixels hold the frame and one 11-point line only without a margin above and below the line; with one,
    // the field scrolls the line by a pixel to show the caret.
    RichEdit2->setTextMargins(1, 0);
    RichEdit2->setReadOnly(true);
    RichEdit2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit2->setFocusPolicy(Qt::StrongFocus);
    RichEdit2->viewport()->setCursor(Qt::ArrowCursor);
    setBackground(RichEdit2, QPalette::Base, kFieldBackground);

    RichEdit3 = new ui::CharacterPalette(m_client);
    RichEdit3->setObjectName(u"RichEdit3"_s);
    RichEdit3->setGeometry(16, 360, 505, 185);
    setBackground(RichEdit3, QPalette::Base, kFieldBackground);

    const QFont captionBold = [] {
        QFont font = ui::msSansSerif(11);
        font.setBold(true);
        return font;
    }();
    const QFont styleCaption = ui::msSansSerif(13);
    QFont fett = styleCaption;
    fett.setBold(true);
    QFont kursiv = styleCaption;
    kursiv.setItalic(true);
    QFont unterstr = styleCaption;
    unterstr.setUnderline(true);
    const QColor windowText = palette().color(QPalette::WindowText);

    BitBtn2 = makeCaptionButton(u"SCHWARZ"_s, {8, 568, 73, 25}, captionBold, windowText);
    BitBtn1 = makeCaptionButton(u"ROT"_s, {80, 568, 73, 25}, captionBold, kCaptionRed);
    BitBtn3 = makeCaptionButton(u"GRÜN"_s, {152, 568, 73, 25}, captionBold, kCaptionGreen);
    BitBtn4 = makeCaptionButton(u"BLAU"_s, {224, 568, 73, 25}, captionBold, kCaptionBlue);
    BitBtn5 = makeCaptionButton(u"FETT"_s, {296, 568, 73, 25}, fett, Qt::black);
    BitBtn6 = makeCaptionButton(u"KURSIV"_s, {368, 568, 73, 25}, kursiv, Qt::black);
    BitBtn7 = makeCaptionButton(u"UNTERSTR."_s, {440, 568, 89, 25}, unterstr, Qt::black);
    const std::pair<QPushButton *, const char16_t *> names[] = {
        {BitBtn1, u"BitBtn1"}, {BitBtn2, u"BitBtn2"}, {BitBtn3, u"BitBtn3"}, {BitBtn4, u"BitBtn4"},
        {BitBtn5, u"BitBtn5"}, {BitBtn6, u"BitBtn6"}, {BitBtn7, u"BitBtn7"}};
    for (const auto &[button, name] : names)
        button->setObjectName(QString::fromUtf16(name));

    Button2 = new QPushButton(u"C"_s, m_client);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(456, 188, 17, 19);

    Label1 = new QLabel(m_client);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(462, 284, 70, 17);
    Label1->setFont(ui::msSansSerif(11));
    RichEdit1Change();

    // Says what "C" did, on the black ground under the strip's end, so it covers neither the code nor a control.
    Label2 = new QLabel(m_client);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(376, 218, 97, 17);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setFont(ui::msSansSerif(11));
    QPalette notePalette = Label2->palette();
    notePalette.setColor(QPalette::WindowText, kFieldBackground);
    Label2->setPalette(notePalette);
    Label2->hide();
    m_copyNoteTimer = new QTimer(this);
    m_copyNoteTimer->setSingleShot(true);
    m_copyNoteTimer->setInterval(2000);
    connect(m_copyNoteTimer, &QTimer::timeout, Label2, &QWidget::hide);
}

void TForm1::setupWiring()
{
    connect(RichEdit1, &ui::RichTextField::mouseDown, this, &TForm1::RichEdit1MouseDown);
    connect(RichEdit1, &QTextEdit::textChanged, this, &TForm1::RichEdit1Change);
    connect(RichEdit1, &ui::RichTextField::limitReached, this, [this] {
        m_pasteCut = true;
        RichEdit1Change();
    });
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(RichEdit3, &ui::RichTextField::mouseDown, this, &TForm1::RichEdit3MouseDown);
    connect(RichEdit3, &ui::CharacterPalette::characterChosen, this, &TForm1::pickPaletteCharacter);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
    connect(Hilfe1, &QAction::triggered, this, &TForm1::Hilfe1Click);
    connect(BannercodeEinfuegen1, &QAction::triggered, this, &TForm1::BannercodeEinfuegen1Click);
}

void TForm1::setupTabOrder()
{
    QWidget *const order[] = {RichEdit1, Button1, RichEdit2, RichEdit3, BitBtn2, BitBtn1,
                              BitBtn3,   BitBtn4, BitBtn5,   BitBtn6,   BitBtn7, Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    RichEdit1->setFocus();
}

void TForm1::setupShortcuts()
{
    // A shortcut clicks its button, so it does exactly what a click does, and leaves the focus where it is.
    const std::pair<QKeyCombination, QPushButton *> shortcuts[] = {
        {Qt::CTRL | Qt::Key_1, BitBtn2},     {Qt::CTRL | Qt::Key_2, BitBtn1},
        {Qt::CTRL | Qt::Key_3, BitBtn3},     {Qt::CTRL | Qt::Key_4, BitBtn4},
        {Qt::CTRL | Qt::Key_B, BitBtn5},     {Qt::CTRL | Qt::Key_I, BitBtn6},
        {Qt::CTRL | Qt::Key_U, BitBtn7},     {Qt::CTRL | Qt::Key_Return, Button1},
        {Qt::CTRL | Qt::Key_Enter, Button1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_C, Button2}};
    for (const auto &[keys, button] : shortcuts)
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, button, &QPushButton::click);
}

void TForm1::setupNames()
{
    // Names for screen readers and UI automation; a tooltip also serves them as the control's description.
    const struct
    {
        QWidget *widget;
        QString name;
        QString tip;
    } names[] = {
        {Image1, u"Titelbild"_s, {}},
        {RichEdit1, u"Vorschau"_s, {}},
        {Button1, u"Generiere Bannercode"_s, u"Macht aus der Vorschau den Bannercode (Strg+Eingabe)"_s},
        {RichEdit2, u"Bannercode"_s, {}},
        {RichEdit3, u"Zeichentabelle"_s, {}},
        {BitBtn2, u"Schwarz"_s, u"Färbt die Auswahl oder das zuletzt eingefügte Zeichen schwarz (Strg+1)"_s},
        {BitBtn1, u"Rot"_s, u"Färbt die Auswahl oder das zuletzt eingefügte Zeichen rot (Strg+2)"_s},
        {BitBtn3, u"Grün"_s, u"Färbt die Auswahl oder das zuletzt eingefügte Zeichen grün (Strg+3)"_s},
        {BitBtn4, u"Blau"_s, u"Färbt die Auswahl oder das zuletzt eingefügte Zeichen blau (Strg+4)"_s},
        {BitBtn5, u"Fett"_s, u"Macht die Auswahl oder das zuletzt eingefügte Zeichen fett (Strg+B)"_s},
        {BitBtn6, u"Kursiv"_s, u"Macht die Auswahl oder das zuletzt eingefügte Zeichen kursiv (Strg+I)"_s},
        {BitBtn7, u"Unterstrichen"_s, u"Unterstreicht die Auswahl oder das zuletzt eingefügte Zeichen (Strg+U)"_s},
        {Button2, u"Bannercode kopieren"_s, u"Kopiert den Bannercode in die Zwischenablage (Strg+Umschalt+C)"_s},
    };
    for (const auto &[widget, name, tip] : names) {
        widget->setAccessibleName(name);
        if (!tip.isEmpty())
            widget->setToolTip(tip);
    }
    // The keys are all a player without a mouse needs to know about the palette.
    RichEdit3->setAccessibleDescription(
        u"Pfeiltasten, Pos1 und Ende wählen ein Zeichen; Eingabe oder Leertaste fügt es in die Vorschau ein"_s);
}

void TForm1::FormCreate() { InsertPos = 0; }

void TForm1::RichEdit1MouseDown() { InsertPos = RichEdit1->pressPosition(); }

void TForm1::RichEdit1Change()
{
    const int length = RichEdit1->length();
    if (length < RichEdit1->maxLength())
        m_pasteCut = false;
    const bool over = length > int(composition::kMaxBannerChars);
    Label1->setText(u"%1/%2"_s.arg(length).arg(composition::kMaxBannerChars));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, over ? kCounterOverLimit : kFieldBackground);
    Label1->setPalette(palette);
    QString tip =
        u"Nur die ersten %1 Zeichen der Vorschau kommen in den Bannercode."_s.arg(composition::kMaxBannerChars);
    if (m_pasteCut)
        tip += u"\nDie Vorschau fasst höchstens %1 Zeichen; der Rest wurde nicht übernommen."_s.arg(
            QLocale(QLocale::German).toString(RichEdit1->maxLength()));
    Label1->setToolTip(tip);
}

void TForm1::Button1Click()
{
    const composition::BannerCode code =
        composition::generateBannerCode(RichEdit1->formattedChars(0, int(composition::kMaxBannerChars)));
    RichEdit2->setText1252(code.code);
}

void TForm1::Button2Click()
{
    const bool hasCode = RichEdit2->length() > 0;
    RichEdit2->selectAll();
    RichEdit2->copy();
    RichEdit2->setCaret(0);
    // Copying shows nothing by itself, and the player's next step is in the game, where a missing code shows late.
    Label2->setText(hasCode ? u"kopiert"_s : u"noch kein Code"_s);
    Label2->show();
    m_copyNoteTimer->start();
}

void TForm1::RichEdit3MouseDown(Qt::MouseButton, QPoint pos) { pickPaletteCharacter(RichEdit3->characterAt(pos)); }

// A press on a palette character and Enter or Space on the marked one.
void TForm1::pickPaletteCharacter(int at)
{
    if (at < 0)
        return;
    const std::vector<FormattedChar> picked = RichEdit3->formattedChars(at, 1);
    if (picked.empty() || picked.front().ch == composition::kLineBreak)
        return;
    RichEdit3->setSelection(at, 1);
    // Straight into the preview: the player's clipboard may hold a banner waiting to be pasted.
    const FormattedChar character{picked.front().ch, composition::kBlack, {}};
    if (RichEdit1->insertFormatted({&character, 1}) == 0)
        return;
    RichEdit1->setSelectionLength(0);
    InsertPos = RichEdit1->selectionStart();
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
    if (const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData())
        RichEdit1->insertFormatted(ui::readBannerCode(*clipboard));
    InsertPos = RichEdit1->selectionStart();
}
