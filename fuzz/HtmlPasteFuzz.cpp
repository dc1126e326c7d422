#include "composition/html/HtmlBytes.h"
#include "composition/Types.h"
#include "fuzz/FuzzSupport.h"
#include "ui/Clipboard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

// The whole HTML paste as the window runs it: readPasted() on the bytes offered as text/html, decoded by the
// program's own rule (composition/html/HtmlBytes.h), under a QGuiApplication on the offscreen platform. What it gives fits
// the preview's room and shows only banner colours, and nothing in the paste makes the program open a file or reach
// the network: while a paste is read, every way of opening a file, a folder or a socket fails the run. Each input
// must be read within the run's -timeout (1 s), as a paste must answer before the player notices. The decoding gives
// no more UTF-16 than there are bytes, cut short it gives the start of the whole, and it reads bytes that are valid
// UTF-8 exactly as Qt's own UTF-8 decoder does.

namespace {

std::atomic<bool> g_watching{false};

[[noreturn]] void resourceAsked(const char *how, const char *what)
{
    // libFuzzer opens a file of its own for the crashing input.
    g_watching = false;
    std::fprintf(stderr, "invariant violated: the paste asked for a resource: %s(%s)\n", how, what ? what : "");
    std::abort();
}

// A resource is read. Writing is left alone: libFuzzer itself writes the input that crashed or ran out of time from
// inside the paste's run.
bool reads(const char *mode) { return !mode || mode[0] == 'r' || std::strchr(mode, '+'); }

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Every way a program opens a file for reading or a connection, taken before libc's own. Qt opens files with open()
// and openat(), the C library with fopen(), folders with opendir(), and connections need socket() and connect().
extern "C" {

// open(), open64(), openat() and openat64(), which Qt and the C library call by either name.
#define SKRIVOLANT_WATCHED_OPEN(name, parameters, dir)                                                                 \
    int name parameters                                                                                                \
    {                                                                                                                  \
        if (g_watching && (flags & O_ACCMODE) != O_WRONLY)                                                             \
            resourceAsked(#name, path);                                                                                \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;                           \
        va_end(args);                                                                                                  \
        return int(syscall(SYS_openat, dir, path, flags, mode));                                                       \
    }
SKRIVOLANT_WATCHED_OPEN(open, (const char *path, int flags, ...), AT_FDCWD)
SKRIVOLANT_WATCHED_OPEN(open64, (const char *path, int flags, ...), AT_FDCWD)
SKRIVOLANT_WATCHED_OPEN(openat, (int dir, const char *path, int flags, ...), dir)
SKRIVOLANT_WATCHED_OPEN(openat64, (int dir, const char *path, int flags, ...), dir)

FILE *fopen(const char *path, const char *mode)
{
    if (g_watching && reads(mode))
        resourceAsked("fopen", path);
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen");
    return real(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    if (g_watching && reads(mode))
        resourceAsked("fopen64", path);
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen64");
    return real(path, mode);
}

DIR *opendir(const char *path)
{
    if (g_watching)
        resourceAsked("opendir", path);
    static const auto real = next<DIR *(*)(const char *)>("opendir");
    return real(path);
}

int socket(int domain, int type, int protocol)
{
    if (g_watching)
        resourceAsked("socket", nullptr);
    return int(syscall(SYS_socket, domain, type, protocol));
}

int connect(int fd, const struct sockaddr *address, socklen_t length)
{
    if (g_watching)
        resourceAsked("connect", nullptr);
    return int(syscall(SYS_connect, fd, address, length));
}

} // extern "C"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 3;
    static char arg0[] = "html_paste_fuzzer", arg1[] = "-platform", arg2[] = "offscreen";
    static char *argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using fuzzing::require;
    // The first byte picks the room left in the preview, so that pastes meet a full preview as well as an empty one.
    std::size_t room = composition::kMaxPreviewChars;
    if (size > 0 && data[0] < 16) {
        room = data[0] * data[0];
        ++data;
        --size;
    }
    QMimeData mime;
    mime.setData(QStringLiteral("text/html"), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    g_watching = true;
    const ui::Pasted pasted = ui::readPasted(mime, room);
    g_watching = false;

    fuzzing::requireSound(pasted.chars, room);

    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::u16string text = composition::decodeHtmlBytes(bytes);
    require(text.size() <= size, "more UTF-16 than bytes");
    const std::u16string start = composition::decodeHtmlBytes(bytes, {}, text.size() / 2);
    require(start.size() >= text.size() / 2 && start.size() <= text.size() / 2 + 1 &&
                std::u16string_view(text).starts_with(start),
            "a decoding cut short is no start of the whole");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString qtText = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        require(std::u16string_view(reinterpret_cast<const char16_t *>(qtText.utf16()), std::size_t(qtText.size())) ==
                    text,
                "valid UTF-8 read otherwise than Qt reads it");
    for (const composition::FormattedChar &c : pasted.chars)
        require(c.color == composition::kBlack || c.color == composition::kRed || c.color == composition::kGreen ||
                    c.color == composition::kBlue,
                "a pasted colour that is no banner colour");
    return 0;
}
