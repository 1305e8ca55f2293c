#include "core/document_options.h"
#include "core/undo_stores.h"

#include <gtest/gtest.h>

namespace {

TstringData Text(int n) {
    TstringData d;
    d.append(QStringLiteral("Tarvik/win 2.9"));
    d.append(QString::number(n));
    return d;
}

int Number(const TstringData& d) {
    return d.value(1).toInt();
}

TEST(UndoStores, ProjectTextsDuplicatesOverflowAndRedo) {
    TBackUp store;
    store.Clear();
    EXPECT_TRUE(store.empty());
    store.push(Text(1));
    store.push(Text(1)); // the same text twice keeps one entry
    EXPECT_EQ(store.lastpt, 1);
    EXPECT_FALSE(store.CanGoFward());

    for (int n = 2; n <= 51; ++n) store.push(Text(n));
    EXPECT_EQ(store.lastpt, 50);
    TstringData out;
    for (int n = 51; n >= 2; --n) {
        store.Pop(out);
        EXPECT_EQ(Number(out), n);
    }
    EXPECT_TRUE(store.empty());
    out = Text(99);
    store.Pop(out); // the 51st Pop does nothing
    EXPECT_EQ(Number(out), 99);

    // Forward again, and the redo entries go with a new push.
    store.GetNextData(out);
    EXPECT_EQ(Number(out), 3);
    EXPECT_TRUE(store.CanGoFward());
    store.push(Text(100));
    EXPECT_FALSE(store.CanGoFward());
    EXPECT_EQ(store.lastpt, 2);
    store.GetNextData(out); // nothing beyond the newest
    EXPECT_EQ(Number(out), 3);

    // A stored snapshot is a copy: changing the caller's list later leaves it alone.
    TstringData mine = Text(7);
    store.push(mine);
    mine[1] = QStringLiteral("8");
    store.Pop(out);
    EXPECT_EQ(Number(out), 7);
}

TEST(UndoStores, CanGoForwardAfterTwoPops) {
    TBackUp store;
    for (int n = 1; n <= 3; ++n) store.push(Text(n));
    TstringData out;
    store.Pop(out);
    EXPECT_FALSE(store.CanGoFward());
    store.Pop(out);
    EXPECT_TRUE(store.CanGoFward());
    store.push(Text(4));
    EXPECT_FALSE(store.CanGoFward());
    store.Clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.lastpt, 0);
}

// Redo hands out only entries an undo stepped over: neither right after a single undo (the
// position is then just below the newest entry) nor when nothing was undone.
TEST(UndoStores, RedoNeedsAnEntryBeyondThePosition) {
    TBackUp texts;
    TBackUpArea views;
    Extended xl = 0, xh = 0, yl = 0, yh = 0, nx = 0, ny = 0;
    int w = 0, h = 0;
    bool sq = false;
    for (int n = 1; n <= 3; ++n) {
        texts.push(Text(n));
        views.push(n, n + 1, 0, 1, 600, 600, 1, 1, false);
    }
    TstringData out = Text(99);
    texts.GetNextData(out); // nothing undone yet
    EXPECT_EQ(Number(out), 99);
    EXPECT_EQ(texts.BackupPt, 3);
    views.GetNextData(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(xl, 0);
    EXPECT_EQ(views.BackupPt, 3);

    // Two undos and a new entry leave a discarded redo entry past the newest one.
    for (int k = 0; k < 2; ++k) {
        texts.Pop(out);
        views.Pop(xl, xh, yl, yh, w, h, nx, ny, sq);
    }
    texts.push(Text(4));
    views.push(4, 5, 0, 1, 600, 600, 1, 1, false);
    texts.Pop(out);
    views.Pop(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(Number(out), 4);
    EXPECT_EQ(xl, 4);

    out = Text(99);
    xl = 99;
    texts.GetNextData(out); // right after a single undo
    views.GetNextData(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(Number(out), 99);
    EXPECT_EQ(xl, 99);
    EXPECT_EQ(texts.BackupPt, 1);
    EXPECT_EQ(views.BackupPt, 1);
}

TEST(UndoStores, ViewWindowsDuplicatesOverflowAndRedo) {
    TBackUpArea store;
    store.push(-5, 5, -5, 5, 600, 600, 1, 1, false);
    store.push(-5, 5, -5, 5, 600, 600, 2, 3, true); // differs only in what is not compared
    EXPECT_EQ(store.lastpt, 1);
    store.push(-5, 5, -5, 5, 601, 600, 1, 1, false);
    EXPECT_EQ(store.lastpt, 2);

    store.Clear();
    for (int n = 0; n <= 200; ++n) store.push(n, n + 1, 0, 1, 600, 600, 1, 1, n % 2 == 0);
    EXPECT_EQ(store.lastpt, 200);
    Extended xl = 0, xh = 0, yl = 0, yh = 0, nx = 0, ny = 0;
    int w = 0, h = 0;
    bool sq = false;
    store.Pop(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(xl, 200);
    EXPECT_TRUE(sq);
    for (int k = 0; k < 199; ++k) store.Pop(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(xl, 1); // the first one was dropped
    store.Pop(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(xl, 1);
    EXPECT_TRUE(store.empty());
    store.GetNextData(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_EQ(xl, 2);
    store.GetNextData(xl, xh, yl, yh, w, h, nx, ny, sq);
    EXPECT_TRUE(store.CanGoFward());
    store.push(-1, 1, -1, 1, 300, 300, 1, 1, false);
    EXPECT_FALSE(store.CanGoFward());
    EXPECT_EQ(store.lastpt, 3);
}

TEST(UndoStores, NothingToUndoFollowsUnsavedEdits) {
    BackUpData.Clear();
    BackUpAreaData.Clear();
    const bool saved = ProjectModified;
    ProjectModified = true; // empty stores do not excuse unsaved edits
    EXPECT_FALSE(NothingToUndo());
    ProjectModified = false;
    BackUpData.push(Text(1));
    EXPECT_TRUE(NothingToUndo());
    BackUpData.Clear();
    ProjectModified = saved;
}

} // namespace
