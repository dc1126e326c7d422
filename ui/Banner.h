#pragma once

// The main window TForm1: its controls, how they are wired, and the handlers that hold the program's behaviour.

#include "composition/Types.h"
#include "ui/LeftOut.h"
// Whole, not declared: the tests and benchmarks reach the code field as the field it is.
#include "ui/CodeField.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class TForm2;

namespace ui {
class CharacterPalette;
class CharacterSearchLine;
class PaletteLights;
class CodeSync;
class RichTextField;
class Verlauf;
} // namespace ui

// The main window. Its handlers hold all of the program's behaviour; the banner logic itself lives in
// composition, reached through the rich-text fields.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The help window, once the first "Hilfe" has made it.
    TForm2 *helpWindow() const { return m_helpWindow.get(); }

    // The position just after the character most recently picked from the palette, so that the colour and style
    // buttons act on it. It is no view of the caret: only a press in the preview and a pick change it.
    int InsertPos = 0;

    // Keeps the code field and the preview in step, with the banner's one undo history.
    ui::CodeSync *codeSync() const { return m_codeSync; }
    // The codes copied in this session.
    ui::Verlauf *verlauf() const { return m_verlauf; }

    QLabel *Image1;
    ui::RichTextField *RichEdit1;
    QPushButton *Button1;
    ui::CodeField *RichEdit2;
    ui::CharacterPalette *RichEdit3;
    QPushButton *BitBtn2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;
    QPushButton *BitBtn4;
    QPushButton *BitBtn5;
    QPushButton *BitBtn6;
    QPushButton *BitBtn7;
    QPushButton *Button2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    // The search line, shown by Ctrl+F beside "Generiere Bannercode".
    ui::CharacterSearchLine *Edit1 = nullptr;
    QLabel *Label4;
    QMenuBar *MainMenu1;
    QAction *Hilfe1;
    QAction *BannercodeEinfuegen1;
    // Writes each tilde the game would read as a code as the small tilde, which it shows as text (Ctrl+.).
    QAction *TildenAlsText1;
    // Shows a small letter under each preview character for its banner colour (F7); off at start.
    QAction *Farbbuchstaben1;
    // Undo and redo of the banner, from anywhere in the main window and in both fields' context menus.
    QAction *Rueckgaengig1;
    QAction *Wiederholen1;
    QAction *Verlauf1;
    // The preview's submenu of colour runs; its first entry, "Rot, Grün, Blau", has a shortcut of its own.
    QMenu *Farbfolge1;
    QAction *RotGruenBlau1;
    QAction *Wortweise1;
    // Runs every sequence from its last colour to its first.
    QAction *Umgekehrt1;

    // Colours the selection, or without one the whole preview, with the colours of the sequence in turn.
    void Farbfolge1Click(std::span<const composition::TColor> sequence);

public slots:
    void FormCreate();
    void RichEdit1MouseDown();
    void RichEdit1Change();
    void Button1Click();
    void RichEdit2Change();
    void Button2Click();
    // Inserts the character picked from the palette, by the mouse or the keyboard.
    void RichEdit3MouseDown(unsigned char byte);
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void Hilfe1Click();
    void BannercodeEinfuegen1Click();
    void TildenAlsText1Click();
    void Verlauf1Click();

protected:
    // Asks before a banner that was not copied is lost.
    void closeEvent(QCloseEvent *event) override;

private:
    void setupControls();
    void setupPreviewMenu();
    void setupNotes();
    void setupHistory();
    void insertBannerCode(const std::vector<composition::FormattedChar> &decoded);
    void setupColourAndStyleButtons();
    void setupWiring();
    void setupTabOrder();
    void setupNames();
    // Connects the button's click, gives it its shortcut, and names it with a tooltip that says what it does and
    // which keys do it too.
    void wireButton(QPushButton *button, void (TForm1::*handler)(), QKeyCombination keys, const QString &name,
                    const QString &does);
    void addShortcut(QPushButton *button, QKeyCombination keys);
    void reformatButtonTarget(const std::function<void()> &change);
    void applyColor(composition::TColor color);
    void applyStyle(composition::TFontStyles (*table)(composition::TFontStyles));
    void setupCharacterNames();
    QString paletteCharacterText(int at) const;
    // The status line and the palette's description name the character under the pointer, the walk's or the
    // search's mark.
    void nameCharacters();
    void setupSearch();
    void openSearch();
    void closeSearch();
    void setupColourRuns();
    void setupColourLetters();

    QWidget *m_client;
    ui::PaletteLights *m_paletteLights;
    // Where the focus was when the search opened, to go back to when it closes.
    QPointer<QWidget> m_focusBeforeSearch;
    QObject *m_enterClicks;
    // A window of its own, not a child: a child window would stay above the main window.
    std::unique_ptr<TForm2> m_helpWindow;
    // Why input (typed, pasted, dropped, picked or decoded) was last truncated: the preview was full, or pasted
    // HTML went past what is read of it; until the text changes again.
    std::optional<ui::LeftOut> m_truncation;
    // Format characters were left out of the same change, which the counter's tooltip names beside any other reason.
    bool m_formatLeftOut = false;
    QTimer *m_copyNoteTimer;
    ui::CodeSync *m_codeSync;
    ui::Verlauf *m_verlauf;
};
