/*
 * Builds the one set of project hooks the program reaches through ProjectHooks, and fills in its
 * open-file, save-file and printer-setup entries with Qt dialogs. Both file entries go through
 * RunFileDialog, which sets up a QFileDialog from a TFileDialog description. The save entry writes
 * the chosen filter back into the caller's description, while the open entry works on a copy.
 * UnsavedWork counts both pending undo steps and the hooks' note edits.
 */
#include "links/project_hooks.h"

#include "core/undo_stores.h"

#include "platform/modal_dialogs.h"
#include "platform/printer.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>

namespace {

QString RunFileDialog(QWidget* parent, TProjectHooks::TFileDialog& d, bool save) {
    QFileDialog dialog(parent, d.title, d.folder, d.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's flag turns the prompt off, so the setting is the inverse of overwritePrompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !d.overwritePrompt);
    dialog.setDefaultSuffix(d.defaultSuffix);
    const QStringList filters = dialog.nameFilters();
    // filterIndex counts from 1, so 2 selects the second filter; 0 or a number past the list keeps
    // Qt's default.
    if (d.filterIndex >= 1 && d.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[d.filterIndex - 1]);
    if (!d.file.isEmpty()) dialog.selectFile(d.file);
    // A cancel or an empty selection gives an empty name and leaves d unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // A filter not found in the list gives indexOf −1, which is stored as 0.
    d.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

TProjectHooks MakeHooks() {
    TProjectHooks h;
    h.OpenFileName = [](QWidget* parent, const TProjectHooks::TFileDialog& d) {
        TProjectHooks::TFileDialog shown = d;
        return RunFileDialog(parent, shown, false);
    };
    h.SaveFileName = [](QWidget* parent, TProjectHooks::TFileDialog& d) {
        return RunFileDialog(parent, d, true);
    };
    // Qt's print dialog: its printer choice includes printing into a PDF file, which is all a
    // machine without a printer offers; its properties set the paper.
    h.PrinterSetup = [](QWidget* parent) {
        QPrintDialog dialog(&Printer().Device(), parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
        return RunModal(dialog) == QDialog::Accepted;
    };
    return h;
}

} // namespace

TProjectHooks& ProjectHooks() {
    // This is a function-local static that is built on the first call; every caller then edits
    // this same object.
    static TProjectHooks hooks = MakeHooks();
    return hooks;
}

bool UnsavedWork() {
    return !NothingToUndo() || ProjectHooks().NoteEditsPending();
}
