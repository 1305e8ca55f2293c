/*
 * Reads a number field either as a plain number or, when that fails, as a formula compiled and
 * evaluated without x, and then writes the value back in the field's display format.
 * TextToExtended does the plain parse. EvaluateNumberText tries it first and falls back to
 * CompileFormulaText and EvaluateAtX. The Edit and Combo wrappers read the control's text, pass it
 * through, and write it back.
 */
#include "engine/number_text.h"

#include "core/float_text.h"
#include "core/formula_records.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"

#include <QComboBox>
#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <string>

bool TextToExtended(const QString& S, Extended& X) {
    const QString t = S.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    int i = 0;
    const int n = static_cast<int>(t.size());
    // The text is copied to ASCII with '.' as the separator so std::from_chars reads it regardless
    // of locale; a '+' is dropped because from_chars does not accept one.
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') ascii += '-';
        ++i;
    }
    int digits = 0;
    while (i < n && t[i] >= u'0' && t[i] <= u'9')
        ascii += static_cast<char>(t[i++].unicode()), ++digits;
    if (i < n && t[i] == DecimalSep) {
        ascii += '.';
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ascii += static_cast<char>(t[i++].unicode()), ++digits;
    }
    // digits counts integer and fraction digits together, so ".5" passes while "-" or "." alone
    // fail.
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ascii += static_cast<char>(t[i++].unicode());
        int expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ascii += static_cast<char>(t[i++].unicode()), ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    long double value = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A value out of range comes back as an error from from_chars and leaves X unchanged.
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return false;
    X = value;
    return true;
}

namespace {

// The general format with 12 significant digits and an exponent of at least three digits
// ("0.666666666667", "1.5E-007"), as number fields show a computed value.
QString FieldText(Extended V) {
    QString t = FormatGeneral(V, 12, DecimalSep);
    const qsizetype e = t.indexOf(u'E');
    if (e < 0) return t;
    // digits is the index of the first exponent digit, after a '-' if there is one. Example:
    // "1.5E-7" has e = 3 and digits = 5, leaving one exponent digit, so two zeros are inserted to
    // give "1.5E-007".
    const qsizetype digits = e + 1 < t.size() && t[e + 1] == u'-' ? e + 2 : e + 1;
    while (t.size() - digits < 3) t.insert(digits, u'0');
    return t;
}

} // namespace

bool EvaluateNumberText(QString& S, Extended& V, bool ShowError) {
    const QString T = S.startsWith(u'=') ? S.mid(1) : S;
    if (TextToExtended(T, V)) return true;
    TTarvikfunction F;
    F.TextType = T;
    CompileFormulaText(F, KindExplicit);
    TValue R;
    // Stopped (Esc, F1, a close): the text stays as typed, to be evaluated again.
    if (EvaluateAtX(F, EmptyValue(1), false, 0, R) == EvalOutcome::Stopped) return false;
    bool ok = R.effective && std::isfinite(R.value);
    if (ok) {
        V = R.value;
    } else if (ShowError) {
        MsgBox(QStringLiteral("数値の形式が不正です"), TMsgDlgType::mtError, mbOK);
    }
    // Also reached on an undefined result, which writes the unchanged previous V back into S.
    S = FieldText(V);
    return ok;
}

bool EvaluateEditText(QLineEdit& Edit, Extended& V, bool ShowError) {
    QString s = Edit.text();
    const bool ok = EvaluateNumberText(s, V, ShowError);
    Edit.setText(s);
    return ok;
}

bool EvaluateComboText(QComboBox& Combo, Extended& V, bool ShowError) {
    QString s = Combo.currentText();
    const bool ok = EvaluateNumberText(s, V, ShowError);
    Combo.setCurrentText(s);
    return ok;
}
