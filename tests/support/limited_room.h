// Little room for files, for the life of the object: either the disk is full after `room` more
// bytes (the program's file write stands in for the system's), or the system lets no file grow
// past `room` bytes (its file size limit, with the signal it sends ignored).
#pragma once

#include "platform/file_replace.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

enum class TLimit { FullDisk, FileSize };

class LimitedRoom {
public:
    // A full disk stands in for the other disk calls with `others`.
    LimitedRoom(TLimit limit, qint64 room, TFileDiskCalls others = {})
        : limit_(limit), room_(room) {
        if (limit_ == TLimit::FullDisk) {
            others.write = [this](int fd, const void* data, size_t size) -> ssize_t {
                if (room_ <= 0) {
                    errno = ENOSPC;
                    return -1;
                }
                const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t(room_)));
                if (n > 0) room_ -= n;
                return n;
            };
            SetFileDiskCalls(std::move(others));
            return;
        }
        getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = rlim_t(room);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~LimitedRoom() {
        if (limit_ == TLimit::FullDisk) {
            SetFileDiskCalls({});
            return;
        }
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    LimitedRoom(const LimitedRoom&) = delete;
    LimitedRoom& operator=(const LimitedRoom&) = delete;

private:
    TLimit limit_;
    qint64 room_;
    rlimit saved_{};
    void (*handler_)(int) = SIG_DFL;
};
