#pragma once

// Loads Qt's own Japanese texts (the standard context menus, dialogs and buttons Qt draws
// itself) into the running application, whatever the locale, so that they match the
// program's Japanese windows. False when the catalogue is not installed (Debian's
// qt6-translations-l10n); Qt's English texts stay then.
bool LoadQtJapaneseTexts();
