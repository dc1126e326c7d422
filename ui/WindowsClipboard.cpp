#include "ui/WindowsClipboard.h"

#include "ui/Paste.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsmime_p.h>

#include <cstring>
#include <windows.h>

namespace ui {

namespace {

// Qt registers a MIME type it has no converter for under its whole name ("text/rtf", or even the
// "application/x-qt-windows-mime;value=..." form it reads custom formats as), and no Windows program reads those.
class RichTextFormat final : public QNativeInterface::Private::QWindowsMime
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
    using QNativeInterface::Private::QWindowsApplication;
    static RichTextFormat converter;
    if (auto *windows = qGuiApp->nativeInterface<QWindowsApplication>())
        windows->registerMime(&converter);
}

} // namespace ui

#else

namespace ui {

void registerWindowsRichText() {}

} // namespace ui

#endif
