// The one entry for every confirmation, warning and error of the program.
#pragma once

#include <QString>

#include <functional>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
using TMsgDlgButtons = unsigned;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Shows the message in the program's own modal dialog after its beep (the asterisk sound for a
// warning, the exclamation sound for an error, none otherwise); true when the user answered OK
// or Yes.
bool MsgBox(const QString& S, TMsgDlgType MsgType, TMsgDlgButtons Buttons);

// Tests answer messages through a responder instead of a modal dialog. It receives the text,
// type and buttons and returns the modal result. An empty responder restores the dialog.
using MsgBoxResponder = std::function<int(const QString&, TMsgDlgType, TMsgDlgButtons)>;
void SetMsgBoxResponder(MsgBoxResponder responder);

// The message beeps, by their system sound numbers (the asterisk and the exclamation sound).
constexpr unsigned kMsgBeepError = 48;
constexpr unsigned kMsgBeepWarning = 64;
// Plays a message beep. Tests replace the sound with a hook; an empty hook restores it.
void MessageBeep(unsigned kind);
using MsgBeepHook = std::function<void(unsigned kind)>;
void SetMsgBeepHook(MsgBeepHook hook);
