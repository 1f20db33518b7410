#pragma once
// Qt's own texts (standard buttons, wizard buttons, file dialogs, the menus
// of edit fields) in the user-interface language: Qt's translations,
// installed in every application as it starts.
#include <cstdint>

class QCoreApplication;

// Installs Qt's translations for Windows language id `language` in `app`,
// replacing those installed before. False when Qt has none for it (English
// needs none: Qt's own texts are English).
bool InstallQtTranslations(QCoreApplication* app, uint16_t language);
