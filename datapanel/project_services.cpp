/*
 * Wires the project text writer and reader into the main console; the reader always uses the
 * Locale form.
 */
#include "datapanel/project_services.h"

#include "core/data_panel_services.h"
#include "datapanel/project_reader.h"
#include "datapanel/project_writer.h"

void InstallProjectTextServices() {
    MainConsole().BuildProjectText = BuildProjectText;
    MainConsole().ParseProjectText = [](TstringData& t) { return ParseProjectText(t); };
}
