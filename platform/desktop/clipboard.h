#pragma once

#include <QString>

// Puts `text` on the clipboard as plain text and reads it back: true only when the
// clipboard now holds exactly that text (another program may hold it or refuse it).
bool CopyToClipboard(const QString &text);
