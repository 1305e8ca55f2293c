// Links the point dialog to the windows that open it and feed it: the data panel's rows and the
// graph window's plot clicks.
#pragma once

struct DialogLink;

// Link is the graph window's (null without a graph window).
void LinkPointDialog(DialogLink* Link);
