/*
 * Tests the message dialog form and the MsgBox and ShowMsgForm calls. It checks how LayoutMessage
 * sets the caption, pictures, buttons and size for each dialog type, and how the modal dialog
 * answers clicks and keys. It also checks which types beep, and how the dialog's place is kept in
 * the shared MsgFormLeft and MsgFormTop globals and clamped into the screen's work area. A modal
 * call blocks, so each answer is scheduled beforehand with WhenShown. A ScriptedMessages object
 * instead answers MsgBox calls from its list and records each text, type and button set.
 */
#include "core/message_dialog.h"
#include "core/message_form.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs `act` on the message dialog once its modal loop is running.
void WhenShown(std::function<void(TMsgForm&)> act) {
    // A zero-delay single shot fires only once an event loop turns, which here is the modal loop
    // of the dialog just opened, so the active modal widget is that form.
    QTimer::singleShot(0, [act] {
        auto* form = dynamic_cast<TMsgForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        act(*form);
    });
}

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook collects beep kinds in place of sounding them, and the start place is set
        // inside the available area so each dialog opens on screen.
        SetMsgBeepHook([this](unsigned kind) { beeps.push_back(kind); });
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        MsgFormLeft = area.x() + 100;
        MsgFormTop = area.y() + 100;
    }
    // The hook captures this fixture, so it is removed before the fixture and its vector are
    // destroyed.
    void TearDown() override { SetMsgBeepHook(nullptr); }
    std::vector<unsigned> beeps;
};

TEST_F(MessageDialogTest, CaptionsPicturesAndButtons) {
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* caption;
        bool firstPicture, errorPicture, cancelShown;
        QStyle::StandardPixmap first; // what the first picture shows
    };
    // mtError hides the first picture and shows only the second, mtCustom shows both, and in every
    // case the first picture holds the icon named in the last column.
    const Case cases[] = {
        {TMsgDlgType::mtWarning, mbOK | mbCancel, "警告", true, false, true,
         QStyle::SP_MessageBoxWarning},
        {TMsgDlgType::mtError, mbOK, "エラー", false, true, false, QStyle::SP_MessageBoxWarning},
        {TMsgDlgType::mtInformation, mbOK, "お知らせ", true, false, false,
         QStyle::SP_MessageBoxInformation},
        {TMsgDlgType::mtConfirmation, mbYes | mbNo, "", true, false, true,
         QStyle::SP_MessageBoxQuestion},
        {TMsgDlgType::mtCustom, mbOK, "", true, true, false, // design state
         QStyle::SP_MessageBoxWarning},
    };
    for (const Case& c : cases) {
        TMsgForm form;
        form.LayoutMessage(QStringLiteral("ファイルの関連付けを削除します"), c.type, c.buttons);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(!form.Image1->isHidden(), c.firstPicture);
        EXPECT_EQ(form.Image1->pixmap().toImage(),
                  form.style()->standardIcon(c.first).pixmap(32, 32).toImage())
            << form.windowTitle().toStdString();
        EXPECT_EQ(!form.Image2->isHidden(), c.errorPicture);
        EXPECT_EQ(!form.Button2->isHidden(), c.cancelShown);
        // The button texts are the same whatever the button set; only whether Button2 is visible
        // changes.
        EXPECT_EQ(form.Button1->text(), QStringLiteral("O K"));
        EXPECT_EQ(form.Button2->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        EXPECT_EQ(form.Label1->text(), QStringLiteral("ファイルの関連付けを削除します"));
    }
}

TEST_F(MessageDialogTest, ShortMessageStaysWideEnoughForItsButtons) {
    TMsgForm one;
    one.LayoutMessage(QStringLiteral("x"), TMsgDlgType::mtError, mbOK);
    // A one-button form is 97 + 40 = 137 wide, with its button centred at x = (137 - 97) / 2 = 20.
    EXPECT_EQ(one.width(), 97 + 40);
    EXPECT_EQ(one.Button1->x(), (137 - 97) / 2); // centred
    TMsgForm two;
    two.LayoutMessage(QStringLiteral("x"), TMsgDlgType::mtWarning, mbOK | mbCancel);
    // Two buttons give 2 * 97 + 50 = 244, centred on 122 with 8 pixels either side: Button1 at 17,
    // Button2 at 130.
    EXPECT_EQ(two.width(), 2 * 97 + 50);
    EXPECT_EQ(two.Button1->x(), 122 - 97 - 8);
    EXPECT_EQ(two.Button2->x(), 122 + 8);
}

TEST_F(MessageDialogTest, LongMessageWidensAndSeveralLinesPushButtonsDown) {
    TMsgForm form;
    const QString line = QString(60, QChar(u'あ'));
    form.LayoutMessage(line, TMsgDlgType::mtWarning, mbOK);
    // A 60-character line widens the form to the label's right edge plus 20, while a single line
    // keeps the buttons at y = 64.
    EXPECT_EQ(form.width(), form.Label1->x() + form.Label1->width() + 20);
    EXPECT_EQ(form.Button1->y(), 64);
    form.LayoutMessage(QStringLiteral("1\n2\n3\n4\n5"), TMsgDlgType::mtWarning, mbOK);
    EXPECT_GE(form.Button1->y(), form.Label1->y() + form.Label1->height());
    // Five lines push the buttons below the label, but the form keeps 103 - 64 = 39 pixels under
    // them, so it grows by as much as they move.
    EXPECT_EQ(form.height() - form.Button1->y(), 103 - 64);
}

TEST_F(MessageDialogTest, AnswersOkCancelAndEsc) {
    WhenShown([](TMsgForm& f) { f.Button1->click(); });
    // MsgBox returns true for OK and false for Cancel, while ShowMsgForm returns the modal result
    // itself.
    EXPECT_TRUE(MsgBox(QStringLiteral("a"), TMsgDlgType::mtWarning, mbOK | mbCancel));
    WhenShown([](TMsgForm& f) { f.Button2->click(); });
    EXPECT_FALSE(MsgBox(QStringLiteral("b"), TMsgDlgType::mtWarning, mbOK | mbCancel));
    WhenShown([](TMsgForm& f) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
    });
    EXPECT_EQ(ShowMsgForm(QStringLiteral("c"), TMsgDlgType::mtWarning, mbOK | mbCancel), mrCancel);
    WhenShown([](TMsgForm& f) {
        // The check also passes when no widget has focus at all; Return sent to Button1 must close
        // with mrOk.
        EXPECT_TRUE(f.Button1->hasFocus() || QApplication::focusWidget() == nullptr);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.Button1, &enter);
    });
    EXPECT_EQ(ShowMsgForm(QStringLiteral("d"), TMsgDlgType::mtError, mbOK), mrOk);
}

TEST_F(MessageDialogTest, BeepsForWarningAndErrorOnly) {
    ScriptedMessages answers;
    MsgBox(QStringLiteral("w"), TMsgDlgType::mtWarning, mbOK);
    MsgBox(QStringLiteral("e"), TMsgDlgType::mtError, mbOK);
    MsgBox(QStringLiteral("i"), TMsgDlgType::mtInformation, mbOK);
    MsgBox(QStringLiteral("c"), TMsgDlgType::mtConfirmation, mbOK);
    // Only warning and error beep, in call order; information and confirmation add nothing.
    EXPECT_EQ(beeps, (std::vector<unsigned>{kMsgBeepWarning, kMsgBeepError}));
}

TEST_F(MessageDialogTest, RemembersWhereTheUserLeftIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint moved(area.x() + 40, area.y() + 30);
    // Moving the dialog before closing it stores the new place in the globals, and the next dialog
    // opens at that place.
    WhenShown([moved](TMsgForm& f) {
        f.move(moved);
        f.Button1->click();
    });
    MsgBox(QStringLiteral("a"), TMsgDlgType::mtInformation, mbOK);
    EXPECT_EQ(QPoint(MsgFormLeft, MsgFormTop), moved);
    QPoint shownAt;
    WhenShown([&shownAt](TMsgForm& f) {
        shownAt = f.pos();
        f.Button1->click();
    });
    MsgBox(QStringLiteral("b"), TMsgDlgType::mtInformation, mbOK);
    EXPECT_EQ(shownAt, moved);
}

TEST_F(MessageDialogTest, OffScreenPlaceIsClampedIntoTheWorkArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A stored place far right of and above the work area is pulled inside it, both for the shown
    // form and for the globals written back.
    MsgFormLeft = area.right() + 5000;
    MsgFormTop = area.top() - 5000;
    QRect shown;
    WhenShown([&shown](TMsgForm& f) {
        shown = f.geometry();
        f.Button1->click();
    });
    MsgBox(QStringLiteral("a"), TMsgDlgType::mtInformation, mbOK);
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_TRUE(area.contains(QPoint(MsgFormLeft, MsgFormTop)));

    const QRect box(0, 0, 1000, 800);
    // (-50, 900) with size 200 x 100 clamps x to 0 and y to 800 - 100 = 700; a place that fits is
    // kept; a form wider than the box goes to the top-left.
    EXPECT_EQ(ClampIntoArea({-50, 900}, {200, 100}, box), QPoint(0, 700));
    EXPECT_EQ(ClampIntoArea({300, 200}, {200, 100}, box), QPoint(300, 200));
    EXPECT_EQ(ClampIntoArea({900, -1}, {2000, 100}, box), QPoint(0, 0)); // larger: top-left
}

TEST_F(MessageDialogTest, ScriptedResponderAnswersAndRecordsEachMessage) {
    // The answers are used in call order: mrCancel makes the first MsgBox false and mrOk the
    // second true, and the third call, after both are used, still yields true.
    ScriptedMessages script{mrCancel, mrOk};
    EXPECT_FALSE(MsgBox(QStringLiteral("one"), TMsgDlgType::mtWarning, mbOK | mbCancel));
    EXPECT_TRUE(MsgBox(QStringLiteral("two"), TMsgDlgType::mtError, mbOK));
    EXPECT_TRUE(MsgBox(QStringLiteral("three"), TMsgDlgType::mtInformation, mbYes | mbNo));
    EXPECT_EQ(script.shown, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(script.types, (std::vector<TMsgDlgType>{TMsgDlgType::mtWarning, TMsgDlgType::mtError,
                                                      TMsgDlgType::mtInformation}));
    EXPECT_EQ(script.buttons, (std::vector<TMsgDlgButtons>{mbOK | mbCancel, mbOK, mbYes | mbNo}));
}

} // namespace
