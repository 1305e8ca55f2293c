// The tool-window base of the property, option and note dialogs.
#pragma once

#include "platform/color.h"
#include "platform/modal_dialogs.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <functional>

class TFramedPlace;
class TOpeningPointer;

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
// inside the available screen area, kept so while the window manager frames it (TFramedPlace),
// and takes the focus; when it hides, Offset keeps where its client area stood. The pointer
// entering the dialog or one of its frames gives the dialog the focus and hides the attribute
// picker; coming up under the pointer, the dialog takes neither the rest of the click that opened
// it nor the resting pointer for one (TOpeningPointer). The second click of a double-click whose
// first click opened the dialog leaves the focus with the dialog.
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

    QPoint& offset;
    TDialogAnchor anchor;
    TFramedPlace* framedPlace;
    TOpeningPointer* openingPointer;
    bool prepared = false;
    QPointer<QObject> secondClickWatch;
};
