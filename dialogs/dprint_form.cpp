/*
 * Builds the print dialog, whose controls write the shared print settings (PrintScale, PrintMode,
 * PrintIntegerMultiple) at once and refresh the size label from ComputePrintSize after each
 * change. The constructor lays out the widgets, records the graph window's mode and fills the
 * controls through FormShow. The first showing places the dialog from PrintFormOffset. OK hides
 * the dialog, then sends modes below 10 to the main console and the high-quality modes to
 * PrintGraph. done, for OK and close alike, stores the position and sets the graph window's mode
 * back.
 */
#include "dialogs/dprint_form.h"

#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/registry_settings.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/print_job.h"
#include "dialogs/dialog_base.h"
#include "dialogs/framed_place.h"
#include "links/graph_window_query.h"
#include "platform/printer.h"
#include "render/graph_print.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The two tables run in parallel: radio button i has button-group id i and stands for print mode
// kItemModes[i], so RGObjectClick maps an id back through this table.
constexpr std::array<int, 4> kItemModes{10, 11, 0, 3};
constexpr std::array<const char*, 4> kItemCaptions{"グラフ(高品位カラー)", "グラフ(高品位B/W)",
                                                   "グラフ(画面ｷｬﾌﾟﾁｬｰ)", "TARVIK全体"};

// Computed from the current shared settings each time; the result may be 0 x 0.
QSize PrintSizeNow() {
    int w = 0, h = 0;
    Dialogs().ComputePrintSize(w, h);
    return QSize(w, h);
}

// Modes whose dialog stays open beside the print dialog: the mode comes back on closing.
bool KeptMode(TGraphMode mode) {
    // A mode that IsLockedMode accepts is restored when the dialog closes rather than ended.
    return IsLockedMode(mode);
}

} // namespace

// For example 640 by 480 gives " 640 × 480 pixels".
QString PixelSizeText(QSize size) {
    return QStringLiteral(" %1 × %2 pixels").arg(size.width()).arg(size.height());
}

TDprint::TDprint(QWidget* Parent)
    : QDialog(Parent), framedPlace(new TFramedPlace(*this, [] { return GraphWindowWidget(); })) {
    setObjectName(QStringLiteral("Dprint"));
    setWindowTitle(QStringLiteral("印刷"));
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(TDialogBase::BackgroundColor));
    setPalette(p);
    setAutoFillBackground(true);

    GroupBox2 = new QGroupBox(QStringLiteral("用紙サイズ"), this);
    Label1 = new QLabel(GroupBox2);
    button1 = new QPushButton(QStringLiteral("プリンタ設定"), GroupBox2);
    auto* page = new QHBoxLayout(GroupBox2);
    page->addWidget(Label1, 1);
    page->addWidget(button1);

    GroupBox1 = new QGroupBox(QStringLiteral("印刷サイズ"), this);
    Label2 = new QLabel(GroupBox1);
    TrBar = new QSlider(Qt::Horizontal, GroupBox1);
    TrBar->setObjectName(QStringLiteral("TrBar"));
    TrBar->setRange(0, 100);
    TrBar->setTickInterval(10);
    TrBar->setTickPosition(QSlider::TicksBelow);
    auto* low = new QLabel(QStringLiteral("0%"), GroupBox1);
    auto* high = new QLabel(QStringLiteral("100%"), GroupBox1);
    QFont small = high->font();
    small.setPointSize(8);
    high->setFont(small);
    CheckBox1 = new QCheckBox(QStringLiteral("画面サイズの整数倍"), GroupBox1);
    auto* sizeBox = new QVBoxLayout(GroupBox1);
    sizeBox->addWidget(Label2);
    auto* track = new QHBoxLayout;
    track->addWidget(low);
    track->addWidget(TrBar, 1);
    track->addWidget(high);
    sizeBox->addLayout(track);
    sizeBox->addWidget(CheckBox1);

    RGObject = new QGroupBox(QStringLiteral("印刷対象"), this);
    auto* items = new QVBoxLayout(RGObject);
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < Items.size(); ++i) {
        Items[i] = new QRadioButton(QString::fromUtf8(kItemCaptions[i]), RGObject);
        group->addButton(Items[i], int(i));
        items->addWidget(Items[i]);
    }
    // The last item, mode 3, is checked as a start; FormShow below moves the check to the item
    // matching PrintMode when there is one.
    Items[3]->setChecked(true);

    btnOK = new QPushButton(QStringLiteral("O K"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    cancelBtn = new QPushButton(QStringLiteral("閉じる"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    // Enter prints; left to itself Qt would give it to the first button, the printer setup.
    button1->setAutoDefault(false);
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancelBtn);

    auto* all = new QVBoxLayout(this);
    all->addWidget(GroupBox2);
    all->addWidget(GroupBox1);
    all->addWidget(RGObject);
    all->addLayout(buttons);

    // Each slider move writes PrintScale at once, so the label and a later print use it without
    // OK.
    connect(TrBar, &QSlider::valueChanged, this, [this](int v) {
        PrintScale = v;
        UpdatePrintSizeLabel();
    });
    // clicked, not toggled: the setChecked calls in FormShow and RGObjectClick do not write back
    // to PrintIntegerMultiple.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        PrintIntegerMultiple = on;
        UpdatePrintSizeLabel();
    });
    // The id is the item's index, 0..3.
    connect(group, &QButtonGroup::idClicked, this, [this](int item) { RGObjectClick(item); });
    connect(btnOK, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Recorded before the dialog changes anything, so that done can compare against it.
    openingMode = GraphWindowMode();
    FormShow();
}

void TDprint::FormShow() {
    {
        // Blocked so that setting the slider does not run its lambda; the label is refreshed once,
        // at the end of FormShow.
        const QSignalBlocker quiet(TrBar);
        TrBar->setValue(PrintScale);
    }
    Label1->setText(PixelSizeText(QSize(Printer().PageWidth(), Printer().PageHeight())));
    // When PrintMode matches none of the four modes, the check stays where it was.
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (kItemModes[i] == PrintMode) Items[i]->setChecked(true);
    CheckBox1->setChecked(PrintIntegerMultiple);
    UpdatePrintSizeLabel();
}

void TDprint::UpdatePrintSizeLabel() {
    const QSize s = PrintSizeNow();
    Label2->setText(PixelSizeText(s));
    // A size of 0 x 0 would print a blank page.
    btnOK->setEnabled(s.width() > 0 && s.height() > 0);
}

void TDprint::RGObjectClick(int item) {
    PrintMode = kItemModes[std::size_t(item)];
    // Choosing an item resets the check box: the capture modes 0 and 3 print at whole multiples of
    // the screen size, the high-quality modes 10 and 11 do not.
    PrintIntegerMultiple = PrintMode < 10;
    CheckBox1->setChecked(PrintIntegerMultiple);
    UpdatePrintSizeLabel();
}

void TDprint::Button1Click() {
    // The printer setup may change the page, so FormShow reloads the page size and the print size
    // afterwards.
    if (MainConsoleWindow) MainConsoleWindow->nprintoptionClick();
    FormShow();
}

void TDprint::BtnOkClick() {
    // Hidden first, so that a capture does not show it.
    hide();
    // Modes 0 and 3 go to the main console, when it exists; modes 10 and 11 print the graph on the
    // device ChoosePrintDevice settles on, and nothing is printed when it returns false.
    if (PrintMode < 10) {
        if (MainConsoleWindow) MainConsoleWindow->printout(PrintMode);
    } else if (ChoosePrintDevice()) {
        ReportPrint(PrintGraph(*MainScale, Printer(), PrintMode));
    }
    // The dialog is accepted whether or not anything was printed.
    accept();
}

void TDprint::showEvent(QShowEvent* e) {
    // Placed only at the first showing; a later showing keeps the place the window already has.
    if (!placed) {
        placed = true;
        ScaleFormControls(this);
        // The offset is absolute, of the client area (a window manager frames a window after
        // placing its client area, so a frame place would shift by the caption each time); then
        // on the screen and clear of both windows.
        setGeometry(QRect(
            QPoint(std::max(0, PrintFormOffset.x()), std::max(0, PrintFormOffset.y())), size()));
        // Negative offsets are clamped to 0 first, then PlaceBesideArea keeps the dialog on the
        // screen and clear of the graph.
        DialogPlacement().PlaceBesideArea(this);
        framedPlace->Placed();
    }
    QDialog::showEvent(e);
}

// Runs for OK and for close alike, so the stored place and the mode rule below apply to both.
void TDprint::done(int result) {
    // The next print dialog opens where this one was left.
    PrintFormOffset = geometry().topLeft();
    // A point or figure dialog open beside keeps its mode; any other mode ends.
    if (!KeptMode(openingMode))
        SetGraphWindowMode(TGraphMode::Normal);
    else if (GraphWindowMode() != openingMode)
        SetGraphWindowMode(openingMode);
    // The base call comes last, after the graph window's mode has been settled.
    QDialog::done(result);
}
