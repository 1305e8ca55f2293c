/*
 * Loads Qt's Japanese catalogue from the given folder, or from Qt's translations folder, and
 * installs it on the application, returning whether it took effect.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtJapanese(QCoreApplication& app, const QString& folder) {
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // The translator lives as long as the application.
    auto* catalogue = new QTranslator(&app);
    if (!catalogue->load(QStringLiteral("qtbase_ja"), from) ||
        !QCoreApplication::installTranslator(catalogue)) {
        // A failed load or install leaves no translator behind.
        delete catalogue;
        return false;
    }
    return true;
}
