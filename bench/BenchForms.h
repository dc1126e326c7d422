#pragma once

// The main windows the widget benchmarks measure, filled once.

#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPointer>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

// Runs of a few characters in every colour and style; paragraphLength 0 gives one line, as typed or decoded from a
// banner code, else paragraphs of that length, as a long paste brings them.
inline std::vector<composition::FormattedChar> mixedPreview(std::size_t length, std::size_t paragraphLength)
{
    constexpr composition::TColor colours[] = {composition::kBlack, composition::kRed, composition::kBlue,
                                               composition::kGreen, composition::kBlack};
    constexpr unsigned styles[] = {0, composition::fsBold, composition::fsItalic, 0,
                                   composition::fsBold | composition::fsUnderline};
    constexpr std::string_view text = "Heute Abend Treffen der Gilde am Hafen von Tos, bringt Fackeln und Gold mit! ";
    std::vector<composition::FormattedChar> chars;
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t run = i / 7;
        const bool lineBreak = paragraphLength != 0 && (i + 1) % paragraphLength == 0;
        const unsigned char ch =
            lineBreak ? composition::kLineBreak : static_cast<unsigned char>(text[i % text.size()]);
        chars.push_back(
            {ch, colours[run % std::size(colours)], composition::TFontStyles(styles[(run / 3) % std::size(styles)])});
    }
    return chars;
}

// One shown main window per kind of preview, filled and laid out once: Google Benchmark calls the function
// several times, and filling 10,000 characters costs far more than the click being measured.
inline TForm1 &formWithPreview(int length, int paragraphLength)
{
    static std::map<std::pair<int, int>, QPointer<TForm1>> forms;
    QPointer<TForm1> &form = forms[{length, paragraphLength}];
    if (!form) {
        form = new TForm1;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->RichEdit1->insertFormatted(mixedPreview(std::size_t(length), std::size_t(paragraphLength)));
        form->RichEdit1->document()->documentLayout()->documentSize();
        QApplication::processEvents();
    }
    return *form;
}

} // namespace bench
