#pragma once

// Runs every module's initialisation once, in the program's fixed module order.
void InitializeModules();
