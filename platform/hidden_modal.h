// A modal window hidden by the window manager blocks every other window of the program while
// nothing on the screen shows it; it comes back when the program is used again.
#pragma once

// From now on, a minimised modal window is shown again, and takes the keys, as soon as
// one of the program's windows receives the keyboard focus: when the window manager activates
// the program, when the user clicks one of its windows, or when the window manager hands the
// focus on after minimising the modal window. Safe to call again.
void BringBackHiddenModalWindows();
