// Makes the scripts follow the document: a project or an undo snapshot read compiles its
// scripts, and a redraw starts the subs that watch its changed names.
#pragma once

void InstallScriptServices();
