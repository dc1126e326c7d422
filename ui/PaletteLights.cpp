#include "ui/PaletteLights.h"

#include "ui/CharacterPalette.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace ui {

namespace {

// Dims the field's ground to a dark brown, so that black characters on it fade while the lit ones keep the field's
// contrast.
const QColor kDimmed(0, 0, 0, 150);
// Light on the dimmed ground and drawn round the character, not over it: the marked match stands out against the
// lit ones beside it and stays legible.
const QColor kMarkFrame(255, 244, 214);

} // namespace

PaletteLights::PaletteLights(CharacterPalette *palette)
    : QWidget(palette->viewport())
    , m_palette(palette)
{
    setObjectName(QStringLiteral("PaletteLights"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PaletteLights::light(std::span<const unsigned char> bytes, std::optional<unsigned char> marked)
{
    m_lit.clear();
    for (const unsigned char byte : bytes)
        if (const int at = m_palette->positionOf(byte); at >= 0)
            m_lit.push_back(at);
    std::sort(m_lit.begin(), m_lit.end());
    m_marked = marked ? m_palette->positionOf(*marked) : -1;
    setGeometry(m_palette->viewport()->rect());
    show();
    raise();
    update();
}

void PaletteLights::darken()
{
    m_lit.clear();
    m_marked = -1;
    hide();
}

void PaletteLights::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterPath dimmed;
    dimmed.addRect(rect());
    QPainterPath lit;
    for (const int at : m_lit)
        lit.addRect(m_palette->characterRect(at).adjusted(-1, 0, 1, 0));
    painter.fillPath(dimmed.subtracted(lit), kDimmed);
    if (m_marked >= 0) {
        painter.setPen(QPen(kMarkFrame, 2));
        painter.drawRect(m_palette->characterRect(m_marked).adjusted(-2, 0, 2, 0));
    }
}

} // namespace ui
