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

QString DecodeShiftJis(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    QString out;
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    char buf[256];
    while (inLeft > 0) {
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(QStringView(reinterpret_cast<const char16_t*>(buf),
                               (sizeof buf - outLeft) / 2));
        if (r == std::size_t(-1) && errno != E2BIG) {
            // An undefined or cut-off sequence: one byte is replaced and the rest goes on.
            out.append(u'?');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
