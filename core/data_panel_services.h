// What the kernel uses of the data panel and the project-file code.
#pragma once

#include "core/numeric.h"
#include "core/service_types.h"

#include <QChar>

#include <array>
#include <functional>

struct DataPanelServices {
    // Applies parameter texts edited but not yet applied (when Prmchanged[0] is set), but for
    // those whose computation was stopped.
    std::function<void()> SetAllParam = [] {};
    // The edited text of parameter row i (1..14) was applied: its edit box font turns black.
    std::function<void(int)> ParamTextApplied = [](int) {};
    // Shows a parameter's new value in its row (1..14).
    std::function<void(int, const QString&)> ShowParamText = [](int, const QString&) {};
    // Vertical position of point row n (1..22) in the panel; 0 for a hidden row.
    std::function<int(int)> PointRowTop = [](int) { return 0; };
    // Saves the next numbered picture while picture-sequence recording is on.
    std::function<void()> SavebmpMovie = [] {};
    // Repaints the panel after values changed.
    std::function<void()> Repaint = [] {};
    // Unless parameter i is defined by an expression, clamps and takes the value; true if taken.
    std::function<bool(int, Extended)> TrySetParam = [](int, Extended) { return false; };

    // [0] some parameter text edited and not applied, [1..14] row i edited.
    std::array<bool, 15> Prmchanged{};
    // [1..14] the edited text of row i was stopped (Esc, F1) while it was computed: it stays
    // edited, a redraw leaves it, and only Enter in the row computes it again.
    std::array<bool, 15> PrmStopped{};
    // Set while the panel is rebuilt after a load or an undo; script triggers do nothing meanwhile.
    bool DocReloading = false;
};

// The one table, standing for the data panel MainConsole.
DataPanelServices& MainConsole();

// The locale's decimal separator, and ';' or ',' as the list separator to go with it.
QChar DecimalSeparatorChar();
QChar ListSeparatorChar();
