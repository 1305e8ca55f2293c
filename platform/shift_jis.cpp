#include "platform/shift_jis.h"

#include <cerrno>
#include <iconv.h>

QByteArray EncodeShiftJis(QStringView text, std::vector<int>* byteCounts) {
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    const bool open = cd != iconv_t(-1);
    QByteArray out;
    if (byteCounts) byteCounts->assign(std::size_t(text.size()), 0);
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                          text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        char in[4];
        for (qsizetype k = 0; k < units; ++k) {
            const char16_t u = text[i + k].unicode();
            in[2 * k] = char(u & 0xFF);
            in[2 * k + 1] = char(u >> 8);
        }
        char buf[8];
        char* inPtr = in;
        char* outPtr = buf;
        std::size_t inLeft = std::size_t(units) * 2, outLeft = sizeof buf;
        qsizetype n = 0;
        if (open && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0)
            n = outPtr - buf;
        else if (text[i].unicode() < 0x80 && !pair)
            buf[0] = char(text[i].unicode()), n = 1;
        if (n == 0) {
            if (open) iconv(cd, nullptr, nullptr, nullptr, nullptr);
            buf[0] = '?';
            n = 1;
        }
        out.append(buf, n);
        if (byteCounts) (*byteCounts)[std::size_t(i)] = int(n);
        i += units;
    }
    if (open) iconv_close(cd);
    return out;
}

namespace {

// The decoder of a thread, opened on its first use and kept: opening one allocates its tables
// and looks its modules up each time.
class TShiftJisDecoder {
public:
    TShiftJisDecoder() : cd_(iconv_open("UTF-16LE", "CP932")) {}
    ~TShiftJisDecoder() {
        if (ok()) iconv_close(cd_);
    }
    TShiftJisDecoder(const TShiftJisDecoder&) = delete;
    TShiftJisDecoder& operator=(const TShiftJisDecoder&) = delete;
    bool ok() const { return cd_ != iconv_t(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

QString DecodeShiftJis(const QByteArray& bytes) {
    thread_local const TShiftJisDecoder decoder;
    if (!decoder.ok()) return QString::fromLatin1(bytes);
    iconv_t cd = decoder.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte gives at most one UTF-16 unit, decoded or replaced: the text is decoded straight
    // into storage of that size, grown only should the converter ever need more.
    QString out(bytes.size(), Qt::Uninitialized);
    qsizetype done = 0;
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    const auto room = [&](qsizetype units) {
        if (out.size() - done < units) out.resize(done + units + qsizetype(inLeft));
    };
    while (inLeft > 0) {
        char* const start = reinterpret_cast<char*>(out.data() + done);
        char* outPtr = start;
        std::size_t outLeft = std::size_t(out.size() - done) * 2;
        const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        done += (outPtr - start) / 2;
        if (r == std::size_t(-1) && error == E2BIG) {
            room(out.size() - done + 2);
        } else if (r == std::size_t(-1)) {
            // An undefined or cut-off sequence: one byte is replaced and the rest goes on.
            room(1);
            out[done++] = u'?';
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    out.truncate(done);
    return out;
}
