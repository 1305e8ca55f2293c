#pragma once

// Data panel: loads the drag-copy cursor into screen cursor slot -23.
void InitUnit1();
