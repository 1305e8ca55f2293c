#include "core/macro_store.h"

void TMacroCommandsub::Clear() {
    lines.clear();
    name.clear();
    TextType.clear();
    compiled = false;
    onparamtable.clear();
    visible = false;
    OnmouseupExec = false;
}

void Tmacrocommand::Init() {
    lastno = -1;
    for (int k = 0; k < MacroSubSlots; ++k) {
        if (!block[k]) block[k] = std::make_unique<TMacroCommandsub>();
        block[k]->Clear();
    }
}
