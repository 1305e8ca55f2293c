/*
 * Opens a path for reading only when it names a regular file, returning the cause as a
 * TFileOpening and, when asked for, text for the user. The descriptor is opened without blocking
 * and its type is checked on that descriptor. Only then is it handed to QFile, which closes it
 * from then on.
 */
#include "platform/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileOpening OpenRegularFile(const QString& path, QFile& file, QString* error) {
    const auto refuse = [error](TFileOpening why, const QString& text) {
        if (error) *error = text;
        return why;
    };
    // Without O_NONBLOCK the opening of a FIFO waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) return refuse(TFileOpening::Missing, qt_error_string(code));
        return refuse(TFileOpening::Failed,
                      code == ELOOP ? LinkChainTooLongText() : qt_error_string(code));
    }
    struct stat st {};
    // The type is checked on the open descriptor rather than on the path, so the object tested is
    // the one that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(TFileOpening::NotRegular, NotRegularFileText());
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(TFileOpening::Failed, file.errorString());
    }
    return TFileOpening::Opened;
}

QString NotRegularFileText() {
    return QStringLiteral("通常のファイルではありません");
}

QString LinkChainTooLongText() {
    return QStringLiteral("リンクの連なりが長すぎます");
}
