/*
 * Defines the project identity with its starting state: unnamed, ".tvk" and UTF-16.
 */
#include "core/project_globals.h"

QString ProjectPath;
QString ProjectExtension = QStringLiteral(".tvk");
TProjectEncoding ProjectEncoding = TProjectEncoding::Utf16;
QString BGfile;
