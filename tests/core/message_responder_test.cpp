/*
 * Checks that a ScriptedMessages answer decides MsgBox's result, with mrOk agreeing and mrCancel
 * refusing, and that the shown text is recorded; the first responder is scoped so that it ends
 * before the second is made.
 */
#include "core/message_dialog.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

TEST(MessageResponder, ScriptedAnswersDecideAgreement) {
    {
        ScriptedMessages ok(mrOk);
        EXPECT_TRUE(
            MsgBox(QStringLiteral("保存しますか"), TMsgDlgType::mtConfirmation, mbOK | mbCancel));
        EXPECT_EQ(ok.shown, QStringList{QStringLiteral("保存しますか")});
    }
    ScriptedMessages cancel(mrCancel);
    EXPECT_FALSE(MsgBox(QStringLiteral("x"), TMsgDlgType::mtWarning, mbOK | mbCancel));
}
