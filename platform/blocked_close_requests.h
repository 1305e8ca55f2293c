// The window manager's close request for a window that the modal dialog of the work under way
// blocks (a close box clicked while the formula keypad's send computes). Qt drops the close of a
// blocked window before any handler sees it, and the work, which does not return to the event
// loop, would go on for as long as it takes; so the request is handed to the window as its own
// close, which stops the work first and then asks what a close asks. Without an X server there is
// no such request.
#pragma once

// Watches the close requests from now on (once; later calls do nothing).
void WatchBlockedCloseRequests();
