// The project file on disk: saving and loading the document.
#pragma once

#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/string_data.h"
#include "document/project_file_text.h"
#include "platform/file_replace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Builds the project text, normalises its numbers and gives the file's bytes (UTF-16, which
// saving always writes).
QByteArray ProjectTextBytes();

// Writes ProjectTextBytes to ProjectPath + ProjectExtension through a temporary file in the same
// folder that replaces the old file only once it is complete. False, with the reason in ErrorText,
// when it could not be written; the old file is untouched.
bool SaveProjectText(QString* ErrorText = nullptr);

// A project file read whole and checked, before anything of the open document is touched.
struct TProjectFileRead {
    QString file;
    QStringList lines;
    TProjectEncoding encoding = TProjectEncoding::Utf16;
    QString refusal; // why the file is not opened; empty when it can be read
    // The in-place copy read in place of the file, which a save of the file then removes.
    QString takenCopy;
    // The in-place copies beside the file its opening told the user of, which a save of the file
    // then removes.
    QList<TInPlaceCopyFile> toldCopies;
    TMsgDlgType refusalType = TMsgDlgType::mtWarning;
};

// Reads `file`, refusing one that is missing, cannot be read, is no project, is of a version this
// reader does not know or is beyond 64 MB, each with its own message. Given the in-place copy a
// write in place of `file` left (InPlaceReportOf), reads its text as the file's.
TProjectFileRead ReadProjectFile(const QString& file, const QString& copy = {});

// Reads a checked file into the document (after the new-project reset): forgets the document
// history, reads the text and fits the graph size to the screen. One message when the text is
// damaged, after ShowDocument (when given) has shown the windows what was read, so that the graph
// is not left blank behind the message; false unless the whole text was read.
bool LoadProjectText(const TProjectFileRead& read, const std::function<void()>& ShowDocument = {});
// The same for ProjectPath + ProjectExtension, a refusal included: reported after ShowDocument.
bool LoadProjectText(const std::function<void()>& ShowDocument = {});

// After `file` was read into the document: names, with the file, each formula that the compiler
// refuses for its length or nesting. Such a formula stays as written and is saved so.
void ReportFormulasPastLimits(const QString& file);

// The window manager framed the graph window after a project was opened (a project named on the
// command line opens before its window is shown): the screen fit is made again with the frame,
// as opening the project now would make it, and the graph redrawn at that size. False when no
// project has been opened yet.
bool RefitToWindowFrame();
// No project has been fitted to the screen yet: the program starts so, also when its windows are
// made again in one process.
void ForgetScreenFit();
