#pragma once

// Characters that the font shows as nothing, drawn as a box of their own in every field, so that a banner
// character can always be seen and pressed. The palette, the preview, the code and the help text share them.

#include <QChar>
#include <QObject>
#include <QTextObjectInterface>

class QString;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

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
    // A boxed character's format holds the character it stands for under this property.
    static constexpr int kStandsForCharacter = QTextFormat::UserProperty + 1;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;
};

// Lets the document's layout draw boxed characters; the handler belongs to owner.
void showBoxedCharacters(QTextDocument &document, QObject *owner);

// A boxed character reads as the character it stands for; every other character as itself.
QChar readBoxed(QChar c, const QTextCharFormat &format);

// Inserts field text at the cursor in the format; the soft hyphen and the delete character, which Qt draws with no
// width or as a hairline, go in as a boxed object that stands for the character.
void insertFieldText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);

} // namespace ui
