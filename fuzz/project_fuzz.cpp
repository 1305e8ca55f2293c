// libFuzzer target: project files as they come from disk (UTF-16 or code page 932), read into
// the document (its scripts compiled and its notes cut into stickers, as a loaded project's are).
// The reading alone: the formulas are left as typed, not compiled (the formula target fuzzes the
// compiler), and nothing is drawn or written back, so that each input is cheap and the fuzzer
// gets deep into the sections. Built only by scripts/fuzz.sh.
#include "coords/scale.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "datapanel/project_file.h"
#include "document/project_reader.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"
#include "script/macro_compile.h"
#include "script/sticker_parse.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void SetUpProgram() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
    InitNumericTables();
    FillTemplateRecords();
    MainScale = new ScaleT;
    for (ScaleSubT* axis : {&MainScale->x, &MainScale->y}) {
        axis->Identity = axis == &MainScale->x ? QChar('x') : QChar('y');
        axis->VLow = 0;
        axis->VHigh = 400;
        axis->Low = -5;
        axis->High = 5;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (SetUpProgram(), true);
    (void)ready;
    // A fresh document's options; the data table is sized by the reader when the text holds it,
    // as when a file is opened.
    ResetDocumentOptions();
    TProjectEncoding encoding = TProjectEncoding::Utf16;
    TstringData text;
    // The input is decoded where it lies, and its lines become the buffer without a copy.
    static_cast<QStringList&>(text) = ProjectFileLines(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), encoding);
    ReadProjectText(text, TProjectTextForm::File, nullptr);
    CompileDocumentScripts();
    ParseMemo(MemoLines);
    return 0;
}
