// The note window linked into the program's windows, offscreen: the project hooks and row
// editors a test changes are put back afterwards, and a note window left open is closed.
#pragma once

#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "platform/input_state.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/data_panel_fixture.h"

#include <QCoreApplication>
#include <QEvent>

class NoteWindowFixture : public DataPanelFixture {
protected:
    void SetUp() override {
        savedHooks = ProjectHooks();
        savedEditors = RowEditors();
        DataPanelFixture::SetUp();
        LinkNoteWindow();
    }
    void TearDown() override {
        CloseDocForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataPanelFixture::TearDown();
        ProjectHooks() = savedHooks;
        RowEditors() = savedEditors;
        ClearInputState();
    }
    // Opens the note window as the data panel's command does.
    static TdocForm& Open() {
        RowEditors().ShowDocForm();
        TdocForm* w = ::NoteWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    ScriptedMessages messages{mrOk};
    TProjectHooks savedHooks;
    TRowEditors savedEditors;
};
