/*
 * Gives each start-up global its default; the two version checks read only OsMajorVersion, so they
 * follow whatever value start-up stores there.
 */
#include "core/start_globals.h"

int OsMajorVersion = 10;
QString UIFontName;
QChar DecimalSep = QChar('.');
QChar ListSep = QChar(',');
bool GraphIsLeft = true;
bool PositionPending = true;
QPoint GraphPos;
int GraphWidth = 600;
int GraphHeight = 600;
Extended AspectFactor = 1.0L;
int PrintMagnification = 1;
int MaxAimgN0 = 3001;
bool RegReadFailed = false;
QString SctickerEditFont;
QString SctickerLargeFont;
QString SctickerSmallFont;
QString ScriptEditFont;
bool PresentationMode = false;
bool SemiTransparent = false;
bool StartingUp = true;
std::uint64_t WaitDeadline = 0;
int MsgFormLeft = 0;
int MsgFormTop = 0;
bool SaveMovieOn = false;

// With the default 10 both checks hold; 6 through 9 pass only this one, and 5 or below neither.
bool IsWindowsVistaOrLater() {
    return OsMajorVersion > 5;
}
bool IsWindows10OrLater() {
    return OsMajorVersion >= 10;
}
