#pragma once

// Puts the project text writer (and reader) into the data panel's service table, so that the
// kernel's undo snapshots are the real project text.
void InstallProjectTextServices();
