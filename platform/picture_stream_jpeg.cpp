// A JPEG decoded row by row into the picture for views through libjpeg, its bytes read from the
// file as libjpeg asks for them. A JPEG of several scans (progressive), which libjpeg holds whole
// as coefficients until its last scan, is read only when they fit their limit and the reading
// with them its bound.
#include "platform/picture_stream.h"

#include "platform/jpeg_scans.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <functional>
#include <vector>

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegMessage(j_common_ptr) {}

// libjpeg's progress reports, which end the reading once it is told to stop, or once it has come
// to more scans than a JPEG may have, whatever their count before the reading found.
struct StopOnProgress {
    jpeg_progress_mgr manager{};
    const std::function<bool()>* stopped = nullptr;
    bool stop = false;
    bool tooManyScans = false;
};

void ProgressMonitor(j_common_ptr cinfo) {
    auto* progress = reinterpret_cast<StopOnProgress*>(cinfo->progress);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMostJpegScans)
        progress->tooManyScans = true;
    else if (*progress->stopped && (*progress->stopped)())
        progress->stop = true;
    else
        return;
    cinfo->err->error_exit(cinfo);
}

// libjpeg's input, read from a device a buffer at a time. The device's end reads as the end of
// the picture, as libjpeg's own sources read it, so that a file cut short shows what it holds.
struct DeviceSource {
    jpeg_source_mgr manager{};
    QIODevice* device = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(64 * 1024);
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = static_cast<DeviceSource*>(cinfo->client_data);
    qint64 n = source->device->read(reinterpret_cast<char*>(source->buffer.data()),
                                    qint64(source->buffer.size()));
    if (n <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        n = 2;
    }
    source->manager.next_input_byte = source->buffer.data();
    source->manager.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* source = cinfo->src;
    if (count <= 0) return;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        source->fill_input_buffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= std::size_t(count);
}

void TermSource(j_decompress_ptr) {}

// A row of CMYK (inverted, as the files hold it) turned into BGRA in place, as Qt's reader turns
// it: each colour scaled by the black.
void CmykToBgra(JSAMPLE* row, JDIMENSION width) {
    auto* out = reinterpret_cast<QRgb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const JSAMPLE* p = row + std::size_t(x) * 4;
        const int k = p[3];
        out[x] = qRgb(k * p[0] / 255, k * p[1] / 255, k * p[2] / 255);
    }
}

bool JpegRows(jpeg_decompress_struct& cinfo, JpegError& error, std::vector<JSAMPLE>& row, bool cmyk,
              TViewPictureBuilder& into) {
    if (setjmp(error.jump)) return false;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
        if (cmyk) CmykToBgra(row.data(), cinfo.output_width);
        into.Row(y, reinterpret_cast<const QRgb*>(row.data()));
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// The bytes libjpeg holds for a picture of several scans (progressive, or one scan a component),
// whose coefficients it keeps whole until the last scan: each component's blocks, rounded up to
// its sampling, of 64 coefficients. 0 for a picture of one scan, decoded row by row.
std::int64_t JpegWholeBytes(jpeg_decompress_struct& cinfo) {
    if (!jpeg_has_multiple_scans(&cinfo)) return 0;
    const auto up = [](std::int64_t n, std::int64_t m) { return (n + m - 1) / m * m; };
    std::int64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        bytes += up(comp.width_in_blocks, comp.h_samp_factor) *
                 up(comp.height_in_blocks, comp.v_samp_factor) * std::int64_t(sizeof(JBLOCK));
    }
    return bytes;
}

// Reads the header and sets the decoding up for BGRA rows, or CMYK rows for a CMYK picture;
// false when it cannot.
bool JpegSetUp(jpeg_decompress_struct& cinfo, JpegError& error, bool* cmyk,
               std::int64_t* wholeBytes) {
    if (setjmp(error.jump)) return false;
    jpeg_read_header(&cinfo, TRUE);
    *cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = *cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    *wholeBytes = JpegWholeBytes(cinfo);
    return true;
}

} // namespace

TPictureForView StreamJpeg(QIODevice& file, std::int64_t heldBytes, QSize size, QSize largest,
                           const TStreamLimits& limits, TPictureRefusal* why,
                           const std::function<bool()>& stopped) {
    if (DecoderRoom(heldBytes, size, largest, limits) < 0 || !file.seek(0)) return {};
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegExit;
    error.manager.output_message = JpegMessage;
    jpeg_create_decompress(&cinfo);
    DeviceSource source;
    source.device = &file;
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInput;
    source.manager.skip_input_data = SkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    cinfo.src = &source.manager;
    cinfo.client_data = &source;
    StopOnProgress progress;
    progress.manager.progress_monitor = ProgressMonitor;
    progress.stopped = &stopped;
    cinfo.progress = &progress.manager;
    TPictureForView result;
    bool cmyk = false;
    std::int64_t wholeBytes = 0;
    if (JpegSetUp(cinfo, error, &cmyk, &wholeBytes) &&
        QSize(int(cinfo.image_width), int(cinfo.image_height)) == size) {
        const std::int64_t readingBytes =
            wholeBytes + heldBytes + PictureForViewBytes(size, largest);
        const auto tooLarge = [&](std::int64_t bytes, std::int64_t limit) {
            if (why) *why = {TPictureRefusal::Cause::DecodingTooLarge, 0, size, bytes, limit};
        };
        if (wholeBytes > limits.coefficientBytes) {
            tooLarge(wholeBytes, limits.coefficientBytes);
        } else if (wholeBytes > 0 && readingBytes > limits.scansReadingBytes) {
            tooLarge(readingBytes, limits.scansReadingBytes);
        } else {
            std::vector<JSAMPLE> row(std::size_t(size.width()) * 4);
            TViewPictureBuilder builder(size, largest);
            if (builder.Ok() && JpegRows(cinfo, error, row, cmyk, builder)) result = builder.Take();
        }
    }
    if (progress.tooManyScans && why) *why = {TPictureRefusal::Cause::TooManyScans, 0, size, 0, 0};
    if (progress.stop && why) *why = {TPictureRefusal::Cause::Stopped, 0, {}, 0, 0};
    jpeg_destroy_decompress(&cinfo);
    return result;
}
