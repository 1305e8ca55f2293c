#include "platform/file_disk_calls.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace {

TFileDiskCalls& DiskCalls() {
    static TFileDiskCalls calls;
    return calls;
}

ssize_t WriteSome(int fd, const char* data, size_t size) {
    const auto& call = DiskCalls().write;
    return call ? call(fd, data, size) : ::write(fd, data, size);
}

} // namespace

void SetFileDiskCalls(TFileDiskCalls calls) {
    DiskCalls() = std::move(calls);
}

namespace disk_calls {

const TFileDiskCalls& Calls() {
    return DiskCalls();
}

int WriteAll(int fd, const QByteArray& bytes, qsizetype& done) {
    // A short write continues from done, a write of zero bytes counts as a full disk, and an
    // interrupted call is retried.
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

int Sync(int fd) {
    const auto& call = Calls().sync;
    return call ? call(fd) : ::fsync(fd);
}

bool SameFile(int fd, const struct stat& st) {
    struct stat open {};
    // The same device and inode mean the same file.
    return ::fstat(fd, &open) == 0 && open.st_dev == st.st_dev && open.st_ino == st.st_ino;
}

} // namespace disk_calls
