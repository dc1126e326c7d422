#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// "Microsoft Sans Serif" is the outline face Windows itself puts in the place of the old "MS Sans Serif".
const QStringList kSansStandIns = {u"Microsoft Sans Serif"_s, u"Liberation Sans"_s, u"Arial"_s};
const QStringList kSerifStandIns = {u"Liberation Serif"_s, u"Times"_s};

// Only an outline face can be drawn bold and at every height the window asks for; "MS Sans Serif" can be a bitmap
// face of a few sizes and no bold (Wine's is), and the buttons' captions are bold.
bool drawsEveryStyle(const QStringList &installed, const QString &family)
{
    return installed.contains(family, Qt::CaseInsensitive) && QFontDatabase::isSmoothlyScalable(family);
}

// The Windows family where it is installed as an outline face, else the first stand-in that is. Naming an
// installed family spares fontconfig an alias search for every font the window uses. The names are looked up in
// the list of installed families: QFontDatabase::hasFamily() runs that same alias search for a family that is
// missing, and for "MS Sans Serif" that took more than a quarter of the start-up's instructions.
QString installedFamily(const QString &family, const QStringList &standIns)
{
    const QStringList installed = QFontDatabase::families();
    if (drawsEveryStyle(installed, family))
        return family;
    for (const QString &standIn : standIns) {
        if (drawsEveryStyle(installed, standIn))
            return standIn;
    }
    return family;
}

// Everything these fonts show is Windows-1252 text, which both families and their stand-ins hold whole. Without font
// merging Qt does not ask fontconfig for fallback faces for glyphs they might lack.
QFont makeFont(const QString &family, int pixelHeight, QFont::StyleHint hint)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setStyleHint(hint);
    font.setStyleStrategy(QFont::NoFontMerging);
#ifndef Q_OS_WIN
    // FreeType hints these faces with its auto-hinter, whose study of each face and size took about a ninth of the
    // start-up's instructions; unhinted they look the same at these sizes. Windows rasterises them itself, as the
    // window definitions were drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
#endif
    return font;
}

} // namespace

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(u"MS Sans Serif"_s, kSansStandIns);
    QFont::insertSubstitutions(u"Times New Roman"_s, kSerifStandIns);
}

QFont msSansSerif(int pixelHeight)
{
    static const QString family = installedFamily(u"MS Sans Serif"_s, kSansStandIns);
    return makeFont(family, pixelHeight, QFont::SansSerif);
}

QFont timesNewRoman(int pixelHeight)
{
    static const QString family = installedFamily(u"Times New Roman"_s, kSerifStandIns);
    return makeFont(family, pixelHeight, QFont::Serif);
}

} // namespace ui
