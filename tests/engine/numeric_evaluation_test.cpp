/*
 * Tests of functions whose values come from numerical methods: f' and f'' of a user function, the
 * integral function F, path, cof and sol, all compiled from typed formulas and evaluated. SetUp
 * installs the numeric methods into the evaluator hooks and sizes the main x axis to [-5, 5] over
 * 500 pixels, which the derivative's fallback step reads. DefineF compiles a body into
 * UserFunctions[1], which f and F then refer to. Eval compiles a formula and evaluates it at x,
 * and CheckAll compares whether the result is defined and, when it is, its value within a
 * tolerance.
 */
#include "coords/scale.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/evaluator.h"
#include "engine/evaluator_hooks.h"
#include "engine/gauss_tables.h"
#include "engine/numeric_evaluation.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <tuple>

namespace {

struct Expect {
    const char* text;
    bool defined;
    Extended value;
    Extended tolerance;
};

// Typed formulas compiled and evaluated with the numerical methods in the evaluator's hooks.
class NumericEvaluation : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        InstallNumericMethods();
        // The scale object is created only if none exists, and its x axis is set again in every
        // test because DerivativeBeforeTheAxisIsSized changes it.
        if (!MainScale) MainScale = new ScaleT;
        MainScale->x.Low = -5;
        MainScale->x.High = 5;
        MainScale->x.VLow = 0;
        MainScale->x.VHigh = 500;
    }
    // Clearing the hooks removes the numeric methods, so tests that do not install them find none.
    void TearDown() override { EvalHooks() = EvaluatorHooks{}; }

    void DefineF(const char* body) {
        bool ok = false;
        UserFunctions[1] = Compiled(QString::fromUtf8(body), -3, &ok);
        ASSERT_TRUE(ok) << body;
    }
    TValue Eval(const char* text, Extended x = 0) {
        bool ok = false;
        const TTarvikfunction F = Compiled(QString::fromUtf8(text), -2, &ok);
        EXPECT_TRUE(ok) << text;
        TValue r;
        // The status that EvaluateFunction returns is discarded; a failed evaluation shows up as
        // r.effective being false.
        std::ignore = EvaluateFunction(F, RealValue(x), RealValue(0), RealValue(0), RealValue(0), false, 0, r);
        return r;
    }
    void CheckAll(const char* f, const std::vector<Expect>& cases) {
        for (const Expect& e : cases) {
            const TValue r = Eval(e.text);
            EXPECT_EQ(r.effective, e.defined) << f << ": " << e.text;
            // The value is compared only when both sides agree that the result is defined.
            if (e.defined && r.effective) {
                EXPECT_NEAR(r.value, e.value, e.tolerance) << e.text;
            }
        }
    }
};

TEST_F(NumericEvaluation, DerivativesAndIntegralFunctionOfUserFunctions) {
    DefineF("x^3");
    // F is the integral from 0. For x^3, F(2) = 16 / 4 = 4 and F(-1) = 1 / 4. For x^3, f'' at 2 is
    // also 6 * 2 = 12.
    CheckAll("x^3", {{"f'(2)", true, 12, 1E-10L},
                     {"f''(2)", true, 12, 1E-10L},
                     {"F(2)", true, 4, 1E-12L},
                     {"F(0)", true, 0, 1E-15L},
                     {"F(-1)", true, 0.25L, 1E-12L}});
    DefineF("sin(x)");
    CheckAll("sin", {{"f'(1)", true, std::cos(1.0L), 1E-10L},
                     {"f''(-2.5)", true, -std::sin(-2.5L), 1E-10L},
                     {"F(1.5)", true, 1 - std::cos(1.5L), 1E-8L},
                     {"F(2)", false, 0, 0},
                     {"F(0.5)", false, 0, 0}});
    DefineF("exp(x)");
    CheckAll("exp", {{"f'(1)", true, std::exp(1.0L), 1E-10L}});
    DefineF("sqrt(x)");
    CheckAll(
        "sqrt",
        {{"f'(0.01)", true, 5, 1E-3L}, {"f'(0)", false, 0, 0}, {"f'(4)", true, 0.25L, 1E-12L}});
}

TEST_F(NumericEvaluation, DerivativeBeforeTheAxisIsSized) {
    // An axis of zero pixels makes the fallback step 1/64, which is wider than 0.01, so f'(0.01)
    // cannot be found but f'(1) still can.
    MainScale->x.VHigh = 0;
    DefineF("sqrt(x)");
    EXPECT_FALSE(Eval("f'(0.01)").effective);
    EXPECT_NEAR(Eval("f'(1)").value, 0.5L, 1E-12L);
}

TEST_F(NumericEvaluation, PathCofAndSol) {
    // path through (0,0), (1,1), (3,9) is x^2, so it gives 4 at 2. Two points with the same x, or
    // only one point, make it undefined. cof(n, p) is the coefficient of x^n, for example C(6,3) =
    // 20 in (x+1)^6, and degree 7 is out of range. sol(e, n) is the n-th root in ascending order.
    CheckAll("path", {{"path(2,(0,0),(1,1),(3,9))", true, 4, 1E-15L},
                      {"path(2,(1,0),(1,2),(3,9))", false, 0, 0},
                      {"path(2,(1,1))", false, 0, 0},
                      {"cof(1,x^2+3x-1)", true, 3, 1E-12L},
                      {"cof(0,x^2+3x-1)", true, -1, 1E-12L},
                      {"cof(3,x^2+3x-1)", true, 0, 0},
                      {"cof(6,(x+1)^6)", true, 1, 1E-12L},
                      {"cof(3,(x+1)^6)", true, 20, 1E-9L},
                      {"cof(7,x^2)", false, 0, 0},
                      {"cof(1,cos(x))", false, 0, 0},
                      {"sol(x^2=4,1)", true, -2, 1E-12L},
                      {"sol(x^2=4,2)", true, 2, 1E-12L},
                      {"sol(x^3=x,1)", true, -1, 1E-12L},
                      {"sol(x^3=x,2)", true, 0, 1E-12L},
                      {"sol(x^3=x,3)", true, 1, 1E-12L},
                      {"sol(x^2-2,2)", true, std::sqrt(2.0L), 1E-12L},
                      {"sol(exp(x)=2,1)", false, 0, 0}});
}

TEST_F(NumericEvaluation, PathWithTwentyOnePoints) {
    QString text = QStringLiteral("path(0.3");
    // 21 points of x^3 - 2x + 1 with x from -2.5 to 2.5 in steps of 0.25. The y values use 17
    // significant digits so that rounding in the text does not move the curve.
    for (int i = 0; i <= 20; ++i) {
        const double x = i * 0.25 - 2.5;
        text += QStringLiteral(",(%1,%2)").arg(x).arg(x * x * x - 2 * x + 1, 0, 'g', 17);
    }
    text += u')';
    bool ok = false;
    const TTarvikfunction F = Compiled(text, -2, &ok);
    ASSERT_TRUE(ok);
    TValue r;
    std::ignore = EvaluateFunction(F, RealValue(0), RealValue(0), RealValue(0), RealValue(0), false, 0, r);
    ASSERT_TRUE(r.effective);
    // At 0.3 the cubic is 0.027 - 0.6 + 1 = 0.427.
    EXPECT_NEAR(r.value, 0.027L - 0.6L + 1, 1E-9L);
}

} // namespace
