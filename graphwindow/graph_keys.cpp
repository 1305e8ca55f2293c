#include "graphwindow/graph_keys.h"

#include "platform/input_state.h"
#include "render/draw_cancel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right ||
           key == Qt::Key_Down;
}

// The letters of the commands that run once per press.
bool IsCommandLetter(int key) {
    return key == Qt::Key_Z || key == Qt::Key_Y || key == Qt::Key_S || key == Qt::Key_O ||
           key == Qt::Key_P || key == Qt::Key_C;
}

// Sees every key event of the application first.
class TKeyPreview final : public QObject {
public:
    TKeyPreview(QObject* parent, std::function<bool(QObject*, QEvent*)> preview)
        : QObject(parent), preview(std::move(preview)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override { return preview(watched, e); }

private:
    std::function<bool(QObject*, QEvent*)> preview;
};

} // namespace

TGraphKeys::TGraphKeys(QWidget& window, GraphWindowCalls& calls, TGraphKeyHost host)
    : window(window), calls(calls), host(std::move(host)) {
    InstallKeyPreview();
}

TGraphKeys::~TGraphKeys() {
    delete keyPreview;
}

bool TGraphKeys::FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool autoRepeat) {
    if ((Shift & Qt::AltModifier) && IsArrow(Key)) {
        calls.PanelKeyDown(Key, Shift);
        return true;
    }
    if (Key == Qt::Key_Escape) {
        // A pick or drag under way ends even when the key only stops a drawing. Only a drawing
        // cut short keeps the mode; a stop of other work (a hit test, a value) does not.
        host.CancelGesture();
        if (!PictureCutShort()) host.NormalMode();
        return false;
    }
    if (!(Shift & Qt::ControlModifier)) return false;
    if (Key == Qt::Key_M) {
        host.PenButton();
        return true;
    }
    if (!IsCommandLetter(Key)) return false;
    // A fresh press runs even when the release of the last one went to another window (a
    // dialog the command opened); only the key's own repeats are held back.
    if (!autoRepeat) keydown = false;
    if (keydown) return false;
    keydown = true;
    switch (Key) {
    case Qt::Key_Z: calls.Undo(); break;
    case Qt::Key_Y: calls.Redo(); break;
    case Qt::Key_S: calls.Save(); break;
    case Qt::Key_O: calls.Open(); break;
    case Qt::Key_P: calls.Print(); break;
    default: calls.CopyGraph(); break;
    }
    return true;
}

void TGraphKeys::FormKeyUp(int Key) {
    if (IsCommandLetter(Key)) keydown = false;
}

bool TGraphKeys::PreviewKey(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    // A key that comes while a computation looks at the keys waits for it to end: an undo, an
    // opening or the end of a drag would change what the computation is working on.
    if (InputPumpRunning()) return false;
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || (w != &window && !window.isAncestorOf(w))) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress) return FormKeyDown(k->key(), k->modifiers(), k->isAutoRepeat());
    // A held key's repeats come as release and press pairs; only the real release counts.
    if (!k->isAutoRepeat()) FormKeyUp(k->key());
    return false;
}

void TGraphKeys::InstallKeyPreview() {
    keyPreview = new TKeyPreview(&window, [this](QObject* r, QEvent* e) { return PreviewKey(r, e); });
    qApp->installEventFilter(keyPreview);
}
