/*
 * Checks that a TFileDrop on a widget accepts a drag carrying URLs and, on the drop, hands its
 * callback only the local file paths, in their order, in one call. It refuses the drop and makes
 * no call when none of the URLs is local.
 */
#include "graphwindow/file_drop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// A drag is taken when it carries URLs; its drop hands on the local files among them, in their
// order, and is refused, handing on nothing, when none is local.
TEST(FileDrop, TakesDragsWithURLsAndHandsOnTheLocalFiles) {
    // An empty urls list makes the drag carry plain text only.
    struct Case {
        const char* name;
        QStringList urls;
        bool entered;
        QStringList files;
    } cases[] = {
        {"local files",
         {"file:///tmp/a.tvk", "file:///tmp/b.png"},
         true,
         {"/tmp/a.tvk", "/tmp/b.png"}},
        {"a web address among them",
         {"https://example.org/c.tvk", "file:///tmp/d.tvk"},
         true,
         {"/tmp/d.tvk"}},
        {"web addresses only", {"https://example.org/c.tvk"}, true, {}},
        {"text without URLs", {}, false, {}},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setAcceptDrops(true);
        QStringList dropped;
        // Counts the callback's calls, so a call with an empty list still fails the count check.
        int handed = 0;
        new TFileDrop(window, [&](const QStringList& files) {
            dropped = files;
            ++handed;
        });
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& u : c.urls) urls << QUrl(u);
        // The text is itself a local path, so this case shows that text without URLs is never
        // taken as a file.
        if (urls.isEmpty())
            data.setText(QStringLiteral("/tmp/a.tvk"));
        else
            data.setUrls(urls);

        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), c.entered) << c.name;
        // The drop is sent even after a refused enter, so a refused drag must also hand on
        // nothing.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        EXPECT_EQ(drop.isAccepted(), !c.files.isEmpty()) << c.name;
        EXPECT_EQ(dropped, c.files) << c.name;
        EXPECT_EQ(handed, c.files.isEmpty() ? 0 : 1) << c.name;
    }
}

} // namespace
