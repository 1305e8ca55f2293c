#include "platform/file_replace.h"

#include "platform/in_place_copy.h"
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

// Writes all of bytes, counting in done what went. 0, or the error.
int WriteAll(int fd, const QByteArray& bytes, qsizetype& done) {
    while (done < bytes.size()) {
        const ssize_t n = WriteSome(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return ENOSPC;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

int Mark(int fd) {
    const auto& call = DiskCalls().mark;
    return call ? call(fd) : ::fsetxattr(fd, TemporaryAttribute, "", 0, 0);
}

int StatOf(int fd, struct stat* st) {
    const auto& call = DiskCalls().stat;
    return call ? call(fd, st) : ::fstat(fd, st);
}

int Rename(const char* from, const char* to) {
    const auto& call = DiskCalls().rename;
    return call ? call(from, to) : ::rename(from, to);
}

// A file system that keeps no modes or owners (FAT through FUSE), or an owner the user may not
// give, refuses with one of these: the data can be saved all the same.
bool Unsupported(int code) {
    return code == ENOSYS || code == EPERM || code == ENOTSUP;
}

// Gives the file the owner and group, or the group alone where the user may give only that.
// 0, or the error of another failure.
int TakeOwner(int fd, uid_t owner, gid_t group) {
    if (ChangeOwner(fd, owner, group) == 0) return 0;
    if (!Unsupported(errno)) return errno;
    if (ChangeOwner(fd, uid_t(-1), group) == 0 || Unsupported(errno)) return 0;
    return errno;
}

// Gives the temporary an owner, a group and a mode as far as the file system and the user's rights
// allow. 0, or the error of another failure.
int TakeAccess(int fd, mode_t mode, uid_t owner, gid_t group) {
    // The owner first: a change of owner clears the set-user and set-group bits.
    if (const int code = TakeOwner(fd, owner, group)) return code;
    // A group other than the one the file was to have is given nothing.
    struct stat st {};
    if (StatOf(fd, &st) != 0) return errno;
    if (st.st_gid != group) mode &= ~mode_t(070);
    if (ChangeMode(fd, mode) != 0 && !Unsupported(errno)) return errno;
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

// The folder `path` lies in.
QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
}

// `path` with its folder resolved to the folder's real path; as it is when the folder is missing.
QString WithRealFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    char* real = ::realpath(QFile::encodeName(FolderOf(path)).constData(), nullptr);
    if (!real) return path;
    QString resolved = QFile::decodeName(real);
    std::free(real);
    if (!resolved.endsWith(u'/')) resolved += u'/';
    return resolved + path.mid(slash + 1);
}

// Whether the open file `fd` is the one `st` describes.
bool SameFile(int fd, const struct stat& st) {
    struct stat open {};
    return ::fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino;
}

QString ReplacedMeanwhileText() {
    return QStringLiteral("保存の間に別のファイルがこの名前になりました");
}

// What the link at `path` holds; empty when it is none.
QString LinkText(const QString& path) {
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(),
                                 size_t(target.size()));
    return n > 0 ? QFile::decodeName(target.left(n)) : QString();
}

// Makes the temporary for `target` beside it with `permissions`, into *name. Where the file system
// can make a file without a name it is marked before it is named, so that no moment leaves it
// named and unmarked; elsewhere it is marked right after it is made. Where the file system keeps
// no attributes the leftover of a crash just stays. The descriptor, or -1 with errno set.
int MakeTemporary(const QString& target, mode_t permissions, QString* name) {
    const int flags = O_WRONLY | O_CLOEXEC;
    const int unnamed =
        ::open(QFile::encodeName(FolderOf(target)).constData(), O_TMPFILE | flags, permissions);
    if (unnamed >= 0) {
        Mark(unnamed);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate = target + QLatin1String(TemporaryMark) + RandomSuffix();
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                         QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0) {
                *name = candidate;
                return unnamed;
            }
            if (errno != EEXIST) break;
        }
        // Named the other way, which also gives the cause of a failure.
        ::close(unnamed);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = target + QLatin1String(TemporaryMark) + RandomSuffix();
        const int fd = ::open(QFile::encodeName(candidate).constData(), flags | O_CREAT | O_EXCL,
                              permissions);
        if (fd >= 0) {
            Mark(fd);
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

QString LinkedFile(const QString& path, int* code) {
    QString name = WithRealFolder(path);
    for (int link = 0; link <= MaxLinks; ++link) {
        const QByteArray encoded = QFile::encodeName(name);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        QString next = LinkText(name);
        if (next.isEmpty()) return name;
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

std::optional<TFileAccess> FileAccessOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return TFileAccess{st.st_mode & 0777, st.st_uid, st.st_gid};
}

QString LinkEnd(const QString& path) {
    const QString end = LinkedFile(path);
    return end.isEmpty() ? LinkText(path) : end;
}

TFileReplacement::TFileReplacement(QString target, TReplacementRules rules)
    : target_(std::move(target)), rules_(rules) {}

TFileReplacement::~TFileReplacement() {
    Discard();
}

void TFileReplacement::Discard() {
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    if (old_ >= 0) ::close(old_);
    old_ = -1;
    bytes_.clear();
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
    access_.reset();
    const bool follow = rules_.links == TLinkAtName::Follow;
    if (follow) {
        int loop = 0;
        const QString named = LinkedFile(target_, &loop);
        if (named.isEmpty()) return Fail(loop);
        target_ = named;
    }
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool standing = (follow ? ::stat : ::lstat)(target.constData(), &old) == 0;
    // A link left standing at the name is replaced itself, as a new file.
    const bool replacing = standing && !S_ISLNK(old.st_mode);
    if (replacing && !S_ISREG(old.st_mode)) return Fail(NotRegularFileText());
    // A file the user made read-only is not replaced.
    if (replacing && ::access(target.constData(), W_OK) != 0) return Fail(errno);

    // Made with the permissions it ends with, or fewer, the temporary is never more open than
    // that, also where its mode cannot be set.
    const mode_t limit = rules_.modeLimit & (rules_.like ? rules_.like->mode : 0777) & 0777;
    const mode_t permissions = replacing ? old.st_mode & limit : rules_.like ? limit : 0666 & limit;
    // Made without group bits where they wait for the group: until it has it, its group is the
    // user's own.
    const bool takesAccess = replacing || rules_.like;
    const int fd =
        MakeTemporary(target_, takesAccess ? permissions & ~mode_t(070) : permissions, &temporary_);
    if (fd < 0) return Fail(errno);

    int code = 0;
    if (replacing)
        code = TakeAccess(fd, (old.st_mode & 07000) | permissions, old.st_uid, old.st_gid);
    else if (rules_.like)
        code = TakeAccess(fd, permissions, rules_.like->owner, rules_.like->group);
    qsizetype done = 0;
    if (code == 0) code = WriteAll(fd, bytes, done);
    if (code == 0 && Sync(fd) != 0) code = errno;
    struct stat made {};
    if (code == 0 && StatOf(fd, &made) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) return Fail(code);
    // A file whose owner or group the new one could not take stays the one it is: held open from
    // here on, so that the commit writes into that very file.
    const bool inPlace = replacing && (made.st_uid != old.st_uid || made.st_gid != old.st_gid);
    if (inPlace) {
        old_ = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (old_ < 0) return Fail(errno);
        if (!SameFile(old_, old)) return Fail(ReplacedMeanwhileText());
        bytes_ = bytes;
    }
    const struct stat& result = inPlace ? old : made;
    access_ = TFileAccess{result.st_mode & 0777, result.st_uid, result.st_gid};
    return true;
}

bool TFileReplacement::Commit() {
    if (temporary_.isEmpty()) return false;
    if (!(old_ >= 0 ? WriteInPlace() : TakeName())) return false;
    // The file at the name is whole again: every in-place copy of it that a broken-off write left
    // beside it holds an older text.
    for (const QString& copy : InPlaceCopiesOf(target_)) RemoveInPlaceCopy(target_, copy);
    return true;
}

bool TFileReplacement::TakeName() {
    const QByteArray target = QFile::encodeName(target_);
    if (Rename(QFile::encodeName(temporary_).constData(), target.constData()) != 0)
        return Fail(errno);
    temporary_.clear();
    // Marked until it has the name: a kill before leaves a marked temporary, after it the file
    // whole.
    ::lremovexattr(target.constData(), TemporaryAttribute);
    return true;
}

bool TFileReplacement::WriteInPlace() {
    struct stat named {};
    if (::lstat(QFile::encodeName(target_).constData(), &named) != 0 || !SameFile(old_, named))
        return Fail(ReplacedMeanwhileText());
    if (const int code = KeepCopy()) return Fail(code);
    qsizetype done = 0;
    int code = WriteAll(old_, bytes_, done);
    if (code == 0 && ::ftruncate(old_, bytes_.size()) != 0) code = errno;
    if (code == 0 && Sync(old_) != 0) code = errno;
    if (::close(old_) != 0 && code == 0) code = errno;
    old_ = -1;
    if (code != 0 && done == 0) return Fail(code);
    if (code != 0) {
        error_ = FileErrorText(code) + QStringLiteral("\n保存する内容は次のファイルに残っています\n") +
                 temporary_;
        temporary_.clear();
        Discard();
        return false;
    }
    Discard();
    return true;
}

int TFileReplacement::KeepCopy() {
    // From the first byte in place on the temporary is the only whole copy: it takes the mark of
    // an in-place copy, which the next opening finds, and loses the temporary's, so that no later
    // save removes it while the file may be cut short. All of it is on the disk, its name too,
    // before the write in place begins.
    const int fd = ::open(QFile::encodeName(temporary_).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    qsizetype done = 0;
    int code = WriteAll(fd, InPlaceCopyMark(bytes_), done);
    if (code == 0 && ::fremovexattr(fd, TemporaryAttribute) != 0 && errno != ENODATA &&
        !Unsupported(errno))
        code = errno;
    if (code == 0 && Sync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) return code;
    const int folder = ::open(QFile::encodeName(FolderOf(temporary_)).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    if (::fsync(folder) != 0 && errno != EINVAL) code = errno;
    ::close(folder);
    return code;
}

bool ReplaceFile(const QString& target, const QByteArray& bytes, QString* error,
                 TReplacementRules rules) {
    TFileReplacement file(target, rules);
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

void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten,
                               TLinkAtName links) {
    const QDateTime now = QFileInfo(justWritten).lastModified();
    const QString named =
        links == TLinkAtName::Follow ? LinkedFile(target) : WithRealFolder(target);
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

namespace {

// What `path` holds, up to `limit` bytes; none where it cannot be read whole.
std::optional<QByteArray> ContentOf(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// The text of the program's in-place copy at `path`; none for any other file.
std::optional<QByteArray> CopyTextAt(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return std::nullopt;
    constexpr qint64 Limit = qint64(1) << 30;
    const std::optional<QByteArray> bytes = ContentOf(path, Limit);
    return bytes ? InPlaceCopyText(*bytes) : std::nullopt;
}

// Whether `path` is named as an in-place copy of the file `named` (its folder resolved), beside it.
bool NamedAsCopyOf(const QString& named, const QString& path) {
    const QString prefix = named + QLatin1String(TemporaryMark);
    const QString real = WithRealFolder(path);
    return real.startsWith(prefix) &&
           IsTemporarySuffix(QStringView(real).mid(prefix.size()), SuffixLength);
}

} // namespace

QStringList InPlaceCopiesOf(const QString& target) {
    const QString named = LinkedFile(target);
    if (named.isEmpty()) return {};
    const QDir folder(FolderOf(named));
    QStringList copies;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& entry : entries)
        if (NamedAsCopyOf(named, entry.filePath()) && CopyTextAt(entry.filePath()))
            copies << entry.filePath();
    return copies;
}

std::optional<QByteArray> InPlaceCopyTextAt(const QString& target, const QString& path) {
    const QString named = LinkedFile(target);
    if (named.isEmpty() || !NamedAsCopyOf(named, path)) return std::nullopt;
    return CopyTextAt(path);
}

bool RemoveInPlaceCopy(const QString& target, const QString& path) {
    return InPlaceCopyTextAt(target, path) && RemoveFile(path);
}

void SetFileDiskCalls(TFileDiskCalls calls) {
    DiskCalls() = std::move(calls);
}
