// Qt's own Japanese texts: the file dialogs, the message box buttons and the edit menu of text
// boxes. The program's own texts are Japanese already and need no catalogue.
#pragma once

#include <QString>

class QCoreApplication;

// Installs the catalogue "qtbase_ja" from `folder` (Qt's translation folder when empty) into the
// application. Where it is missing nothing changes and the standard texts stay English.
bool LoadQtJapanese(QCoreApplication& app, const QString& folder = QString());
