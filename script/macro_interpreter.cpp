#include "script/macro_interpreter.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/input_queries.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/sound.h"
#include "core/waits.h"
#include "document/param_values.h"
#include "platform/input_state.h"
#include "render/after_images.h"
#include "script/macro_assign.h"
#include "script/macro_draw.h"
#include "script/macro_figures.h"
#include "script/macro_line_kind.h"
#include "script/macro_sound.h"
#include "script/macro_state.h"
#include "script/macro_table.h"
#include "script/macro_text.h"
#include "script/macro_timing.h"
#include "script/macro_view.h"

#include <utility>

namespace {

constexpr int MaxCallDepth = 20;

// The program counter an End line jumps to: past the last line of any sub.
constexpr int EndOfSub = 1000;

const TTarvikfunction& Formula(const Tlineset& line, int k) {
    static const TTarvikfunction none;
    return k < static_cast<int>(line.gfunc.size()) ? line.gfunc[k] : none;
}

bool Holds(const TTarvikfunction& condition) {
    TValue r;
    EvalMacroExpr(condition, r);
    return r.effective;
}

// An argument of Call as the callee receives it: a defined real.
TValue Real(Extended v) {
    return TValue{1, v, 0, true};
}

// Call and Sub: a point (or complex number) as first or third argument fills two variables.
void MacroCall(int n, const Tlineset& line) {
    TValue a[4];
    for (int k = 0; k < 4; ++k) {
        EvalMacroExpr(Formula(line, k), a[k]);
        // An omitted or undefined argument arrives as a defined 0.
        if (!a[k].effective) a[k] = TValue{a[k].dimension, 0, 0, false};
    }
    if (MacroLineStopped) return;
    if (a[0].dimension == 2) {
        a[3] = a[2];
        a[2] = a[1];
        a[1] = Real(a[0].Ivalue);
        a[0] = Real(a[0].value);
    }
    if (a[2].dimension == 2) {
        a[3] = Real(a[2].Ivalue);
        a[2] = Real(a[2].value);
    }
    for (TValue& v : a) v = Real(v.value);
    if (n < 0 || n >= MacroCommands.count() || !MacroCommands.block[n]) {
        MacroBreak = true;
        MsgBox(QStringLiteral("無効なスクリプト"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    MacroExecute(*MacroCommands.block[n], a[0], a[1], a[2], a[3]);
}

// A line of a kind the compiler never gives: the chain stops with a message.
void Unrunnable() {
    MacroBreak = true;
    MacroErrorText = QStringLiteral("無効なスクリプト");
}

// Runs one program line; returns the program counter of the next line. A handler that waits or
// asks (Wait, Pause, a message) may see the store rebuilt under it: it copies what it needs of
// the line first and does not touch the line afterwards.
int RunLine(const Tlineset& line, int pc) {
    const TTarvikfunction& f0 = Formula(line, 0);
    switch (line.Stype) {
    case mk::Nothing:
    case mk::OnChange:
    case mk::Endif:
    case mk::OnMouseup:
    case mk::HideScript:
    case mk::Dashes:
    case mk::Comment:
    case mk::SyntaxError: break;
    case mk::Assign: MacroAssign(line.parameter, f0, Formula(line, 1), Formula(line, 2)); break;
    case mk::Inc:
    case mk::Dec: MacroIncDec(line.parameter, f0, line.Stype == mk::Inc); break;
    case mk::SetStepSize: {
        TValue step;
        EvalMacroExpr(f0, step);
        if (step.effective) {
            Extended d = step.value;
            SetParamStep(line.parameter, d);
            NotifyDocument(TDocumentChange::ParameterStep, line.parameter);
        }
        break;
    }
    case mk::While:
    case mk::If:
        if (!Holds(f0)) pc = line.parameter;
        break;
    case mk::Wend: return line.parameter;
    case mk::Else: pc = line.parameter; break;
    case mk::End: pc = EndOfSub; break;
    case mk::Call:
    case mk::Sub: MacroCall(line.parameter, line); break;
    case mk::Draw: MacroDraw(line.msg); break;
    case mk::Calc:
    case mk::OverDraw: MacroCalcDraw(line.msg, line.Stype == mk::OverDraw); break;
    case mk::Refresh:
        MacroShowAImg();
        MainConsole().SavebmpMovie();
        break;
    case mk::RefreshSticker:
        MacroRefreshStickers();
        MainConsole().SavebmpMovie();
        break;
    case mk::WaitFor: MacroWaitFor(f0); break;
    case mk::SetTime: MacroSetTime(f0); break;
    case mk::Wait: MacroWaitDeadline(); break;
    case mk::Pause: MacroPause(line.msg); break;
    case mk::ClrAImgAll:
    case mk::ClrAImgDataAll:
        if (MainScale) ClrAImage(*MainScale, LImage, line.Stype == mk::ClrAImgAll);
        break;
    case mk::ClrAImg:
    case mk::ClrAImgData: MacroClearAImages(line.msg, line.Stype == mk::ClrAImg); break;
    case mk::SetAImg:
        if (MainScale) ToAImage(*MainScale, LImage);
        break;
    case mk::AimgOn:
    case mk::AimgOff: MacroAimg(line.Stype == mk::AimgOn); break;
    case mk::SetArea: MacroSetArea(f0, Formula(line, 1), Formula(line, 2), Formula(line, 3)); break;
    case mk::SetAreaSize: MacroSetAreaSize(f0, Formula(line, 1)); break;
    case mk::SetCenterPos: MacroSetCenterPos(f0, Formula(line, 1)); break;
    case mk::Zoom: MacroZoom(f0); break;
    case mk::ShowObj: MacroShowObjects(line.msg, 1); break;
    case mk::HideObj: MacroShowObjects(line.msg, -1); break;
    case mk::InvShowObj:
    case mk::ShowToggleObj: MacroShowObjects(line.msg, 0); break;
    case mk::SetColor: MacroSetColor(line.msg, f0, 0); break;
    case mk::SetLineColor: MacroSetColor(line.msg, f0, 1); break;
    case mk::SetInsideColor: MacroSetColor(line.msg, f0, 2); break;
    case mk::ShowAxes: MacroAxes(0); break;
    case mk::HideAxes: MacroAxes(1); break;
    case mk::ShowToggleAxes: MacroAxes(2); break;
    case mk::ShowMesh: MacroMesh(0); break;
    case mk::HideMesh: MacroMesh(1); break;
    case mk::ShowToggleMesh: MacroMesh(2); break;
    case mk::Play:
    case mk::PlaySync:
    case mk::PlayAfter:
        MacroPlay(line.parameter, f0, Formula(line, 1), Formula(line, 2),
                  line.Stype == mk::PlaySync, line.Stype != mk::PlayAfter);
        break;
    case mk::PlayLast: MacroPlayBuffer(); break;
    case mk::PlayRepeat: Sound.PlayRepeat(); break;
    case mk::StopWave: Sound.StopWave(); break;
    case mk::SetSampleRate: MacroSetSampleRate(f0); break;
    case mk::ClrAllCells: MacroClearAllCells(); break;
    case mk::ClrColumn: MacroClearColumn(f0); break;
    case mk::TrimColumn: MacroTrimColumn(f0); break;
    case mk::TrimColumns: MacroTrimColumns(f0, Formula(line, 1)); break;
    case mk::SortColumn:
    case mk::SortDesColumn: MacroSortColumn(f0, line.Stype == mk::SortDesColumn); break;
    default:
        // For and Next are rewritten into While, Inc and Wend before they run; a stored line of
        // any other kind stops the script.
        Unrunnable();
        break;
    }
    return pc + 1;
}

// The source line of a program line, without its "#", for messages.
QString SourceOf(const TMacroCommandsub& sub, int sourceLine) {
    return sourceLine >= 0 && sourceLine < sub.TextType.size()
               ? StripScriptMark(sub.TextType[sourceLine])
               : QString();
}

} // namespace

void RunMacroSub(int n) {
    if (MacroRunning) return;
    if (n < 0 || n >= MacroCommands.count() || !MacroCommands.block[n]) return;
    WaveOpen = false;
    MacroRunning = true;
    MacroDepth = 0;
    MacroBreak = false;
    const TValue u = EmptyValue(1);
    const AbortKeyWatch watch;
    MacroExecute(*MacroCommands.block[n], u, u, u, u);
    MacroRunning = false;
}

void MacroExecute(const TMacroCommandsub& sub, TValue x, TValue y, TValue z, TValue w) {
    if (!sub.compiled) {
        MacroBreak = true;
        MsgBox(QStringLiteral("無効なスクリプト"), TMsgDlgType::mtWarning, mbOK);
    } else if (MacroDepth > MaxCallDepth) {
        MacroBreak = true;
        MsgBox(QStringLiteral("スクリプトのネストが深すぎます"), TMsgDlgType::mtWarning, mbOK);
    }
    if (MacroBreak) return;

    QString caption;
    if (MacroDepth == 0) {
        caption = GraphAreaForm().GetCaption();
        GraphAreaForm().SetCaption(sub.name + QStringLiteral(" : ESCキーで中断"));
        StartWaitTimer(0);
    }
    ++MacroDepth;
    PointRowMarks.fill(false);
    MacroErrorText.clear();
    TMacroVars vars{x, y, z, w};
    TMacroVars* const callerVars = RunningMacroVars;
    RunningMacroVars = &vars;
    // A Wait or a message box lets the user rebuild the script store; the program being run is
    // then gone, and the chain stops.
    const std::uint64_t generation = MacroCommands.Generation();
    const auto storeRebuilt = [generation] {
        if (MacroCommands.Generation() == generation) return false;
        MacroBreak = true;
        MacroErrorText.clear();
        return true;
    };

    int pc = 0;
    while (pc < sub.count()) {
        const Tlineset& line = sub.lines[pc];
        const QString msg = line.msg;
        const int sourceLine = line.sourceLine;
        const int at = pc;
        MacroLineStopped = false;
        pc = RunLine(line, pc);
        // A line whose evaluation was stopped stored nothing: it is asked about at once, and it
        // runs again in full when the script goes on.
        const bool stopped = MacroLineStopped;
        MacroLineStopped = false;
        if (stopped) pc = at;
        if (storeRebuilt()) break;
        // A line that stopped the chain for Esc itself (the wait of PlaySync) asks nothing, nor
        // does a window closing meanwhile. Looking at the keys lets the windows work, which may
        // rebuild the store or close a window too.
        const bool abort = !MacroBreak && (AbortKeyDown() || stopped) && !WatchedWorkStopped();
        if (storeRebuilt()) break;
        // Work told to stop for good (a window closed meanwhile) ends the chain without a word.
        if (!MacroBreak && WatchedWorkStopped()) {
            MacroBreak = true;
            MacroErrorText.clear();
        }
        if (abort) {
            // The press is taken here: the redraw must not stop on it, and after the answer
            // only a key still held asks again.
            ForgetAbortKeyPress();
            MacroDraw(msg);
            const bool stop = MsgBox(QStringLiteral("実行を中断しますよ"), TMsgDlgType::mtWarning,
                                     mbOK | mbCancel);
            ForgetAbortKeyPress();
            if (stop || MacroCommands.Generation() != generation) {
                MacroBreak = true;
                break;
            }
        }
        if (MacroBreak) {
            MacroDraw(msg);
            if (!MacroErrorText.isEmpty()) {
                MsgBox(MacroErrorText + QStringLiteral(" : ") + SourceOf(sub, sourceLine),
                       TMsgDlgType::mtWarning, mbOK);
                MacroErrorText.clear();
            }
            break;
        }
    }

    RunningMacroVars = callerVars;
    NotifyDocument(TDocumentChange::ParameterValues);
    --MacroDepth;
    if (MacroDepth == 0) GraphAreaForm().SetCaption(caption);
}
