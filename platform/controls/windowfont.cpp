#include "platform/controls/windowfont.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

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
    static const bool registered = [] {
        const QString name = QStringLiteral(":/fonts/zubrik-mona.ttf");
        // The font lies uncompressed in the program: handed over where it lies, it is
        // neither copied when it is registered nor again when its face is first loaded, as a
        // font named by its resource path would be.
        const QResource resource(name);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            return QFontDatabase::addApplicationFontFromData(
                       QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                               static_cast<qsizetype>(resource.size()))) >= 0;
        return QFontDatabase::addApplicationFont(name) >= 0;
    }();
    return registered;
}

void SetUpWindowFont()
{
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
