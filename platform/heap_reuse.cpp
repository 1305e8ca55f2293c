#include "platform/heap_reuse.h"

#include <malloc.h>

void KeepLargeBlocksInHeap() {
    // Blocks up to 32 MB (a 2501x1601 RGB32 layer is 16 MB) come from the heap, and the heap keeps
    // up to 512 MB of free memory at its top instead of trimming it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}
