// The renderer's routines installed in the coordinate system's hooks, and the view built-ins in
// the evaluators' hooks.
#pragma once

// Called by the renderer's module initialisation (and by test programs that use a coordinate
// system without it).
void ConnectRenderer();
