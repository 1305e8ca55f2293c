#include "script/macro_sound.h"

#include "coords/scale.h"
#include "core/curve_samples.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/input_queries.h"
#include "core/message_dialog.h"
#include "core/sound.h"
#include "engine/column_evaluator.h"
#include "engine/dependency_queries.h"
#include "engine/token_codes.h"
#include "platform/clock.h"
#include "render/change_tracking.h"
#include "script/macro_assign.h"
#include "script/macro_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int VariableX = 15;     // the Play family's code of the sub's variable x
constexpr Extended Scale = 3272;  // a value of 1 as a 16-bit sample: 10 stays below 32767
constexpr int BlockSize = 2501;   // samples per pass of the column evaluator
constexpr std::uint64_t PollMs = 30;

// The samples of t0 <= t < t1 at the rate, at most the frames the buffer has left.
std::int64_t SampleCount(Extended t0, Extended t1, Extended rate) {
    const Extended d = (t1 - t0) * rate;
    const Extended nearest = Round(d);
    // A product that is a whole number but for rounding error samples that many times.
    const Extended n = std::fabs(d - nearest) <= 1E-9L * std::max<Extended>(1, d) ? nearest
                                                                                   : std::ceil(d);
    const Extended room = TSound::kMaxFrames;
    return static_cast<std::int64_t>(std::min(n, room));
}

// Puts a parameter's whole record back when it goes, however the synthesis ends.
class ParameterRestore {
public:
    explicit ParameterRestore(int p) {
        if (p >= 1 && p <= 14) saved.emplace(p, Parameters[p]);
    }
    ~ParameterRestore() { Restore(); }
    ParameterRestore(const ParameterRestore&) = delete;
    ParameterRestore& operator=(const ParameterRestore&) = delete;
    void Restore() {
        if (!saved) return;
        Parameters[saved->first] = saved->second;
        saved.reset();
    }

private:
    std::optional<std::pair<int, Tparam>> saved;
};

// Esc or F1, asked at most every PollMs of work.
class AbortPoll {
public:
    bool Stopped() {
        const std::uint64_t now = TickCount64();
        if (now - last < PollMs) return false;
        last = now;
        return AbortKeyDown();
    }

private:
    std::uint64_t last = TickCount64();
};

// One stereo frame from a sample value; false when the buffer is full.
bool WriteFrame(const TValue& v) {
    if (!v.effective) return Sound.WriteAData(0, 0);
    const Extended right = v.dimension == 2 ? v.Ivalue : v.value;
    return Sound.WriteAData(Scale * v.value, Scale * right);
}

TValue SubVariable(const TValue TMacroVars::*member) {
    return RunningMacroVars ? RunningMacroVars->*member : EmptyValue(1);
}

void SetTime(int p, Extended t) {
    if (p == VariableX) {
        if (RunningMacroVars) RunningMacroVars->x = RealValue(t);
    } else {
        Parameters[p].value = t;
    }
}

// Every sample by one evaluation of f; false when Esc stopped it.
bool SampleScalar(int p, Extended t0, Extended dt, std::int64_t count, const TTarvikfunction& f) {
    AbortPoll poll;
    for (std::int64_t i = 0; i < count; ++i) {
        SetTime(p, t0 + static_cast<Extended>(i) * dt);
        TValue v;
        EvalMacroExpr(f, v);
        if (!WriteFrame(v)) break;
        if (poll.Stopped()) return false;
    }
    return true;
}

void Constant(TAValue& a, int n, const TValue& v) {
    for (int c = 0; c < n; ++c) a.D[c] = v;
    a.constance = true;
}

// Blocks of samples through the column evaluator; false when Esc stopped it.
bool SampleColumns(int p, Extended t0, Extended dt, std::int64_t count, const TTarvikfunction& f) {
    ScaleSubT unit;
    unit.VLow = 0;
    const ScaleSubT& axis = MainScale ? MainScale->x : unit;
    // Columns 0.. hold the block's samples; the axis's own first column must be one of them.
    if (axis.VLow > 0) return SampleScalar(p, t0, dt, count, f);
    auto times = std::make_unique<TAValue>();
    auto y = std::make_unique<TAValue>(), z = std::make_unique<TAValue>(),
         w = std::make_unique<TAValue>(), r = std::make_unique<TAValue>();
    AbortPoll poll;
    for (std::int64_t start = 0; start < count; start += BlockSize) {
        const int n = static_cast<int>(std::min<std::int64_t>(BlockSize, count - start));
        for (int c = FirstSampleColumn; c < n; ++c)
            times->D[c] = RealValue(t0 + static_cast<Extended>(start + c) * dt);
        times->constance = false;
        Constant(*y, n, SubVariable(&TMacroVars::y));
        Constant(*z, n, SubVariable(&TMacroVars::z));
        Constant(*w, n, SubVariable(&TMacroVars::w));
        EvaluateColumns(f, *times, *y, *z, *w, axis, p == VariableX ? -1 : p, *times, false, 1, 0,
                        *r, n - 1);
        for (int c = 0; c < n; ++c)
            if (!WriteFrame(r->D[c])) return true;
        if (poll.Stopped()) return false;
    }
    return true;
}

// The explicit functions f reads: their stored columns are computed again at the next redraw.
void MarkExplicitFunctionsUsed(const TTarvikfunction& f) {
    for (int k = 1; k <= MaxYfx; ++k) {
        const char16_t token = static_cast<char16_t>(tk::y1 + k - 1);
        if (!FunctionUsesToken(token, f)) continue;
        MarkValuesChanged();
        MarkNamesChanged(std::u16string(1, token));
    }
}

} // namespace

void MacroPlay(int p, const TTarvikfunction& t0f, const TTarvikfunction& t1f,
               const TTarvikfunction& f, bool sync, bool play) {
    if (p != VariableX && (p < 1 || p > 14)) return;
    ParameterRestore restore(p);
    TValue t0, t1;
    EvalMacroExpr(t0f, t0);
    EvalMacroExpr(t1f, t1);
    if (!t0.effective || !t1.effective || !std::isfinite(t0.value) || !std::isfinite(t1.value) ||
        t1.value < t0.value)
        return;
    if (!WaveOpen) Sound.OpenData();
    const Extended rate = Sound.RIFFData.SampleRate;
    const Extended dt = 1 / rate;
    const std::int64_t count = SampleCount(t0.value, t1.value, rate);
    const bool scalar = FunctionUsesToken(tk::path, f) || FunctionUsesToken(tk::Intgr, f) ||
                        (p != VariableX && FunctionUsesToken(tk::x, f));
    const bool finished = scalar ? SampleScalar(p, t0.value, dt, count, f)
                                 : SampleColumns(p, t0.value, dt, count, f);
    if (!scalar) MarkExplicitFunctionsUsed(f);
    restore.Restore();
    if (!finished) {
        Sound.StopWave();
        WaveOpen = false;
        MacroBreak = true;
        return;
    }
    if (Sound.MaxLevel > 32726 &&
        !MsgBox(QStringLiteral("振幅が10を超えると音が歪みます。今の最大値：") +
                    FormatGeneral(Sound.MaxLevel / Scale, 4),
                TMsgDlgType::mtWarning, mbOK | mbCancel))
        Sound.StopWave();
    WaveOpen = !play;
    if (!play) return;
    Sound.PlayWave(sync);
    // Esc ended the wait for the sound: the chain stops too.
    if (sync && AbortKeyDown()) MacroBreak = true;
}

void MacroPlayBuffer() {
    WaveOpen = false;
    if (!Sound.empty()) Sound.PlayWave(false);
}

void MacroSetSampleRate(const TTarvikfunction& rate) {
    Extended r = 22050;
    if (!rate.ExecType.empty()) {
        TValue v;
        EvalMacroExpr(rate, v);
        if (!v.effective || v.dimension != 1 || !(v.value >= 200 && v.value <= 200000)) return;
        r = Round(v.value);
    }
    Sound.RIFFData.SampleRate = static_cast<std::uint32_t>(r);
    Sound.Reset();
}
