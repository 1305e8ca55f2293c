/*
 * Builds the data panel page: a strip of column-head boxes, nine framed rows for the tool bar and
 * the eight panels stacked in a vertical layout, and buttons to move, reset and apply. Every
 * action edits the TPanelOrder Order first and then calls ShowRows, which puts the rows into the
 * layout in Order's sequence and copies its flags into the boxes. FormShow reloads Order from
 * PanelState and the tool bar's visibility, and ApplyDataPanels writes it back through the options
 * dialog services. Row clicks arrive through this page's event filter and drags through a
 * TDragTracker.
 */
#include "dialogs/panels_page.h"

#include "core/ui_scale.h"
#include "dialogs/options_services.h"
#include "document/panel_state.h"
#include "platform/drag_tracker.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowWidth = 330;
constexpr int kRowHeight = 26;
constexpr int kRowGap = 2;
constexpr int kImageLeft = 8;
constexpr int kShownLeft = 230;
constexpr int kRedisplayLeft = 285;
constexpr int kDragThreshold = 5;
constexpr const char* kRowProperty = "panelRow";

// Centres a 20-pixel box in a 26-pixel row: (26 - 20) / 2 = 3 pixels from the top.
QCheckBox* BoxAt(QWidget* Parent, int Left, bool Tristate) {
    auto* b = new QCheckBox(Parent);
    b->setTristate(Tristate);
    b->setGeometry(Left, (kRowHeight - 20) / 2, 40, 20);
    return b;
}

QToolButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    return b;
}

// "再表示" boxes have two states: checked, or grayed for "leave as it is".
void ShowRedisplay(QCheckBox* B, bool On) {
    B->setCheckState(On ? Qt::Checked : Qt::PartiallyChecked);
}

} // namespace

TPanelsPage::TPanelsPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("datapanel"));
    // The services give each row its colour, icon and caption during construction, so fakes must
    // be in place before the page is built.
    OptionsDialogServices& c = OptionsDialogCalls();
    Labeldatapanel = new QLabel(QStringLiteral("データパネルのカスタマイズ"), this);
    Labeldatapanel->setObjectName(QStringLiteral("Labeldatapanel"));

    // Column heads over the rows' boxes.
    auto* heads = new QWidget(this);
    heads->setFixedSize(Scaled(kRowWidth + 50), Scaled(22));
    cb1 = new QCheckBox(QStringLiteral("表示"), heads);
    cb1->setObjectName(QStringLiteral("cb1"));
    // Each head box sits 4 pixels left of the column of row boxes it stands over.
    cb1->setGeometry(kShownLeft - 4, 0, 56, 22);
    cb2 = new QCheckBox(QStringLiteral("再表示"), heads);
    cb2->setObjectName(QStringLiteral("cb2"));
    cb2->setTristate(true);
    cb2->setGeometry(kRedisplayLeft - 4, 0, 90, 22);

    // The rows stack in a layout; a new order re-inserts them. Their contents are placed in
    // design pixels, which the dialog scales once when first shown.
    rowsBox = new QWidget(this);
    rowsLayout = new QVBoxLayout(rowsBox);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(kRowGap);
    drag = new TDragTracker(this);
    TDragSource how;
    how.Threshold = kDragThreshold;
    // Only a widget inside some row can be a drop target. The tool-bar row counts, and Drop maps
    // it to the first place.
    how.Accept = [this](QWidget* target) { return RowOf(target) >= 0; };
    // Rows are created from 8 down to 0; ShowRows sets their order in the layout.
    for (int i = TPanelOrder::Panels; i >= 0; --i) {
        auto* row = new QFrame(rowsBox);
        row->setObjectName(i == 0 ? QStringLiteral("Panel21") : QStringLiteral("Panel1%1").arg(i));
        // Installed before the drag tracker's, which sees the release first and keeps the one
        // that ends a drag.
        row->installEventFilter(this);
        // RowOf finds the row number through this property from any child widget.
        row->setProperty(kRowProperty, i);
        row->setAutoFillBackground(true);
        row->setFixedSize(Scaled(kRowWidth), Scaled(kRowHeight));
        spanel[i] = row;
        QLabel* caption = nullptr;
        if (i == 0) {
            caption = new QLabel(QStringLiteral("ツールバー"), row);
            caption->setObjectName(QStringLiteral("lbltool"));
            caption->move(kImageLeft + 16 + 15, 0);
        } else {
            QPalette p = row->palette();
            p.setColor(QPalette::Window, c.PanelColor(i));
            row->setPalette(p);
            Imgs[i] = new QLabel(row);
            Imgs[i]->setPixmap(c.PanelIcon(i));
            Imgs[i]->adjustSize();
            Imgs[i]->move(kImageLeft, (kRowHeight - Imgs[i]->height()) / 2);
            // Bold by markup: a font of its own would be scaled with the dialog a second time.
            caption = new QLabel(QStringLiteral("<b>%1</b>").arg(c.PanelCaption(i).toHtmlEscaped()), row);
            // The caption starts 15 pixels past the icon, or past 16 pixels when the icon is
            // narrower.
            caption->move(kImageLeft + std::max(16, Imgs[i]->width()) + 15, 0);
        }
        // Full row height, so the label's vertical centring lines the text up with the icon.
        caption->resize(caption->sizeHint().width(), kRowHeight);
        // Presses on the caption and the icon belong to the row, which is dragged or clicked.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i > 0) Imgs[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        caps[i] = caption;
        Vcbox[i] = BoxAt(row, kShownLeft, false);
        connect(Vcbox[i], &QCheckBox::clicked, this,
                [this, i](bool on) { Order.Shown[std::size_t(i)] = on; });
        if (i > 0) {
            Dcbox[i] = BoxAt(row, kRedisplayLeft, true);
            connect(Dcbox[i], &QCheckBox::clicked, this, [this, i] {
                // A tristate box goes Unchecked, then Partially, then Checked on clicks. From
                // grayed a click gives Checked, which means on. From Checked it gives Unchecked,
                // which means off and is shown grayed, so the box toggles between two looks.
                Order.Redisplay[std::size_t(i)] = Dcbox[i]->checkState() == Qt::Checked;
                ShowRedisplay(Dcbox[i], Order.Redisplay[std::size_t(i)]);
            });
            // Drop is reassigned on each pass so that it captures this row's number before how is
            // passed to Watch.
            how.Drop = [this, i](QWidget* target, QPoint) {
                DropRow(i, target ? RowOf(target) : TPanelOrder::Outside);
            };
            // Only the eight panel rows are watched, so the tool-bar row can be a target but is
            // never dragged.
            drag->Watch(row, how);
        }
    }
    // The notes panel never gets redisplay, so its box is hidden.
    Dcbox[TPanelOrder::NotesPanel]->hide();

    bbup = Button(this, "bbup", QStringLiteral("▲"));
    bbDn = Button(this, "bbDn", QStringLiteral("▼"));
    SpeedButton1 = Button(this, "SpeedButton1", QStringLiteral("初期化"));
    sbApply = Button(this, "sbApply", QStringLiteral("適用"));
    auto* keys = new QHBoxLayout;
    for (QToolButton* b : {bbup, bbDn}) keys->addWidget(b);
    keys->addStretch(1);
    for (QToolButton* b : {SpeedButton1, sbApply}) keys->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Labeldatapanel);
    v->addWidget(heads);
    v->addWidget(rowsBox);
    v->addLayout(keys);
    v->addStretch(1);

    connect(bbup, &QToolButton::clicked, this, [this] { bbupClick(); });
    connect(bbDn, &QToolButton::clicked, this, [this] { bbDnClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbApply, &QToolButton::clicked, this, [this] { ApplyDataPanels(); });
    connect(cb1, &QCheckBox::clicked, this, [this] { cb1Click(); });
    connect(cb2, &QCheckBox::clicked, this, [this] { cb2Click(); });
    ShowRows();
}

void TPanelsPage::FormShow() {
    Order.Fill(PanelState.SpanelTop, PanelState.SpanelVisible,
               OptionsDialogCalls().ToolBarVisible());
    // The head boxes act as commands over all rows, so each showing starts them unchecked and
    // grayed.
    cb1->setChecked(false);
    cb2->setCheckState(Qt::PartiallyChecked);
    ShowRows();
}

void TPanelsPage::ShowRows() {
    const auto place = [this](int row, int slot) {
        // Removing and then inserting at slot moves the row; filling slots 0..8 in turn leaves the
        // layout in Order's sequence with the tool bar on top.
        rowsLayout->removeWidget(spanel[row]);
        rowsLayout->insertWidget(slot, spanel[row]);
        // The tool-bar row never shows the selection frame.
        const bool selected = row != TPanelOrder::ToolBarRow && row == Order.Selected();
        spanel[row]->setFrameShape(selected ? QFrame::Box : QFrame::NoFrame);
        spanel[row]->setLineWidth(selected ? 2 : 1);
    };
    place(0, 0);
    for (int p = 1; p <= TPanelOrder::Panels; ++p) place(Order.Order()[std::size_t(p - 1)], p);
    for (int i = 0; i <= TPanelOrder::Panels; ++i) {
        Vcbox[i]->setChecked(Order.Shown[std::size_t(i)]);
        if (i > 0) ShowRedisplay(Dcbox[i], Order.Redisplay[std::size_t(i)]);
    }
}

void TPanelsPage::RowClick(int Row) {
    Order.Click(Row);
    ShowRows();
}

void TPanelsPage::DropRow(int Source, int Target) {
    Order.Drop(Source, Target);
    ShowRows();
}

void TPanelsPage::bbupClick() {
    Order.MoveUp();
    ShowRows();
}

void TPanelsPage::bbDnClick() {
    Order.MoveDown();
    ShowRows();
}

void TPanelsPage::SpeedButton1Click() {
    Order.Reset();
    cb1->setChecked(false);
    cb2->setCheckState(Qt::PartiallyChecked);
    ShowRows();
}

void TPanelsPage::cb1Click() {
    Order.SetAllShown(cb1->isChecked());
    ShowRows();
}

void TPanelsPage::cb2Click() {
    const bool on = cb2->checkState() == Qt::Checked;
    // Same two-look cycle as a row's redisplay box: the Unchecked a click gives is shown grayed
    // and means off.
    cb2->setCheckState(on ? Qt::Checked : Qt::PartiallyChecked);
    Order.SetAllRedisplay(on);
    ShowRows();
}

void TPanelsPage::ApplyDataPanels() {
    OptionsDialogServices& c = OptionsDialogCalls();
    // The tool bar is set first, then tops and visibility go into PanelState, and only then does
    // ArrangePanels stack the panels from that state.
    c.ShowToolBar(Order.Shown[TPanelOrder::ToolBarRow]);
    PanelState.SpanelTop = Order.Tops();
    for (int i = 1; i <= TPanelOrder::Panels; ++i)
        PanelState.SpanelVisible[i] = Order.Shown[std::size_t(i)];
    c.ArrangePanels();
    for (int i = 1; i <= TPanelOrder::Panels; ++i)
        if (Order.Redisplay[std::size_t(i)] && i != TPanelOrder::NotesPanel) c.SetDataCanVisible(i);
}

int TPanelsPage::RowOf(const QWidget* W) const {
    // Walks up the parents to the first widget with the row property and stops at the page itself.
    // A box inside row 3 gives 3; a widget outside every row gives -1.
    for (; W; W = W->parentWidget()) {
        const QVariant row = W->property(kRowProperty);
        if (row.isValid()) return row.toInt();
        if (W == this) break;
    }
    return -1;
}

bool TPanelsPage::eventFilter(QObject* watched, QEvent* e) {
    // A release that ends no drag is a click on the row.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const int row = RowOf(qobject_cast<QWidget*>(watched));
        // Row 0, the tool bar, is never selected by a click.
        if (row >= 1) RowClick(row);
    }
    // The event is never consumed here, so the row's own handling still gets it.
    return QWidget::eventFilter(watched, e);
}
