// The start of a print job on the program's printer, and what the user is told of its end.
#pragma once

#include "render/graph_print.h"

// Gives the next document somewhere to go: where no printer is configured, the PDF file the user
// names. False when the user cancels that, which prints nothing and says nothing.
bool ChoosePrintDevice();

// ChoosePrintDevice, then begins the document on Printer(), titled with the graph window's
// caption; false, after saying so, when the printer cannot start.
bool BeginPrintJob();

// Says how a print ended where it did not print: not begun, failed or stopped.
void ReportPrint(TPrintOutcome outcome);
