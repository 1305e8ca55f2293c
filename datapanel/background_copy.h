// The background picture travels with the project: the project file names the picture by its
// file name alone, so a save puts the picture into the project's folder.
#pragma once

#include <QString>

// Before the project file `projectFile` is saved: a background picture (BGfile) that exists
// outside the project's folder is copied into it, and BGfile then names the copy; one already
// there, also through a link, is named as it is there. A project reached through a link has its
// folder where the file at the chain's end lies. A different file of the same name already there
// is replaced only after the user agrees; otherwise the picture stays where it is and the user is
// told which picture the project will show. A copy that fails is reported; the project is saved
// all the same.
void CopyBackgroundBesideProject(const QString& projectFile);

// After a project was read: tells the user, naming the picture, when the background picture the
// project names is not there. The rest of the project stays open.
void ReportMissingBackground();
