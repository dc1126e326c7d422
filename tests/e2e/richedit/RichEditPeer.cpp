// A stand-in for the game's chat line on Windows: a rich-edit control (msftedit.dll, as the game and WordPad use)
// that copies a coloured banner to the clipboard, or pastes what is there and reports each character's format.
// Only the end-to-end test under Wine runs it.
//
//   RichEditPeer copy     fills the control with a known banner and copies it (WM_COPY), then leaves the data on
//                         the clipboard for whoever pastes next
//   RichEditPeer paste    pastes (WM_PASTE) and prints one line per character: "<char> <colour> <styles>", the
//                         character as itself if it is printable ASCII other than a space, else as \xNN of its
//                         Windows-1252 byte; the colour as r, g, b, k (black) or #rrggbb; the styles as a subset
//                         of "BIU" or "-". The control's closing paragraph mark is left out.
//   RichEditPeer formats  prints the names of the clipboard formats on offer, one per line
//   RichEditPeer offer text|rtf|html
//                         puts standard input on the clipboard as a Windows program would: UTF-8 text as Unicode
//                         text, RTF as "Rich Text Format", an HTML document as "HTML Format"
//   RichEditPeer text     prints the clipboard's Unicode text in UTF-8, exactly; fails if it has none
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

struct Run
{
    const char *text;
    COLORREF color;
    DWORD effects;
};

// The game's own colours, as its chat line writes them.
constexpr COLORREF kRed = RGB(128, 0, 0);
constexpr COLORREF kGreen = RGB(0, 100, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// "Rot" bold red, "gr" green, "ün" blue italic, " x" black underlined: every colour and style a banner knows.
const Run kBanner[] = {
    {"Rot", kRed, CFE_BOLD},
    {"gr", kGreen, 0},
    {"\xfcn", kBlue, CFE_ITALIC},
    {" x", RGB(0, 0, 0), CFE_UNDERLINE},
};

HWND createRichEdit()
{
    if (!LoadLibraryW(L"msftedit.dll")) {
        std::fprintf(stderr, "msftedit.dll is missing\n");
        return nullptr;
    }
    HWND edit = CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_OVERLAPPEDWINDOW | ES_MULTILINE, 0, 0, 300, 80, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!edit)
        std::fprintf(stderr, "cannot create the rich-edit control (%lu)\n", GetLastError());
    return edit;
}

void appendRun(HWND edit, const Run &run)
{
    const LRESULT end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(edit, EM_SETSEL, end, end);
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    format.crTextColor = run.color;
    format.dwEffects = run.effects;
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    wchar_t wide[64] = {};
    MultiByteToWideChar(1252, 0, run.text, -1, wide, 64);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide));
}

std::string colourName(COLORREF color)
{
    switch (color) {
    case kRed: return "r";
    case kGreen: return "g";
    case kBlue: return "b";
    case RGB(0, 0, 0): return "k";
    default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
        return hex;
    }
    }
}

int copyBanner()
{
    HWND edit = createRichEdit();
    if (!edit)
        return 2;
    for (const Run &run : kBanner)
        appendRun(edit, run);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_COPY, 0, 0);
    // The control offers its data through OLE; flushing renders every format so that it outlives this process.
    OleFlushClipboard();
    DestroyWindow(edit);
    return 0;
}

int pasteAndReport()
{
    HWND edit = createRichEdit();
    if (!edit)
        return 2;
    SendMessageW(edit, WM_PASTE, 0, 0);
    GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200};
    LRESULT length = SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
    // A pasted paragraph ends with its mark, which the control keeps as a character of its own.
    wchar_t last[2] = {};
    if (length > 0) {
        SendMessageW(edit, EM_SETSEL, length - 1, length);
        SendMessageW(edit, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(last));
        if (last[0] == L'\r')
            --length;
    }
    for (LRESULT i = 0; i < length; ++i) {
        SendMessageW(edit, EM_SETSEL, i, i + 1);
        wchar_t ch[2] = {};
        SendMessageW(edit, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(ch));
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        const COLORREF color = (format.dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : format.crTextColor;
        std::string styles;
        if (format.dwEffects & CFE_BOLD)
            styles += 'B';
        if (format.dwEffects & CFE_ITALIC)
            styles += 'I';
        if (format.dwEffects & CFE_UNDERLINE)
            styles += 'U';
        char narrow[4] = {};
        WideCharToMultiByte(1252, 0, ch, 1, narrow, sizeof narrow, nullptr, nullptr);
        const auto byte = static_cast<unsigned char>(narrow[0]);
        char shown[8];
        if (byte > ' ' && byte < 0x7f)
            std::snprintf(shown, sizeof shown, "%c", byte);
        else
            std::snprintf(shown, sizeof shown, "\\x%02x", byte);
        std::printf("%s %s %s\n", shown, colourName(color).c_str(), styles.empty() ? "-" : styles.c_str());
    }
    DestroyWindow(edit);
    return 0;
}

int listFormats()
{
    if (!OpenClipboard(nullptr))
        return 2;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        char name[256];
        if (GetClipboardFormatNameA(format, name, sizeof name) > 0)
            std::printf("%s\n", name);
        else
            std::printf("#%u\n", format);
    }
    CloseClipboard();
    return 0;
}

// Another program may hold the clipboard for a moment: Wine while it takes in an X client's content, an owner while
// it still renders its last copy. As a player's other program would, the peer tries again, every 50 ms for 20 s.
// The attempt gives the name of the call that failed, or nullptr; so does this, for the last attempt.
template <typename Attempt> const char *retried(Attempt attempt)
{
    for (int waited = 0;; waited += 50) {
        const char *failed = attempt();
        if (!failed || waited >= 20000)
            return failed;
        Sleep(50);
    }
}

bool setClipboardBytes(UINT format, const std::string &bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory))
        return true;
    GlobalFree(memory);
    return false;
}

// The header every program that writes "HTML Format" puts before the document: where it and its fragment start and
// end, in bytes from the start of the data. The whole document is the fragment here.
std::string withHtmlHeader(const std::string &html)
{
    const char *const layout = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\n"
                               "EndFragment:%010zu\r\n";
    char header[160];
    const std::size_t length = std::size_t(std::snprintf(header, sizeof header, layout, std::size_t(0),
                                                         std::size_t(0), std::size_t(0), std::size_t(0)));
    std::snprintf(header, sizeof header, layout, length, length + html.size(), length, length + html.size());
    return header + html;
}

int offer(const char *kind)
{
    _setmode(_fileno(stdin), _O_BINARY);
    const std::string input(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    UINT format = 0;
    std::string bytes;
    if (std::strcmp(kind, "text") == 0) {
        const int units = MultiByteToWideChar(CP_UTF8, 0, input.data(), int(input.size()), nullptr, 0);
        std::wstring wide(std::size_t(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, input.data(), int(input.size()), wide.data(), units);
        format = CF_UNICODETEXT;
        bytes.assign(reinterpret_cast<const char *>(wide.c_str()), (wide.size() + 1) * sizeof(wchar_t));
    } else if (std::strcmp(kind, "rtf") == 0) {
        format = RegisterClipboardFormatA("Rich Text Format");
        bytes = input + '\0';
    } else if (std::strcmp(kind, "html") == 0) {
        format = RegisterClipboardFormatA("HTML Format");
        bytes = withHtmlHeader(input) + '\0';
    } else {
        std::fprintf(stderr, "offer what: text, rtf or html\n");
        return 2;
    }
    const char *const failed = retried([&]() -> const char * {
        if (!OpenClipboard(nullptr))
            return "OpenClipboard";
        const char *step = !EmptyClipboard() ? "EmptyClipboard"
                           : !setClipboardBytes(format, bytes) ? "SetClipboardData"
                                                               : nullptr;
        CloseClipboard();
        return step;
    });
    if (failed) {
        std::fprintf(stderr, "%s failed for 20 s (error %lu)\n", failed, GetLastError());
        return 3;
    }
    return 0;
}

int printText()
{
    if (retried([] { return OpenClipboard(nullptr) ? nullptr : "OpenClipboard"; }))
        return 3;
    std::string utf8;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *wide = static_cast<const wchar_t *>(GlobalLock(data))) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            utf8.resize(bytes > 0 ? std::size_t(bytes) : 1);
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
            utf8.pop_back(); // the terminating NUL
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return found ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || (std::strcmp(argv[1], "offer") == 0) != (argc == 3) || argc > 3) {
        std::fprintf(stderr, "usage: RichEditPeer copy|paste|formats|text|offer text|rtf|html\n");
        return 2;
    }
    OleInitialize(nullptr);
    int status = 2;
    if (std::strcmp(argv[1], "copy") == 0)
        status = copyBanner();
    else if (std::strcmp(argv[1], "paste") == 0)
        status = pasteAndReport();
    else if (std::strcmp(argv[1], "formats") == 0)
        status = listFormats();
    else if (std::strcmp(argv[1], "offer") == 0)
        status = offer(argv[2]);
    else if (std::strcmp(argv[1], "text") == 0)
        status = printText();
    std::fflush(stdout);
    OleUninitialize();
    return status;
}
