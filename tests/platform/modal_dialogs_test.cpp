/*
 * Checks the seams that let a test replace modal dialog runs and the colour chooser with its own
 * functions, and that passing nullptr brings back the real behaviour. The first two tests clear
 * the seam they set before ending, so later tests see the defaults again. The last test checks
 * that an opacity set on a widget is read back as given.
 */
#include "platform/modal_dialogs.h"

#include <QDialog>
#include <QMetaObject>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ModalDialogs, ScriptedModalRunReturnsItsResultAndRestoresExec) {
    QDialog d;
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    QString seen;
    // The runner receives the dialog itself, so it can look at its children; the only QPushButton
    // child is the OK button made above.
    SetModalRunner([&](QDialog& dialog) {
        seen = dialog.findChild<QPushButton*>()->text();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(RunModal(d), QDialog::Accepted);
    EXPECT_EQ(seen, ok->text());
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(RunModal(d), QDialog::Rejected);
    SetModalRunner(nullptr);
    // With the runner gone exec() runs again; the dialog closes itself once the loop is up.
    QMetaObject::invokeMethod(
        &d, [&d] { d.done(42); }, Qt::QueuedConnection);
    EXPECT_EQ(RunModal(d), 42);
}

TEST(ModalDialogs, ColourChooserSeamKeepsTheColourOnCancel) {
    TColor c = 0x123456;
    SetColorChooser([](TColor&, QWidget*) { return false; });
    EXPECT_FALSE(ChooseColor(c, nullptr));
    EXPECT_EQ(c, 0x123456);
    SetColorChooser([](TColor& color, QWidget*) {
        color = 0x00FF00;
        return true;
    });
    EXPECT_TRUE(ChooseColor(c, nullptr));
    EXPECT_EQ(c, 0x00FF00);
    SetColorChooser(nullptr);
}

// A widget that was never given an opacity reads as fully opaque, 1.0.
TEST(ModalDialogs, OpacityIsRecordedOnTheWindow) {
    QWidget w;
    EXPECT_EQ(FormOpacity(&w), 1.0);
    SetFormOpacity(&w, 200.0 / 255.0);
    EXPECT_DOUBLE_EQ(FormOpacity(&w), 200.0 / 255.0);
}

} // namespace
