#pragma once

// The search's marks over the palette: found characters lit, the rest dimmed, the marked one framed.

#include <QWidget>
#include <optional>
#include <span>
#include <vector>

class QPaintEvent;

namespace ui {

class CharacterPalette;

// A layer over the palette's characters that draws the marks and takes no input: the palette's text and formats
// stay as they are, and a press still picks the character under the pointer.
class PaletteLights final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaletteLights)

public:
    explicit PaletteLights(CharacterPalette *palette);

    // Lights these characters and dims the others, the marked one framed; until darken() is called.
    void light(std::span<const unsigned char> bytes, std::optional<unsigned char> marked);
    // The palette as it is without a search.
    void darken();

    // The characters lit, in palette order of their positions.
    const std::vector<int> &litPositions() const { return m_lit; }
    int markedPosition() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CharacterPalette *m_palette;
    std::vector<int> m_lit;
    int m_marked = -1;
};

} // namespace ui
