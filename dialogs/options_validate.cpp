// The options dialog's checks on OK: every entry is read and checked before any option is
// written.
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/message_dialog.h"
#include "core/number_utils.h"
#include "dialogs/options_dialog.h"
#include "engine/number_text.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

// Screen size limits in pixels: width 150..2500 and height 150..1600.
constexpr int MinSize = 150;
constexpr int MaxWidth = 2500;
constexpr int MaxHeight = 1600;
// Table size ranges; ValidateTableEdit clamps to them instead of only rejecting.
constexpr int MinRows = 50, MaxRows = 1000;
constexpr int MinColumns = 10, MaxColumns = 500;
constexpr int MaxSlices = 200;

} // namespace

// Checks stop at the first failure. ValidateScreenSize must run before ValidateBounds, because the
// axis ranges are judged against NewWidth and NewHeight.
bool TDetailForm::ValidateOptions() {
    // Steps[0] is read from EditX and Steps[1] from Edity.
    for (std::size_t i = 0; i < 2; ++i)
        if (!EvaluateComboText(i == 0 ? *EditX : *Edity, Steps[i], true)) return false;
    if (!ValidateTextSize()) return false;
    if (!ValidateScreenSize() || !ValidateBounds()) return false;
    if (!ValidateTableEdit(*EditLine, RowNo, MinRows, MaxRows, NewRows)) return false;
    if (!ValidateTableEdit(*EditColumn, ColumnNo, MinColumns, MaxColumns, NewColumns))
        return false;
    return CheckSliceCount();
}

bool TDetailForm::ValidateTextSize() {
    // size is local, so only whether the text passes is kept and SfSize is not written here.
    std::int32_t size = SfSize;
    return ValidateIntEdit(*cbTextSize->lineEdit(), size);
}

bool TDetailForm::ValidateScreenSize() {
    NewWidth = MainScale->x.VHigh;
    NewHeight = MainScale->y.VHigh;
    if (!ValidateIntEdit(*Edit3, NewWidth) || !ValidateIntEdit(*Edit4, NewHeight)) return false;
    // Example: 2500×1600 passes, while a width of 149 or a height of 1601 shows the message and
    // fails.
    if (NewWidth >= MinSize && NewWidth <= MaxWidth && NewHeight >= MinSize &&
        NewHeight <= MaxHeight)
        return true;
    MsgBox(QStringLiteral("画面サイズは %1×%2 から %3×%4 までです")
               .arg(MinSize)
               .arg(MinSize)
               .arg(MaxWidth)
               .arg(MaxHeight),
           TMsgDlgType::mtError, mbOK);
    return false;
}

// A bound whose text is still the one shown stands for the exact bound: the shown text has only
// six digits, and reading it back would move (or in a deep zoom collapse) the view.
bool TDetailForm::ValidateBounds() {
    const ScaleT& S = *MainScale;
    const Extended exact[] = {S.x.Low, S.x.High, S.y.Low, S.y.High};
    for (std::size_t i = 0; i < 4; ++i) {
        Bounds[i] = exact[i];
        if (BoundEdits[i]->text() != boundShown[i] &&
            !EvaluateEditText(*BoundEdits[i], Bounds[i], true))
            return false;
    }
    if (IsValidAxisRange(Bounds[0], Bounds[1], NewWidth) &&
        IsValidAxisRange(Bounds[2], Bounds[3], NewHeight))
        return true;
    MsgBox(QStringLiteral("描画領域の設定が不正です"), TMsgDlgType::mtError, mbOK);
    return false;
}

bool TDetailForm::ValidateTableEdit(QLineEdit& Edit, std::int32_t Current, int Lo, int Hi,
                                    std::int32_t& N) {
    N = Current;
    if (!ValidateIntEdit(Edit, N)) return false;
    // An out-of-range count is written back clamped and OK still fails, so the corrected value is
    // seen first: 1200 rows becomes 1000.
    const std::int32_t in = std::clamp<std::int32_t>(N, Lo, Hi);
    if (in == N) return true;
    N = in;
    Edit.setText(QString::number(N));
    return false;
}

bool TDetailForm::CheckSliceCount() {
    bool ok = false;
    // The trimmed text must parse whole as an integer from 1 to 200; otherwise the edit goes back
    // to the current sliceno.
    const int n = edSliceno->text().trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= MaxSlices) {
        sliceno = n;
        return true;
    }
    MsgBox(QStringLiteral("区画数は200以下の自然数です"), TMsgDlgType::mtError, mbOK);
    edSliceno->setText(QString::number(sliceno));
    return false;
}
