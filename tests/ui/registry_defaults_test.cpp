// Stored defaults for new projects: what an empty store gives, a save and load round trip of the
// panel arrangement and options, the rescaled y tick count, unusable stored values, and deletion.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/start_globals.h"
#include "datapanel/panel_layout.h"
#include "document/registry_defaults.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

namespace {

// InitializeModules runs before and after each test so the globals start at their built-in values.
// Every test gets a fresh, empty MemorySettingsStore.
class RegistryDefaults : public ::testing::Test {
protected:
    void SetUp() override { InitializeModules(); }
    void TearDown() override { InitializeModules(); }

    static std::vector<int> Order() {
        // The visible panels, ordered from their top positions.
        return PanelStackOrder(PanelState.SpanelTop, PanelState.SpanelVisible);
    }
    MemorySettingsStore store;
};

TEST_F(RegistryDefaults, EmptyStoreGivesTheBuiltInDefaults) {
    // Values unlike the built-in ones are set first, so the checks prove that loading from an
    // empty store overwrites them.
    AreaFixed = true;
    AreaRectify = false;
    RowNo = 5;
    ColumnNo = 3;
    MaxAimgN0 = 7;
    PanelToolbarShown = false;
    for (int i = 1; i <= KindPanels; ++i) {
        PanelState.SpanelTop[i] = 900 - i;
        PanelState.SpanelVisible[i] = false;
    }
    const Extended ticks = MainScale->y.NUmberR;
    LoadDefaults(store);
    EXPECT_FALSE(AreaFixed);
    EXPECT_TRUE(AreaRectify);
    EXPECT_EQ(RowNo, 200);
    EXPECT_EQ(ColumnNo, 10);
    EXPECT_EQ(MaxAimgN0, 3001);
    EXPECT_TRUE(PanelToolbarShown);
    // The built-in arrangement lists panels 1 to 7 in order and hides panel 8.
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(PanelState.SpanelVisible[8]);
    // With no stored y values, the y tick count stays as it was.
    EXPECT_EQ(MainScale->y.NUmberR, ticks);
    EXPECT_EQ(MainScale->x.variableLetter, QChar('x'));
}

TEST_F(RegistryDefaults, SavedArrangementAndOptionsComeBack) {
    // The tops of panels 1 to 8 in that order. Sorting the visible ones upward gives 2 (100), 5
    // (200), 4 (300), 8 (400), 1 (500), 7 (600), 6 (700); panel 3 is hidden and left out.
    const std::int32_t keys[] = {500, 100, 800, 300, 200, 700, 600, 400};
    for (int i = 1; i <= KindPanels; ++i) {
        PanelState.SpanelTop[i] = keys[i - 1];
        PanelState.SpanelVisible[i] = i != 3;
    }
    PanelToolbarShown = false;
    AreaFixed = true;
    RowNo = 50;
    ColumnNo = 4;
    KakuMode = 2;
    MainScale->psmesh = 2;
    MainScale->x.variableLetter = QChar('t');
    MainScale->x.Sletter = QStringLiteral("time");
    SaveDefaults(store);

    // The globals are reset between save and load so that every checked value must come from the
    // store.
    InitializeModules();
    LoadDefaults(store);
    EXPECT_EQ(Order(), (std::vector<int>{2, 5, 4, 8, 1, 7, 6}));
    EXPECT_FALSE(PanelState.SpanelVisible[3]);
    EXPECT_FALSE(PanelToolbarShown);
    EXPECT_TRUE(AreaFixed);
    EXPECT_EQ(RowNo, 50);
    EXPECT_EQ(ColumnNo, 4);
    EXPECT_EQ(KakuMode, 2);
    EXPECT_EQ(MainScale->psmesh, 2);
    EXPECT_EQ(MainScale->x.variableLetter, QChar('t'));
    EXPECT_EQ(MainScale->x.Sletter, QStringLiteral("time"));
    // The start view for resets is the current one.
    EXPECT_EQ(MainScale->x.InitLow, MainScale->x.Low);
    EXPECT_EQ(MainScale->x.Initwidth, MainScale->x.VHigh - MainScale->x.VLow);
}

TEST_F(RegistryDefaults, YTickCountIsRescaledToTheCurrentHeight) {
    const QString y = QStringLiteral("Option\\ScaleY");
    struct Case {
        std::int32_t storedHeight;
        Extended expected;
    };
    // Stored for 400 pixels, drawn on 800: twice the steps. A stored height of 0 or below
    // cannot be rescaled from and changes nothing.
    const Case cases[] = {{400, 20}, {1600, 5}, {0, 8}, {-400, 8}};
    // Example: stored ticks 10 at height 400, drawn at height 800, gives 10 × 800 / 400 = 20. At
    // 1600 the same gives 5. A stored height of 0 or −400 keeps the current 8.
    for (const Case& c : cases) {
        MainScale->y.VHigh = 800;
        MainScale->y.NUmberR = 8;
        store.WriteInteger(y, QStringLiteral("VHigh"), c.storedHeight);
        store.WriteReal(y, QStringLiteral("NumberR"), 10);
        LoadDefaults(store);
        EXPECT_EQ(MainScale->y.NUmberR, c.expected) << c.storedHeight;
    }
}

TEST_F(RegistryDefaults, UnusableStoredValuesKeepOrClampTheSetting) {
    const QString fn = QStringLiteral("Option\\Function");
    const QString scale = QStringLiteral("Option\\Scale");
    const QString graph = QStringLiteral("Option\\Graph");
    store.WriteInteger(fn, QStringLiteral("AngleMode"), 256);
    store.WriteInteger(fn, QStringLiteral("LogMode"), -1);
    store.WriteInteger(scale, QStringLiteral("AxisStyle"), 1000);
    store.WriteInteger(scale, QStringLiteral("ThetaNum"), 0);
    store.WriteInteger(graph, QStringLiteral("ScanWidth"), 3);
    // 5000000 is clamped to 1000 rows, −3 columns to 1, and 0 after-images to 1. The angle, log,
    // axis and theta values that are out of range are ignored instead.
    store.WriteInteger(fn, QStringLiteral("Table_LineNo"), 5000000);
    store.WriteInteger(fn, QStringLiteral("Table_ColumnNo"), -3);
    store.WriteInteger(graph, QStringLiteral("NumberOfAimg"), 0);
    KakuMode = 1;
    LogMode = 2;
    MainScale->AxisStyle = 1;
    MainScale->ThetaNum = 24;
    LoadDefaults(store);
    EXPECT_EQ(KakuMode, 1);
    EXPECT_EQ(LogMode, 2);
    EXPECT_EQ(MainScale->AxisStyle, 1);
    EXPECT_EQ(MainScale->ThetaNum, 24);
    // The stored scan width is not taken as it is but passes through AllowedScanWidth.
    EXPECT_EQ(ScanWidth, AllowedScanWidth(3));
    EXPECT_EQ(RowNo, 1000);
    EXPECT_EQ(ColumnNo, 1);
    EXPECT_EQ(MaxAimgN0, 1);
}

// The area after-image switch and the angle mark's size; a stored size the options dialog would
// refuse keeps the current one.
TEST_F(RegistryDefaults, AreaAfterImagesAndArcSize) {
    const QString graph = QStringLiteral("Option\\Graph");
    AimgOfPaint = true;
    MarkSize = 48;
    // AimgOfPaint is stored under the key AimgOfArea and MarkSize under ArcSize.
    SaveDefaults(store);
    EXPECT_TRUE(store.ReadBool(graph, QStringLiteral("AimgOfArea"), false));
    EXPECT_EQ(store.ReadInteger(graph, QStringLiteral("ArcSize"), 0), 48);
    AimgOfPaint = false;
    MarkSize = 32;
    LoadDefaults(store);
    EXPECT_TRUE(AimgOfPaint);
    EXPECT_EQ(MarkSize, 48);
    // 3 and 201 are stored sizes that are refused, so MarkSize keeps the 20 set just before
    // loading.
    for (const int stored : {3, 201}) {
        store.WriteInteger(graph, QStringLiteral("ArcSize"), stored);
        MarkSize = 20;
        LoadDefaults(store);
        EXPECT_EQ(MarkSize, 20) << stored;
    }
}

TEST_F(RegistryDefaults, DeleteEmptiesTheWholeStore) {
    SaveDefaults(store);
    // A value outside the saved sections and one at the root are added, to show that deletion
    // removes more than SaveDefaults wrote.
    store.WriteBool(QStringLiteral("State"), QStringLiteral("VectorOn"), true);
    store.WriteInteger(QString(), QStringLiteral("Loose"), 1);
    DeleteDefaults(store);
    EXPECT_TRUE(store.SubKeyNames(QString()).isEmpty());
    EXPECT_TRUE(store.ValueNames(QString()).isEmpty());
}

} // namespace
