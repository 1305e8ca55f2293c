// The formula keypad's keys as one table: caption, what the key inserts, its tag and hint.
#pragma once

#include "dialogs/keypad_line.h"

#include <QString>

#include <vector>

enum class KeyInsert {
    Text,      // the text as it stands
    CaretBack, // the text without blanks, then the caret back by the tag
    Template,  // the function template of the text with the tag as argument count
};

struct KeypadKey {
    QString name;    // the control's name
    QString caption; // empty for the keys that show a drawn glyph
    QString text;    // inserted text or template name
    KeyInsert insert = KeyInsert::Text;
    int tag = 0;
    QString hint; // status-bar text, already localised
};

// The geometry keys of the third page: function name, caption, key, argument count and hint.
struct GeometryKey {
    const char* name;
    const char* caption;
    const char* key;
    int tag;
    const char* hint;
};
extern const GeometryKey GeometryKeys[15];

// Every key, with captions, templates and hints for the current ListSep and DecimalSep.
std::vector<KeypadKey> KeypadKeyTable();
// The key of that control name, or nullptr.
const KeypadKey* FindKeypadKey(const std::vector<KeypadKey>& Keys, const QString& Name);
// A hint for the status bar: with a list separator other than "," every "," becomes ListSep,
// every "." DecimalSep, and the hint is marked as status-bar text only ("|" in front).
QString LocaliseHint(const QString& Hint);
// The hint of the logarithm key for the option LogMode.
QString LogKeyHint(int LogMode);
// Whether a key is shown: the conjugate key only with complex numbers on, the inner product
// and determinant keys only with them off; every other key always.
bool KeypadKeyVisible(const QString& Name, bool ComplexMode);
// The send key's caption: ending a definition when something is being defined (a label), else
// inserting for the markup menu's calculator (identity -5), else closing.
QString SendKeyCaption(bool HasLabel, int Identity);
// The key's insertion into the edit line.
void PressKeypadKey(KeypadLine& L, const KeypadKey& Key);
