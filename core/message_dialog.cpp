/*
 * MsgBox beeps for warnings and errors. It then asks the installed responder, or else the modal
 * form when a QApplication exists, or else answers cancel. The responder and the beep hook live in
 * function-local statics, created on first use.
 */
#include "core/message_dialog.h"

#include "core/message_form.h"
#include "platform/beep.h"

#include <QApplication>

#include <utility>

namespace {
MsgBoxResponder& Responder() {
    static MsgBoxResponder responder;
    return responder;
}

// A QCoreApplication without widgets, or no application at all, gives false, so no dialog is
// created.
bool HasGui() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

MsgBeepHook& BeepHook() {
    static MsgBeepHook hook;
    return hook;
}
} // namespace

void SetMsgBoxResponder(MsgBoxResponder responder) {
    Responder() = std::move(responder);
}

void SetMsgBeepHook(MsgBeepHook hook) {
    BeepHook() = std::move(hook);
}

void MessageBeep(unsigned kind) {
    if (BeepHook())
        BeepHook()(kind);
    else
        SystemBeep(kind);
}

bool MsgBox(const QString& S, TMsgDlgType MsgType, TMsgDlgButtons Buttons) {
    if (MsgType == TMsgDlgType::mtWarning)
        MessageBeep(kMsgBeepWarning);
    else if (MsgType == TMsgDlgType::mtError)
        MessageBeep(kMsgBeepError);
    // Without a window system nobody can answer: that counts as not agreed.
    const int result = Responder() ? Responder()(S, MsgType, Buttons)
                       : HasGui()  ? ShowMsgForm(S, MsgType, Buttons)
                                   : mrCancel;
    return result == mrOk || result == mrYes;
}
