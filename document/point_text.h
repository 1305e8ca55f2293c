// Texts of a point slot's definition: the display token string typeset in its row and in the
// graph window's tip, and the plain text the sticker menu inserts.
#pragma once

#include "core/point_records.h"

#include <QString>

#include <string>

std::u16string FormatPntDef(const TPointFunction& rec);
QString PntDescription(const TPointFunction& rec);
