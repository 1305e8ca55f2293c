/*
 * Wires the point dialog's entries into the data panel's row editors and, when a graph-window link
 * is given, into that link. Each entry looks up the open point dialog when it runs, and does
 * nothing or returns false, 0 or null when none is open.
 */
#include "dialogs/point_dialog_links.h"

#include "dialogs/point_dialog.h"
#include "links/dialog_link.h"
#include "links/row_editors.h"

void LinkPointDialog(DialogLink* Link) {
    TRowEditors& editors = RowEditors();
    editors.OpenPointProperty = OpenPointProperty;
    editors.PointPropertyOpen = [] { return OpenPointDialog() != nullptr; };
    // The row editors are wired even without a graph window; only the link entries need one.
    if (!Link) return;
    DialogLink& link = *Link;
    link.PointDialogOpen = [] { return OpenPointDialog() != nullptr; };
    link.PointDialogSlot = [] {
        const TPntProperty* d = OpenPointDialog();
        return d ? d->SendPntNo : 0;
    };
    link.PointDialogRecord = []() -> TPointFunction* {
        TPntProperty* d = OpenPointDialog();
        return d ? &d->SPnt : nullptr;
    };
    link.PointDialogShowRecord = [] {
        if (TPntProperty* d = OpenPointDialog()) d->SetPntfunctionSub();
    };
    link.CancelPointDialog = [] {
        if (TPntProperty* d = OpenPointDialog()) d->BtnCancelClick();
    };
}
