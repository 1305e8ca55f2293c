// Fills the kernel's notes service entries that the script module answers.
#pragma once

void InstallScriptServices();
