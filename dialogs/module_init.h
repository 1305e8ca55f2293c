#pragma once

void InitDprintF();
void InitPntprop();
// Sets SegPropertyOpen to False.
void InitSegProp();
