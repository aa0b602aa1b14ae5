#pragma once
// Qt's own dialogs (file and font dialogs, message-box buttons) speak English unless given Qt's
// Ukrainian catalogue. Loads qtbase_uk.qm from Qt's translations folder into the application;
// false when the catalogue is missing (the dialogs then stay in English).
bool InstallQtTranslations();
