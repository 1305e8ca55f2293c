// Stopping a long evaluation with Esc or F1 or a close. Sum, Product and Intgr look at the keys
// every so many passes, the numerical methods (solv, cof, derivatives, the integral function) at
// each call. Once one of them has seen a stop, every loop and method of the same outermost
// evaluation ends undefined at its next step without asking the keys again, so that a nesting of
// any depth unwinds at once.
#pragma once

namespace eval_stop {
extern int Depth;        // evaluations under way, scalar and over columns
extern bool Stopped;     // a look at the keys inside them saw a stop
extern bool Happened;    // a stop was seen since ForgetEvalStops
extern int PassesToLook; // loop passes until the next look
bool LookAtKeys();
// The outermost evaluation watches the keys and a close for the time it runs, as every path
// that evaluates must be stoppable.
void OpenWatch();
void CloseWatch();
} // namespace eval_stop

// Whether an evaluation ran to its end. A stopped one has an undefined result, and its caller
// stores nothing, writes nothing back and shows no number: the compiler names every caller that
// forgets to look.
enum class [[nodiscard]] EvalOutcome : bool { Done, Stopped };

// A nested evaluation's stop ends the evaluation that holds it, which reports it to its caller.
inline void NestedOutcome(EvalOutcome) {}
// For a value that a stop leaves undefined and that is then kept or shown as undefined, with no
// more work behind it.
inline void UndefinedWhenStopped(EvalOutcome) {}

// Held by every evaluation; the outermost one watches the keys and forgets the stop when it ends.
class EvalStopScope {
public:
    EvalStopScope() {
        if (eval_stop::Depth++ == 0) eval_stop::OpenWatch();
    }
    ~EvalStopScope() {
        if (--eval_stop::Depth > 0) return;
        eval_stop::Stopped = false;
        eval_stop::CloseWatch();
    }
    EvalStopScope(const EvalStopScope&) = delete;
    EvalStopScope& operator=(const EvalStopScope&) = delete;
};

// The outcome of the evaluations under way so far.
inline EvalOutcome CurrentOutcome() {
    return eval_stop::Stopped ? EvalOutcome::Stopped : EvalOutcome::Done;
}

// For a numerical method's call: a stop seen before, or the keys asked now.
inline bool EvalStopAsked() {
    return eval_stop::Stopped || eval_stop::LookAtKeys();
}

// For each loop pass: a stop seen before, or the keys asked once every so many passes.
inline bool EvalStopAtPass() {
    if (eval_stop::Stopped) return true;
    if (--eval_stop::PassesToLook > 0) return false;
    return eval_stop::LookAtKeys();
}

// An evaluation was stopped since ForgetEvalStops: the drawing that ran it was cut short.
inline bool EvalStopHappened() {
    return eval_stop::Happened;
}
void ForgetEvalStops();

// Tells whether an evaluation made while it lives was stopped, for work that must then store
// nothing. A stop seen before it counts again once it has gone.
class EvalStopNotice {
public:
    EvalStopNotice() : before_(eval_stop::Happened) { eval_stop::Happened = false; }
    ~EvalStopNotice() { eval_stop::Happened = eval_stop::Happened || before_; }
    EvalStopNotice(const EvalStopNotice&) = delete;
    EvalStopNotice& operator=(const EvalStopNotice&) = delete;
    bool Stopped() const { return eval_stop::Happened; }

private:
    bool before_;
};
