#pragma once

// Note window: sets its three state variables to 0, 1 and 1.
void InitDocument();
