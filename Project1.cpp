#include "ui/Artwork.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/WindowsClipboard.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skrivolant"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own texts (the fields' context menus) in German, like the rest of the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    ui::registerFontSubstitutes();
    ui::registerWindowsRichText();
    ui::setApplicationIcon();

    // The main window: closing it ends the program. It makes the help window on the first "Hilfe".
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
