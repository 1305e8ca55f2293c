// The one way the kernel tells the windows that the document changed. Every change is sent as one
// notice to the observers in the order they registered, at the place in the edit where it
// happened; the script module registers at start-up, before any window, so the scripts have
// followed a change before a window shows it, and the windows register while they exist.
#pragma once

#include <cstdint>
#include <functional>

// The kinds of object the document holds, as the data panel lists them in its rows.
enum class TRowKind { Yfx, Cfn, Point, Usr, Param, Seg };

enum class TDocumentChange : std::uint8_t {
    // The objects of `kind` changed (stored, deleted, recoloured, a row hidden or shown, a new
    // document): their rows show them again. `index` is the slot a store routine stored, 0 when
    // more may have changed. For parameters: which parameters are in use.
    Objects,
    // Point `index` (1..22) has new formula texts.
    PointText,
    // Object `index` of `kind` was shown or hidden on the graph.
    Visibility,
    // Point `index` was stored, or its dialog closed without a change; plotting by click
    // continues from it.
    PointStored,
    // Every parameter's value, step, fixed state and definition.
    Parameters,
    // The values of the parameters.
    ParameterValues,
    // The step of parameter `index` (1..14).
    ParameterStep,
    // After-images were switched on or off (CanAImg).
    AfterImageSwitch,
    // The scripts were compiled; each compiled sub may start from a button.
    Scripts,
    // The data table's `cells`.
    TableCells,
    // The document is about to be replaced by a snapshot read back (undo, redo): a window's
    // edits not yet applied are judged against the document it leaves.
    DocumentReplacing,
    // The document was replaced by a snapshot read back (undo, redo).
    DocumentReplaced,
    // The document history gained or lost a step to go back or forward to.
    UndoState,
    // The notes were read with a project or an undo snapshot: their scripts are compiled (or
    // emptied when that fails), then the stickers are cut from them and the pages of an open
    // note window that hold no edits show them again.
    NotesRead,
    // A redraw starts: the scripts that watch a name in ChangedNames run before it draws.
    RedrawStarting,
};

// Rows Row1..Row2 and columns Col1..Col2 of the data table.
struct TCellRange {
    int Row1 = 0;
    int Col1 = 0;
    int Row2 = 0;
    int Col2 = 0;
};

struct TDocumentNotice {
    TDocumentChange change;
    TRowKind kind = TRowKind::Yfx;
    int index = 0;
    TCellRange cells{};
};

using TDocumentHandler = std::function<void(const TDocumentNotice&)>;

// Receives every notice for as long as it lives. An observer made or destroyed while a notice is
// being sent neither gets that notice nor is called after its end.
class TDocumentObserver {
public:
    explicit TDocumentObserver(TDocumentHandler handler);
    ~TDocumentObserver();
    TDocumentObserver(const TDocumentObserver&) = delete;
    TDocumentObserver& operator=(const TDocumentObserver&) = delete;

private:
    friend void NotifyDocument(const TDocumentNotice& notice);
    TDocumentHandler Handler;
};

void NotifyDocument(const TDocumentNotice& notice);

// The notices for the objects of one kind (slot: the one stored), and for one row or slot.
inline void NotifyObjects(TRowKind kind, int slot = 0) {
    NotifyDocument({TDocumentChange::Objects, kind, slot});
}
inline void NotifyDocument(TDocumentChange change, int index = 0) {
    NotifyDocument({change, TRowKind::Yfx, index});
}
inline void NotifyTableCells(const TCellRange& cells) {
    NotifyDocument({TDocumentChange::TableCells, TRowKind::Yfx, 0, cells});
}
