/*
 * Reads and writes the program's settings in a SettingsStore, grouped under named keys. A TRegKey
 * carries the store, the key path and whether the key could be opened. The typed readers fall back
 * to a default for a closed key or a missing value, and the numeric and Boolean ones record the
 * outcome in RegReadFailed. LoadSettings fills the state, marker and font globals. SaveSettings
 * writes the state and font values as one batch through WriteSettingsTogether. LoadScaleOption
 * rebuilds the stored view ranges, aspect factor and graph width, and falls back to the -5..5 view
 * whenever they are unusable.
 */
#include "core/registry_settings.h"

#include "core/document_options.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"
#include "core/tvalue.h"

#include <algorithm>
#include <cmath>

// Starting values that hold until LoadSettings or LoadScaleOption read stored ones; several of
// them also serve as the read defaults.
bool ControlPalette = false;
std::int32_t PrintScale = 75;
std::int32_t PrintMode = 10;
bool PrintIntegerMultiple = false;
std::int32_t CopyMode = 10;
bool FunctionArea = true;
bool AreaSizeByFile = false;
Extended StoredXHigh = 5, StoredXLow = -5, StoredYHigh = 5, StoredYLow = -5;
int GraphWidthCopy = 600;

namespace {

// The key paths under which each group of values is kept.
const QString kState = QStringLiteral("State");
const QString kMarker = QStringLiteral("Option\\Marker");
const QString kFont = QStringLiteral("Option\\Font");
const QString kScaleX = QStringLiteral("Option\\ScaleX");
const QString kScaleY = QStringLiteral("Option\\ScaleY");

// A positive finite magnitude inside the value range.
bool UsableMagnitude(Extended v) {
    return std::isfinite(v) && v >= ValueRangeLow && v <= ValueRangeHigh;
}

bool UsableBounds(Extended low, Extended high) {
    // Both ends must lie within ValueRangeHigh in magnitude, and the width must be a usable
    // magnitude; for -5..5 the width 10 must lie in ValueRangeLow..ValueRangeHigh.
    return std::fabs(low) <= ValueRangeHigh && std::fabs(high) <= ValueRangeHigh &&
           UsableMagnitude(high - low);
}

// The window and font state, as SaveSettings keeps it.
void WriteState(SettingsStore& store) {
    // The key is created before the writes so that each write has a key to go into.
    store.CreateKey(kState);
    store.WriteBool(kState, QStringLiteral("ControlPalette"), ControlPalette);
    store.WriteBool(kState, QStringLiteral("GraphIsLeft"), GraphIsLeft);
    store.WriteInteger(kState, QStringLiteral("GraphposX"), GraphPos.x());
    store.WriteInteger(kState, QStringLiteral("GraphposY"), GraphPos.y());
    store.WriteInteger(kState, QStringLiteral("PrintSize"), PrintScale);
    store.WriteInteger(kState, QStringLiteral("PrintMode"), PrintMode);
    store.WriteInteger(kState, QStringLiteral("CopyMode"), CopyMode);
    store.WriteBool(kState, QStringLiteral("presentationMode"), PresentationMode);
    store.WriteBool(kState, QStringLiteral("VectorOn"), VectorOn);
    store.WriteInteger(kState, QStringLiteral("BGMode"), BGMode);
    store.WriteBool(kState, QStringLiteral("FunctionArea"), FunctionArea);
    store.WriteBool(kState, QStringLiteral("AreaSizeByFile"), AreaSizeByFile);
    store.CreateKey(kFont);
    store.WriteString(kFont, QStringLiteral("SctickerEdit"), SctickerEditFont);
    store.WriteString(kFont, QStringLiteral("ScriptEdit"), ScriptEditFont);
    store.WriteString(kFont, QStringLiteral("SctickerLarge"), SctickerLargeFont);
    store.WriteString(kFont, QStringLiteral("SctickerSmall"), SctickerSmallFont);
}

} // namespace

void ReadRegByte(const TRegKey& reg, const QString& name, std::uint8_t& value) {
    // The current value is the default, so a missing value or one outside 0..255 leaves it
    // unchanged; for example, a stored 300 keeps the old byte.
    const std::int32_t v = ReadRegInteger(reg, name, value);
    if (v >= 0 && v <= 255) value = static_cast<std::uint8_t>(v);
}

TRegKey OpenRegKey(const QString& key, bool canCreate, SettingsStore& store) {
    TRegKey reg;
    reg.store = &store;
    reg.key = key;
    // With canCreate the key counts as open when CreateKey succeeds, otherwise only when it
    // already exists. Reads from a closed key return their defaults.
    reg.open = canCreate ? store.CreateKey(key) : store.KeyExists(key);
    return reg;
}

Extended ReadRegFloat(const TRegKey& Reg, const QString& Name, Extended Default) {
    bool found = false;
    const Extended v = Reg.open ? Reg.store->ReadReal(Reg.key, Name, Default, &found) : Default;
    // Every numeric and Boolean read overwrites RegReadFailed, so a caller must test it right
    // after the read it cares about. A closed key counts as a failure.
    RegReadFailed = !found;
    // The default is returned whenever the value was not found, whatever the store handed back.
    return found ? v : Default;
}

std::int32_t ReadRegInteger(const TRegKey& Reg, const QString& Name, std::int32_t Default) {
    bool found = false;
    const std::int32_t v =
        Reg.open ? Reg.store->ReadInteger(Reg.key, Name, Default, &found) : Default;
    RegReadFailed = !found;
    return found ? v : Default;
}

bool ReadRegBool(const TRegKey& Reg, const QString& Name, bool Default) {
    bool found = false;
    const bool v = Reg.open ? Reg.store->ReadBool(Reg.key, Name, Default, &found) : Default;
    RegReadFailed = !found;
    return found ? v : Default;
}

void ReadRegString(const TRegKey& Reg, const QString& Name, const QString& Default, QString& S) {
    // A string stands on its own: it does not depend on whether the read before it failed,
    // and a missing value is not an empty name.
    S = Reg.open ? Reg.store->ReadString(Reg.key, Name, Default) : Default;
}

void LoadSettings(SettingsStore& store) {
    // The read failure is reported once. Loading still goes on, and every value that cannot be
    // read keeps its default.
    if (!store.ReadFailure().isEmpty())
        MsgBox(QStringLiteral("設定を読み込めませんでした\n") + store.Place() + u'\n' +
                   store.ReadFailure(),
               TMsgDlgType::mtError, mbOK);
    const TRegKey state = OpenRegKey(kState, false, store);
    // Passing the current global as the default keeps it for a missing value, whereas
    // ControlPalette, FunctionArea and AreaSizeByFile fall back to fixed values.
    PresentationMode = ReadRegBool(state, QStringLiteral("presentationMode"), PresentationMode);
    ControlPalette = ReadRegBool(state, QStringLiteral("ControlPalette"), false);
    GraphIsLeft = ReadRegBool(state, QStringLiteral("GraphIsLeft"), GraphIsLeft);
    GraphPos.setX(ReadRegInteger(state, QStringLiteral("GraphposX"), GraphPos.x()));
    // The vertical position always starts at 0, whatever the store holds.
    GraphPos.setY(0);
    // A stored value out of range is brought back into it.
    PrintScale = std::clamp(ReadRegInteger(state, QStringLiteral("PrintSize"), 75), 0, 100);
    PrintMode = ReadRegInteger(state, QStringLiteral("PrintMode"), 10);
    // Only the modes 0, 3, 10 and 11 are accepted; a stored 5, for example, becomes 10.
    if (PrintMode != 0 && PrintMode != 3 && PrintMode != 11) PrintMode = 10;
    CopyMode = ReadRegInteger(state, QStringLiteral("CopyMode"), 10);
    VectorOn = ReadRegBool(state, QStringLiteral("VectorOn"), VectorOn);
    BGMode = ReadRegInteger(state, QStringLiteral("BGMode"), BGMode);
    FunctionArea = ReadRegBool(state, QStringLiteral("FunctionArea"), true);
    AreaSizeByFile = ReadRegBool(state, QStringLiteral("AreaSizeByFile"), false);

    const TRegKey marker = OpenRegKey(kMarker, false, store);
    ReadRegByte(marker, QStringLiteral("ColorNo1"), MarkerColorNo);
    ReadRegByte(marker, QStringLiteral("Size"), MarkerSize);

    const TRegKey font = OpenRegKey(kFont, false, store);
    // The default and the target are the same global, so a missing font name keeps the current
    // one.
    ReadRegString(font, QStringLiteral("SctickerEdit"), SctickerEditFont, SctickerEditFont);
    ReadRegString(font, QStringLiteral("ScriptEdit"), ScriptEditFont, ScriptEditFont);
    ReadRegString(font, QStringLiteral("SctickerLarge"), SctickerLargeFont, SctickerLargeFont);
    ReadRegString(font, QStringLiteral("SctickerSmall"), SctickerSmallFont, SctickerSmallFont);
}

void WriteSettingsTogether(SettingsStore& store, const std::function<void()>& writes) {
    // The writes run between BeginWrites and EndWrites so that they end as one batch. A failure
    // reported by EndWrites is shown together with the store's place and its reason.
    store.BeginWrites();
    writes();
    if (!store.EndWrites())
        MsgBox(QStringLiteral("設定を保存できませんでした\n") + store.Place() + u'\n' +
                   store.WriteFailure(),
               TMsgDlgType::mtError, mbOK);
}

void SaveSettings(SettingsStore& store) {
    WriteSettingsTogether(store, [&store] { WriteState(store); });
}

void LoadScaleOption(SettingsStore& store) {
    // AspectFactor is reset first, so that each return below leaves it at 1.
    AspectFactor = 1;
    const TRegKey sx = OpenRegKey(kScaleX, false, store);
    StoredXHigh = ReadRegFloat(sx, QStringLiteral("High"), 5);
    StoredXLow = ReadRegFloat(sx, QStringLiteral("Low"), -5);
    int vx = ReadRegInteger(sx, QStringLiteral("VHigh"), GraphWidthCopy);
    const TRegKey sy = OpenRegKey(kScaleY, false, store);
    StoredYHigh = ReadRegFloat(sy, QStringLiteral("High"), 5);
    StoredYLow = ReadRegFloat(sy, QStringLiteral("Low"), -5);
    int vy = ReadRegInteger(sy, QStringLiteral("VHigh"), GraphWidth);

    // Ranges and sizes divide below: an empty or reversed range, or a size that is not
    // positive, gives the defaults.
    if (!(StoredXLow < StoredXHigh)) {
        StoredXLow = -5;
        StoredXHigh = 5;
    }
    if (!(StoredYLow < StoredYHigh)) {
        StoredYLow = -5;
        StoredYHigh = 5;
    }
    // The fallbacks are the globals themselves, which can also be non-positive. In that case the
    // function returns with the ranges repaired and GraphWidth untouched.
    if (vx <= 0) vx = GraphWidthCopy;
    if (vy <= 0) vy = GraphWidth;
    if (vx <= 0 || vy <= 0) return;

    const Extended aspect =
        sx.open ? (StoredYHigh - StoredYLow) * vx / vy / (StoredXHigh - StoredXLow) : 1;
    const Extended r = Extended(vy) / vx;
    // Both limits keep the ratio r = vy/vx. For vx 5000 and vy 2000 (r 0.4) the result is 2500 by
    // 1000. For vx 1600 and vy 3200 (r 2) it is 800 by 1600.
    if (vx > 2500) {
        vx = 2500;
        vy = RoundChecked(2500 * r);
    }
    if (vy > 1600) {
        vy = 1600;
        vx = RoundChecked(vy / r);
    }
    // A view the coordinate system cannot draw (a size below a pixel, a range or an aspect that
    // is not a usable number) gives the default view as a whole.
    if (vx < 1 || vy < 1 || !UsableBounds(StoredXLow, StoredXHigh) ||
        !UsableBounds(StoredYLow, StoredYHigh) || !UsableMagnitude(aspect)) {
        StoredXLow = StoredYLow = -5;
        StoredXHigh = StoredYHigh = 5;
        return;
    }
    AspectFactor = aspect;
    GraphWidth = vx; // vy only limits vx
}
