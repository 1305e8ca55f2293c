#include "datapanel/project_hooks.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString RunFileDialog(QWidget* parent, const TProjectHooks::TFileDialog& d, bool save) {
    QFileDialog dialog(parent, d.title, d.folder, d.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(d.defaultSuffix);
    if (!d.file.isEmpty()) dialog.selectFile(d.file);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

TProjectHooks MakeHooks() {
    TProjectHooks h;
    h.OpenFileName = [](QWidget* parent, const TProjectHooks::TFileDialog& d) {
        return RunFileDialog(parent, d, false);
    };
    h.SaveFileName = [](QWidget* parent, const TProjectHooks::TFileDialog& d) {
        return RunFileDialog(parent, d, true);
    };
    return h;
}

} // namespace

TProjectHooks& ProjectHooks() {
    static TProjectHooks hooks = MakeHooks();
    return hooks;
}
