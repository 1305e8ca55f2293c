#include "platform/file_replace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What marks a temporary file as the program's own: no name a person gives a file carries it.
constexpr char TemporaryMark[] = ".~tarvik-";
constexpr int SuffixLength = 6;
// How long a temporary file may go unchanged before it counts as left behind by a crash: longer
// than any save takes.
constexpr qint64 LeftoverAgeMs = 5 * 60 * 1000;
constexpr char SuffixCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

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

bool IsTemporarySuffix(QStringView suffix) {
    if (suffix.size() != SuffixLength) return false;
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

} // namespace

TFileReplacement::TFileReplacement(QString target) : target_(std::move(target)) {}

TFileReplacement::~TFileReplacement() {
    Discard();
}

void TFileReplacement::Discard() {
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

bool TFileReplacement::Fail(int code) {
    error_ = FileErrorText(code);
    Discard();
    return false;
}

bool TFileReplacement::Write(const QByteArray& bytes) {
    Discard();
    error_.clear();
    // A link is followed: the file it names is replaced, and the link stays.
    const QFileInfo link(target_);
    if (link.isSymLink()) target_ = link.symLinkTarget();
    const QByteArray target = QFile::encodeName(target_);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return Fail(EISDIR);
    // A file the user made read-only is not replaced.
    if (replacing && ::access(target.constData(), W_OK) != 0) return Fail(errno);

    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const QString name = target_ + QLatin1String(TemporaryMark) + RandomSuffix();
        fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0666);
        if (fd >= 0)
            temporary_ = name;
        else if (errno != EEXIST)
            return Fail(errno);
    }
    if (fd < 0) return Fail(EEXIST);

    int code = 0;
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) code = errno;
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
    default: return qt_error_string(code);
    }
}

void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten) {
    const QDateTime now = QFileInfo(justWritten).lastModified();
    if (!now.isValid()) return;
    const QFileInfo file(target);
    const QString prefix = file.fileName() + QLatin1String(TemporaryMark);
    QDir folder = file.dir();
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(prefix) && IsTemporarySuffix(QStringView(name).mid(prefix.size())) &&
            entry.lastModified().msecsTo(now) > LeftoverAgeMs)
            folder.remove(name);
    }
}

void SetFileDiskCalls(TFileDiskCalls calls) {
    DiskCalls() = std::move(calls);
}
