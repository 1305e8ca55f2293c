// Extended reals and the rounding rules every module relies on; they live in the bottom layer so
// that the platform services can use them too.
#pragma once

#include "platform/extended.h"
