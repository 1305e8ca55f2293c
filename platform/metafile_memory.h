// libuemf builds a metafile in memory and at its finish writes it to the file its start opened,
// closing that file without looking at the result: a disk that filled up on the last part would
// pass unnoticed. The writers start it on a file that takes anything, put a memory stream in that
// file's place, and take the finished metafile's bytes from the stream.
#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

inline constexpr char kMetafileSink[] = "/dev/null";

class TMetafileMemory {
public:
    TMetafileMemory() = default;
    // By now the stream is closed: by libuemf's finish, or by the writer after a failure.
    ~TMetafileMemory() { std::free(data_); }
    TMetafileMemory(const TMetafileMemory&) = delete;
    TMetafileMemory& operator=(const TMetafileMemory&) = delete;

    // Closes the file libuemf opened and puts the stream in its place; false when no stream
    // can be made.
    bool TakeOver(FILE*& file) {
        std::fclose(file);
        file = open_memstream(&data_, &size_);
        return file != nullptr;
    }
    // The finished metafile, once libuemf's finish closed the stream.
    QByteArray Bytes() const { return QByteArray(data_, qsizetype(size_)); }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
};
