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

int ChangeMode(int fd, mode_t mode) {
    const auto& call = disk_calls::Calls().chmod;
    return call ? call(fd, mode) : ::fchmod(fd, mode);
}

int ChangeOwner(int fd, uid_t owner, gid_t group) {
    const auto& call = disk_calls::Calls().chown;
    return call ? call(fd, owner, group) : ::fchown(fd, owner, group);
}

int Mark(int fd) {
    const auto& call = disk_calls::Calls().mark;
    return call ? call(fd) : ::fsetxattr(fd, TemporaryAttribute, "", 0, 0);
}

int StatOf(int fd, struct stat* st) {
    const auto& call = disk_calls::Calls().stat;
    return call ? call(fd, st) : ::fstat(fd, st);
}

int Rename(const char* from, const char* to) {
    const auto& call = disk_calls::Calls().rename;
    return call ? call(from, to) : ::rename(from, to);
}

int PutKey(int fd, const QByteArray& key) {
    const auto& call = disk_calls::Calls().key;
    return call ? call(fd, key)
                : ::fsetxattr(fd, InPlaceAttribute, key.constData(), size_t(key.size()), 0);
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

QByteArray RandomKey() {
    QByteArray key(InPlaceKeySize, Qt::Uninitialized);
    for (char& c : key) c = char(QRandomGenerator::system()->bounded(256));
    return key;
}

} // namespace

bool NamedAsTemporaryOf(const QString& named, const QString& path) {
    const QString prefix = named + QLatin1String(TemporaryMark);
    const QString real = WithRealFolder(path);
    return real.startsWith(prefix) &&
           IsTemporarySuffix(QStringView(real).mid(prefix.size()), SuffixLength);
}

QStringList NamedAsTemporariesOf(const QString& named) {
    QStringList names;
    const QFileInfoList entries =
        QDir(FolderOf(named))
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& entry : entries)
        if (NamedAsTemporaryOf(named, entry.filePath())) names << entry.filePath();
    return names;
}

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
    left_.clear();
    kept_.reset();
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
    if (code == 0) code = disk_calls::WriteAll(fd, bytes, done);
    if (code == 0 && disk_calls::Sync(fd) != 0) code = errno;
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
        if (!disk_calls::SameFile(old_, old)) return Fail(ReplacedMeanwhileText());
        bytes_ = bytes;
    }
    const struct stat& result = inPlace ? old : made;
    access_ = TFileAccess{result.st_mode & 0777, result.st_uid, result.st_gid};
    size_ = bytes.size();
    return true;
}

bool TFileReplacement::Commit() {
    if (temporary_.isEmpty()) return false;
    if (!(old_ >= 0 ? WriteInPlace() : TakeName())) return false;
    // The file at the name is whole again and carries no key: no copy beside it is offered any
    // more.
    const QString named = LinkedFile(target_);
    if (!named.isEmpty())
        left_ =
            RemoveToldInPlaceCopies(named, rules_.told, std::max(MaxInPlaceCopyTextBytes, size_));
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
    if (::lstat(QFile::encodeName(target_).constData(), &named) != 0 ||
        !disk_calls::SameFile(old_, named))
        return Fail(ReplacedMeanwhileText());
    const std::optional<TFileState> file = FileStateOf(old_);
    if (!file) return Fail(errno);
    // The key of this write goes on the file before its copy is kept: a kill between leaves a key
    // no copy holds. Where the file system keeps no attributes the copy is tied without it.
    TInPlaceTie tie{.device = quint64(file->device),
                    .inode = quint64(file->inode),
                    .birth = file->birth,
                    .oldSize = file->size,
                    .key = RandomKey(),
                    .keyOnFile = file->attributes};
    // Wherever the file system keeps attributes the opening knows the copy by this key alone: a
    // file it cannot be put on is not written in place.
    if (tie.keyOnFile && PutKey(old_, tie.key) != 0) return Fail(errno);
    // Once the file is whole the key goes; a write that ends before its first byte gives the file
    // back the key it had, so that the copy of an earlier write broken off in it stays offered.
    const auto takeKeyOff = [this, &tie, &file](bool whole) {
        if (!tie.keyOnFile) return;
        if (whole || !file->key)
            ::fremovexattr(old_, InPlaceAttribute);
        else
            PutKey(old_, *file->key);
    };
    int code = KeepCopy(tie);
    // The key on the disk with the copy, before the first byte in place.
    if (code == 0 && tie.keyOnFile && disk_calls::Sync(old_) != 0) code = errno;
    if (code != 0) {
        takeKeyOff(false);
        return Fail(code);
    }
    qsizetype done = 0;
    code = disk_calls::WriteAll(old_, bytes_, done);
    if (code == 0 && ::ftruncate(old_, bytes_.size()) != 0) code = errno;
    if (code == 0 && disk_calls::Sync(old_) != 0) code = errno;
    // Whole: no copy is the copy of a write into it that did not finish.
    if (code == 0 || done == 0) takeKeyOff(code == 0);
    if (::close(old_) != 0 && code == 0) code = errno;
    old_ = -1;
    if (code != 0 && done == 0) return Fail(code);
    if (code != 0) {
        error_ = FileErrorText(code) + QStringLiteral("\n保存する内容は次のファイルに残っています\n") +
                 temporary_;
        // Its saver is told of it by this failure: a later save of the file may remove it.
        kept_ = InPlaceCopyFileAt(temporary_);
        temporary_.clear();
        Discard();
        return false;
    }
    Discard();
    return true;
}

int TFileReplacement::KeepCopy(const TInPlaceTie& tie) {
    // From the first byte in place on the temporary is the only whole copy: it takes the mark of
    // an in-place copy tied to the file, which the next opening finds, and loses the temporary's,
    // so that no later save removes it while the file may be cut short. All of it is on the disk,
    // its name too, before the write in place begins.
    const int fd = ::open(QFile::encodeName(temporary_).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    qsizetype done = 0;
    int code = disk_calls::WriteAll(fd, InPlaceCopyMark(bytes_, tie), done);
    if (code == 0 && ::fremovexattr(fd, TemporaryAttribute) != 0 && errno != ENODATA &&
        !Unsupported(errno))
        code = errno;
    if (code == 0 && disk_calls::Sync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) return code;
    const int folder = ::open(QFile::encodeName(FolderOf(temporary_)).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    if (disk_calls::Sync(folder) != 0 && errno != EINVAL) code = errno;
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
