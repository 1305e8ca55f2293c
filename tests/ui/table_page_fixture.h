// The note window opened on its table page over the program's windows, offscreen, with keys
// sent to the grid or its open editor and the redraws of an apply counted.
#pragma once

#include "core/start_globals.h"
#include "dialogs/dialog_globals.h"
#include "document/document_redraw.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "script/table_model.h"
#include "tests/ui/note_window_fixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <array>

// SetUp replaces the document redraw with a counter. TearDown closes the note window before the
// base fixture's own teardown.
class TablePage : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        DocumentRedraw() = [this] { ++redraws; };
    }
    void TearDown() override {
        CloseDocForm();
        // Runs the pending deleteLater deletions now, so the closed window is really destroyed
        // before the redraw is restored and the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetDocumentRedraw();
        PresentationMode = false;
        NoteWindowFixture::TearDown();
    }

    // Switches to the table sheet and focuses the grid, so key clicks sent to it reach the grid.
    TdocForm& Open() {
        TdocForm& w = NoteWindowFixture::Open();
        w.pagecontrol1->setCurrentWidget(w.TabSheet2);
        grid = w.StringGrid1;
        grid->setFocus();
        return w;
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QWidget* target = grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid;
        QTest::keyClick(target, K, M);
    }
    // Chooses the target again before each character: once a typed character has opened the
    // editor, the rest go into it, as the tests show by finding an editor after typing.
    void Type(const QString& Text) {
        for (QChar c : Text) {
            QWidget* target = grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid;
            QTest::keyClicks(target, QString(c));
        }
    }
    QString Cell(int Col, int Row) const { return grid->Model().Text(Col, Row); }
    // Returns Left, Top, Right and Bottom in that order, to compare against a four-element array.
    std::array<int, 4> Selected() const {
        const TGridRect r = grid->Selection();
        return {r.Left, r.Top, r.Right, r.Bottom};
    }

    TStringGrid* grid = nullptr;
    int redraws = 0;
};
