/*
 * Checks the loading and saving of program settings against an in-memory settings store, the
 * guarded read helpers with their shared failure flag, and the scale option that turns stored
 * ranges into a view. A fixture copies twenty globals before each test and writes them back after
 * it, so tests can set globals freely. gtest builds a fresh fixture, and so a fresh empty store,
 * for each test. Values that are absent, of another kind or unusable give defaults; some defaults
 * are fixed and some are the global's current value.
 */
#include "core/document_options.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"

#include <gtest/gtest.h>

namespace {

// Every global that the settings touch, saved and put back around each test.
class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Save(); }
    void TearDown() override { Restore(); }

    void Save() {
        // The brace list fills the anonymous struct's members in declaration order, so a global
        // added here must sit at the same position in the struct and get its own line in Restore.
        saved = {
            PresentationMode,  ControlPalette,    GraphIsLeft, GraphPos,         PrintScale,
            PrintMode,         CopyMode,          VectorOn,    BGMode,           FunctionArea,
            AreaSizeByFile,    MarkerColorNo,     MarkerSize,  SctickerEditFont, ScriptEditFont,
            SctickerLargeFont, SctickerSmallFont, GraphWidth,  GraphWidthCopy,   AspectFactor};
    }
    void Restore() {
        PresentationMode = saved.presentation;
        ControlPalette = saved.palette;
        GraphIsLeft = saved.left;
        GraphPos = saved.pos;
        PrintScale = saved.printSize;
        PrintMode = saved.printMode;
        CopyMode = saved.copyMode;
        VectorOn = saved.vector;
        BGMode = saved.bgMode;
        FunctionArea = saved.functionArea;
        AreaSizeByFile = saved.areaSize;
        MarkerColorNo = saved.markerColor;
        MarkerSize = saved.markerSize;
        SctickerEditFont = saved.f1;
        ScriptEditFont = saved.f2;
        SctickerLargeFont = saved.f3;
        SctickerSmallFont = saved.f4;
        GraphWidth = saved.graphWidth;
        GraphWidthCopy = saved.graphWidthCopy;
        AspectFactor = saved.aspect;
    }

    struct {
        bool presentation, palette, left;
        QPoint pos;
        std::int32_t printSize, printMode, copyMode;
        bool vector;
        std::int32_t bgMode;
        bool functionArea, areaSize;
        std::uint8_t markerColor, markerSize;
        QString f1, f2, f3, f4;
        int graphWidth, graphWidthCopy;
        Extended aspect;
    } saved;
    MemorySettingsStore store;
};

TEST_F(RegistrySettingsTest, EmptyStoreGivesDefaults) {
    PresentationMode = true; // "its current value" defaults keep what is there
    GraphIsLeft = false;
    GraphPos = QPoint(33, 44);
    VectorOn = true;
    BGMode = 2;
    ControlPalette = true;
    PrintScale = 1;
    PrintMode = 1;
    CopyMode = 1;
    FunctionArea = false;
    AreaSizeByFile = true;
    MarkerColorNo = 5;
    MarkerSize = 7;
    SctickerEditFont = QStringLiteral("Edit");
    SctickerSmallFont = QStringLiteral("Times New Roman");
    // With nothing stored, the x position, presentation, side, vector, background, marker and font
    // values keep what was set above. ControlPalette, the print and copy values, FunctionArea and
    // AreaSizeByFile are set to fixed values.
    LoadSettings(store);
    EXPECT_TRUE(PresentationMode);
    EXPECT_FALSE(GraphIsLeft);
    EXPECT_EQ(GraphPos, QPoint(33, 0)); // the y position is not read
    EXPECT_TRUE(VectorOn);
    EXPECT_EQ(BGMode, 2);
    EXPECT_FALSE(ControlPalette);
    EXPECT_EQ(PrintScale, 75);
    EXPECT_EQ(PrintMode, 10);
    EXPECT_EQ(CopyMode, 10);
    EXPECT_TRUE(FunctionArea);
    EXPECT_FALSE(AreaSizeByFile);
    EXPECT_EQ(MarkerColorNo, 5);
    EXPECT_EQ(MarkerSize, 7);
    EXPECT_EQ(SctickerEditFont, QStringLiteral("Edit")); // a missing name keeps its default
    EXPECT_EQ(SctickerSmallFont, QStringLiteral("Times New Roman"));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("State"))); // reading creates no key
}

TEST_F(RegistrySettingsTest, SaveAndLoadRoundTripEveryValue) {
    ControlPalette = true;
    GraphIsLeft = false;
    GraphPos = QPoint(120, 80);
    PrintScale = 60;
    PrintMode = 11;
    CopyMode = 3;
    PresentationMode = true;
    VectorOn = true;
    BGMode = 3;
    FunctionArea = false;
    AreaSizeByFile = true;
    SctickerEditFont = QStringLiteral("A");
    ScriptEditFont = QStringLiteral("B");
    // A non-ASCII font name checks that the text survives the round trip unchanged.
    SctickerLargeFont = QStringLiteral("ＭＳ Ｐ明朝");
    SctickerSmallFont = QStringLiteral("D");
    // SaveSettings writes exactly these twelve names under State. The case-insensitive sort makes
    // the check independent of write order and places presentationMode between GraphposY and
    // PrintMode.
    SaveSettings(store);
    QStringList names = store.ValueNames(QStringLiteral("State"));
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{"AreaSizeByFile", "BGMode", "ControlPalette", "CopyMode",
                                  "FunctionArea", "GraphIsLeft", "GraphposX", "GraphposY",
                                  "presentationMode", "PrintMode", "PrintSize", "VectorOn"}));
    // GraphposY is stored as 80, yet loading sets the y position to 0.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("State"), QStringLiteral("GraphposY"), 0), 80);
    // The marker values are written by hand under Option\Marker so that loading has something to
    // read.
    store.WriteInteger(QStringLiteral("Option\\Marker"), QStringLiteral("ColorNo1"), 4);
    store.WriteInteger(QStringLiteral("Option\\Marker"), QStringLiteral("Size"), 9);

    // Putting the globals back to their pre-test values first means every value checked below must
    // come from the store.
    Restore();
    LoadSettings(store);
    EXPECT_TRUE(ControlPalette);
    EXPECT_FALSE(GraphIsLeft);
    EXPECT_EQ(GraphPos, QPoint(120, 0));
    EXPECT_EQ(PrintScale, 60);
    EXPECT_EQ(PrintMode, 11);
    EXPECT_EQ(CopyMode, 3);
    EXPECT_TRUE(PresentationMode);
    EXPECT_TRUE(VectorOn);
    EXPECT_EQ(BGMode, 3);
    EXPECT_FALSE(FunctionArea);
    EXPECT_TRUE(AreaSizeByFile);
    EXPECT_EQ(MarkerColorNo, 4);
    EXPECT_EQ(MarkerSize, 9);
    EXPECT_EQ(SctickerEditFont, QStringLiteral("A"));
    EXPECT_EQ(ScriptEditFont, QStringLiteral("B"));
    EXPECT_EQ(SctickerLargeFont, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(SctickerSmallFont, QStringLiteral("D"));
}

TEST_F(RegistrySettingsTest, FontNamesDoNotDependOnTheMarkerRead) {
    // Fonts saved at a close are read back even when the marker values were never stored.
    store.WriteString(QStringLiteral("Option\\Font"), QStringLiteral("ScriptEdit"),
                      QStringLiteral("Mono"));
    // SctickerEdit is stored as an integer rather than a string.
    store.WriteInteger(QStringLiteral("Option\\Font"), QStringLiteral("SctickerEdit"), 3);
    SctickerEditFont = QStringLiteral("Keep");
    LoadSettings(store);
    EXPECT_EQ(ScriptEditFont, QStringLiteral("Mono"));
    EXPECT_EQ(SctickerEditFont, QStringLiteral("Keep")); // another kind gives the default
}

TEST_F(RegistrySettingsTest, GuardedReadsSetTheFailureFlag) {
    store.WriteInteger(QStringLiteral("K"), QStringLiteral("I"), 7);
    store.WriteString(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("s"));
    // Opening without create gives a key whose open flag tells whether it exists; reads from a
    // closed key return their default.
    const TRegKey k = OpenRegKey(QStringLiteral("K"), false, store);
    const TRegKey missing = OpenRegKey(QStringLiteral("Missing"), false, store);
    EXPECT_TRUE(k.open);
    EXPECT_FALSE(missing.open);
    // A successful integer read clears RegReadFailed, and a wrong-kind read sets it and returns
    // the default 1.
    EXPECT_EQ(ReadRegInteger(k, QStringLiteral("I"), 1), 7);
    EXPECT_FALSE(RegReadFailed);
    EXPECT_EQ(ReadRegInteger(k, QStringLiteral("S"), 1), 1); // wrong kind
    EXPECT_TRUE(RegReadFailed);
    QString s;
    ReadRegString(k, QStringLiteral("S"), QStringLiteral("d"), s);
    EXPECT_EQ(s, QStringLiteral("s"));
    EXPECT_TRUE(RegReadFailed); // a string read leaves the flag
    // A value stored as an integer is not read as a float, so the default 2.5 comes back.
    EXPECT_EQ(ReadRegFloat(k, QStringLiteral("I"), 2.5L), 2.5L);
    // A missing key gives the default and sets the flag.
    EXPECT_TRUE(ReadRegBool(missing, QStringLiteral("B"), true));
    EXPECT_TRUE(RegReadFailed);
    ReadRegString(missing, QStringLiteral("S"), QStringLiteral("d"), s);
    EXPECT_EQ(s, QStringLiteral("d"));
    // With create set, a key that does not exist is made, here two levels deep.
    const TRegKey made = OpenRegKey(QStringLiteral("New\\Key"), true, store);
    EXPECT_TRUE(made.open);
    EXPECT_TRUE(store.KeyExists(QStringLiteral("New\\Key")));
}

// Writes one stored view: the low and high reals and the integer size VHigh under Option\ScaleX
// and Option\ScaleY.
void StoreScale(MemorySettingsStore& store, Extended xl, Extended xh, int vx, Extended yl,
                Extended yh, int vy) {
    const QString sx = QStringLiteral("Option\\ScaleX"), sy = QStringLiteral("Option\\ScaleY");
    store.WriteReal(sx, QStringLiteral("Low"), xl);
    store.WriteReal(sx, QStringLiteral("High"), xh);
    store.WriteInteger(sx, QStringLiteral("VHigh"), vx);
    store.WriteReal(sy, QStringLiteral("Low"), yl);
    store.WriteReal(sy, QStringLiteral("High"), yh);
    store.WriteInteger(sy, QStringLiteral("VHigh"), vy);
}

TEST_F(RegistrySettingsTest, ScaleOptionFromTheStore) {
    struct Case {
        Extended xl, xh;
        int vx;
        Extended yl, yh;
        int vy;
        int graphWidth;
        Extended aspect;
        Extended sxl, sxh, syl, syh;
    };
    // Each row gives the stored x range and size and the y range and size, then the expected
    // GraphWidth, AspectFactor and stored bounds. The aspect is y units per size step over x units
    // per size step: (10 / 600) / (20 / 600) = 0.5 in the first row, and (20 / 600) / (10 / 600) =
    // 2 in the fifth with the default x range. In the second row the width 3000 becomes 2500 and
    // the y size 2500 × 1500 / 3000 = 1250 stays. In the third row the y size 1000 × 2000 / 1000 =
    // 2000 is cut to 1600, and the width follows as 1600 × 1000 / 2000 = 800.
    const Case cases[] = {
        {-10, 10, 600, -5, 5, 600, 600, 0.5L, -10, 10, -5, 5},
        {-5, 5, 3000, -5, 5, 1500, 2500, 2, -5, 5, -5, 5},   // y size 1250 stays
        {-5, 5, 1000, -5, 5, 2000, 800, 0.5L, -5, 5, -5, 5}, // y size cut to 1600
        // Unusable values fall back: a reversed or empty range, a size that is not positive.
        {10, -10, 600, 3, 3, 600, 600, 1, -5, 5, -5, 5},
        {3, 3, 600, -10, 10, 600, 600, 2, -5, 5, -10, 10},
        {-5, 5, 0, -5, 5, -600, 600, 1, -5, 5, -5, 5},
        // Views that cannot be drawn give the default view as a whole: a width cut below one
        // pixel, a bound beyond the value range, a range too narrow for any aspect.
        {-5, 5, 1, -5, 5, 2000000000, 600, 1, -5, 5, -5, 5},
        {-5, 5, 6000, -5, 5, 1, 600, 1, -5, 5, -5, 5},
        {-5, 5, 600, -5, 1E4000L, 600, 600, 1, -5, 5, -5, 5},
        {-1E4000L, 5, 600, -2, 2, 600, 600, 1, -5, 5, -5, 5},
        {0, 1E-4000L, 600, -5, 5, 600, 600, 1, -5, 5, -5, 5},
        {-1, 1, 600, 0, 1E-4000L, 600, 600, 1, -5, 5, -5, 5},
        {-1E2400L, 1E2400L, 600, -1E-2400L, 1E-2400L, 600, 600, 1, -5, 5, -5, 5},
    };
    for (const Case& c : cases) {
        MemorySettingsStore s;
        StoreScale(s, c.xl, c.xh, c.vx, c.yl, c.yh, c.vy);
        // Both widths are reset before each row, so a width set by one row does not carry into the
        // next.
        GraphWidth = GraphWidthCopy = 600;
        LoadScaleOption(s);
        EXPECT_EQ(GraphWidth, c.graphWidth) << c.vx << " " << c.vy;
        EXPECT_EQ(AspectFactor, c.aspect) << c.vx << " " << c.vy;
        EXPECT_EQ(StoredXLow, c.sxl);
        EXPECT_EQ(StoredXHigh, c.sxh);
        EXPECT_EQ(StoredYLow, c.syl);
        EXPECT_EQ(StoredYHigh, c.syh);
    }
}

TEST_F(RegistrySettingsTest, ScaleOptionOnFirstStart) {
    GraphWidth = GraphWidthCopy = 640;
    AspectFactor = 3;
    // With an empty store AspectFactor is reset to 1 and the bounds get the default -5 to 5 view,
    // while GraphWidth keeps its value.
    LoadScaleOption(store);
    EXPECT_EQ(AspectFactor, 1);
    EXPECT_EQ(GraphWidth, 640);
    EXPECT_EQ(StoredXLow, -5);
    EXPECT_EQ(StoredYHigh, 5);
    // Only the y key: the aspect stays 1 without the x key.
    store.WriteReal(QStringLiteral("Option\\ScaleY"), QStringLiteral("High"), 10);
    LoadScaleOption(store);
    EXPECT_EQ(AspectFactor, 1);
    EXPECT_EQ(StoredYHigh, 10);
}

} // namespace
