// Links the value and integral windows to the graph window: its tool buttons open and close
// them, and its pointer drags the integral's limits.
#pragma once

struct DialogLink;
struct GraphWindowCalls;

void LinkValueWindows(GraphWindowCalls& Calls, DialogLink& Link);
