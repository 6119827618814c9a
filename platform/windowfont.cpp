/*
 * Chooses the family for the window font and builds that font. SetUpWindowFont registers the
 * bundled font, then takes the first installed family from the preferred list, falling back to
 * generic Japanese families, and stores it where WindowFont reads it. Before that choice, or when
 * no family matched, WindowFont keeps Qt's default family.
 */
#include "platform/windowfont.h"

#include <QFontDatabase>

namespace {

WindowFamily &Chosen()
{
    static WindowFamily chosen;
    return chosen;
}

} // namespace

QStringList AAFontFamilies()
{
    return {QString::fromUtf8(kOwnAAFontFamily),
            QString::fromUtf8("ＭＳ Ｐゴシック"),
            QStringLiteral("MS PGothic"),
            QStringLiteral("Monapo"),
            QStringLiteral("Mona"),
            QStringLiteral("IPAMonaPGothic"),
            QStringLiteral("Textar"),
            QStringLiteral("Saitamaar")};
}

QStringList GenericJapaneseFamilies()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
            QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
            QStringLiteral("Noto Sans CJK JP")};
}

WindowFamily FirstInstalledFamily(const std::function<bool(const QString &)> &installed)
{
    for (const QString &family : AAFontFamilies()) {
        // true marks a family from the preferred list; the generic fallbacks get false.
        if (installed(family))
            return {family, true};
    }
    for (const QString &family : GenericJapaneseFamilies()) {
        if (installed(family))
            return {family, false};
    }
    return {};
}

bool RegisterOwnAAFont()
{
    // A function-local static, so the font is added once however often this is called.
    static const bool registered =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/zubrik-mona.ttf")) >= 0;
    return registered;
}

void SetUpWindowFont()
{
    // Registered first, so that the bundled family appears in the list read below.
    RegisterOwnAAFont();
    // The database's own list of installed families: no font matching, no aliases.
    const QStringList installed = QFontDatabase::families();
    UseWindowFamily(FirstInstalledFamily(
        [&](const QString &family) { return installed.contains(family, Qt::CaseInsensitive); }));
}

void UseWindowFamily(const WindowFamily &family)
{
    Chosen() = family;
}

const WindowFamily &ChosenWindowFamily()
{
    return Chosen();
}

QFont WindowFont()
{
    QFont font;
    if (!Chosen().family.isEmpty())
        font.setFamily(Chosen().family);
    font.setPixelSize(12);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}
