// What the project commands call in parts of the program that plug in later (the note window and
// stickers, the after-image file, the background picture), and the file dialogs and command line,
// which tests script. Every entry starts harmless.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TProjectHooks {
    // A new project: the note window closes; every sticker is hidden.
    std::function<void()> CloseNoteWindow = [] {};
    std::function<void()> HideStickers = [] {};
    // The note window holds edits not yet applied.
    std::function<bool()> NoteEditsPending = [] { return false; };
    // The after-images of the project file path + extension: read after the project file.
    std::function<void(const QString& path, const QString& extension)> LoadAfterImages =
        [](const QString&, const QString&) {};
    // Makes the picture file the graph's background; an empty name removes the background.
    // A picture that cannot be read is reported there and leaves no background.
    std::function<void(const QString& file)> SetBG = [](const QString&) {};

    // The file dialogs: the chosen file, or empty when cancelled.
    struct TFileDialog {
        QString title;
        QString filter;
        QString folder;
        QString file;             // preselected name
        QString defaultSuffix;    // appended to a name typed without one (save only)
        int filterIndex = 1;      // the filter shown first (1 = the first); the one chosen after
        bool overwritePrompt = true; // save: ask before an existing file is replaced
    };
    std::function<QString(QWidget* parent, const TFileDialog&)> OpenFileName;
    std::function<QString(QWidget* parent, TFileDialog&)> SaveFileName;

    // The printer setup dialog on the program's printer; true when confirmed.
    std::function<bool(QWidget* parent)> PrinterSetup;

    // The program's arguments after its own name (app sets them).
    QStringList CommandLine;
};

TProjectHooks& ProjectHooks();

// Work a new project, an opened one or the end of the program would lose: the document changed
// since it was saved or read, or the note window holds edits not yet applied.
bool UnsavedWork();
