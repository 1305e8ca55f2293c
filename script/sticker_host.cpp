/*
 * Returns the one TStickerHost, built on first use and shared by all callers.
 */
#include "script/sticker_host.h"

TStickerHost& StickerHost() {
    static TStickerHost host;
    return host;
}
