#pragma once

// Message dialog module: default place of the next message dialog.
void InitMsgFrm();
// Document module: locale separators, long-lived globals, settings, templates.
void InitBaseUnit();
