/*
 * Installs fakes in the graph window, data panel, dialog and notes service tables, and each fake
 * appends its name, sometimes with an argument, to `calls`. A document observer adds entries for
 * undo-state and document-replaced notices. The entries stay in call order across all four tables.
 * The destructor puts default tables back.
 */
#include "tests/support/recording_services.h"

#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/undo_stores.h"

RecordingServices::RecordingServices() {
    // Every fake copies this lambda, which captures `this`, so each fake writes into this object's
    // `calls`.
    auto note = [this](std::string name) { calls.push_back(std::move(name)); };

    auto& g = GraphAreaForm();
    g.GResize = [note] { note("GResize"); };
    g.ImageBackup = [note](const TBitmap&) { note("ImageBackup"); };
    g.MouseIsV = [note] {
        note("MouseIsV");
        // A fixed value, so code that reads it gets the same answer on each call.
        return TValue{2, 1, 2, true};
    };
    g.FreePenDrawAll = [note](TCanvas&) { note("FreePenDrawAll"); };
    g.SetCaption = [note](const QString& s) { note("SetCaption:" + s.toStdString()); };
    g.SetViewUndoEnabled = [note](bool on) { note(on ? "ViewUndo:on" : "ViewUndo:off"); };
    g.SetViewRedoEnabled = [note](bool on) { note(on ? "ViewRedo:on" : "ViewRedo:off"); };
    g.Repaint = [note] { note("GraphRepaint"); };

    auto& p = MainConsole();
    p.SetAllParam = [note] { note("SetAllParam"); };
    p.SavebmpMovie = [note] { note("SavebmpMovie"); };
    p.Repaint = [note] { note("PanelRepaint"); };
    // Only the index is recorded; the value is dropped, and success is always reported.
    p.TrySetParam = [note](int i, Extended) {
        note("TrySetParam:" + std::to_string(i));
        return true;
    };

    auto& d = Dialogs();
    d.AppendCalcTrace = [note](const QString& s) { note("Trace:" + s.toStdString()); };
    d.SetCalcResultText = [note](const QString& s) { note("Result:" + s.toStdString()); };
    d.showYvalue = [note] { note("showYvalue"); };
    d.showIvalue = [note] { note("showIvalue"); };

    auto& n = Notes();
    n.RefreshStickers = [note](bool force) {
        note(force ? "RefreshStickers:all" : "RefreshStickers");
    };
    n.DrawStickersTo = [note](TCanvas&) { note("DrawStickersTo"); };

    // The document's notices as the data panel takes them: the history buttons' state, and the
    // rebuild after a snapshot was read back.
    notices = std::make_unique<TDocumentObserver>([note](const TDocumentNotice& n) {
        // Two entries, undo first, read from BackUpData when the notice arrives; any other kind of
        // change records nothing.
        if (n.change == TDocumentChange::UndoState) {
            note(BackUpData.empty() ? "Undo:off" : "Undo:on");
            note(BackUpData.CanGoFward() ? "Redo:on" : "Redo:off");
        } else if (n.change == TDocumentChange::DocumentReplaced) {
            note("DocumentReplaced");
        }
    });
}

// The fakes capture `this`, so they are replaced before `calls` is destroyed.
RecordingServices::~RecordingServices() {
    GraphAreaForm() = GraphWindowServices{};
    MainConsole() = DataPanelServices{};
    Dialogs() = DialogServices{};
    Notes() = NotesServices{};
}
