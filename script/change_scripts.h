// Script subs started by the redraw (subs that watch changed names) and by a mouse-up on the
// graph (subs marked for it).
#pragma once

// Runs, in index order, every compiled sub watching a name in ChangedNames. Nothing while a
// script runs or the document is being reloaded.
void FireChangeMacros();
// Runs, in index order, every compiled sub marked to run after a mouse-up on the graph; the
// same guard.
void FireMouseUpMacros();
