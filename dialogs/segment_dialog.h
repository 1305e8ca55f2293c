// The connected-figure dialog: edits one figure of Segments on a working copy FSeg. The
// vertices are typed as letters into the vertex box (or clicked on the graph); every change is
// stored at once so that the graph shows the figure while it is made. OK validates and keeps
// it; every other way of closing puts the figure back as it was loaded, or deletes it when it
// was new.
#pragma once

#include "core/segment_records.h"
#include "dialogs/dialog_base.h"
#include "dialogs/segment_letters.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TLabelCombo;

class TSegProperty : public TDialogBase {
public:
    explicit TSegProperty(QWidget* Parent = nullptr);
    ~TSegProperty() override;
    TSegProperty(const TSegProperty&) = delete;
    TSegProperty& operator=(const TSegProperty&) = delete;

    // Loads figure SegNo; flag enables the cancel button.
    void LoadSegmentItem(int SegNo, bool flag);
    // Validates (check) or only stores (the live store after a change) the working figure.
    // False: nothing stored; with check a message said why.
    bool SetOk(bool check);
    // The type from the number of letters, its button, the fill controls, then the live store.
    void LayoutSegmentType();
    // Tells the graph window the last two letters typed.
    void setVertexPos();
    void Edit2Change();
    // Inserts a clicked vertex letter: at the caret when the vertex box has the focus, else at
    // the end.
    void InsertVertex(const QString& Letter);
    // Makes PopupMenuPoint's items fit the document and the box; done before each popup.
    void BuildPointMenu();
    void TypeButtonClick(int SegType);
    void BtnOkClick();
    void btnCancelClick();
    void btnDeleteClick();
    void BSClick();
    // Shows the pattern button only with a fill colour.
    void FormActivate();

    int SendItemNo = 0; // 0 once the figure is gone
    Tsegment FSeg;
    Tsegment Fsegb;
    // The last two letters' slots, for the graph window's rubber band.
    int Eno = 0;
    bool CanChange = false;

    QFrame *Panel4, *Panel2, *Panel1, *Panel3, *PanelOk;
    QLineEdit* Edit2;
    QToolButton* SpeedButton1;
    QMenu* PopupMenuPoint;
    std::array<QToolButton*, 14> RB{}; // by type; none for 4
    QToolButton *SBPcolor, *SBWidth, *sbLstyle, *SBDcolor, *SBptn;
    QLabel* Label4;
    QCheckBox *CBDrag, *CBAI, *cbLai;
    TLabelCombo* edit1;
    std::array<QToolButton*, 10> SBLB{}; // 1..9
    QPushButton *BtnOK, *btnDelete, *btncancel;
    QPushButton* endbtn;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void BuildVertexPanel();
    void BuildTypePanel();
    void BuildAttributePanel();
    void BuildLabelPanel();
    void BuildOkPanel();
    void ShowAttributes();
    void ShowLabelPosition();
    void ShowTypeButton();
    // The vertex box as letters of the working type, and back (without the change handler).
    TSegLetters Letters() const;
    void ShowLetters(const TSegLetters& Letters);
    // Stores the working figure when it differs from the one in Segments.
    void StoreFigure();
    // Deletes the edited figure and its after-images.
    void DeleteFigure();
    void FormShow();

    bool loading = false;      // the vertex box's change handler is detached
    bool typing = false;  // a change of the vertex box is being handled
};

// The one way to open the dialog (or to switch the open one to another figure).
void OpenSegmentProperty(int SegNo, bool flag);
// The open dialog, or null.
TSegProperty* OpenSegmentDialog();
