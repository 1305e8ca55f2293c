#include "platform/file_replace.h"

#include "platform/in_place_copy.h"
#include "platform/regular_file.h"

#include <QCryptographicHash>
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

int PutKey(int fd, const QByteArray& key) {
    const auto& call = DiskCalls().key;
    return call ? call(fd, key)
                : ::fsetxattr(fd, InPlaceAttribute, key.constData(), size_t(key.size()), 0);
}

// Opens the file named like an in-place copy at `path`, never through a link, nor waiting for a
// FIFO's writer.
int OpenCopyNamed(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    flags |= O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const auto& call = DiskCalls().open;
    return call ? call(name.constData(), flags) : ::open(name.constData(), flags);
}

ssize_t ReadAt(int fd, void* data, size_t size, off_t offset) {
    const auto& call = DiskCalls().read;
    return call ? call(fd, data, size, offset) : ::pread(fd, data, size, offset);
}

int RemovePath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const auto& call = DiskCalls().remove;
    return call ? call(name.constData()) : ::unlink(name.constData());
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

// Whether `path` is named as an in-place copy of the file `named` (its folder resolved), beside it.
bool NamedAsCopyOf(const QString& named, const QString& path) {
    const QString prefix = named + QLatin1String(TemporaryMark);
    const QString real = WithRealFolder(path);
    return real.startsWith(prefix) &&
           IsTemporarySuffix(QStringView(real).mid(prefix.size()), SuffixLength);
}

// The regular files beside the file `named` that are named like its in-place copies, the newest
// first. Nothing of them is read.
QStringList CopyNamesBeside(const QString& named) {
    QStringList names;
    const QFileInfoList entries =
        QDir(FolderOf(named))
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& entry : entries)
        if (NamedAsCopyOf(named, entry.filePath())) names << entry.filePath();
    return names;
}

QByteArray RandomKey() {
    QByteArray key(InPlaceKeySize, Qt::Uninitialized);
    for (char& c : key) c = char(QRandomGenerator::system()->bounded(256));
    return key;
}

qint64 Nanoseconds(const struct statx_timestamp& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The state of the file `fd` is open on, or of the one at `path` (the file a link names): a
// regular file only; none, with errno set, for anything else.
std::optional<TFileState> StateOf(int fd, const QString& path = {}) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(name.constData(), &st)) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    TFileState state{.device = st.st_dev, .inode = st.st_ino, .size = qint64(st.st_size)};
    struct statx sx {};
    if ((fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx)
                 : ::statx(AT_FDCWD, name.constData(), 0, STATX_BTIME, &sx)) == 0 &&
        (sx.stx_mask & STATX_BTIME))
        state.birth = Nanoseconds(sx.stx_btime);
    QByteArray key(InPlaceKeySize + 1, Qt::Uninitialized);
    const ssize_t n =
        fd >= 0 ? ::fgetxattr(fd, InPlaceAttribute, key.data(), size_t(key.size()))
                : ::getxattr(name.constData(), InPlaceAttribute, key.data(), size_t(key.size()));
    // A key of another length, which the attribute's size tells, is still another write's key.
    if (n >= 0 || errno == ERANGE) state.key = key.left(std::max<ssize_t>(n, 0));
    return state;
}

std::optional<TFileState> StateAt(const QString& path) {
    return StateOf(-1, path);
}

// Whether the copy ending in `end` is the copy of a write into the file of state `file` that did
// not finish: tied to that file, which still carries that write's key (or none, where the file
// system keeps no attributes) and is no larger than the write could have left it.
bool Offerable(const TInPlaceCopyEnd& end, const TFileState& file) {
    if (!end.tie) return false;
    const TInPlaceTie& tie = *end.tie;
    if (tie.device != quint64(file.device) || tie.inode != quint64(file.inode)) return false;
    // A file made since at the same inode number.
    if (tie.birth != 0 && file.birth != 0 && tie.birth != file.birth) return false;
    if (file.size > std::max(tie.oldSize, end.textSize)) return false;
    return tie.keyOnFile ? file.key == tie.key : !file.key;
}

// A descriptor closed with its holder.
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    TDescriptor(TDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TDescriptor& operator=(TDescriptor&&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads `size` bytes at `offset`; 0, or the error (EIO where the file ends before).
int ReadAllAt(int fd, char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ReadAt(fd, data, size_t(size), off_t(offset));
        if (n > 0) {
            data += n;
            size -= n;
            offset += n;
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// A file named like a copy, judged from its end, and held open.
struct TJudgedCopy {
    TDescriptor fd;
    struct stat st {};
    TInPlaceCopyEnd end;
};

// The regular file at `path` (no link) that ends in a copy's mark of its length, of a text no
// larger than `limit`: only its last bytes are read, and none of a larger file.
std::optional<TJudgedCopy> JudgedCopy(const QString& path, qint64 limit) {
    TJudgedCopy copy{.fd = TDescriptor(OpenCopyNamed(path, O_RDONLY))};
    if (copy.fd.get() < 0 || ::fstat(copy.fd.get(), &copy.st) != 0 || !S_ISREG(copy.st.st_mode))
        return std::nullopt;
    const qint64 size = copy.st.st_size;
    if (size > limit + InPlaceCopyEndSize()) return std::nullopt;
    QByteArray end(std::min<qint64>(size, InPlaceCopyEndSize()), Qt::Uninitialized);
    if (end.isEmpty() || ReadAllAt(copy.fd.get(), end.data(), end.size(), size - end.size()) != 0)
        return std::nullopt;
    const std::optional<TInPlaceCopyEnd> judged = InPlaceCopyEndOf(end, size);
    if (!judged || judged->textSize > limit) return std::nullopt;
    copy.end = *judged;
    return copy;
}

// Whether the judged copy's text has the hash its mark gives: read a piece at a time.
bool HashMatches(const TJudgedCopy& copy) {
    constexpr qint64 Piece = qint64(1) << 20;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(std::min(Piece, copy.end.textSize), Qt::Uninitialized);
    for (qint64 at = 0; at < copy.end.textSize; at += Piece) {
        const qint64 size = std::min(Piece, copy.end.textSize - at);
        if (ReadAllAt(copy.fd.get(), piece.data(), size, at) != 0) return false;
        hash.addData(QByteArrayView(piece).first(size));
    }
    return hash.result() == copy.end.hash;
}

// The judged copy's text, where its hash matches.
std::optional<QByteArray> TextOf(const TJudgedCopy& copy) {
    QByteArray text(copy.end.textSize, Qt::Uninitialized);
    if (ReadAllAt(copy.fd.get(), text.data(), text.size(), 0) != 0 ||
        QCryptographicHash::hash(text, QCryptographicHash::Sha256) != copy.end.hash)
        return std::nullopt;
    return text;
}

enum class TCopyRemoval {
    NotACopy,
    Removed,
    // Could not be removed, and is spent.
    Spent,
    // Could be neither removed nor spent, or was spent or an earlier version's already.
    Left,
};

// Removes `path` where it is an in-place copy of the file `named`, of a text no larger than
// `limit`, tied to it or not; spends one that cannot be removed where it may be written. What the
// copy's end told goes to *end.
TCopyRemoval RemoveCopy(const QString& named, const QString& path, qint64 limit,
                        std::optional<TInPlaceCopyEnd>* end = nullptr) {
    if (!NamedAsCopyOf(named, path)) return TCopyRemoval::NotACopy;
    const std::optional<TJudgedCopy> copy = JudgedCopy(path, limit);
    if (!copy || !HashMatches(*copy)) return TCopyRemoval::NotACopy;
    if (end) *end = copy->end;
    // The very file judged, not one put at its name meanwhile.
    struct stat here {};
    if (::lstat(QFile::encodeName(path).constData(), &here) != 0 ||
        here.st_dev != copy->st.st_dev || here.st_ino != copy->st.st_ino)
        return TCopyRemoval::NotACopy;
    if (RemovePath(path) == 0 || errno == ENOENT) return TCopyRemoval::Removed;
    if (!copy->end.tie) return TCopyRemoval::Left;
    const TDescriptor written(OpenCopyNamed(path, O_WRONLY));
    if (written.get() < 0 || !SameFile(written.get(), copy->st) ||
        ::lseek(written.get(), off_t(copy->end.textSize), SEEK_SET) < 0)
        return TCopyRemoval::Left;
    qsizetype done = 0;
    if (WriteAll(written.get(), SpentInPlaceCopyMark(copy->end), done) != 0 ||
        Sync(written.get()) != 0)
        return TCopyRemoval::Left;
    return TCopyRemoval::Spent;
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
    before_.reset();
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
    if (replacing) before_ = StateAt(target_);
    size_ = bytes.size();
    return true;
}

bool TFileReplacement::Commit() {
    if (temporary_.isEmpty()) return false;
    // Judged by the file as Write found it, as the commit leaves no copy of it offered.
    const std::optional<TFileState> before = before_;
    if (!(old_ >= 0 ? WriteInPlace() : TakeName())) return false;
    RemoveCopies(before);
    return true;
}

void TFileReplacement::RemoveCopies(const std::optional<TFileState>& before) {
    // The file at the name is whole again: every in-place copy of it that a broken-off write left
    // beside it holds an older text. One that stays is spent where it can be, and offered no more
    // in any case, as the file at the name no longer carries its key; those that were offered
    // until now are named.
    const QString named = LinkedFile(target_);
    if (named.isEmpty()) return;
    const qint64 limit = std::max(MaxInPlaceCopyTextBytes, size_);
    for (const QString& path : CopyNamesBeside(named)) {
        std::optional<TInPlaceCopyEnd> end;
        const TCopyRemoval removal = RemoveCopy(named, path, limit, &end);
        if ((removal == TCopyRemoval::Spent || removal == TCopyRemoval::Left) && before &&
            Offerable(*end, *before))
            left_ << path;
    }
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
    const std::optional<TFileState> file = StateOf(old_);
    if (!file) return Fail(errno);
    // The key of this write goes on the file before its copy is kept: a kill between leaves a key
    // no copy holds. Where the file system keeps no attributes the copy is tied without it.
    TInPlaceTie tie{.device = quint64(file->device),
                    .inode = quint64(file->inode),
                    .birth = file->birth,
                    .oldSize = file->size,
                    .key = RandomKey(),
                    .keyOnFile = true};
    if (PutKey(old_, tie.key) != 0) {
        if (!Unsupported(errno) && errno != EACCES) return Fail(errno);
        tie.keyOnFile = false;
    }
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
    if (code == 0 && tie.keyOnFile && Sync(old_) != 0) code = errno;
    if (code != 0) {
        takeKeyOff(false);
        return Fail(code);
    }
    qsizetype done = 0;
    code = WriteAll(old_, bytes_, done);
    if (code == 0 && ::ftruncate(old_, bytes_.size()) != 0) code = errno;
    if (code == 0 && Sync(old_) != 0) code = errno;
    // Whole: no copy is the copy of a write into it that did not finish.
    if (code == 0 || done == 0) takeKeyOff(code == 0);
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

int TFileReplacement::KeepCopy(const TInPlaceTie& tie) {
    // From the first byte in place on the temporary is the only whole copy: it takes the mark of
    // an in-place copy tied to the file, which the next opening finds, and loses the temporary's,
    // so that no later save removes it while the file may be cut short. All of it is on the disk,
    // its name too, before the write in place begins.
    const int fd = ::open(QFile::encodeName(temporary_).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    qsizetype done = 0;
    int code = WriteAll(fd, InPlaceCopyMark(bytes_, tie), done);
    if (code == 0 && ::fremovexattr(fd, TemporaryAttribute) != 0 && errno != ENODATA &&
        !Unsupported(errno))
        code = errno;
    if (code == 0 && Sync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) return code;
    const int folder = ::open(QFile::encodeName(FolderOf(temporary_)).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    if (Sync(folder) != 0 && errno != EINVAL) code = errno;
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

QStringList InPlaceCopiesOf(const QString& target) {
    const QString named = LinkedFile(target);
    const std::optional<TFileState> file = named.isEmpty() ? std::nullopt : StateAt(named);
    if (!file) return {};
    QStringList copies;
    for (const QString& path : CopyNamesBeside(named)) {
        std::optional<TJudgedCopy> copy = JudgedCopy(path, MaxInPlaceCopyTextBytes);
        if (copy && Offerable(copy->end, *file) && HashMatches(*copy)) copies << path;
    }
    return copies;
}

std::optional<QByteArray> InPlaceCopyTextAt(const QString& target, const QString& path) {
    const QString named = LinkedFile(target);
    if (named.isEmpty() || !NamedAsCopyOf(named, path)) return std::nullopt;
    const std::optional<TFileState> file = StateAt(named);
    std::optional<TJudgedCopy> copy = JudgedCopy(path, MaxInPlaceCopyTextBytes);
    if (!file || !copy || !Offerable(copy->end, *file)) return std::nullopt;
    return TextOf(*copy);
}

bool RemoveInPlaceCopy(const QString& target, const QString& path) {
    const QString named = LinkedFile(target);
    return !named.isEmpty() &&
           RemoveCopy(named, path, MaxInPlaceCopyTextBytes) == TCopyRemoval::Removed;
}

void SetFileDiskCalls(TFileDiskCalls calls) {
    DiskCalls() = std::move(calls);
}
