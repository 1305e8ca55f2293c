// The tool-window base of the property, option and note dialogs, and the seams through which
// tests run modal dialogs, answer the colour dialog and read window opacity.
#pragma once

#include "platform/color.h"

#include <QDialog>
#include <QPoint>

#include <functional>

// The window a dialog's offset is measured from.
enum class TDialogAnchor { GraphWindow, DataPanel, Screen };

// Where dialogs are placed. The defaults ask the graph window; tests put fakes in.
struct DialogPlacementServices {
    // The window an anchor stands for; null for the screen or while it does not exist.
    std::function<QWidget*(TDialogAnchor)> AnchorWindow;
    // Keeps a placed dialog on the screen and clear of the graph window.
    std::function<void(QWidget*)> PlaceBesideArea;
};
DialogPlacementServices& DialogPlacement();

// The data panel's hint menu item: dialogs show hints only while it is on.
extern bool DialogHintsOn;
// Marks a window whose hints follow DialogHintsOn (installs the one application filter).
void HintsFollowMenu(QWidget* Window);

// A stay-on-top tool window with the dialog colour. When shown it is scaled once, placed with its
// client area at its anchor's client area plus Offset, then beside the graph and with its frame
// inside the available screen area; when it hides, Offset keeps where its client area stood. The pointer entering the dialog or one of its frames
// gives the dialog the focus and hides the attribute picker.
class TDialogBase : public QDialog {
public:
    TDialogBase(QPoint& Offset, TDialogAnchor Anchor, QWidget* Parent = nullptr);

    static constexpr TColor BackgroundColor = 0xC7C7C7;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TakePointerFocus();
    // Moves the dialog so that its frame lies inside the available area of its screen.
    void KeepInsideAvailableArea();

    QPoint& offset;
    TDialogAnchor anchor;
    bool prepared = false;
};

// Runs a dialog modally and returns its result. Tests put a runner in that fills the dialog and
// returns the result instead of waiting for a user; an empty runner restores exec().
using ModalRunner = std::function<int(QDialog&)>;
void SetModalRunner(ModalRunner Runner);
int RunModal(QDialog& Dialog);

// The system colour dialog: true and Color set when a colour was chosen, false (Color unchanged)
// after Cancel. Tests put a chooser in; an empty chooser restores the dialog.
using ColorChooser = std::function<bool(TColor& Color, QWidget* Parent)>;
void SetColorChooser(ColorChooser Chooser);
bool ChooseColor(TColor& Color, QWidget* Parent);

// Window opacity, also recorded on the window so that it can be read where the window system
// ignores it.
void SetFormOpacity(QWidget* Form, qreal Opacity);
qreal FormOpacity(const QWidget* Form);
