// The document the sticker tests start from: a view of 800 x 600 pixels, the sticker style 3,
// the standard palette and the program's sticker fonts, after the start-up, no button down.
#pragma once

#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "render/change_tracking.h"
#include "tests/engine/engine_setup.h"
#include "tests/ui/project_document.h"

inline void StartStickerTest() {
    ResetProjectDocument();
    UseDefaultLocaleTokenTables();
    SetStandardPalette();
    PrintMagnification = 1;
    SctickerLargeFont = QStringLiteral("ＭＳ Ｐゴシック");
    SctickerSmallFont = QStringLiteral("Times New Roman");
    StartingUp = false;
    ClearChangedSets();
    GraphAreaForm().NowMouseDown = false;
}
