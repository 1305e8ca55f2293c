// The start of a print job on the program's printer.
#pragma once

// Begins the document on Printer(), titled with the graph window's caption; false, after saying
// so, when the printer cannot start.
bool BeginPrintJob();
