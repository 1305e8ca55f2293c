#include "core/data_panel_services.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/module_init.h"
#include "core/palette.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/string_data.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "core/value_random.h"
#include "platform/cursors.h"
#include "platform/input_state.h"
#include "platform/module_trace.h"

#include <QFontDatabase>

// The document module's start-up, in its fixed order. The long-lived objects (string lists,
// script store, undo stores, sound object, measuring bitmap, project text) are globals that
// exist from the process start; here they are put into their start state.
void InitBaseUnit() {
    NoteModuleInit("BaseUnit");
    OsMajorVersion = 10;
    UIFontName = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    DecimalSep = DecimalSeparatorChar();
    ListSep = ListSeparatorChar();
    GraphIsLeft = true;
    PositionPending = true;
    GraphPos = QPoint(0, 0);
    GraphWidth = 600;
    GraphHeight = 600;
    AspectFactor = 1.0L;
    PrintMagnification = 1;
    MaxAimgN0 = 3001;
    SetStandardPalette();
    RegReadFailed = false;
    ResetDefaultStyles();
    LoadProgramCursors();
    // Key queries may come at any moment from now on.
    InstallInputStateFilter();
    SctickerEditFont = UIFontName;
    SctickerLargeFont = QStringLiteral("ＭＳ Ｐゴシック");
    SctickerSmallFont = QStringLiteral("Times New Roman");
    ScriptEditFont = UIFontName;
    BackUpData.Clear();
    BackUpAreaData.Clear();
    PresentationMode = false;
    LoadSettings();
    SemiTransparent = false;
    MacroCommands.Init();
    ClearMacroAndMemos();
    ResetDocumentOptions();
    ResetParameters();
    ProjectText.Clear();
    FillTemplateRecords();
    StartingUp = true;
    Randomize();
    WaitDeadline = 0;
}
