/*
 * Reads an EMF or WMF file back into a ReadBack by walking its records and repeating the
 * object-table bookkeeping a player does. Each create record goes through ObjectTable::Create,
 * which gives the object an index in ReadBack::objects and maps its slot to that index. Selects
 * point the selection of the object's kind at that index, SaveDC and RestoreDC push and pop copies
 * of the selection, and each drawing record is stored with the pen, brush and font indexes
 * selected at that moment. Misuses of the table become strings in ReadBack::faults, and read is
 * set only when the end-of-file record is reached.
 */
#include "tests/support/metafile_readback.h"

#include "platform/metafile_records.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <uemf.h>
#include <uwmf.h>

namespace {

// Copies with memcpy because record fields sit at any byte offset in the file buffer, where a cast
// and dereference could be misaligned; sizeof(T) bytes must be readable at `at`.
template <class T> T Get(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Packs the colour as 0x00BBGGRR whatever the struct's byte order: red 0x12, green 0x34 and blue
// 0x56 give 0x563412.
uint32_t Colour(U_COLORREF c) {
    return uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16;
}

// A bottom-up 32-bit device-independent bitmap: header, then the pixels at `bits`.
QImage Dib(const char* header, const char* bits) {
    const auto h = Get<U_BITMAPINFOHEADER>(header);
    // Any other depth, or a zero or negative size, gives a null QImage rather than a guess at the
    // layout.
    if (h.biBitCount != 32 || h.biWidth <= 0 || h.biHeight <= 0) return {};
    QImage img(h.biWidth, h.biHeight, QImage::Format_RGB32);
    // Stored rows run bottom-up, so stored row y lands on image row height-1-y; with a height of
    // 3, stored row 0 becomes image row 2. Rows are width*4 bytes, and 32-bit rows never need
    // padding.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(img.scanLine(img.height() - 1 - y), bits + std::size_t(y) * img.width() * 4,
                    std::size_t(img.width()) * 4);
    return img;
}

// The object table of a player, with the saved selections of SaveDC.
class ObjectTable {
public:
    explicit ObjectTable(ReadBack& out) : out(out) {}

    void Create(uint32_t slot, ReadObject object) {
        // Check comes first, so two creates in a row report the first one as never selected.
        Check();
        // A duplicate slot is only reported; the new object still takes over the slot's mapping.
        if (live.count(slot)) Fault("object made in the occupied slot " + std::to_string(slot));
        live[slot] = int(out.objects.size());
        out.objects.push_back(std::move(object));
        out.maxLive = std::max(out.maxLive, int(live.size()));
        // Arms the rule that the next record must select this slot; any other record clears it
        // with a fault.
        pending = int64_t(slot);
    }

    void Select(uint32_t slot) {
        // Select skips Check because it is the one record allowed to follow a create; a select of
        // a different slot is reported here instead.
        if (pending >= 0 && uint32_t(pending) != slot)
            Fault("slot " + std::to_string(pending) + " made, then slot " + std::to_string(slot) +
                  " selected");
        pending = -1;
        const auto it = live.find(slot);
        // An unknown slot leaves the selection unchanged.
        if (it == live.end()) return Fault("select of the empty slot " + std::to_string(slot));
        // Only the selection of the object's own kind is replaced.
        selected[out.objects[std::size_t(it->second)].kind] = it->second;
    }

    void SelectStock(uint32_t stock) {
        Check();
        ReadObject o;
        // Clears the stock bit to get the stock index, then sorts it by range: 0 to 5 are brushes,
        // 6 to 8 pens, anything higher a font, so index 7 gives a pen.
        const uint32_t i = stock & ~U_STOCK_OBJECT;
        o.kind = i <= 5 ? ReadObject::Brush : i <= 8 ? ReadObject::Pen : ReadObject::Font;
        o.stock = stock;
        // Each stock select adds a fresh entry, so selecting the same stock object twice gives two
        // indexes.
        selected[o.kind] = int(out.objects.size());
        out.objects.push_back(o);
    }

    void Delete(uint32_t slot) {
        Check();
        const auto it = live.find(slot);
        if (it == live.end()) return Fault("delete of the empty slot " + std::to_string(slot));
        // Deleting an object still held in a saved or current selection is reported, yet the slot
        // is freed anyway so the walk can go on.
        for (const auto& s : saved)
            for (int o : s)
                if (o == it->second) Fault("delete of a saved selection, slot " + std::to_string(slot));
        for (int& o : selected)
            if (o == it->second) Fault("delete of the selected slot " + std::to_string(slot));
        live.erase(it);
    }

    void Save() {
        Check();
        saved.push_back(selected);
    }

    void Restore() {
        Check();
        // Each restore pops only the most recent save.
        if (saved.empty()) return Fault("restore without a save");
        selected = saved.back();
        saved.pop_back();
    }

    // Records with no object work still end a pending create.
    void Other() { Check(); }

    void Draw(ReadDrawing d) {
        Check();
        // The drawing copies the selection as it is now; later selects do not change stored
        // drawings.
        d.pen = selected[ReadObject::Pen];
        d.brush = selected[ReadObject::Brush];
        d.font = selected[ReadObject::Font];
        out.drawings.push_back(std::move(d));
    }

    void End() {
        Check();
        // Each slot still live at the end gets its own fault.
        for (const auto& [slot, object] : live)
            Fault("slot " + std::to_string(slot) + " never deleted");
    }

private:
    ReadBack& out;
    // Slot number to index in out.objects, for objects made and not yet deleted.
    std::map<uint32_t, int> live;
    // Indexes in out.objects of the selected pen, brush and font, in ReadObject::Kind order; -1
    // until something of that kind is selected.
    std::array<int, 3> selected{-1, -1, -1};
    // Stack of selections pushed by Save and popped by Restore.
    std::vector<std::array<int, 3>> saved;
    // Slot made by the previous record, or -1 when no select is owed.
    int64_t pending = -1;

    void Fault(const std::string& what) { out.faults.push_back(what); }
    void Check() {
        if (pending >= 0) Fault("slot " + std::to_string(pending) + " made and not selected next");
        pending = -1;
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, which ReadEmfFile rejects as shorter than
    // a header.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ReadObject Made(ReadObject::Kind kind, uint32_t color = 0, int penWidth = 0) {
    ReadObject o;
    o.kind = kind;
    o.color = color;
    o.penWidth = penWidth;
    return o;
}

ReadDrawing Drawn(uint32_t type) {
    ReadDrawing d;
    d.type = type;
    return d;
}

} // namespace

ReadBack ReadEmfFile(const QString& path) {
    ReadBack out;
    const QByteArray data = ReadAll(path);
    // Too short for a header: read stays false and no fault is logged.
    if (data.size() < qsizetype(sizeof(U_EMRHEADER))) return out;
    ObjectTable table(out);
    out.tableSize = Get<U_EMRHEADER>(data.constData()).nHandles;
    QString error;
    const bool walked = WalkEmfRecords(data, [&](const TMetafileRecord& rec) {
        const char* p = rec.data;
        // Rebuilt from the walker's record only so the switch can use the library's type field.
        const U_EMR emr{rec.type, uint32_t(rec.size)};
        switch (emr.iType) {
        case U_EMR_CREATEPEN: {
            const auto r = Get<U_EMRCREATEPEN>(p);
            // Only the x of the pen's width point is kept.
            table.Create(r.ihPen, Made(ReadObject::Pen, Colour(r.lopn.lopnColor), r.lopn.lopnWidth.x));
            break;
        }
        case U_EMR_EXTCREATEPEN: {
            const auto r = Get<U_EMREXTCREATEPEN>(p);
            table.Create(r.ihPen,
                         Made(ReadObject::Pen, Colour(r.elp.elpColor), int(r.elp.elpWidth)));
            break;
        }
        case U_EMR_CREATEBRUSHINDIRECT: {
            const auto r = Get<U_EMRCREATEBRUSHINDIRECT>(p);
            ReadObject b = Made(ReadObject::Brush, Colour(r.lb.lbColor));
            b.style = r.lb.lbStyle;
            table.Create(r.ihBrush, b);
            break;
        }
        case U_EMR_CREATEDIBPATTERNBRUSHPT:
            table.Create(Get<U_EMRCREATEDIBPATTERNBRUSHPT>(p).ihBrush, Made(ReadObject::Brush));
            break;
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            const auto r = Get<U_EMREXTCREATEFONTINDIRECTW>(p);
            const U_LOGFONT& lf = r.elfw.elfLogFont;
            ReadObject f = Made(ReadObject::Font);
            f.fontHeight = lf.lfHeight;
            f.fontWeight = lf.lfWeight;
            f.italic = lf.lfItalic != 0;
            f.charset = lf.lfCharSet;
            std::u16string face;
            // The face name is a fixed array of UTF-16 units; copying stops at the first zero, or
            // at the array's end if there is none.
            for (uint16_t c : lf.lfFaceName) {
                if (!c) break;
                face += char16_t(c);
            }
            f.face = QString::fromStdU16String(face).toUtf8();
            table.Create(r.ihFont, f);
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const uint32_t ih = Get<U_EMRSELECTOBJECT>(p).ihObject;
            // Handles with the stock bit name stock objects, which were never created in the
            // table.
            if (ih & U_STOCK_OBJECT)
                table.SelectStock(ih);
            else
                table.Select(ih);
            break;
        }
        case U_EMR_DELETEOBJECT: table.Delete(Get<U_EMRDELETEOBJECT>(p).ihObject); break;
        case U_EMR_SAVEDC: table.Save(); break;
        case U_EMR_RESTOREDC: table.Restore(); break;
        case U_EMR_EXTTEXTOUTW: {
            const auto r = Get<U_EMREXTTEXTOUTW>(p);
            // offString counts from the start of the record at p, and each of the nChars
            // characters takes two bytes.
            std::u16string text(r.emrtext.nChars, u'\0');
            std::memcpy(text.data(), p + r.emrtext.offString, text.size() * 2);
            ReadDrawing d = Drawn(emr.iType);
            d.text = QString::fromStdU16String(text).toUtf8();
            table.Draw(d);
            break;
        }
        case U_EMR_STRETCHDIBITS: {
            const auto r = Get<U_EMRSTRETCHDIBITS>(p);
            ReadDrawing d = Drawn(emr.iType);
            d.rop = r.dwRop;
            // Both bitmap offsets count from the record start.
            d.picture = Dib(p + r.offBmiSrc, p + r.offBitsSrc);
            table.Draw(d);
            break;
        }
        case U_EMR_POLYLINE: {
            const auto r = Get<U_EMRPOLYLINE>(p);
            ReadDrawing d = Drawn(emr.iType);
            for (uint32_t i = 0; i < r.cptl; ++i) {
                // The points follow the fixed fields from aptl's offset on, each read unaligned.
                const auto pt = Get<U_POINTL>(p + offsetof(U_EMRPOLYLINE, aptl) + i * sizeof(U_POINTL));
                d.points.emplace_back(pt.x, pt.y);
            }
            table.Draw(d);
            break;
        }
        case U_EMR_LINETO:
        case U_EMR_POLYGON:
        case U_EMR_RECTANGLE:
        case U_EMR_ELLIPSE:
        case U_EMR_ARC:
        case U_EMR_PIE:
        case U_EMR_CHORD:
        // These keep only their type and the selection, without geometry.
        case U_EMR_SETPIXELV: table.Draw(Drawn(emr.iType)); break;
        case U_EMR_EOF:
            table.End();
            out.read = true;
            break;
        default: table.Other(); break;
        }
        // The callback returns true for every record, faults included.
        return true;
    }, &error);
    // A walk failure adds the walker's message as a fault; out keeps what was read before it.
    if (!walked) out.faults.push_back("unreadable: " + error.toStdString());
    return out;
}

ReadBack ReadWmfFile(const QString& path) {
    ReadBack out;
    const QByteArray data = ReadAll(path);
    U_WMRHEADER header{};
    ObjectTable table(out);
    // A new object takes the lowest free slot of the table.
    std::vector<bool> used;
    auto create = [&](ReadObject o) {
        std::size_t slot = 0;
        while (slot < used.size() && used[slot]) ++slot;
        if (slot == used.size()) used.push_back(false);
        used[slot] = true;
        table.Create(uint32_t(slot), std::move(o));
    };
    QString error;
    const bool walked = WalkWmfRecords(data, nullptr, &header, [&](const TMetafileRecord& rec) {
        // tableSize is taken again on each record from the header passed to the walker.
        out.tableSize = header.nObjects;
        const char* p = rec.data;
        const uint8_t type = uint8_t(rec.type);
        switch (type) {
        case U_WMR_CREATEPENINDIRECT: {
            U_PEN pen{};
            U_WMRCREATEPENINDIRECT_get(p, &pen);
            create(Made(ReadObject::Pen, Colour(pen.Color), pen.Widthw[0]));
            break;
        }
        case U_WMR_CREATEBRUSHINDIRECT: {
            const char* brush = nullptr;
            U_WMRCREATEBRUSHINDIRECT_get(p, &brush);
            // The brush bytes hold a 16-bit style first, then the colour from byte 2.
            ReadObject b = Made(ReadObject::Brush, Colour(Get<U_COLORREF>(brush + 2)));
            b.style = Get<uint16_t>(brush);
            create(b);
            break;
        }
        case U_WMR_DIBCREATEPATTERNBRUSH: create(Made(ReadObject::Brush)); break;
        case U_WMR_CREATEFONTINDIRECT: {
            const char* font = nullptr;
            U_WMRCREATEFONTINDIRECT_get(p, &font);
            const auto uf = Get<U_FONT>(font);
            ReadObject f = Made(ReadObject::Font);
            f.fontHeight = uf.Height;
            f.fontWeight = uf.Weight;
            f.italic = uf.Italic != 0;
            f.charset = uf.CharSet;
            // The face is kept as the stored bytes up to the first zero byte.
            f.face = QByteArray(font + offsetof(U_FONT, FaceName));
            create(f);
            break;
        }
        case U_WMR_SELECTOBJECT: {
            uint16_t slot = 0;
            U_WMRSELECTOBJECT_get(p, &slot);
            // No stock bit is tested here, so every select goes through the table.
            table.Select(slot);
            break;
        }
        case U_WMR_DELETEOBJECT: {
            uint16_t slot = 0;
            U_WMRDELETEOBJECT_get(p, &slot);
            table.Delete(slot);
            // The slot is freed for reuse even when Delete reported it.
            if (slot < used.size()) used[slot] = false;
            break;
        }
        case U_WMR_SAVEDC: table.Save(); break;
        case U_WMR_RESTOREDC: table.Restore(); break;
        case U_WMR_EXTTEXTOUT: {
            U_POINT16 at{};
            int16_t length = 0;
            uint16_t options = 0;
            const char* text = nullptr;
            const int16_t* dx = nullptr;
            U_RECT16 rect{};
            U_WMREXTTEXTOUT_get(p, &at, &length, &options, &text, &dx, &rect);
            ReadDrawing d = Drawn(type);
            d.points.emplace_back(at.x, at.y);
            // Text stays as the file's bytes, length of them.
            d.text = QByteArray(text, length);
            // Each spacing value is read unaligned, and none are read when the record has no dx
            // array.
            for (int i = 0; dx && i < length; ++i) d.dx.push_back(Get<int16_t>(
                reinterpret_cast<const char*>(dx) + 2 * i));
            table.Draw(d);
            break;
        }
        case U_WMR_STRETCHDIB: {
            U_POINT16 dst{}, cDst{}, src{}, cSrc{};
            uint16_t usage = 0;
            uint32_t rop = 0;
            const char* dib = nullptr;
            U_WMRSTRETCHDIB_get(p, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib);
            ReadDrawing d = Drawn(type);
            d.rop = rop;
            // The pixels are taken to start right after the info header, with no colour table
            // between, which fits the 32-bit bitmaps Dib accepts.
            d.picture = Dib(dib, dib + sizeof(U_BITMAPINFOHEADER));
            table.Draw(d);
            break;
        }
        case U_WMR_POLYLINE: {
            uint16_t count = 0;
            const char* points = nullptr;
            U_WMRPOLYLINE_get(p, &count, &points);
            ReadDrawing d = Drawn(type);
            for (uint16_t i = 0; i < count; ++i) {
                const auto pt = Get<U_POINT16>(points + i * sizeof(U_POINT16));
                d.points.emplace_back(pt.x, pt.y);
            }
            table.Draw(d);
            break;
        }
        case U_WMR_LINETO:
        case U_WMR_POLYGON:
        case U_WMR_RECTANGLE:
        case U_WMR_ELLIPSE:
        case U_WMR_ARC:
        case U_WMR_PIE:
        case U_WMR_CHORD:
        case U_WMR_SETPIXEL: table.Draw(Drawn(type)); break;
        case U_WMR_EOF:
            table.End();
            out.read = true;
            break;
        default: table.Other(); break;
        }
        return true;
    }, &error);
    if (!walked) out.faults.push_back("unreadable: " + error.toStdString());
    return out;
}
