#include "core/message_dialog.h"

#include <utility>

namespace {
MsgBoxResponder& Responder() {
    static MsgBoxResponder responder;
    return responder;
}
} // namespace

void SetMsgBoxResponder(MsgBoxResponder responder) {
    Responder() = std::move(responder);
}

bool MsgBox(const QString& S, TMsgDlgType MsgType, TMsgDlgButtons Buttons) {
    const int result = Responder() ? Responder()(S, MsgType, Buttons) : mrOk;
    return result == mrOk || result == mrYes;
}
