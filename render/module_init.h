#pragma once

// Renderer: MainScale with its axes and after-image history, the polyline buffer, change tracking.
void InitScale();
