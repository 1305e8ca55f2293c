// The graph window's caption: the open project's file name, marked when the project was read as
// Shift-JIS text, or the caption the window had at its creation while no project is open. The
// application takes the same name.
#pragma once

#include "core/project_globals.h"

#include <QString>

class QWidget;

struct TCaptionText {
    QString title;
    QString applicationName;
};

// The caption for the project at `path` (empty: none open) read in `encoding`; `initial` is the
// caption without a project.
TCaptionText CaptionFor(const QString& path, TProjectEncoding encoding, const QString& initial);

class TGraphCaption {
public:
    // Keeps the window's present caption as the one without a project.
    explicit TGraphCaption(QWidget& window);

    // The caption of the open project (ProjectPath, ProjectEncoding).
    void setcaption();
    void setInitCaption();

private:
    void Show(const TCaptionText& text);

    QWidget& window;
    QString titlecaption;
};
