#include "platform/file_replace.h"

#include "platform/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// How a temporary file is named; the name alone could be a person's, so the attribute
// TemporaryAttribute, set on the file as it is made, is what marks it as the program's own.
constexpr char TemporaryMark[] = ".~";
constexpr int SuffixLength = 5;
// The mark of earlier versions, whose leftovers are still removed.
constexpr char LongTemporaryMark[] = ".~tarvik-";
constexpr int LongSuffixLength = 6;
// How long a temporary file may go unchanged before it counts as left behind by a crash: longer
// than any save takes.
constexpr qint64 LeftoverAgeMs = 5 * 60 * 1000;
constexpr char SuffixCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Links followed before a chain counts as a loop, as the system counts them.
constexpr int MaxLinks = 40;

TFileDiskCalls& DiskCalls() {
    static TFileDiskCalls calls;
    return calls;
}

ssize_t WriteSome(int fd, const char* data, size_t size) {
    const auto& call = DiskCalls().write;
    return call ? call(fd, data, size) : ::write(fd, data, size);
}

int Sync(int fd) {
    const auto& call = DiskCalls().sync;
    return call ? call(fd) : ::fsync(fd);
}

int ChangeMode(int fd, mode_t mode) {
    const auto& call = DiskCalls().chmod;
    return call ? call(fd, mode) : ::fchmod(fd, mode);
}

int ChangeOwner(int fd, uid_t owner, gid_t group) {
    const auto& call = DiskCalls().chown;
    return call ? call(fd, owner, group) : ::fchown(fd, owner, group);
}

// Gives the temporary the mode and owner of the file it replaces. A file system that keeps no
// modes or owners (FAT through FUSE), or an owner the user may not give, refuses with one of
// these: the data can be saved all the same. 0, or the error of another failure.
int CopyModeAndOwner(int fd, const struct stat& old) {
    const auto unsupported = [](int code) {
        return code == ENOSYS || code == EPERM || code == ENOTSUP;
    };
    // The owner first: a change of owner clears the set-user and set-group bits.
    if (ChangeOwner(fd, old.st_uid, old.st_gid) != 0 && !unsupported(errno)) return errno;
    if (ChangeMode(fd, old.st_mode & 07777) != 0 && !unsupported(errno)) return errno;
    return 0;
}

bool IsTemporarySuffix(QStringView suffix, int length) {
    if (suffix.size() != length) return false;
    for (const QChar c : suffix)
        if (c.unicode() > 0x7F || !QChar::isLetterOrNumber(c.unicode())) return false;
    return true;
}

QString RandomSuffix() {
    QString s(SuffixLength, Qt::Uninitialized);
    const int count = int(sizeof(SuffixCharacters)) - 1;
    for (QChar& c : s)
        c = QLatin1Char(SuffixCharacters[QRandomGenerator::global()->bounded(count)]);
    return s;
}

// `path` with its folder resolved to the folder's real path; as it is when the folder is missing.
QString WithRealFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder =
        slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
    char* real = ::realpath(QFile::encodeName(folder).constData(), nullptr);
    if (!real) return path;
    QString resolved = QFile::decodeName(real);
    std::free(real);
    if (!resolved.endsWith(u'/')) resolved += u'/';
    return resolved + path.mid(slash + 1);
}

} // namespace

QString LinkedFile(const QString& path, int* code) {
    QString name = WithRealFolder(path);
    for (int link = 0; link <= MaxLinks; ++link) {
        const QByteArray encoded = QFile::encodeName(name);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(encoded.constData(), target.data(), size_t(target.size()));
        if (n <= 0) return name;
        target.truncate(n);
        QString next = QFile::decodeName(target);
        if (!next.startsWith(u'/')) next = name.left(name.lastIndexOf(u'/') + 1) + next;
        name = WithRealFolder(next);
    }
    if (code) *code = ELOOP;
    return {};
}

QString FileBehindLink(const QString& path) {
    if (!QFileInfo(path).isSymLink()) return path;
    const QString end = LinkedFile(path);
    return end.isEmpty() ? path : end;
}

TFileReplacement::TFileReplacement(QString target) : target_(std::move(target)) {}

TFileReplacement::~TFileReplacement() {
    Discard();
}

void TFileReplacement::Discard() {
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

bool TFileReplacement::Fail(int code) {
    return Fail(FileErrorText(code));
}

bool TFileReplacement::Fail(const QString& text) {
    error_ = text;
    Discard();
    return false;
}

bool TFileReplacement::Write(const QByteArray& bytes) {
    Discard();
    error_.clear();
    // The links are followed to the file they name: it is replaced, beside it, and they stay.
    int loop = 0;
    const QString named = LinkedFile(target_, &loop);
    if (named.isEmpty()) return Fail(loop);
    target_ = named;
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return Fail(NotRegularFileText());
    // A file the user made read-only is not replaced.
    if (replacing && ::access(target.constData(), W_OK) != 0) return Fail(errno);

    // Made with the old file's permissions, the temporary is never more open than the file it
    // replaces, also where its mode cannot be copied.
    const mode_t permissions = replacing ? old.st_mode & 0777 : 0666;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QString name = target_ + QLatin1String(TemporaryMark) + RandomSuffix();
        fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    permissions);
        if (fd >= 0) {
            temporary_ = name;
            // Where the file system keeps no attributes the leftover of a crash just stays.
            ::fsetxattr(fd, TemporaryAttribute, "", 0, 0);
        } else if (errno != EEXIST)
            return Fail(errno);
    }
    if (fd < 0) return Fail(EEXIST);

    int code = replacing ? CopyModeAndOwner(fd, old) : 0;
    for (qsizetype done = 0; code == 0 && done < bytes.size();) {
        const ssize_t n = WriteSome(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            code = errno;
        else if (n == 0)
            code = ENOSPC;
    }
    if (code == 0 && Sync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    return code == 0 || Fail(code);
}

bool TFileReplacement::Commit() {
    if (temporary_.isEmpty()) return false;
    ::removexattr(QFile::encodeName(temporary_).constData(), TemporaryAttribute);
    if (::rename(QFile::encodeName(temporary_).constData(),
                 QFile::encodeName(target_).constData()) != 0)
        return Fail(errno);
    temporary_.clear();
    return true;
}

bool ReplaceFile(const QString& target, const QByteArray& bytes, QString* error) {
    TFileReplacement file(target);
    if (file.Write(bytes) && file.Commit()) return true;
    if (error) *error = file.ErrorText();
    return false;
}

bool RemoveFile(const QString& path, QString* error) {
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    if (error) *error = FileErrorText(errno);
    return false;
}

QString FileErrorText(int code) {
    switch (code) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません");
    case EACCES:
    case EPERM: return QStringLiteral("書き込みが許可されていません");
    case EROFS: return QStringLiteral("ディスクが読み取り専用です");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("保存先のフォルダがありません");
    case ENAMETOOLONG: return QStringLiteral("ファイルの名前が長すぎます");
    case ELOOP: return LinkChainTooLongText();
    default: return qt_error_string(code);
    }
}

void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten) {
    const QDateTime now = QFileInfo(justWritten).lastModified();
    const QString named = LinkedFile(target);
    if (!now.isValid() || named.isEmpty()) return;
    const qsizetype slash = named.lastIndexOf(u'/');
    const QString name = named.mid(slash + 1);
    QDir folder(named.left(std::max<qsizetype>(slash, 1)));
    const auto marked = [&name](const QString& entry, const char* mark, int length) {
        const QString prefix = name + QLatin1String(mark);
        return entry.startsWith(prefix) &&
               IsTemporarySuffix(QStringView(entry).mid(prefix.size()), length);
    };
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString file = entry.fileName();
        const QByteArray path = QFile::encodeName(entry.filePath());
        const bool own = (marked(file, TemporaryMark, SuffixLength) &&
                          ::lgetxattr(path.constData(), TemporaryAttribute, nullptr, 0) >= 0) ||
                         marked(file, LongTemporaryMark, LongSuffixLength);
        if (own && entry.lastModified().msecsTo(now) > LeftoverAgeMs) folder.remove(file);
    }
}

void SetFileDiskCalls(TFileDiskCalls calls) {
    DiskCalls() = std::move(calls);
}
