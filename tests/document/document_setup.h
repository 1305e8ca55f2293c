// The state a document test starts from: the engine's tables and a fresh document over an
// 800 x 600 coordinate system.
#pragma once

#include "tests/engine/engine_setup.h"
#include "tests/ui/project_document.h"

inline void StartDocumentTest() {
    StartEvaluationTest();
    ResetProjectDocument();
}
