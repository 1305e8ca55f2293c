// Answers every MsgBox instead of the modal dialog and keeps what was shown, for the life of
// the object. Answers are taken in turn from the list; the last one repeats.
#pragma once

#include "core/message_dialog.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

class ScriptedMessages {
public:
    explicit ScriptedMessages(int answer = mrOk) : ScriptedMessages({answer}) {}
    ScriptedMessages(std::initializer_list<int> answers) : answers_(answers) {
        SetMsgBoxResponder([this](const QString& s, TMsgDlgType type, TMsgDlgButtons buttons) {
            shown << s;
            types.push_back(type);
            this->buttons.push_back(buttons);
            const std::size_t i = std::min<std::size_t>(shown.size() - 1, answers_.size() - 1);
            return answers_.empty() ? mrOk : answers_[i];
        });
    }
    ~ScriptedMessages() { SetMsgBoxResponder(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    QStringList shown;
    std::vector<TMsgDlgType> types;
    std::vector<TMsgDlgButtons> buttons;

private:
    std::vector<int> answers_;
};
