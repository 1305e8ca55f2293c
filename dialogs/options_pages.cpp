// The options dialog's pages: their controls with captions, value sets and key groups.
#include "core/palette.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

constexpr int kGlyphW = 36;
constexpr int kGlyphH = 16;

// Creates a group box owned by Parent, with its object name copied from the Latin-1 Name.
QGroupBox* Group(QWidget* Parent, const char* Name, const QString& Title) {
    auto* g = new QGroupBox(Title, Parent);
    g->setObjectName(QString::fromLatin1(Name));
    return g;
}

// Name is optional, so a label built without it keeps an empty object name.
QLabel* Caption(QWidget* Parent, const QString& Text, const char* Name = nullptr) {
    auto* l = new QLabel(Text, Parent);
    if (Name) l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// Width is given in unscaled pixels and passed through Scaled, so the fixed width follows the UI
// scale.
QLineEdit* Edit(QWidget* Parent, const char* Name, int Width) {
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setFixedWidth(Scaled(Width));
    return e;
}

// The combo is editable with NoInsert, so typed text stays in the edit line and is never added to
// the list. The Items are only suggestions, and the current value is the edit text.
QComboBox* Combo(QWidget* Parent, const char* Name, std::initializer_list<const char16_t*> Items,
                 int Width) {
    auto* c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const char16_t* s : Items) c->addItem(QString::fromUtf16(s));
    c->setFixedWidth(Scaled(Width));
    return c;
}

// The caption is the same on every page; each page connects clicked to its own reset routine.
QPushButton* InitButton(QWidget* Parent, const char* Name) {
    auto* b = new QPushButton(QStringLiteral("初期化"), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    // Enter in an edit must not reset the page the user is typing into.
    b->setAutoDefault(false);
    return b;
}

// A key of an exclusive group (a speed button that stays down).
QToolButton* Key(QWidget* Parent, QButtonGroup* Group, const char* Name, const QString& Text,
                 int Tag = 0) {
    // Tag becomes the key's id in Group, which QButtonGroup::idClicked reports. With a null Group
    // the key is a free-standing checkable button that a second click lifts again.
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    b->setCheckable(true);
    b->setMinimumWidth(Scaled(28));
    if (Group) Group->addButton(b, Tag);
    return b;
}

// Owner parents the group, so it is deleted with the form. In an exclusive group, checking one key
// unchecks the others, and clicking the key that is already down does not lift it.
QButtonGroup* Exclusive(QObject* Owner) {
    auto* g = new QButtonGroup(Owner);
    g->setExclusive(true);
    return g;
}

// The layout has no parent; the caller hands it to addLayout or setLayout. The trailing stretch
// keeps the widgets packed to the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> Widgets) {
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget* w : Widgets) h->addWidget(w);
    h->addStretch(1);
    return h;
}

// Glyphs on white, which the UI scaling of speed-button glyphs takes as the see-through colour.
QPixmap Glyph(const std::function<void(QPainter&)>& Draw) {
    // The pixmap is not scaled here; only the button widths go through Scaled. The white fill
    // gives every glyph a defined background before drawing.
    QPixmap pm(kGlyphW, kGlyphH);
    pm.fill(Qt::white);
    QPainter p(&pm);
    Draw(p);
    return pm;
}

// An axis line of the given width, with an arrow head for style 0.
QPixmap AxisGlyph(int Width, bool Arrow) {
    return Glyph([=](QPainter& p) {
        // The line runs along the middle row, y = 8 for a height of 16.
        const int y = kGlyphH / 2;
        // FlatCap stops a 3-pixel line exactly at its end points instead of extending it by half
        // its width.
        p.setPen(QPen(Qt::black, Width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(3, y, kGlyphW - 4, y);
        if (Arrow) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::black);
            // The head's tip is at x = 34 and its base at x = 27, spanning y = 4..12, so it covers
            // the end of the line at x = 32.
            const QPoint head[] = {{kGlyphW - 2, y}, {kGlyphW - 9, y - 4}, {kGlyphW - 9, y + 4}};
            p.drawPolygon(head, 3);
        }
    });
}

// A grid sample of grid kind Kind (psmesh).
QPixmap MeshGlyph(int Kind) {
    return Glyph([=](QPainter& p) {
        // Kinds 1 and 3 use the darker blue (0x60,0x60,0xA0); kinds 0 and 2 use the paler
        // (0xA0,0xA0,0xE0).
        const bool dark = Kind == 1 || Kind == 3;
        QPen pen(QColor(dark ? 0x60 : 0xA0, dark ? 0x60 : 0xA0, dark ? 0xA0 : 0xE0));
        pen.setStyle(Kind == 2 ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        // Kind 1 is the fine grid: with step 4, vertical lines fall at x = 2, 6, …, 34, against x
        // = 2, 10, 18, 26, 34 for step 8.
        const int step = Kind == 1 ? 4 : 8;
        for (int x = 2; x < kGlyphW; x += step) p.drawLine(x, 1, x, kGlyphH - 2);
        for (int y = 2; y < kGlyphH; y += step) p.drawLine(1, y, kGlyphW - 2, y);
        // A black axis is drawn across the middle last, over the grid lines.
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(0, kGlyphH / 2, kGlyphW, kGlyphH / 2);
    });
}

// fillRect(2,2,32,12) covers x = 2..33. drawRect with width 31 outlines the same x = 2..33,
// because a 1-pixel pen draws one pixel beyond the given size.
QPixmap SchemeGlyph(int Scheme) {
    return Glyph([=](QPainter& p) {
        p.fillRect(2, 2, kGlyphW - 4, kGlyphH - 4, ToQColor(SchemeScreenColor(Scheme)));
        p.setPen(Qt::black);
        p.drawRect(2, 2, kGlyphW - 5, kGlyphH - 5);
    });
}

void SetGlyph(QToolButton* B, const QPixmap& P) {
    // Setting the icon size to the pixmap size keeps the style's default icon size from shrinking
    // the 36x16 glyph.
    B->setIcon(QIcon(P));
    B->setIconSize(P.size());
}

// The screen fonts without the vertical-writing "@" names.
QStringList ScreenFonts() {
    QStringList fonts;
    // Names starting with '@' are skipped; every other family is kept in database order.
    for (const QString& f : QFontDatabase::families())
        if (!f.startsWith(u'@')) fonts << f;
    return fonts;
}

} // namespace

// Builds the screen size, drawing range and behaviour controls of AreaSheet and stores them in
// form members. AreaInit and FillPreset later write into those members.
void TDetailForm::BuildAreaSheet() {
    QWidget* page = AreaSheet;
    auto* v = new QVBoxLayout(page);

    QGroupBox* size = Group(page, "GBoxSize", QStringLiteral("画面サイズ"));
    Edit3 = Edit(size, "Edit3", 60);
    Edit4 = Edit(size, "Edit4", 60);
    auto* sl = new QHBoxLayout(size);
    // The casts give the initializer list a single element type; QLabel* and QLineEdit* alone
    // would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(Caption(size, QStringLiteral("幅"))),
                       static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Caption(size, QStringLiteral("高さ"))),
                       static_cast<QWidget*>(Edit4),
                       static_cast<QWidget*>(Caption(size, QStringLiteral("pixels")))})
        sl->addWidget(w);
    sl->addStretch(1);
    v->addWidget(size);

    RangeGroup = Group(page, "GBoxRange", QStringLiteral("描画領域"));
    // The index order is x low, x high, y low, y high. FillPreset and AreaInit write BoundEdits in
    // this same order.
    static const char* const names[] = {"xEdit1", "Xedit2", "Yedit1", "Yedit2"};
    for (int i = 0; i < 4; ++i) {
        BoundEdits[std::size_t(i)] = Edit(RangeGroup, names[i], 110);
        // Events of each bound edit pass through the form's eventFilter first.
        BoundEdits[std::size_t(i)]->installEventFilter(this);
    }
    auto* rl = new QVBoxLayout(RangeGroup);
    rl->addLayout(Row({BoundEdits[0], Caption(RangeGroup, QStringLiteral("< x <")), BoundEdits[1]}));
    rl->addLayout(Row({BoundEdits[2], Caption(RangeGroup, QStringLiteral("< y <")), BoundEdits[3]}));
    v->addWidget(RangeGroup);

    cbArea = NamedCheck(page, "cbArea", QStringLiteral("ウィンドウサイズ変更時にグラフを伸縮"));
    cbRectOn = NamedCheck(page, "cbRectOn", QStringLiteral("目盛位置を画面ピクセルに合わせる"));
    cbScreensize =
        NamedCheck(page, "cbScreensize", QStringLiteral("ファイルを開く時，画面サイズも読み出す"));
    // The reset key is created here but added after the stretch, so it sits at the bottom of the
    // page.
    btnInit1 = InitButton(page, "btnInit1");
    for (QWidget* w : {static_cast<QWidget*>(cbArea), static_cast<QWidget*>(cbRectOn),
                       static_cast<QWidget*>(cbScreensize)})
        v->addWidget(w);
    v->addStretch(1);
    v->addLayout(Row({btnInit1}));
    // The reset restores the view values from MainScale's initial settings.
    connect(btnInit1, &QPushButton::clicked, this, [this] { AreaInit(); });
}

void TDetailForm::BuildScaleSheet() {
    QWidget* page = ScaleSheet;
    auto* grid = new QGridLayout(page);

    // One group per axis.
    GBoxX = Group(page, "GBoxX", QStringLiteral(" x "));
    GBoxY = Group(page, "GBoxY", QStringLiteral(" y "));
    // Builds one axis group. isX picks both the object names and which members receive the
    // controls. Only the y group's step and label captions are kept, in LabelStepY and
    // LabelLetterY. The layout is returned so the caller can add row 4.
    const auto axisGroup = [this](QGroupBox* g, bool isX) {
        auto* l = new QGridLayout(g);
        QCheckBox* axes = NamedCheck(g, isX ? "CheckXAxes" : "CheckYAxes", QStringLiteral("軸"));
        QCheckBox* guide = NamedCheck(g, isX ? "cbXscale" : "cbYScale", QStringLiteral("目盛"));
        QCheckBox* grid =
            NamedCheck(g, isX ? "CheckXScale" : "CheckYScale", QStringLiteral("格子線"));
        QCheckBox* value =
            NamedCheck(g, isX ? "CheckXValue" : "CheckYValue", QStringLiteral("目盛文字"));
        QComboBox* step = Combo(g, isX ? "EditX" : "Edity", {u"1", u"Pi/2", u"Pi", u"90", u"180"}, 100);
        // Typing in an editable combo goes to its inner line edit, so the filter is installed
        // there rather than on the combo.
        step->lineEdit()->installEventFilter(this);
        QLineEdit* letter = Edit(g, isX ? "EditLx" : "EditLy", 100);
        QLabel* stepLabel = Caption(g, QStringLiteral("幅基準値"), isX ? "LabelX" : "LabelY");
        QLabel* letterLabel = Caption(g, QStringLiteral("ラベル"), isX ? "LabelLx" : "LabelLy");
        l->addWidget(axes, 0, 0);
        l->addWidget(guide, 0, 1);
        l->addWidget(grid, 1, 0);
        l->addWidget(value, 1, 1);
        l->addWidget(stepLabel, 2, 0);
        l->addWidget(step, 2, 1);
        l->addWidget(letterLabel, 3, 0);
        l->addWidget(letter, 3, 1);
        (isX ? CheckXAxes : CheckYAxes) = axes;
        (isX ? cbXscale : cbYScale) = guide;
        (isX ? CheckXScale : CheckYScale) = grid;
        (isX ? CheckXValue : CheckYValue) = value;
        (isX ? EditX : Edity) = step;
        (isX ? EditLx : EditLy) = letter;
        if (!isX) {
            LabelStepY = stepLabel;
            LabelLetterY = letterLabel;
        }
        return l;
    };
    QGridLayout* xl = axisGroup(GBoxX, true);
    QGridLayout* yl = axisGroup(GBoxY, false);

    // x and θ form one exclusive pair. cbDegree sits beside them but outside the group.
    QButtonGroup* variable = Exclusive(this);
    sbVLX = Key(GBoxX, variable, "sbVLX", QStringLiteral("x"));
    sbVLT = Key(GBoxX, variable, "sbVLT", QStringLiteral("θ"));
    cbDegree = NamedCheck(GBoxX, "cbDegree", QStringLiteral("°"));
    xl->addWidget(Caption(GBoxX, QStringLiteral("軸変数")), 4, 0);
    auto* vars = Row({sbVLX, sbVLT, cbDegree});
    xl->addLayout(vars, 4, 1);
    // cbAddi goes in row 4, column 1 of the y group, level with the x group's variable row.
    cbAddi = NamedCheck(GBoxY, "cbAddi", QStringLiteral(" i"));
    yl->addWidget(cbAddi, 4, 1);

    // Both axis groups span rows 0..2, so the axis and grid groups below start at row 3.
    grid->addWidget(GBoxX, 0, 0, 3, 1);
    grid->addWidget(GBoxY, 0, 1, 3, 1);

    // Axis line: with arrow heads (SBL1..SBL3) or without (sbL4..sbL6), widths 1..3.
    QGroupBox* axis = Group(page, "GBoxAxis", QStringLiteral("軸"));
    QButtonGroup* axisKeys = Exclusive(this);
    static const char* const axisNames[] = {"SBL1", "SBL2", "SBL3", "sbL4", "sbL5", "sbL6"};
    auto* al = new QGridLayout(axis);
    // sbL is used from index 1. Key k gets tag k, line width k for k ≤ 3 and k − 3 above, and an
    // arrow only for k ≤ 3. For example, k = 5 gives a 2-pixel plain line placed at row 1, column
    // 1.
    for (int k = 1; k <= 6; ++k) {
        sbL[k] = Key(axis, axisKeys, axisNames[k - 1], QString(), k);
        SetGlyph(sbL[k], AxisGlyph(k > 3 ? k - 3 : k, k <= 3));
        al->addWidget(sbL[k], (k - 1) % 3, (k - 1) / 3);
    }
    grid->addWidget(axis, 3, 0);

    // Grid kinds; each key's tag is its psmesh value.
    QGroupBox* mesh = Group(page, "GBoxMesh", QStringLiteral("格子線"));
    QButtonGroup* meshKeys = Exclusive(this);
    // Key k carries psmesh value meshTags[k−1]: key 2 is the dotted kind 2, and key 3 is the fine
    // kind 1. The keys fill a 2x2 grid row by row.
    static const int meshTags[] = {0, 2, 1, 3};
    auto* ml = new QGridLayout(mesh);
    for (int k = 1; k <= 4; ++k) {
        // The name is built as a QByteArray because Key takes a const char*. It stays alive
        // through the call, and setObjectName keeps its own copy.
        const QByteArray name = "RBmesh" + QByteArray::number(k);
        RBmesh[k] = Key(mesh, meshKeys, name.constData(), QString(), meshTags[k - 1]);
        SetGlyph(RBmesh[k], MeshGlyph(meshTags[k - 1]));
        ml->addWidget(RBmesh[k], (k - 1) / 2, (k - 1) % 2);
    }
    grid->addWidget(mesh, 3, 1);

    // Label position: either key or neither.
    QGroupBox* lp = Group(page, "GBoxLetterPos", QStringLiteral("文字位置"));
    sbLP0 = Key(lp, nullptr, "sbLP0", QStringLiteral("右下"));
    sbLP1 = Key(lp, nullptr, "sbLP1", QStringLiteral("中央"));
    lp->setLayout(Row({sbLP0, sbLP1}));
    // Without an exclusive group, a key that is down can be clicked up, so both keys may be up.
    // Checking one lifts the other. setChecked does not emit clicked, so the handlers do not call
    // each other.
    for (QToolButton* b : {sbLP0, sbLP1})
        connect(b, &QToolButton::clicked, this, [this, b](bool down) {
            if (down) (b == sbLP0 ? sbLP1 : sbLP0)->setChecked(false);
        });

    QGroupBox* kind = Group(page, "GBoxAxisType", QStringLiteral("種類"));
    QButtonGroup* kindKeys = Exclusive(this);
    sbAtRect = Key(kind, kindKeys, "sbAtRect", QStringLiteral("直交"));
    sbAtPolor = Key(kind, kindKeys, "sbAtPolor", QStringLiteral("極"));
    kind->setLayout(Row({sbAtRect, sbAtPolor}));
    // Both keys call the same handler with true. QAbstractButton toggles the checked state before
    // emitting clicked, so the group has already moved the check when the handler runs.
    connect(sbAtRect, &QToolButton::clicked, this, [this] { sbAtPolorClick(true); });
    connect(sbAtPolor, &QToolButton::clicked, this, [this] { sbAtPolorClick(true); });

    QGroupBox* notation = Group(page, "GBoxNotation", QStringLiteral("表記"));
    QButtonGroup* notationKeys = Exclusive(this);
    sbdec = Key(notation, notationKeys, "sbdec", QStringLiteral("0.5"));
    sbfrc = Key(notation, notationKeys, "sbfrc", QStringLiteral("1/2"));
    notation->setLayout(Row({sbdec, sbfrc}));

    QGroupBox* colour = Group(page, "GBoxColor", QStringLiteral("色"));
    QButtonGroup* colourKeys = Exclusive(this);
    sbAxesColor0 = Key(colour, colourKeys, "sbAxesColor0", QString());
    sbAxesColor1 = Key(colour, colourKeys, "sbAxesColor1", QString());
    // The two colour keys show the screen colours of schemes 0 and 1.
    SetGlyph(sbAxesColor0, SchemeGlyph(0));
    SetGlyph(sbAxesColor1, SchemeGlyph(1));
    colour->setLayout(Row({sbAxesColor0, sbAxesColor1}));

    cbTextSize = Combo(page, "cbTextSize",
                       {u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"16", u"18", u"21",
                        u"24", u"28", u"32", u"36", u"42", u"48"},
                       60);
    btnInit2 = InitButton(page, "btnInit2");

    // The four small groups form a 2x2 block spanning both columns in row 4.
    auto* small = new QGridLayout;
    small->addWidget(lp, 0, 0);
    small->addWidget(kind, 0, 1);
    small->addWidget(notation, 1, 0);
    small->addWidget(colour, 1, 1);
    grid->addLayout(small, 4, 0, 1, 2);
    grid->addLayout(Row({Caption(page, QStringLiteral("字サイズ")), cbTextSize}), 5, 0);
    grid->addLayout(Row({btnInit2}), 6, 0);
    // Stretching the empty row 7 keeps the content at the top of the page.
    grid->setRowStretch(7, 1);

    connect(sbVLX, &QToolButton::clicked, this, [this] { sbVLXClick(); });
    connect(sbVLT, &QToolButton::clicked, this, [this] { sbVLTClick(); });
    connect(cbXscale, &QCheckBox::clicked, this, [this] { cbXscaleClick(); });
    connect(cbYScale, &QCheckBox::clicked, this, [this] { cbYScaleClick(); });
    // The degree sign depends on both the x axis and its scale values, so either check
    // re-evaluates it.
    connect(CheckXAxes, &QCheckBox::clicked, this, [this] { EnableDegreeSign(); });
    connect(CheckXValue, &QCheckBox::clicked, this, [this] { EnableDegreeSign(); });
    connect(btnInit2, &QPushButton::clicked, this, [this] { ScaleInit(); });
}

void TDetailForm::BuildGraphSheet() {
    QWidget* page = graphsheet;
    auto* v = new QVBoxLayout(page);
    cbShowSync = NamedCheck(page, "cbShowSync", QStringLiteral("連結図形の表示は端点の表示に依存"));
    cbShowProperty = NamedCheck(page, "cbShowProperty", QStringLiteral("削除に確認を求める"));
    cbAimgOfPaint = NamedCheck(page, "cbAimgOfPaint", QStringLiteral("図形内部の残像を残す"));
    cbAImgMouseup = NamedCheck(page, "cbAImgMouseup", QStringLiteral("ドラッグ中は残像を残さない"));
    cbdraggableview =
        NamedCheck(page, "cbdraggableview", QStringLiteral("ドラッグ可能な図形に枠を付ける"));
    // This check starts hidden but is still placed in the layout below the arc size row.
    cbdraggableview->hide();
    for (QWidget* w : {cbShowSync, cbShowProperty, cbAimgOfPaint, cbAImgMouseup}) v->addWidget(w);

    // Builds one exclusive key group and adds it to the page. The loop runs over names, advancing
    // the caption and tag iterators in step, so captions and tags need at least as many entries as
    // names. It returns the keys in order together with their group.
    const auto keyGroup = [this, page, v](const char* name, const QString& title,
                                          std::initializer_list<const char16_t*> captions,
                                          std::initializer_list<const char*> names,
                                          std::initializer_list<int> tags) {
        QGroupBox* g = Group(page, name, title);
        QButtonGroup* keys = Exclusive(this);
        auto* h = new QHBoxLayout(g);
        std::vector<QToolButton*> made;
        auto c = captions.begin();
        auto t = tags.begin();
        for (const char* n : names) {
            made.push_back(Key(g, keys, n, QString::fromUtf16(*c++), *t++));
            h->addWidget(made.back());
        }
        h->addStretch(1);
        v->addWidget(g);
        return std::pair{made, keys};
    };
    auto [aimg, aimgKeys] = keyGroup("GBoxAimg", QStringLiteral("残像の濃さ"),
                                     {u"100%", u"75%", u"50%", u"25%", u"0%"},
                                     {"sbAimg0", "sbAimg1", "sbAimg2", "sbAimg3", "sbAimg4"},
                                     {0, 1, 2, 3, 4});
    for (int i = 0; i <= 4; ++i) sbAimg[i] = aimg[std::size_t(i)];
    // idClicked reports the key's tag, so Aino takes 0..4 for 100%..0%.
    connect(aimgKeys, &QButtonGroup::idClicked, this, [this](int tag) { Aino = tag; });
    auto [scan, scanKeys] = keyGroup("GBoxSwidth", QStringLiteral("関係式の計算密度"),
                                     {u"1/1", u"1/2", u"1/4", u"1/8"},
                                     {"sbSwidth0", "sbSwidth1", "sbSwidth2", "sbSwidth3"},
                                     {1, 2, 4, 8});
    for (int i = 0; i <= 3; ++i) sbSwidth[i] = scan[std::size_t(i)];
    // The tag is the divisor shown on the key: clicking "1/4" sets Swidth to 4.
    connect(scanKeys, &QButtonGroup::idClicked, this, [this](int tag) { Swidth = tag; });
    auto [draw, drawKeys] = keyGroup("GBoxDrawF", QStringLiteral("関数の描画方法"),
                                     {u"自動", u"線で結ぶ", u"プロット"},
                                     {"sbDrawF0", "sbdrawf1", "sbDrawF2"}, {1, 2, 3});
    for (int i = 0; i <= 2; ++i) sbDrawF[i] = draw[std::size_t(i)];
    // Dmode is 1 for automatic, 2 for joined lines and 3 for plotted points.
    connect(drawKeys, &QButtonGroup::idClicked, this, [this](int tag) { Dmode = tag; });
    // Edge and inversion get no handler; only the keys' checked state records the choice.
    auto edge =
        keyGroup("GBoxEdge", QStringLiteral("エッジ処理"), {u"丸", u"角"}, {"sbEs0", "sbEs1"}, {0, 1}).first;
    sbEs0 = edge[0];
    sbEs1 = edge[1];
    auto invert = keyGroup("GBoxInvert", QStringLiteral("表示色の反転"),
                                         {u"標準", u"反転"}, {"sbnormal", "sbreverse"}, {0, 1}).first;
    sbnormal = invert[0];
    sbreverse = invert[1];

    // The arc size combo stands right of its label.
    CbArcSize = Combo(page, "CbArcSize",
                      {u"16", u"20", u"24", u"30", u"36", u"48", u"60", u"72", u"90", u"108", u"128"},
                      60);
    v->addLayout(Row({Caption(page, QStringLiteral("角記号の大きさ")), CbArcSize}));
    v->addWidget(cbdraggableview);
    v->addStretch(1);
    btnInit3 = InitButton(page, "btnInit3");
    v->addLayout(Row({btnInit3}));
    connect(btnInit3, &QPushButton::clicked, this, [this] { btnInit3Click(); });
}

void TDetailForm::BuildFuncSheet() {
    QWidget* page = FuncSheet;
    auto* v = new QVBoxLayout(page);
    // Builds a two-key exclusive group and returns both keys; std::tie then stores them in the
    // form's members.
    const auto pair = [this, page, v](const char* group, const QString& title, const char* n1,
                                      const QString& c1, const char* n2, const QString& c2) {
        QGroupBox* g = Group(page, group, title);
        QButtonGroup* keys = Exclusive(this);
        QToolButton* a = Key(g, keys, n1, c1);
        QToolButton* b = Key(g, keys, n2, c2);
        g->setLayout(Row({a, b}));
        v->addWidget(g);
        return std::pair{a, b};
    };
    std::tie(SBRad, SBDeg) = pair("GBoxAngle", QStringLiteral("角の単位"), "SBRad",
                                  QStringLiteral("弧度法"), "SBDeg", QStringLiteral("度数法"));
    std::tie(SBAmZero, SBAmPi) = pair("GBoxAngleArea", QStringLiteral("角の範囲"), "SBAmZero",
                                      QStringLiteral("0 ~ 2π"), "SBAmPi", QStringLiteral("−π ~ π"));
    std::tie(SBLmDecimal, SBLmNature) =
        pair("GBoxLog", QStringLiteral("logの扱い"), "SBLmDecimal", QStringLiteral("常用対数"),
             "SBLmNature", QStringLiteral("自然対数"));
    cbNRadius = NamedCheck(page, "cbNRadius", QStringLiteral("負の動径を認める"));
    cbComplex = NamedCheck(page, "cbComplex", QStringLiteral("ベクトルを複素数として扱う"));
    cbTheta = NamedCheck(page, "cbTheta", QStringLiteral("定義関数や関係式中のθは偏角とみなす"));
    for (QWidget* w : {cbNRadius, cbComplex, cbTheta}) v->addWidget(w);

    edSliceno = Edit(page, "edSliceno", 50);
    edSliceno->setToolTip(QStringLiteral("定積分の区画数"));
    v->addLayout(Row({Caption(page, QStringLiteral("定積分 区画数")), edSliceno}));
    EditLine = Edit(page, "EditLine", 50);
    EditColumn = Edit(page, "EditColumn", 50);
    v->addLayout(Row({Caption(page, QStringLiteral("表")), EditLine, Caption(page, QStringLiteral("行 x")),
                      EditColumn, Caption(page, QStringLiteral("列"))}));
    v->addStretch(1);
    btnInit4 = InitButton(page, "btnInit4");
    v->addLayout(Row({btnInit4}));

    connect(SBRad, &QToolButton::clicked, this, [this] { SBRadClick(); });
    connect(SBDeg, &QToolButton::clicked, this, [this] { SBDegClick(); });
    // Amode is 1 for 0 ~ 2π and 2 for −π ~ π. Lmode is 1 for the common log and 2 for the natural
    // log.
    connect(SBAmZero, &QToolButton::clicked, this, [this] { Amode = 1; });
    connect(SBAmPi, &QToolButton::clicked, this, [this] { Amode = 2; });
    connect(SBLmNature, &QToolButton::clicked, this, [this] { Lmode = 2; });
    connect(SBLmDecimal, &QToolButton::clicked, this, [this] { Lmode = 1; });
    connect(cbComplex, &QCheckBox::clicked, this, [this] { cbComplexClick(); });
    // Clearing the modified flag keeps the same text from being checked twice. setText also clears
    // the flag, so text filled in by code is not checked.
    connect(edSliceno, &QLineEdit::editingFinished, this, [this] {
        if (!edSliceno->isModified()) return;
        edSliceno->setModified(false);
        CheckSliceCount();
    });
    connect(btnInit4, &QPushButton::clicked, this, [this] { btnInit4Click(); });
}

void TDetailForm::BuildFontSheet() {
    QWidget* page = FontSheet;
    auto* v = new QVBoxLayout(page);
    // The font list is read once and shared by all four combos. The lambda captures it by
    // reference, which is valid only because the lambda is used inside this function.
    const QStringList fonts = ScreenFonts();
    // Works like Combo, but takes a QStringList and a wider fixed width of 220.
    const auto fontCombo = [&fonts](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(fonts);
        c->setFixedWidth(Scaled(220));
        return c;
    };
    QGroupBox* edit = Group(page, "GBoxFontEdit", QStringLiteral("編集"));
    cbFontStickerEdit = fontCombo(edit, "cbFontStickerEdit");
    cbFontScriptEdit = fontCombo(edit, "cbFontScriptEdit");
    auto* el = new QGridLayout(edit);
    el->addWidget(Caption(edit, QStringLiteral("ステッカー,メモ")), 0, 0);
    el->addWidget(cbFontStickerEdit, 0, 1);
    el->addWidget(Caption(edit, QStringLiteral("スクリプト")), 1, 0);
    el->addWidget(cbFontScriptEdit, 1, 1);
    v->addWidget(edit);
    QGroupBox* sticker = Group(page, "GBoxFontSticker", QStringLiteral("ステッカー"));
    cbFontStickerSmall = fontCombo(sticker, "cbFontStickerSmall");
    cbFontStickerLarge = fontCombo(sticker, "cbFontStickerLarge");
    auto* sl = new QGridLayout(sticker);
    sl->addWidget(Caption(sticker, QStringLiteral("英数文字")), 0, 0);
    sl->addWidget(cbFontStickerSmall, 0, 1);
    sl->addWidget(Caption(sticker, QStringLiteral("その他")), 1, 0);
    sl->addWidget(cbFontStickerLarge, 1, 1);
    v->addWidget(sticker);
    v->addStretch(1);
    btninit5 = InitButton(page, "btninit5");
    v->addLayout(Row({btninit5}));
    connect(btninit5, &QPushButton::clicked, this, [this] { btninit5Click(); });
}
