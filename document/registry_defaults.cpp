/*
 * Moves the user's defaults between the global document settings and the settings store.
 * SaveDefaults writes every group under its own key through WriteDefaults inside
 * WriteSettingsTogether. LoadDefaults opens the same keys one by one and reads them back into the
 * globals, MainScale and PanelState. Each read falls back to the current value or a fixed default,
 * and several are range-checked first. The value names in WriteDefaults and LoadDefaults must stay
 * equal: a renamed value is simply not found, and the current setting is kept.
 */
#include "document/registry_defaults.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "document/panel_state.h"

#include <algorithm>

// Set by LoadDefaults and written by SaveDefaults; it starts shown until a stored value says
// otherwise.
bool PanelToolbarShown = true;

namespace {

const QString kRoot = QStringLiteral("");
const QString kArea = QStringLiteral("Option\\Area");
const QString kScaleX = QStringLiteral("Option\\ScaleX");
const QString kScaleY = QStringLiteral("Option\\ScaleY");
const QString kScale = QStringLiteral("Option\\Scale");
const QString kFunction = QStringLiteral("Option\\Function");
const QString kGraph = QStringLiteral("Option\\Graph");
// The accepted range for the stored angle-mark size; LoadDefaults keeps the current MarkSize for a
// value such as 3 or 250.
constexpr std::int32_t kMinArcSize = 4, kMaxArcSize = 200;
const QString kMarker = QStringLiteral("Option\\Marker");
const QString kDefGraph = QStringLiteral("Default\\Graph");
const QString kDefSegment = QStringLiteral("Default\\Segment");
const QString kDefFigure = QStringLiteral("Default\\Figure");
const QString kDatapanel = QStringLiteral("State\\Datapanel");

// Fallbacks for a missing row count, column count or after-image count; unlike most reads, these
// are fixed values rather than the current settings.
constexpr int kDefaultRows = 200;
constexpr int kDefaultColumns = 10;
constexpr int kDefaultAfterImages = 3001;

// Builds the per-panel value names, e.g. Numbered("SpanelT", 3) gives SpanelT3.
QString Numbered(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

// Key i * 100 and shown for panels 1..7: the arrangement without stored defaults.
void DefaultArrangement() {
    for (int i = 1; i <= KindPanels; ++i) {
        PanelState.SpanelTop[i] = i * 100;
        PanelState.SpanelVisible[i] = i < KindPanels;
    }
}

// Writes one axis under its key. ReadAxis does not read VHigh, High or Low back; LoadDefaults
// reads VHigh for the y axis only, to rescale its tick count.
void WriteAxis(SettingsStore& s, const QString& key, const ScaleSubT& a) {
    s.WriteInteger(key, QStringLiteral("VHigh"), a.VHigh);
    s.WriteReal(key, QStringLiteral("High"), a.High);
    s.WriteReal(key, QStringLiteral("Low"), a.Low);
    s.WriteBool(key, QStringLiteral("AxesVisible"), a.AxesVisible);
    s.WriteBool(key, QStringLiteral("ScaleVisible"), a.ScaleVisible);
    s.WriteBool(key, QStringLiteral("ValueVisible"), a.SvalueVisible);
    s.WriteBool(key, QStringLiteral("GuideVisible"), a.ScaleGuideVisible);
    s.WriteReal(key, QStringLiteral("NumberR"), a.NUmberR);
    s.WriteReal(key, QStringLiteral("base"), a.Base);
    s.WriteInteger(key, QStringLiteral("LInterval"), a.LInterval);
    s.WriteString(key, QStringLiteral("SCaption"), a.Sletter);
    s.WriteString(key, QStringLiteral("Caption"), a.Letter);
}

// Tick-step count and label spacing outside the ranges the project reader accepts keep the
// current value, like every other unusable entry.
void ReadAxis(const TRegKey& r, ScaleSubT& a) {
    a.AxesVisible = ReadRegBool(r, QStringLiteral("AxesVisible"), a.AxesVisible);
    a.ScaleVisible = ReadRegBool(r, QStringLiteral("ScaleVisible"), a.ScaleVisible);
    a.SvalueVisible = ReadRegBool(r, QStringLiteral("ValueVisible"), a.SvalueVisible);
    a.ScaleGuideVisible = ReadRegBool(r, QStringLiteral("GuideVisible"), a.ScaleGuideVisible);
    // A base of zero or below, or a label spacing such as 0 or 1001, is ignored and the axis keeps
    // its value.
    const Extended base = ReadRegFloat(r, QStringLiteral("base"), a.Base);
    if (base > 0) a.Base = base;
    const std::int32_t interval = ReadRegInteger(r, QStringLiteral("LInterval"), a.LInterval);
    if (interval >= 1 && interval <= 1000) a.LInterval = interval;
    // Captions are taken as stored, with the current caption as the fallback when the value is
    // missing.
    ReadRegString(r, QStringLiteral("SCaption"), a.Sletter, a.Sletter);
    ReadRegString(r, QStringLiteral("Caption"), a.Letter, a.Letter);
}

// Returns the stored tick-step count only inside 1..40; 0.5 or 41 gives current, and so does a
// missing value, since current is also the fallback.
Extended ReadTickCount(const TRegKey& r, Extended current) {
    const Extended n = ReadRegFloat(r, QStringLiteral("NumberR"), current);
    return n >= 1 && n <= 40 ? n : current;
}

// Copies the present range and pixel width into the Init fields. LoadDefaults calls it only after
// the axis's own reads, so the values read are the ones recorded.
void SetStartView(ScaleSubT& a) {
    a.InitLow = a.Low;
    a.InitHigh = a.High;
    a.Initwidth = a.VHigh - a.VLow;
}

// Colour, width and line style use the same three value names under each default-style key, so
// graphs, segments and figures are all read back by ReadStyle.
void WriteStyle(SettingsStore& s, const QString& key, std::int32_t color, std::int32_t width,
                std::int32_t style) {
    s.WriteInteger(key, QStringLiteral("ColorNo1"), color);
    s.WriteInteger(key, QStringLiteral("Width"), width);
    s.WriteInteger(key, QStringLiteral("LineStyle"), style);
}

// Each value falls back to the one passed in, so a missing entry leaves that part of the style
// unchanged.
void ReadStyle(const TRegKey& r, std::int32_t& color, std::int32_t& width, std::int32_t& style) {
    color = ReadRegInteger(r, QStringLiteral("ColorNo1"), color);
    width = ReadRegInteger(r, QStringLiteral("Width"), width);
    style = ReadRegInteger(r, QStringLiteral("LineStyle"), style);
}

// Lets LoadDefaults read into a field by its Latin-1 name in one line, with the field's current
// value as the fallback.
void ReadBoolInto(const TRegKey& r, const char* name, bool& value) {
    value = ReadRegBool(r, QString::fromLatin1(name), value);
}

// Passes the field itself to ReadRegByte to be read into. Fields that are not plain bytes here
// (axis width, scan width, cap style) go through a local std::uint8_t first.
void ReadByteInto(const TRegKey& r, const char* name, std::uint8_t& value) {
    ReadRegByte(r, QString::fromLatin1(name), value);
}

// The defaults as SaveDefaults keeps them.
void WriteDefaults(SettingsStore& s) {
    // Groups use the same keys LoadDefaults opens; only the x axis also stores its variable
    // letter.
    ScaleT& sc = *MainScale;
    s.WriteBool(kArea, QStringLiteral("AreaFixed"), AreaFixed);
    s.WriteBool(kArea, QStringLiteral("AreaRectify"), AreaRectify);
    WriteAxis(s, kScaleX, sc.x);
    s.WriteString(kScaleX, QStringLiteral("Letter"), QString(sc.x.variableLetter));
    WriteAxis(s, kScaleY, sc.y);

    s.WriteBool(kScale, QStringLiteral("SquareQ"), sc.SquareQ);
    s.WriteBool(kScale, QStringLiteral("AxisOn"), sc.AxisOn);
    s.WriteInteger(kScale, QStringLiteral("PsMesh"), sc.psmesh);
    s.WriteInteger(kScale, QStringLiteral("Letterposition"), sc.Letterposition);
    s.WriteBool(kScale, QStringLiteral("LetterFrac"), sc.LetterFrac);
    s.WriteInteger(kScale, QStringLiteral("AxisWidth"), sc.FAxisWidth);
    s.WriteInteger(kScale, QStringLiteral("AxisStyle"), sc.AxisStyle);
    s.WriteInteger(kScale, QStringLiteral("ThetaNum"), sc.ThetaNum);
    s.WriteInteger(kScale, QStringLiteral("AxisType"), AxisType);
    s.WriteInteger(kScale, QStringLiteral("FontSize"), FontSize);
    s.WriteBool(kScale, QStringLiteral("DegreeFont"), AddDegreeLetter[0]);
    s.WriteBool(kScale, QStringLiteral("iFont"), AddDegreeLetter[1]);
    s.WriteInteger(kScale, QStringLiteral("MeshColorNo"), MeshColorNo);

    s.WriteInteger(kFunction, QStringLiteral("AngleMode"), KakuMode);
    s.WriteInteger(kFunction, QStringLiteral("LogMode"), LogMode);
    s.WriteInteger(kFunction, QStringLiteral("AngleArea"), AreaMode);
    s.WriteInteger(kFunction, QStringLiteral("CircleMode"), circleMode);
    s.WriteInteger(kFunction, QStringLiteral("ThetaMode"), ThetaMode);
    s.WriteBool(kFunction, QStringLiteral("ComplexMode"), ComplexMode);
    s.WriteBool(kFunction, QStringLiteral("AllowSqrtN"), AllowSqrtN);
    s.WriteInteger(kFunction, QStringLiteral("Table_LineNo"), RowNo);
    s.WriteInteger(kFunction, QStringLiteral("Table_ColumnNo"), ColumnNo);

    s.WriteBool(kGraph, QStringLiteral("ShowSync"), SegmentShowSync);
    s.WriteInteger(kGraph, QStringLiteral("ScanWidth"), ScanWidth);
    s.WriteInteger(kGraph, QStringLiteral("DrawMode"), DrawMode);
    s.WriteInteger(kGraph, QStringLiteral("AfterImageColorNo"), AfterImageColorNo);
    // The bool cap style is stored as 0 or 1, so LoadDefaults can read it as a byte.
    s.WriteInteger(kGraph, QStringLiteral("CapStyle"), capStyle ? 1 : 0);
    s.WriteBool(kGraph, QStringLiteral("ShowProperty"), ShowProperty);
    s.WriteBool(kGraph, QStringLiteral("AimgOfArea"), AimgOfPaint);
    s.WriteBool(kGraph, QStringLiteral("DraggableView"), DraggableView);
    s.WriteBool(kGraph, QStringLiteral("AimgOnMouseup"), AimgOnMouseup);
    s.WriteInteger(kGraph, QStringLiteral("NumberOfAimg"), MaxAimgN0);
    s.WriteInteger(kGraph, QStringLiteral("ArcSize"), MarkSize);

    s.WriteInteger(kMarker, QStringLiteral("ColorNo1"), MarkerColorNo);
    s.WriteInteger(kMarker, QStringLiteral("Size"), MarkerSize);

    WriteStyle(s, kDefGraph, DefaultGraphStyle.ColorNo1, DefaultGraphStyle.Width,
               DefaultGraphStyle.LineStyle);
    WriteStyle(s, kDefSegment, DefaultSegmentStyle.ColorNo1, DefaultSegmentStyle.Width,
               DefaultSegmentStyle.LineStyle);
    const TFigureStyle& f = DefaultFigureStyle;
    WriteStyle(s, kDefFigure, f.ColorNo1, f.Width, f.LineStyle);
    s.WriteInteger(kDefFigure, QStringLiteral("RColorNo1"), f.RColorNo1);
    s.WriteInteger(kDefFigure, QStringLiteral("RWidth"), f.RWidth);
    s.WriteInteger(kDefFigure, QStringLiteral("Dimension"), f.Dimension);

    s.WriteBool(kDatapanel, QStringLiteral("Toolbar"), PanelToolbarShown);
    // Each panel's key and visibility form one pair of numbered values, SpanelT1/SpanelV1 and so
    // on up to KindPanels.
    for (int i = 1; i <= KindPanels; ++i) {
        s.WriteInteger(kDatapanel, Numbered("SpanelT", i), PanelState.SpanelTop[i]);
        s.WriteBool(kDatapanel, Numbered("SpanelV", i), PanelState.SpanelVisible[i]);
    }
}

} // namespace

void SaveDefaults(SettingsStore& store) {
    WriteSettingsTogether(store, [&store] { WriteDefaults(store); });
}

void LoadDefaults(SettingsStore& s) {
    ScaleT& sc = *MainScale;
    const TRegKey area = OpenRegKey(kArea, false, s);
    // Area flags without a stored value take these fixed defaults rather than the current ones.
    AreaFixed = ReadRegBool(area, QStringLiteral("AreaFixed"), false);
    AreaRectify = ReadRegBool(area, QStringLiteral("AreaRectify"), true);

    const TRegKey x = OpenRegKey(kScaleX, false, s);
    ReadAxis(x, sc.x);
    // The x tick count is taken as stored, with no rescaling, unlike the y axis below.
    sc.x.NUmberR = ReadTickCount(x, sc.x.NUmberR);
    QString letter;
    // Only the first character of the stored letter is used; an empty or missing letter gives the
    // axis's Identity.
    ReadRegString(x, QStringLiteral("Letter"), QString(), letter);
    sc.x.variableLetter = letter.isEmpty() ? sc.x.Identity : letter.front();
    SetStartView(sc.x);

    // The stored y tick count was chosen for the stored drawing height: it is rescaled to the
    // current one. Without a positive height on both sides the count is left as it is.
    const TRegKey y = OpenRegKey(kScaleY, false, s);
    ReadAxis(y, sc.y);
    const std::int32_t storedHeight = ReadRegInteger(y, QStringLiteral("VHigh"), sc.y.VHigh);
    const Extended storedTicks = ReadTickCount(y, sc.y.NUmberR);
    // Example: 10 ticks stored for a 400-pixel height, with the current height at 600, gives 600 *
    // 10 / 400 = 15. The product is formed in Extended, so the division is not integer division.
    if (storedHeight > 0 && sc.y.VHigh > 0) sc.y.NUmberR = Extended(sc.y.VHigh) * storedTicks / storedHeight;
    SetStartView(sc.y);

    const TRegKey scale = OpenRegKey(kScale, false, s);
    ReadBoolInto(scale, "SquareQ", sc.SquareQ);
    ReadBoolInto(scale, "AxisOn", sc.AxisOn);
    ReadByteInto(scale, "PsMesh", sc.psmesh);
    ReadByteInto(scale, "Letterposition", sc.Letterposition);
    ReadBoolInto(scale, "LetterFrac", sc.LetterFrac);
    std::uint8_t axisWidth = sc.FAxisWidth;
    ReadByteInto(scale, "AxisWidth", axisWidth);
    // The width goes through SetAxiswidth rather than straight into FAxisWidth, which is why the
    // byte is read into a local copy.
    sc.SetAxiswidth(axisWidth);
    ReadByteInto(scale, "AxisStyle", sc.AxisStyle);
    const std::int32_t rays = ReadRegInteger(scale, QStringLiteral("ThetaNum"), sc.ThetaNum);
    const auto& table = ScaleT::ThetaNumTable;
    // A ray count not found in ThetaNumTable keeps the current ThetaNum.
    if (std::find(table.begin(), table.end(), rays) != table.end()) sc.ThetaNum = rays;
    ReadByteInto(scale, "AxisType", AxisType);
    const std::int32_t fontSize = ReadRegInteger(scale, QStringLiteral("FontSize"), FontSize);
    if (fontSize >= 1 && fontSize <= 200) FontSize = fontSize;
    ReadBoolInto(scale, "DegreeFont", AddDegreeLetter[0]);
    ReadBoolInto(scale, "iFont", AddDegreeLetter[1]);
    MeshColorNo = ReadRegInteger(scale, QStringLiteral("MeshColorNo"), MeshColorNo);

    const TRegKey fn = OpenRegKey(kFunction, false, s);
    ReadByteInto(fn, "AngleMode", KakuMode);
    ReadByteInto(fn, "LogMode", LogMode);
    ReadByteInto(fn, "AngleArea", AreaMode);
    ReadByteInto(fn, "CircleMode", circleMode);
    ReadByteInto(fn, "ThetaMode", ThetaMode);
    ReadBoolInto(fn, "ComplexMode", ComplexMode);
    ReadBoolInto(fn, "AllowSqrtN", AllowSqrtN);
    // Missing counts give 200 rows and 10 columns. Stored counts are clamped: 0 rows becomes 1,
    // and 800 columns becomes 500.
    RowNo = std::clamp(ReadRegInteger(fn, QStringLiteral("Table_LineNo"), kDefaultRows), 1, 1000);
    ColumnNo =
        std::clamp(ReadRegInteger(fn, QStringLiteral("Table_ColumnNo"), kDefaultColumns), 1, 500);

    const TRegKey graph = OpenRegKey(kGraph, false, s);
    ReadBoolInto(graph, "ShowSync", SegmentShowSync);
    std::uint8_t scan = ScanWidth;
    ReadByteInto(graph, "ScanWidth", scan);
    ScanWidth = AllowedScanWidth(scan);
    ReadByteInto(graph, "DrawMode", DrawMode);
    ReadByteInto(graph, "AfterImageColorNo", AfterImageColorNo);
    std::uint8_t cap = capStyle ? 1 : 0;
    ReadByteInto(graph, "CapStyle", cap);
    capStyle = cap != 0;
    ReadBoolInto(graph, "ShowProperty", ShowProperty);
    ReadBoolInto(graph, "AimgOfArea", AimgOfPaint);
    ReadBoolInto(graph, "DraggableView", DraggableView);
    ReadBoolInto(graph, "AimgOnMouseup", AimgOnMouseup);
    // Missing gives 3001 after-images; a stored 0 becomes 1, and anything over 100000 becomes
    // 100000.
    MaxAimgN0 = std::clamp(ReadRegInteger(graph, QStringLiteral("NumberOfAimg"), kDefaultAfterImages),
                           1, 100000);
    // The angle mark's size as the options dialog allows it; anything else keeps the current.
    const std::int32_t arc = ReadRegInteger(graph, QStringLiteral("ArcSize"), MarkSize);
    if (arc >= kMinArcSize && arc <= kMaxArcSize) MarkSize = arc;

    ReadStyle(OpenRegKey(kDefGraph, false, s), DefaultGraphStyle.ColorNo1, DefaultGraphStyle.Width,
              DefaultGraphStyle.LineStyle);
    ReadStyle(OpenRegKey(kDefSegment, false, s), DefaultSegmentStyle.ColorNo1,
              DefaultSegmentStyle.Width, DefaultSegmentStyle.LineStyle);
    const TRegKey fig = OpenRegKey(kDefFigure, false, s);
    TFigureStyle& f = DefaultFigureStyle;
    ReadStyle(fig, f.ColorNo1, f.Width, f.LineStyle);
    f.RColorNo1 = ReadRegInteger(fig, QStringLiteral("RColorNo1"), f.RColorNo1);
    f.RWidth = ReadRegInteger(fig, QStringLiteral("RWidth"), f.RWidth);
    f.Dimension = ReadRegInteger(fig, QStringLiteral("Dimension"), f.Dimension);

    // The toolbar and arrangement are reset before the key is opened, so a store without the
    // data-panel key still leaves a full default layout.
    PanelToolbarShown = true;
    DefaultArrangement();
    const TRegKey panel = OpenRegKey(kDatapanel, false, s);
    if (!panel.open) return;
    PanelToolbarShown = ReadRegBool(panel, QStringLiteral("Toolbar"), true);
    for (int i = 1; i <= KindPanels; ++i) {
        // A missing key value falls back to i * 100, as in DefaultArrangement; a missing
        // visibility falls back to what DefaultArrangement has just set.
        PanelState.SpanelTop[i] = ReadRegInteger(panel, Numbered("SpanelT", i), i * 100);
        PanelState.SpanelVisible[i] =
            ReadRegBool(panel, Numbered("SpanelV", i), PanelState.SpanelVisible[i]);
    }
}

void DeleteDefaults(SettingsStore& s) {
    WriteSettingsTogether(s, [&s] {
        // Subkeys are deleted first, then the values directly under kRoot, both inside one
        // WriteSettingsTogether call.
        for (const QString& key : s.SubKeyNames(kRoot)) s.DeleteKey(key);
        for (const QString& name : s.ValueNames(kRoot)) s.DeleteValue(kRoot, name);
    });
}

