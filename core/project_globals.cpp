#include "core/project_globals.h"

QString ProjectPath;
TProjectEncoding ProjectEncoding = TProjectEncoding::Utf16;
QString BGfile;
