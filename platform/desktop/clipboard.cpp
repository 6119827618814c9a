#include "platform/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/seams/testseams.h"

bool CopyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!testseams::ClipboardWriteRefused())
        clipboard->setText(text);
    // An empty text reads back empty from a clipboard without any text, so the text
    // format itself must be there too.
    const QMimeData *held = clipboard->mimeData();
    return held != nullptr && held->hasText() && held->text() == text;
}
