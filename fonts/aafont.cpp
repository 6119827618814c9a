/*
 * Registers the bundled AA font once; later calls return the first outcome.
 */
#include "fonts/aafont.h"

#include <QFontDatabase>

bool RegisterOwnAAFont()
{
    static const bool registered =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/zubrik-mona.ttf")) >= 0;
    return registered;
}
