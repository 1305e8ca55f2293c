// Answers every MsgBox with a fixed result and keeps the texts shown, for the life of the object.
#pragma once

#include "core/message_dialog.h"

#include <QStringList>

class ScriptedMessages {
public:
    explicit ScriptedMessages(int answer = mrOk) {
        SetMsgBoxResponder([this, answer](const QString& s, TMsgDlgType, TMsgDlgButtons) {
            shown << s;
            return answer;
        });
    }
    ~ScriptedMessages() { SetMsgBoxResponder(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    QStringList shown;
};
