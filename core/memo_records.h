// Parsed sticker state of the note window; slots 1..11 are the stickers.
#pragma once

#include "core/bounded_array.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct TMemoStr {
    BoundedArray<QStringList, 1, 11> block; // the lines of each sticker
    BoundedArray<QString, 1, 11> memofunction;
    BoundedArray<bool, 1, 11> ReWriteon; // marked for re-rendering
    std::int32_t count = 0;
    BoundedArray<QString, 1, 11> table;
    BoundedArray<QString, 1, 11> btable;
};
