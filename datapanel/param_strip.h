// The parameters panel's bottom strip: the speed bar, which sets the auto-repeat interval, and
// the after-image buttons (recording on or off, stamp the picture, clear).
#pragma once

class TMainConsole;

// Connects the strip's controls of the console; a touch on the speed bar moves it to the touch.
void ConnectParamStrip(TMainConsole& console);
// Puts the speed bar at the position nearest to RepeatInterval without changing it.
void SyncSpeedBar(TMainConsole& console);
