#include "platform/in_place_copies.h"

#include "platform/file_disk_calls.h"
#include "platform/file_replace.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

ssize_t ReadKey(int fd, void* data, size_t size) {
    const auto& call = disk_calls::Calls().readKey;
    return call ? call(fd, data, size) : ::fgetxattr(fd, InPlaceAttribute, data, size);
}

// The user database's entry of `user`: its name and primary group.
struct TUserEntry {
    QByteArray name;
    gid_t group = 0;
};
std::optional<TUserEntry> UserEntry(uid_t user) {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(hint > 0 ? hint : 16384, Qt::Uninitialized);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), size_t(buffer.size()), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found) return std::nullopt;
    return TUserEntry{.name = found->pw_name, .group = found->pw_gid};
}

// Whether `user` is a member of `group`, as its primary group or one more.
bool Member(uid_t user, gid_t group) {
    if (const auto& call = disk_calls::Calls().member) return call(user, group);
    const std::optional<TUserEntry> entry = UserEntry(user);
    if (!entry) return false;
    if (entry->group == group) return true;
    int count = 64;
    QList<gid_t> groups(count);
    while (::getgrouplist(entry->name.constData(), entry->group, groups.data(), &count) < 0)
        groups.resize(count = std::max(count, int(groups.size()) * 2));
    return groups.first(count).contains(group);
}

// Opens the file named like an in-place copy at `path`, never through a link, nor waiting for a
// FIFO's writer.
int OpenCopyNamed(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    flags |= O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const auto& call = disk_calls::Calls().open;
    return call ? call(name.constData(), flags) : ::open(name.constData(), flags);
}

ssize_t ReadAt(int fd, void* data, size_t size, off_t offset) {
    const auto& call = disk_calls::Calls().read;
    return call ? call(fd, data, size, offset) : ::pread(fd, data, size, offset);
}

int RemovePath(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const auto& call = disk_calls::Calls().remove;
    return call ? call(name.constData()) : ::unlink(name.constData());
}

qint64 Nanoseconds(const struct statx_timestamp& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The state of the file at `path` (the file a link names), as FileStateOf tells it.
std::optional<TFileState> StateAt(const QString& path) {
    // Without O_NONBLOCK the opening of a FIFO waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<TFileState> state = FileStateOf(fd);
    ::close(fd);
    return state;
}

// The maker of the file `st` describes, as a copy of `file` is judged by.
TCopyMaker MakerOf(const struct stat& st, const TFileState& file) {
    return {.user = st.st_uid,
            .inFileGroup = st.st_uid != file.owner && Member(st.st_uid, file.group)};
}

TInPlaceCopyFile CopyFileOf(const QString& path, const struct stat& st) {
    const std::optional<TUserEntry> owner = UserEntry(st.st_uid);
    return {.path = path,
            .device = st.st_dev,
            .inode = st.st_ino,
            .owner = st.st_uid,
            .ownerName = owner ? QString::fromLocal8Bit(owner->name) : QString::number(st.st_uid),
            .changed = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                      st.st_mtim.tv_nsec / 1000000)};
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
// larger than `limit`: only its last bytes are read, and none of a larger file. Where it cannot be
// opened, the cause goes to *openError.
std::optional<TJudgedCopy> JudgedCopy(const QString& path, qint64 limit, int* openError = nullptr) {
    TJudgedCopy copy{.fd = TDescriptor(OpenCopyNamed(path, O_RDONLY))};
    if (copy.fd.get() < 0 && openError) *openError = errno;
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
    // The program's, but not one the removal may take.
    Kept,
    Removed,
    // Could not be removed, and is spent.
    Spent,
    // Could be neither removed nor spent, or was spent or an earlier version's already.
    Left,
};

// Whether the judged copy at `path` is one of `told`: the very file the user was told of.
bool Told(const QList<TInPlaceCopyFile>& told, const QString& path, const struct stat& st) {
    return std::any_of(told.begin(), told.end(), [&](const TInPlaceCopyFile& file) {
        return file.path == path && file.device == st.st_dev && file.inode == st.st_ino;
    });
}

// Removes `path` where it is an in-place copy of the file `named`, of a text no larger than
// `limit`: every such copy where `told` is none, else one of those, or one that is spent or an
// earlier version's. Spends one that cannot be removed where it may be written. Whether it is one
// of `told` goes to *wasTold.
TCopyRemoval RemoveCopy(const QString& named, const QString& path, qint64 limit,
                        const QList<TInPlaceCopyFile>* told = nullptr, bool* wasTold = nullptr) {
    if (!NamedAsTemporaryOf(named, path)) return TCopyRemoval::NotACopy;
    const std::optional<TJudgedCopy> copy = JudgedCopy(path, limit);
    if (!copy) return TCopyRemoval::NotACopy;
    const bool isTold = told && Told(*told, path, copy->st);
    if (wasTold) *wasTold = isTold;
    // A tied copy no one was told of may hold the only whole text of a write that did not finish:
    // it stays, its text unread.
    if (told && copy->end.tie && !isTold) return TCopyRemoval::Kept;
    if (!HashMatches(*copy)) return TCopyRemoval::NotACopy;
    // The very file judged, not one put at its name meanwhile.
    struct stat here {};
    if (::lstat(QFile::encodeName(path).constData(), &here) != 0 ||
        here.st_dev != copy->st.st_dev || here.st_ino != copy->st.st_ino)
        return TCopyRemoval::NotACopy;
    if (RemovePath(path) == 0 || errno == ENOENT) return TCopyRemoval::Removed;
    if (!copy->end.tie) return TCopyRemoval::Left;
    const TDescriptor written(OpenCopyNamed(path, O_WRONLY));
    if (written.get() < 0 || !disk_calls::SameFile(written.get(), copy->st) ||
        ::lseek(written.get(), off_t(copy->end.textSize), SEEK_SET) < 0)
        return TCopyRemoval::Left;
    qsizetype done = 0;
    if (disk_calls::WriteAll(written.get(), SpentInPlaceCopyMark(copy->end), done) != 0 ||
        disk_calls::Sync(written.get()) != 0)
        return TCopyRemoval::Left;
    return TCopyRemoval::Spent;
}

} // namespace

std::optional<TInPlaceCopyFile> InPlaceCopyFileAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return CopyFileOf(path, st);
}

std::optional<TFileState> FileStateOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    TFileState state{.device = st.st_dev,
                     .inode = st.st_ino,
                     .size = qint64(st.st_size),
                     .mode = st.st_mode & 07777,
                     .owner = st.st_uid,
                     .group = st.st_gid};
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        state.birth = Nanoseconds(sx.stx_btime);
    QByteArray key(InPlaceKeySize + 1, Qt::Uninitialized);
    const ssize_t n = ReadKey(fd, key.data(), size_t(key.size()));
    if (n >= 0)
        state.key = key.left(n);
    else if (errno == ERANGE)
        // A key longer than any of the program's: another's, which no copy holds.
        state.key = QByteArray();
    else if (errno == ENOTSUP)
        state.attributes = false;
    return state;
}

TInPlaceReport InPlaceReportOf(const QString& target) {
    const QString named = LinkedFile(target);
    const std::optional<TFileState> file = named.isEmpty() ? std::nullopt : StateAt(named);
    if (!file) return {};
    TInPlaceReport report{.unfinished = UnfinishedWriteInto(*file)};
    for (const QString& path : NamedAsTemporariesOf(named)) {
        int openError = 0;
        const std::optional<TJudgedCopy> copy =
            JudgedCopy(path, MaxInPlaceCopyTextBytes, &openError);
        if (copy && CopyOfUnfinishedWrite(copy->end, MakerOf(copy->st, *file), *file) &&
            HashMatches(*copy))
            report.offered << CopyFileOf(path, copy->st);
        struct stat st {};
        if (!copy && openError != 0 &&
            ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            MayHaveWritten(MakerOf(st, *file), *file))
            report.unreadable << CopyFileOf(path, st);
    }
    if (!report.unfinished || !report.offered.isEmpty()) report.unreadable.clear();
    return report;
}

QStringList InPlaceCopiesOf(const QString& target) {
    QStringList paths;
    for (const TInPlaceCopyFile& copy : InPlaceReportOf(target).offered) paths << copy.path;
    return paths;
}

std::optional<QByteArray> InPlaceCopyTextAt(const QString& target, const QString& path) {
    const QString named = LinkedFile(target);
    if (named.isEmpty() || !NamedAsTemporaryOf(named, path)) return std::nullopt;
    const std::optional<TFileState> file = StateAt(named);
    const std::optional<TJudgedCopy> copy = JudgedCopy(path, MaxInPlaceCopyTextBytes);
    if (!file || !copy || !CopyOfUnfinishedWrite(copy->end, MakerOf(copy->st, *file), *file))
        return std::nullopt;
    return TextOf(*copy);
}

bool RemoveInPlaceCopy(const QString& target, const QString& path) {
    const QString named = LinkedFile(target);
    return !named.isEmpty() &&
           RemoveCopy(named, path, MaxInPlaceCopyTextBytes) == TCopyRemoval::Removed;
}

QStringList RemoveToldInPlaceCopies(const QString& named, const QList<TInPlaceCopyFile>& told,
                                    qint64 limit) {
    QStringList left;
    for (const QString& path : NamedAsTemporariesOf(named)) {
        bool wasTold = false;
        const TCopyRemoval removal = RemoveCopy(named, path, limit, &told, &wasTold);
        if (wasTold && (removal == TCopyRemoval::Spent || removal == TCopyRemoval::Left))
            left << path;
    }
    return left;
}
