/*
 * Connects compiled formulas to the numeric methods. FormulaAt turns a formula with y, z and w
 * held fixed into a sampler of x. Each procedure here builds one and passes it to numeric_methods.
 * InstallNumericMethods places these procedures in the evaluator's hooks.
 */
#include "engine/numeric_evaluation.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/eval_stop.h"
#include "engine/evaluator_hooks.h"
#include "engine/numeric_methods.h"
#include "engine/numeric_tables.h"
#include "engine/token_codes.h"

#include <string>

namespace {

// F at x with y, z, w fixed.
struct FormulaAt {
    // These members are references only, so a FormulaAt must stay within the call that built it
    // and must not outlive the values it points to.
    const TFormulaView& F;
    const TValue& Y;
    const TValue& Z;
    const TValue& W;
    int Depth;
    TValue operator()(Extended x) const {
        TValue s;
        NestedOutcome(EvaluateFormula(F, RealValue(x), Y, Z, W, false, Depth, s));
        return s;
    }
};

} // namespace

void EvaluateDerivative(int Mode, const TTarvikfunction& G, const TValue& X, const TValue& Y,
                        const TValue& Z, const TValue& W, int Depth, TValue& R) {
    R = EmptyValue(1);
    if (EvalStopAsked()) return;
    const TFormulaView f(G);
    // Without a main scale, the fallback step equals the first step of 1/64.
    const Extended fallback = MainScale ? FallbackDerivativeStep(MainScale->x) : DerivativeStep;
    DerivativeOf(Mode, FormulaAt{f, Y, Z, W, Depth}, X, fallback, R);
}

void EvaluateIntegralFunction(const TTarvikfunction& G, const TValue& X, const TValue& Y,
                              const TValue& Z, const TValue& W, int, TValue& R) {
    R = EmptyValue(1);
    if (!X.effective || !Y.effective || !Z.effective || !W.effective || EvalStopAsked()) return;
    const TFormulaView f(G);
    // The samples start at depth 0, whatever depth the call came with.
    IntegralFunctionOf(FormulaAt{f, Y, Z, W, 0}, X, R);
}

bool PolynomialCoefficients(const TFormulaView& F, std::array<Extended, 7>& Coef, int) {
    if (EvalStopAsked()) {
        Coef.fill(0);
        return false;
    }
    const TValue zero = RealValue(0);
    // AtX samples with y at its current parameter value, while the test sampler holds y at 0.
    const TValue y = RealValue(Parameters[ParamY].value);
    return PolynomialCoefficientsOf(FormulaAt{F, zero, zero, zero, 0},
                                    FormulaAt{F, y, zero, zero, 0}, Coef);
}

void CoefficientValue(int N, const TFormulaView& F, TValue& R) {
    R = EmptyValue(1);
    std::array<Extended, 7> coef;
    if (N >= 0 && N <= 6 && PolynomialCoefficients(F, coef)) R = RealValue(coef[N]);
}

void SolveEquationRoot(const TFormulaView& F, int N, const TValue& Y, const TValue& Z,
                       const TValue& W, TValue& R) {
    R = EmptyValue(1);
    if (EvalStopAsked()) return;
    std::u16string exec(F.Exec);
    const std::size_t eq = exec.rfind(tk::Eq);
    // The last equals sign becomes a minus, so "lhs = rhs" is solved as lhs - rhs = 0; a formula
    // without one is solved as it stands.
    if (eq != std::u16string::npos) exec[eq] = tk::Minus;
    TFormulaView difference = F;
    difference.Exec = exec;
    SolveFromSamples(FormulaAt{difference, Y, Z, W, 0}, N, R);
}

void InstallNumericMethods() {
    EvaluatorHooks& h = EvalHooks();
    h.Derivative = EvaluateDerivative;
    h.IntegralFunction = EvaluateIntegralFunction;
    h.Path = PathValue;
    h.Coefficient = CoefficientValue;
    h.SolveRoot = SolveEquationRoot;
}
