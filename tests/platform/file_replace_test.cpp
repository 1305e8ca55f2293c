// Files replaced whole: which temporary files left beside a file count as the program's own
// leftovers, and how the cause of a failed write is put to the user.
#include "platform/file_replace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

void Put(const QString& path, const QDateTime& changed) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
}

// Only regular files of the program's mark for that very file go, and only once they have been
// left unchanged for longer than a save of another running copy could take.
TEST(LeftoverTemporaries, OnlyOwnMarkedFilesLeftLongEnough) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    // An hour ahead, so that the folder and the link made now are old enough to go if they could.
    const QDateTime now = QDateTime::currentDateTime().addSecs(3600);
    Put(target, now);
    // A few minutes: longer than a save takes, and not so long that the leftovers pile up.
    constexpr qint64 Limit = 5 * 60 * 1000;
    const struct {
        const char* name;
        qint64 age; // before the file just written
        bool removed;
    } cases[] = {
        {"lesson.tvk.~tarvik-AbCdEf", Limit + 1, true},
        {"lesson.tvk.~tarvik-000000", 24 * 3600 * 1000, true},
        {"lesson.tvk.~tarvik-x1Y2z3", Limit, false},
        {"lesson.tvk.~tarvik-q9W8e7", 0, false},
        {"lesson.tvk.~tarvik-r5T4y3", -60 * 1000, false}, // a clock ahead
        {"lesson.tvk.~tarvik-AbCdE", Limit + 1, false},
        {"lesson.tvk.~tarvik-AbCdEfG", Limit + 1, false},
        {"lesson.tvk.~tarvik-AbC-Ef", Limit + 1, false},
        {"lesson.tvk.~tarvik-ÄbCdEf", Limit + 1, false},
        {"lesson.tvk.~Tarvik-AbCdEf", Limit + 1, false},
        {"lesson.tvk.AbCdEf", Limit + 1, false}, // an earlier naming, or a person's
        {"lesson.tvk.backup", Limit + 1, false},
        {"other.tvk.~tarvik-AbCdEf", Limit + 1, false},
        {"x.lesson.tvk.~tarvik-AbCdEf", Limit + 1, false},
        {"lesson.tvq.~tarvik-AbCdEf", Limit + 1, false},
    };
    for (const auto& c : cases) Put(dir.filePath(QString::fromUtf8(c.name)), now.addMSecs(-c.age));
    ASSERT_TRUE(QDir(dir.path()).mkdir("lesson.tvk.~tarvik-Folder"));
    ASSERT_TRUE(
        QFile::link(dir.filePath("lesson.tvk.backup"), dir.filePath("lesson.tvk.~tarvik-LinkAB")));

    RemoveLeftoverTemporaries(target, target);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~tarvik-Folder")).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~tarvik-LinkAB")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));

    // Without a file just written there is no time to measure by: nothing goes.
    RemoveLeftoverTemporaries(target, dir.filePath("missing.tvk"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("lesson.tvk.~tarvik-x1Y2z3")));
}

// The common causes of a failed write are named in the program's words, the rest in the
// system's.
TEST(FileErrorText, CommonCausesInTheProgramsWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOSPC, "ディスクの空き容量が足りません"}, {EDQUOT, "ディスクの空き容量が足りません"},
        {EACCES, "書き込みが許可されていません"},   {EPERM, "書き込みが許可されていません"},
        {EROFS, "ディスクが読み取り専用です"},      {ENOENT, "保存先のフォルダがありません"},
        {ENOTDIR, "保存先のフォルダがありません"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
    for (const int code : {EFBIG, EIO, EISDIR})
        EXPECT_EQ(FileErrorText(code), qt_error_string(code));
}

} // namespace
