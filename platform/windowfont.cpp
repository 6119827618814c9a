#include "platform/windowfont.h"

#include <QStringList>

void RegisterFontSubstitutes()
{
    QFont::insertSubstitutions(QString::fromUtf8(kWindowFontFamily),
                               {QStringLiteral("MS PGothic"), QStringLiteral("Monapo"),
                                QStringLiteral("Mona"), QStringLiteral("IPAMonaPGothic"),
                                QStringLiteral("Textar"), QStringLiteral("IPAPGothic")});
}

QFont WindowFont()
{
    QFont font(QString::fromUtf8(kWindowFontFamily));
    font.setPixelSize(12);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}
