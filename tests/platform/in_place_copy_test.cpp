// The in-place copy a write in place keeps beside a file: only a file of the copy's name whose
// content carries the whole mark of its text counts as one, is found and may be removed; a
// person's file named like it, or the copy's text changed by a byte, is neither.
#include "platform/file_replace.h"
#include "platform/in_place_copy.h"
#include "tests/support/file_content.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void Put(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

TEST(InPlaceCopies, OnlyAWholeMarkedCopyOfTheFilesNameCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    const QByteArray text = "\xFF\xFE" "lesson text";
    const QByteArray copy = text + InPlaceCopyMark(text);
    QByteArray changed = copy;
    changed[3] = 'X';
    const struct {
        const char* name;
        QByteArray content;
        bool own;
    } cases[] = {
        {"lesson.tvk.~AbCdE", copy, true},
        {"lesson.tvk.~Notes", "teacher's notes", false},
        {"lesson.tvk.~Teach", text, false},
        {"lesson.tvk.~Chgd1", changed, false},
        {"lesson.tvk.~Short", copy.mid(1), false},
        {"lesson.tvk.~Longr", "x" + copy, false},
        {"lesson.tvk.~Markd", copy.chopped(1), false},
        {"lesson.tvk.~Extra", copy + "x", false},
        {"lesson.tvk.~AbCd", copy, false},
        {"lesson.tvk.~AbCdEf", copy, false},
        {"lesson.tvk.~Ab-dE", copy, false},
        {"other.tvk.~AbCdE", copy, false},
        {"lesson.tvk~AbCdE", copy, false},
    };
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const auto& c : cases) {
        QFile f(dir.filePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.content), c.content.size());
    }
    // A link of a copy's name to a whole copy is no copy of the program's.
    ASSERT_EQ(::symlink("lesson.tvk.~AbCdE",
                        QFile::encodeName(dir.filePath("lesson.tvk.~Linkd")).constData()),
              0);

    EXPECT_EQ(InPlaceCopiesOf(target), QStringList{dir.filePath("lesson.tvk.~AbCdE")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(InPlaceCopyTextAt(target, path).has_value(), c.own);
        EXPECT_EQ(RemoveInPlaceCopy(target, path), c.own);
        EXPECT_EQ(QFile::exists(path), !c.own);
        if (!c.own) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
        }
    }
    EXPECT_FALSE(RemoveInPlaceCopy(target, dir.filePath("lesson.tvk.~Linkd")));
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~Linkd")).isSymLink());
    EXPECT_EQ(InPlaceCopyText(copy), text);

    // A replacement of the file that finishes removes every copy of it, and nothing else.
    for (const auto& c : cases) Put(dir.filePath(c.name), c.content);
    Put(dir.filePath("lesson.tvk.~Secnd"), copy);
    QString error;
    ASSERT_TRUE(ReplaceFile(target, "new text", &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("lesson.tvk.~Secnd")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.own);
        if (!c.own) EXPECT_EQ(Content(dir.filePath(c.name)), c.content);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~Linkd")).isSymLink());
}

} // namespace
