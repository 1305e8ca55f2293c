// What the kernel uses of the dialogs: the formula keypad's controls, fill patterns,
// the print size, and the value and integral windows.
#pragma once

#include "core/service_types.h"

#include <QString>

#include <functional>

struct DialogServices {
    // The keypad's hidden trace memo (compiler and circular-reference traces).
    std::function<void(const QString&)> AppendCalcTrace = [](const QString&) {};
    // The keypad's result edit box and result picture.
    std::function<void(const QString&)> SetCalcResultText = [](const QString&) {};
    std::function<TBitmap*()> CalcEqualImage = [] { return static_cast<TBitmap*>(nullptr); };
    // The attribute picker's pattern picture of number 2 or 3 (black pixels are the pattern).
    std::function<const TBitmap*(int)> PatternPicture = [](int) {
        return static_cast<const TBitmap*>(nullptr);
    };
    // Printed picture size in printer pixels for the print dialog's current settings.
    std::function<void(int& W, int& H)> ComputePrintSize = [](int& W, int& H) { W = H = 0; };
    // The value window and the integral window, when they exist.
    std::function<bool()> ValueWindowExists = [] { return false; };
    std::function<bool()> ValueWindowVisible = [] { return false; };
    std::function<void()> showYvalue = [] {};
    std::function<bool()> IntegralWindowExists = [] { return false; };
    std::function<void()> showIvalue = [] {};

    bool SegPropertyOpen = false;
};

DialogServices& Dialogs();
