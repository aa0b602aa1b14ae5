#pragma once
// Qt's own dialogs (file and font dialogs, message-box buttons) speak English unless given Qt's
// Ukrainian catalogue. Installs the program's own small catalogue of what Qt's leaves in English (the
// file dialog's type of a folder, among others), then loads qtbase_uk.qm from Folder, by default Qt's
// translations folder; false when that catalogue is missing (Qt's dialogs then stay in English but
// for the program's own entries).
#include <QLibraryInfo>
#include <QString>

bool InstallQtTranslations(const QString& Folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
