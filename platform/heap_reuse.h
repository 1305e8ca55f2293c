#pragma once

// Keeps freed picture-sized blocks in the process heap for reuse. Each view layer is up to 16 MB
// and every layer is made anew when the view changes size; glibc would hand such blocks back to
// the system on free, so each new layer faults in all its pages again, which takes most of a
// second for a large view. Called once, first thing in main().
void KeepLargeBlocksInHeap();
