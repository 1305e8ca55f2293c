#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/project_globals.h"
#include "core/undo_stores.h"
#include "document/document_history.h"
#include "tests/document/document_setup.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The last recorded call that starts with prefix.
std::string LastOf(const std::vector<std::string>& calls, const char* prefix) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->rfind(prefix, 0) == 0) return *it;
    return {};
}

// A document whose one changing part is its plain note; the history keeps and restores it
// through the real project text.
class DocumentHistory : public ::testing::Test {
protected:
    void SetUp() override {
        StartDocumentTest();
        BackUpData.Clear();
        SetDoc(QStringLiteral("A"));
    }
    void TearDown() override {
        BackUpData.Clear();
        ResetProjectDocument();
    }

    static void SetDoc(const QString& text) { SimpleMemoLines = QStringList{text}; }
    // An edit as a store routine makes it: the snapshot first, then the change.
    static void Edit(const QString& text) {
        PushUndo();
        SetDoc(text);
    }
    // The document as read back: each undo or redo replaces it once.
    int Parses() const {
        return int(std::count(fake.calls.begin(), fake.calls.end(), "DocumentReplaced"));
    }
    std::string LastOf(const char* prefix) const { return ::LastOf(fake.calls, prefix); }

    RecordingServices fake;
};

TEST_F(DocumentHistory, EditUndoRedoRoundTrip) {
    Edit("B");
    Edit("C");
    EXPECT_EQ(LastOf("Undo:"), "Undo:on");
    EXPECT_EQ(LastOf("Redo:"), "Redo:off");
    Undo();
    EXPECT_EQ(SimpleMemoLines.value(0), "B");
    EXPECT_EQ(LastOf("Redo:"), "Redo:on");
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "DocumentReplaced"),
              fake.calls.end());
    Undo();
    EXPECT_EQ(SimpleMemoLines.value(0), "A");
    EXPECT_EQ(LastOf("Undo:"), "Undo:off");
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "B");
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "C");
    EXPECT_EQ(LastOf("Redo:"), "Redo:off");
    // Nothing further either way changes the document or reads a text back.
    const int parses = Parses();
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "C");
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(SimpleMemoLines.value(0), "A");
    EXPECT_EQ(Parses(), parses + 2);
    // A new edit after an undo drops the redo entries.
    Edit("D");
    EXPECT_FALSE(BackUpData.CanGoFward());
    Undo();
    EXPECT_EQ(SimpleMemoLines.value(0), "A");
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "D");
}

TEST_F(DocumentHistory, ADragIsUndoneAsAWhole) {
    Edit("B");
    GraphWindowServices& g = GraphAreaForm();
    g.NowMouseDown = true;
    g.DragFirst = true; // the first drag step pushes
    Edit("B1");
    g.DragFirst = false; // later ones do not
    Edit("B2");
    Edit("B3");
    EXPECT_EQ(BackUpData.lastpt, 2);

    // Undo and redo are refused while the drag goes on.
    const int parses = Parses();
    Undo();
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "B3");
    EXPECT_EQ(Parses(), parses);

    g.NowMouseDown = false;
    Undo();
    EXPECT_EQ(SimpleMemoLines.value(0), "B");
    Redo();
    EXPECT_EQ(SimpleMemoLines.value(0), "B3");
    g = GraphWindowServices{};
}

TEST_F(DocumentHistory, ClearUndoLeavesNothingToUndo) {
    Edit("B");
    ClearUndo();
    EXPECT_TRUE(BackUpData.empty());
    EXPECT_EQ(LastOf("Undo:"), "Undo:off");
    const int parses = Parses();
    Undo();
    EXPECT_EQ(Parses(), parses);
}

} // namespace
