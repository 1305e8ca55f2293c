// Qt's Japanese catalogue: the standard file dialog's buttons change; a folder without the
// catalogue leaves everything as it was.
#include "app/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

QString CancelText() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    const QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    return cancel ? cancel->text() : QString();
}

// Takes out the translators a test installed, so later tests see Qt's standard texts.
void RemoveTranslators() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(QtTranslations, JapaneseCatalogueChangesTheFileDialogButtons) {
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                              QStringLiteral("/qtbase_ja.qm")))
        << "scripts/install-deps.sh installs qt6-translations-l10n";
    ASSERT_EQ(CancelText(), QStringLiteral("Cancel"));
    EXPECT_TRUE(LoadQtJapanese(*qApp));
    const QString cancel = CancelText();
    RemoveTranslators();
    EXPECT_FALSE(cancel.isEmpty());
    EXPECT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(CancelText(), QStringLiteral("Cancel"));
}

TEST(QtTranslations, MissingCatalogueChangesNothing) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(LoadQtJapanese(*qApp, empty.path()));
    EXPECT_TRUE(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(CancelText(), QStringLiteral("Cancel"));
}

} // namespace
