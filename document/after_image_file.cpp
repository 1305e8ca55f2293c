#include "document/after_image_file.h"

#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "core/parameter_records.h"
#include "core/point_records.h"
#include "engine/dependency_queries.h"
#include "engine/token_table.h"
#include "platform/file_replace.h"
#include "platform/regular_file.h"
#include "platform/suffix_case.h"
#include "render/after_image_ring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

static_assert(std::endian::native == std::endian::little && sizeof(Extended) >= 10,
              "the file's reals are the first 10 bytes of a little-endian x87 extended");

namespace {

constexpr int TagLength = 14;
constexpr int HeaderSize = 21;
const char CurrentTag[] = "Tarvik/tvq 3.0";
const char OlderTag[] = "Tarvik/win 2.8";

constexpr int RealSize = 10;
constexpr int ParameterRecordSize = 12;
constexpr int ParameterCount = 14;

// Where the fields of a point record stand; the older layout has no label position and no label
// after-image flag (-1).
struct TRecordLayout {
    int size;
    int labelPos;
    int widths; // PWidth, Lwidth, RWidth
    int prmLow, prmHigh;
    int styles; // PStyle, Lstyle
    int labelAimage;
    bool labelColours; // the snapshot ends with the label colours of the connected figures
};
constexpr TRecordLayout CurrentLayout{108, 48, 52, 56, 80, 104, 106, true};
constexpr TRecordLayout OlderLayout{102, -1, 48, 52, 76, 100, -1, false};

// ylist, Clist, Plist, PDlist, Slist, SlistD and SLIstL, one 32-bit colour each.
constexpr int ColourCount = MaxYfx + MaxCfn + 2 * MaxPoints + 3 * 30;
constexpr int OlderColourCount = ColourCount - 30;

// ---- field encoding: little-endian, no padding ----

void PutInt(char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t GetInt(const char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void PutReal(char* p, Extended x) {
    std::memcpy(p, &x, RealSize);
}

Extended GetReal(const char* p) {
    Extended x = 0;
    std::memcpy(&x, p, RealSize);
    // An exponent other than 0 with the explicit integer bit clear is no number the x87 unit
    // accepts; it would pass as finite and turn into NaN only in arithmetic.
    const int exponent = ((static_cast<unsigned char>(p[9]) & 0x7F) << 8) |
                         static_cast<unsigned char>(p[8]);
    if (exponent != 0 && (static_cast<unsigned char>(p[7]) & 0x80) == 0) return std::nanl("");
    return x;
}

std::uint8_t GetByte(const char* p) {
    return static_cast<unsigned char>(*p);
}

bool GetBool(const char* p) {
    return *p != 0;
}

// TValue: dimension, one free byte, value, Ivalue, effective, one free byte (24 bytes).
void PutValue(char* p, const TValue& v) {
    p[0] = static_cast<char>(v.dimension);
    PutReal(p + 2, v.value);
    PutReal(p + 12, v.Ivalue);
    p[22] = v.effective ? 1 : 0;
}

TValue GetValue(const char* p) {
    return TValue{GetByte(p), GetReal(p + 2), GetReal(p + 12), GetBool(p + 22)};
}

// ---- records ----

QByteArray PointRecord(int slot, const TPointValue& v) {
    const TRecordLayout& l = CurrentLayout;
    QByteArray b(l.size, '\0');
    char* p = b.data();
    p[0] = static_cast<char>(slot);
    p[2] = static_cast<char>(v.kind);
    PutReal(p + 4, v.pxv);
    PutReal(p + 14, v.Pyv);
    PutReal(p + 24, v.Prv);
    PutInt(p + 34, v.PColorNo);
    PutInt(p + 38, v.RcolorNo);
    PutInt(p + 42, v.DcolorNo);
    p[46] = v.PAImage ? 1 : 0;
    p[47] = v.RAImage ? 1 : 0;
    PutInt(p + l.labelPos, v.LabelPos);
    p[l.widths] = static_cast<char>(v.PWidth);
    p[l.widths + 1] = static_cast<char>(v.Lwidth);
    p[l.widths + 2] = static_cast<char>(v.RWidth);
    PutValue(p + l.prmLow, v.prmLow);
    PutValue(p + l.prmHigh, v.prmHigh);
    p[l.styles] = static_cast<char>(v.PStyle);
    p[l.styles + 1] = static_cast<char>(v.Lstyle);
    p[l.labelAimage] = v.LabelAimage ? 1 : 0;
    return b;
}

TPointValue ReadPointRecord(const char* p, const TRecordLayout& l) {
    TPointValue v;
    // A kind this program does not know leaves the slot empty, as in the project file.
    v.kind = GetByte(p + 2) <= pkEquation ? GetByte(p + 2) : std::uint8_t(pkEmpty);
    v.pxv = GetReal(p + 4);
    v.Pyv = GetReal(p + 14);
    v.Prv = GetReal(p + 24);
    v.PColorNo = GetInt(p + 34);
    v.RcolorNo = GetInt(p + 38);
    v.DcolorNo = GetInt(p + 42);
    v.PAImage = GetBool(p + 46);
    v.RAImage = GetBool(p + 47);
    v.LabelPos = l.labelPos < 0 ? 0 : GetInt(p + l.labelPos);
    v.PWidth = GetByte(p + l.widths);
    v.Lwidth = GetByte(p + l.widths + 1);
    v.RWidth = GetByte(p + l.widths + 2);
    v.prmLow = GetValue(p + l.prmLow);
    v.prmHigh = GetValue(p + l.prmHigh);
    v.PStyle = GetByte(p + l.styles);
    v.Lstyle = GetByte(p + l.styles + 1);
    v.LabelAimage = l.labelAimage >= 0 && GetBool(p + l.labelAimage);
    return v;
}

template <class List> void PutList(char*& p, const List& list) {
    for (std::int32_t c : list) {
        PutInt(p, c);
        p += 4;
    }
}

template <class List> void GetList(const char*& p, List& list) {
    for (std::int32_t& c : list) {
        c = GetInt(p);
        p += 4;
    }
}

QByteArray ColourLists(const TBpntLists& l) {
    QByteArray b(ColourCount * 4, '\0');
    char* p = b.data();
    PutList(p, l.ylist);
    PutList(p, l.Clist);
    PutList(p, l.Plist);
    PutList(p, l.PDlist);
    PutList(p, l.Slist);
    PutList(p, l.SlistD);
    PutList(p, l.SLIstL);
    return b;
}

void ReadColourLists(const char* p, bool labelColours, TBpntLists& l) {
    GetList(p, l.ylist);
    GetList(p, l.Clist);
    GetList(p, l.Plist);
    GetList(p, l.PDlist);
    GetList(p, l.Slist);
    GetList(p, l.SlistD);
    // The older layout has no label colours: those the next snapshot would record stand in.
    if (labelColours)
        GetList(p, l.SLIstL);
    else
        l.SLIstL = AImgSegLColors;
}

QByteArray IntBytes(std::int32_t v) {
    QByteArray b(4, '\0');
    PutInt(b.data(), v);
    return b;
}

// ---- saving ----

// Parameter p (1..14) is used by some explicit function, relation or point. Only those are
// written, so that a replay sets no parameter that nothing draws with.
std::array<bool, ParameterCount + 1> UsedParameters() {
    std::array<bool, ParameterCount + 1> used{};
    for (int p = 1; p <= ParameterCount; ++p) {
        const char16_t t = ParamTokenCodes[p];
        for (int i = 1; i <= MaxYfx && !used[p]; ++i)
            used[p] = FunctionUsesToken(t, YfxFunctions[i].equation);
        for (int i = 1; i <= MaxCfn && !used[p]; ++i)
            used[p] = FunctionUsesToken(t, CfnFunctions[i].equation);
        for (int i = 1; i <= MaxPoints && !used[p]; ++i)
            used[p] = PointFunctionUsesToken(t, PntFunctions[i]);
    }
    return used;
}

// A snapshot: its points, the used parameters whose value then differs from the current one
// (a value that is not a number always differs), and its colour lists.
QByteArray Snapshot(const TPntValue& pnt, const TBpntLists& lists, const TParameter& prm,
                    const std::array<bool, ParameterCount + 1>& used) {
    QByteArray points;
    std::int32_t n = 0;
    for (int i = 1; i <= MaxPoints; ++i) {
        if (pnt[i].kind == pkEmpty) continue;
        points += PointRecord(i, pnt[i]);
        ++n;
    }
    QByteArray params;
    std::int32_t m = 0;
    for (int p = 1; p <= ParameterCount; ++p) {
        const Extended v = prm[p].value, now = Parameters[p].value;
        if (!used[p] || (!std::isnan(v) && !std::isnan(now) && v == now)) continue;
        QByteArray r(ParameterRecordSize, '\0');
        PutReal(r.data(), v);
        r[RealSize] = static_cast<char>(p);
        params += r;
        ++m;
    }
    return IntBytes(n) + points + IntBytes(m) + params + ColourLists(lists);
}

// ---- loading ----

std::optional<TRecordLayout> LayoutOfTag(const QByteArray& header) {
    if (header.size() < 1 + TagLength || static_cast<unsigned char>(header[0]) != TagLength)
        return std::nullopt;
    const QByteArray tag = header.mid(1, TagLength);
    if (tag == CurrentTag) return CurrentLayout;
    if (tag == OlderTag) return OlderLayout;
    return std::nullopt;
}

bool ReadExactly(QFile& file, QByteArray& into, qint64 n) {
    into.resize(n);
    return file.read(into.data(), n) == n;
}

// Reads one snapshot; false at a truncation or a slot or parameter number out of range.
bool ReadSnapshot(QFile& file, const TRecordLayout& layout, TPntValue& pnt, TBpntLists& lists,
                  TParameter& prm) {
    QByteArray b;
    for (int i = 1; i <= MaxPoints; ++i) pnt[i].kind = pkEmpty;
    if (!ReadExactly(file, b, 4)) return false;
    const std::int32_t n = GetInt(b.constData());
    if (n < 0) return false;
    for (std::int32_t k = 0; k < n; ++k) {
        if (!ReadExactly(file, b, layout.size)) return false;
        const int slot = GetByte(b.constData());
        if (slot < 1 || slot > MaxPoints) return false;
        pnt[slot] = ReadPointRecord(b.constData(), layout);
    }

    for (int p = prm.Low(); p <= prm.High(); ++p) prm[p].value = Parameters[p].value;
    if (!ReadExactly(file, b, 4)) return false;
    const std::int32_t m = GetInt(b.constData());
    if (m < 0) return false;
    for (std::int32_t k = 0; k < m; ++k) {
        if (!ReadExactly(file, b, ParameterRecordSize)) return false;
        const int p = GetByte(b.constData() + RealSize);
        if (p < 1 || p > ParameterCount) return false;
        prm[p].value = GetReal(b.constData());
    }

    if (!ReadExactly(file, b, 4 * (layout.labelColours ? ColourCount : OlderColourCount)))
        return false;
    ReadColourLists(b.constData(), layout.labelColours, lists);
    return true;
}

// A link, or a chain of them, that names a file in a folder that is not there.
bool LinksIntoMissingFolder(const QString& name) {
    const QString end = LinkedFile(name);
    return !end.isEmpty() && !QFileInfo(QFileInfo(end).path()).isDir();
}

// The after-image file of the project file base + ext, beside it: ".tvq" in the case of ext. A
// file named so in another case is taken where none in that case is there and the project is the
// only file of its name in any case of ".tvk": with two, either could claim it.
QString AfterImagesBeside(const QString& base, const QString& ext) {
    const QString own = SuffixInCaseOf(QStringLiteral(".tvq"), ext);
    const auto suffix = [](const QString& file) { return file.right(4); };
    QStringList found = SuffixCaseNeighbours(base, QStringLiteral(".tvq"));
    std::transform(found.begin(), found.end(), found.begin(), suffix);
    if (found.isEmpty() || found.contains(own)) return base + own;
    const QStringList projects = SuffixCaseNeighbours(base, QStringLiteral(".tvk"));
    const bool alone = std::all_of(projects.begin(), projects.end(),
                                   [&](const QString& p) { return suffix(p) == ext; });
    return base + (alone ? found.first() : own);
}

bool Damaged() {
    MsgBox(QStringLiteral("残像データが壊れています"), TMsgDlgType::mtError, mbOK);
    return false;
}

} // namespace

QByteArray AfterImageFileBytes() {
    QByteArray bytes(HeaderSize, '\0');
    bytes[0] = TagLength;
    std::memcpy(bytes.data() + 1, CurrentTag, TagLength);
    if (!Bpnt.Indata()) return bytes;

    const auto used = UsedParameters();
    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    Bpnt.SetfirstItem();
    do {
        Bpnt.readItem(pnt, lists, prm);
        bytes += Snapshot(pnt, lists, prm, used);
    } while (!Bpnt.EndOfData);
    return bytes;
}

QString AfterImageFileName(const QString& path, const QString& extension) {
    const QString named = path + extension;
    const QString project = FileBehindLink(named);
    // Through a link: beside the file at the chain's end, named like it.
    if (project == named) return AfterImagesBeside(path, extension);
    if (project.endsWith(QLatin1String(".tvk"), Qt::CaseInsensitive))
        return AfterImagesBeside(project.chopped(4), project.right(4));
    return AfterImagesBeside(QFileInfo(project).dir().filePath(QFileInfo(path).fileName()),
                             extension);
}

QString AfterImageFileBesideLink(const QString& path, const QString& extension) {
    const QString named = path + extension;
    return FileBehindLink(named) == named ? QString() : AfterImagesBeside(path, extension);
}

QString AfterImageFileToRead(const QString& path, const QString& extension) {
    const QString end = AfterImageFileName(path, extension);
    const QString beside = AfterImageFileBesideLink(path, extension);
    return beside.isEmpty() || QFileInfo(end).isFile() ? end : beside;
}

TAfterImageFileKind AfterImageFileKind(const QString& path, QString* why,
                                       const QString& extension) {
    const QString name = AfterImageFileName(path, extension);
    const bool link = QFileInfo(name).isSymLink();
    QFile file;
    switch (OpenRegularFile(name, file, why)) {
    case TFileOpening::Missing:
        if (!link) return TAfterImageFileKind::None;
        if (why)
            *why = LinksIntoMissingFolder(name) ? QStringLiteral("リンク先のフォルダがありません")
                                                : QStringLiteral("リンク先のファイルがありません");
        return TAfterImageFileKind::Other;
    case TFileOpening::Opened: break;
    default: return TAfterImageFileKind::Other;
    }
    if (!LayoutOfTag(file.read(HeaderSize))) {
        if (why) *why = QStringLiteral("残像データのファイルではありません");
        return TAfterImageFileKind::Other;
    }
    return link ? TAfterImageFileKind::Link : TAfterImageFileKind::AfterImages;
}

bool SaveAfterImages(const QString& path, const QString& extension) {
    if (!Bpnt.Indata()) return RemoveAfterImageFile(path, nullptr, extension);
    const TAfterImageFileKind kind = AfterImageFileKind(path, nullptr, extension);
    return (kind == TAfterImageFileKind::None || kind == TAfterImageFileKind::AfterImages) &&
           ReplaceFile(AfterImageFileName(path, extension), AfterImageFileBytes(), nullptr,
                       AfterImageFileRules(FileAccessOf(path + extension)));
}

TReplacementRules AfterImageFileRules(const std::optional<TFileAccess>& project) {
    return {.links = TLinkAtName::Replace, .like = project};
}

bool RemoveAfterImageFile(const QString& path, QString* error, const QString& extension) {
    if (AfterImageFileKind(path, nullptr, extension) != TAfterImageFileKind::AfterImages)
        return true;
    return RemoveFile(AfterImageFileName(path, extension), error);
}

bool RemoveAfterImagesBesideLink(const QString& path, QString* error, const QString& extension) {
    const QString beside = AfterImageFileBesideLink(path, extension);
    // A link of that name is someone's, wherever it points.
    if (beside.isEmpty() || QFileInfo(beside).isSymLink()) return true;
    QFile file;
    if (OpenRegularFile(beside, file) != TFileOpening::Opened ||
        !LayoutOfTag(file.read(HeaderSize)))
        return true;
    file.close();
    return RemoveFile(beside, error);
}

bool LoadAfterImages(const QString& path, const QString& extension) {
    Bpnt.Init();
    QFile file;
    QString why;
    const QString name = AfterImageFileToRead(path, extension);
    switch (OpenRegularFile(name, file, &why)) {
    case TFileOpening::Missing: return true;
    case TFileOpening::Opened: break;
    default:
        MsgBox(QStringLiteral("残像データを読み出せませんでした\n") + name + u'\n' + why,
               TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (file.size() == 0) return true;

    const QByteArray header = file.read(HeaderSize);
    const std::optional<TRecordLayout> layout = LayoutOfTag(header);
    if (!layout) return true;
    if (header.size() < HeaderSize) return Damaged();

    TPntValue pnt;
    TBpntLists lists;
    TParameter prm = Parameters;
    while (!file.atEnd()) {
        if (!ReadSnapshot(file, *layout, pnt, lists, prm)) return Damaged();
        Bpnt.AddItem(pnt, lists, prm);
    }
    return true;
}
