#include "graphwindow/graph_caption.h"

#include <gtest/gtest.h>

namespace {

// The caption names the project's file (not its folder, whatever dots the folder has) and marks
// a project read as Shift-JIS; without a project it is the window's first caption.
TEST(GraphCaption, TextForAProject) {
    const QString initial = QStringLiteral("TARVIK (first)");
    const struct {
        const char* path;
        TProjectEncoding encoding;
        const char* title;
        const char* application;
    } cases[] = {
        {"/home/u/授業/放物線.tvk", TProjectEncoding::Ansi, "TARVIK : 放物線.tvk(Shift-Jis)",
         "放物線.tvk"},
        {"/home/u/授業/放物線.tvk", TProjectEncoding::Utf16, "TARVIK : 放物線.tvk", "放物線.tvk"},
        {"/tmp/v1.2/circle", TProjectEncoding::Utf16, "TARVIK : circle", "circle"},
        {"", TProjectEncoding::Ansi, "TARVIK (first)", "TARVIK"},
    };
    for (const auto& c : cases) {
        const TCaptionText t = CaptionFor(QString::fromUtf8(c.path), c.encoding, initial);
        EXPECT_EQ(t.title, QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(t.applicationName, QString::fromUtf8(c.application)) << c.path;
    }
}

} // namespace
