#pragma once

// Characters that the font shows as nothing, drawn as a box of their own in every field, so that a banner
// character can always be seen and pressed.

#include <QObject>
#include <QTextObjectInterface>

class QString;
class QTextCharFormat;
class QTextCursor;

namespace ui {

// Draws the inline object that stands for a soft hyphen or a delete character.
class BoxedCharacterHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // The object type the handler is registered for.
    static constexpr int kObjectType = QTextFormat::UserObject + 1;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;
};

// Inserts field text at the cursor in the format; the soft hyphen and the delete character, which Qt draws with no
// width or as a hairline, go in as a boxed object that stands for the character.
void insertFieldText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);

} // namespace ui
