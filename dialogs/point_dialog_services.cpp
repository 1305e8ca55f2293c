/*
 * Holds one process-wide PointDialogServices, built from Defaults on first use, which the dialog
 * reads and tests overwrite. ResetPointDialogCalls rebuilds it from Defaults. The two keypad
 * entries default to doing nothing; the others forward to the store routine, the graph window, the
 * markup menu and the main console's parameter rows.
 */
#include "dialogs/point_dialog_services.h"

#include "datapanel/main_console.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "document/store_routines.h"
#include "links/graph_window_query.h"
#include "links/markup_menu_link.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

PointDialogServices Defaults() {
    PointDialogServices s;
    s.SetFunction = [](const QString&, int, const QFont&, TTarvikfunction&, QLabel*, int, TColor,
                       int) {};
    s.SetValuePlus = [](const QString&, const QFont&, Extended&, QLineEdit&, TColor) {};
    s.SetPntData = [](int n, TPointFunction rec) { SetPntData(n, std::move(rec)); };
    s.GraphMode = GraphWindowMode;
    s.SetMode = SetGraphWindowMode;
    s.ForgetMarker = ForgetGraphMarker;
    s.AttachMemoMenu = [](QComboBox& combo) { AttachMarkupMenu(&combo, PointComboTarget); };
    s.ShowParamStep = [](int i, const QString& text) {
        // Rows outside 1..14, a missing console or parameter panel, or an empty row slot leave the
        // step box untouched.
        if (!MainConsoleWindow || !MainConsoleWindow->Params || i < 1 || i > 14) return;
        if (const auto& row = MainConsoleWindow->Params->PrmList[i]) row->Cbdelta->setText(text);
    };
    return s;
}

} // namespace

PointDialogServices& PointDialogCalls() {
    // Built once, on the first call, by the function-local static.
    static PointDialogServices services = Defaults();
    return services;
}

void ResetPointDialogCalls() {
    PointDialogCalls() = Defaults();
}
