// The row objects place and show the controls they refer to: the value and integral rows with
// their offsets, integral rows greyed rather than hidden, and a point row moving between panels
// as it was shown.
#include "datapanel/row_image.h"
#include "datapanel/row_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(RowLists, ValueAndIntegralRowsPlaceTheirControls) {
    QWidget panel;
    TValueList v{new TRowImage(&panel), new QLabel(&panel), new QLineEdit(&panel), 0};
    v.SetTop(40);
    EXPECT_EQ(v.VImage->y(), 40);
    EXPECT_EQ(v.VEdit->y(), 40);
    EXPECT_EQ(v.Letter->y(), 43);

    TIntegralList i{new QLabel(&panel), 5, new QLineEdit(&panel), new QRadioButton(&panel),
                    new QRadioButton(&panel)};
    i.SetTop(60);
    EXPECT_EQ(i.Letter->y(), 63);
    EXPECT_EQ(i.VEdit->y(), 60);
    EXPECT_EQ(i.Dbtn->y(), 55);
    EXPECT_EQ(i.Sbtn->y(), 55);
    panel.show();
    i.Hide();
    for (QWidget* w : {static_cast<QWidget*>(i.Letter), static_cast<QWidget*>(i.VEdit),
                       static_cast<QWidget*>(i.Dbtn), static_cast<QWidget*>(i.Sbtn)}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isEnabled());
    }
    i.Show();
    EXPECT_TRUE(i.Sbtn->isEnabled());
    EXPECT_TRUE(i.Letter->isEnabled());
}

TEST(RowLists, APointRowMovesToAnotherPanelAsItWasShown) {
    QWidget points, curves;
    TYfxList2 r;
    r.Letter = new QToolButton(&points);
    r.YImage = new TRowImage(&points);
    r.Hide();
    r.SetParent(&curves);
    EXPECT_EQ(r.Letter->parentWidget(), &curves);
    EXPECT_EQ(r.YImage->parentWidget(), &curves);
    EXPECT_FALSE(r.YImage->isVisibleTo(&curves));
    r.Show();
    r.SetParent(&points);
    EXPECT_TRUE(r.Letter->isVisibleTo(&points));
    EXPECT_TRUE(r.YImage->isVisibleTo(&points));
    r.SetTop(30);
    EXPECT_EQ(r.Letter->y(), 30);
    EXPECT_EQ(r.YImage->y(), 30);
}

} // namespace
