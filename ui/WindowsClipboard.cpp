#include "ui/WindowsClipboard.h"

#include "ui/Clipboard.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QGuiApplication>
#include <QMimeData>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QWindowsMimeConverter>
#else
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsmime_p.h>
#endif

#include <cstring>
#include <windows.h>

namespace ui {

namespace {

// Qt 6.5 made the Windows platform's converter interface public; the methods are the same as in Qt 6.4's private one.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
using WindowsMimeConverter = QWindowsMimeConverter;
#else
using WindowsMimeConverter = QNativeInterface::Private::QWindowsMime;
#endif

// Qt registers a MIME type it has no converter for under its whole name ("text/rtf", or even the
// "application/x-qt-windows-mime;value=..." form it reads custom formats as), and no Windows program reads those.
class RichTextFormat final : public WindowsMimeConverter
{
public:
    RichTextFormat() : m_format(CLIPFORMAT(RegisterClipboardFormatW(L"Rich Text Format"))) {}

    bool canConvertFromMime(const FORMATETC &formatetc, const QMimeData *mimeData) const override
    {
        return formatetc.cfFormat == m_format && (formatetc.tymed & TYMED_HGLOBAL) && mimeData->hasFormat(kMime);
    }

    bool convertFromMime(const FORMATETC &formatetc, const QMimeData *mimeData, STGMEDIUM *medium) const override
    {
        if (!canConvertFromMime(formatetc, mimeData))
            return false;
        // Rich-edit controls read the format as text that ends with a NUL.
        QByteArray bytes = mimeData->data(kMime);
        bytes.append('\0');
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(bytes.size()));
        if (!global)
            return false;
        std::memcpy(GlobalLock(global), bytes.constData(), std::size_t(bytes.size()));
        GlobalUnlock(global);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr;
        return true;
    }

    QList<FORMATETC> formatsForMime(const QString &mimeType, const QMimeData *) const override
    {
        if (mimeType != kMime)
            return {};
        return {format()};
    }

    bool canConvertToMime(const QString &mimeType, IDataObject *dataObject) const override
    {
        FORMATETC wanted = format();
        return mimeType == kMime && dataObject->QueryGetData(&wanted) == S_OK;
    }

    QVariant convertToMime(const QString &mimeType, IDataObject *dataObject, QMetaType) const override
    {
        if (!canConvertToMime(mimeType, dataObject))
            return {};
        FORMATETC wanted = format();
        STGMEDIUM medium{};
        if (dataObject->GetData(&wanted, &medium) != S_OK)
            return {};
        QByteArray bytes;
        if (medium.tymed == TYMED_HGLOBAL) {
            const auto *data = static_cast<const char *>(GlobalLock(medium.hGlobal));
            if (data) {
                const SIZE_T size = GlobalSize(medium.hGlobal);
                // The memory block may be larger than the text; the text ends at its NUL.
                bytes = QByteArray(data, qsizetype(strnlen(data, size)));
                GlobalUnlock(medium.hGlobal);
            }
        }
        ReleaseStgMedium(&medium);
        return bytes;
    }

    QString mimeForFormat(const FORMATETC &formatetc) const override
    {
        return formatetc.cfFormat == m_format ? kMime : QString();
    }

private:
    FORMATETC format() const
    {
        FORMATETC formatetc{};
        formatetc.cfFormat = m_format;
        formatetc.dwAspect = DVASPECT_CONTENT;
        formatetc.lindex = -1;
        formatetc.tymed = TYMED_HGLOBAL;
        return formatetc;
    }

    inline static const QString kMime = mime::kRtf;
    CLIPFORMAT m_format;
};

} // namespace

void registerWindowsRichText()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The converter registers itself with Qt's Windows platform while it lives; its constructor and destructor
    // assume that platform is running, neither under another one (-platform offscreen) nor after the application
    // object has gone, which is when a static instance would be destroyed. So it is made only under the Windows
    // platform (the Direct2D one is built on it), on the heap, and lives as long as the process.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"windows"_s || platform == u"direct2d"_s)
        new RichTextFormat;
#else
    using QNativeInterface::Private::QWindowsApplication;
    static RichTextFormat converter;
    if (auto *windows = qGuiApp->nativeInterface<QWindowsApplication>())
        windows->registerMime(&converter);
#endif
}

} // namespace ui

#else

namespace ui {

void registerWindowsRichText() {}

} // namespace ui

#endif
