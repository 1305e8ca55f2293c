// The object rows of the data panel: their controls in the kind panels, the refreshes behind
// row_refresh.h, the name buttons that show and hide objects, the picture clicks that open the
// editors, and the add buttons.
#pragma once

#include "core/bounded_array.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/segment_records.h"
#include "datapanel/row_lists.h"
#include "document/panel_state.h"

#include <cstdint>
#include <memory>
#include <vector>

class QToolButton;
class TMainConsole;

class TObjectRows {
public:
    // Creates every row's controls in the panels of `form`.
    explicit TObjectRows(TMainConsole& form);
    ~TObjectRows();
    TObjectRows(const TObjectRows&) = delete;
    TObjectRows& operator=(const TObjectRows&) = delete;

    // Sizes and places every row for the current text size.
    void ApplyFontSize();
    // A new document: every row at its layout top, hidden, shown again when used, its picture
    // blank and its name button up.
    void Reset();

    void ShowYfxRows();
    void ShowCfnRows();
    void ShowUsrRows();
    void SetPntRowColors();
    void ShowPntRows();
    void ShowPntRowText(int n);
    void ShowSegRows();
    // The point letter bar: one button per free point slot.
    void SetPanel5b2();

    // A name button toggles its object's visibility; LetterClick also redraws.
    void LetterClickSub(QToolButton* Sender);
    void LetterClick(QToolButton* Sender);

    // Picture clicks: the editor of the row's object.
    void Imagef1Click(int n);
    void ImgCfn1Click(int n);
    void ImgFx3DblClick(int n);
    void ImgP1Click(int n);
    void ImgSegClick(int n);

    // Add buttons.
    void sbAddYfxClick();
    void SbAddCfnClick();
    void sbaddcrvClick();
    void SbAddUsrClick();
    void sbEditMemoClick();
    void sbplotClick(bool down);
    void sbsegmentClick();

    // Rows the panel `i` (1..8) shows, which its height follows.
    int ShownRows(int i) const { return shown[i]; }

    BoundedArray<TYfxList2, 1, MaxYfx> YfxList;
    BoundedArray<TYfxList2, 1, MaxCfn> CfnLIst;
    BoundedArray<TYfxList2, 1, MaxPoints> PntLIst;
    BoundedArray<TYfxList, 1, MaxUserFunctions> UsrList;
    BoundedArray<TYfxList2, 1, MaxSegments> SegList;
    // Whether the user has hidden a connected figure's row (figures carry no row state in files).
    BoundedArray<bool, 1, MaxSegments> SegDataVisible{};

private:
    // The rows follow the document's notices about objects.
    void TakeNotice(const TDocumentNotice& n);
    // The name button and letter colour of a row whose object was shown or hidden.
    void ShowVisibility(TRowKind kind, int slot);
    void CreateRows();
    void SetShownRows(int i, int rows);
    void SetLetterColor(TYfxList2& row);
    template <int Count>
    void ShowEquationRows(int panel, TRowListState<Count>& state,
                          BoundedArray<TYfxList2, 1, Count>& rows,
                          const BoundedArray<TEquationFunction, 1, Count>& functions,
                          BoundedArray<std::int32_t, 1, Count>& aimgColors,
                          const std::vector<bool>& used, int& addNo);

    TMainConsole& form;
    BoundedArray<int, 1, KindPanels> shown{};
    std::unique_ptr<TDocumentObserver> observer;
};

// The data panel's rows while the data panel exists, else null.
extern TObjectRows* ObjectRows;
