#pragma once
// The sales or purchase document list on a dossier of its own: documents written
// through the document table, the list opened in a document area, the
// numbers its grid shows, rows selected as a user would.
#include <QItemSelectionModel>
#include <QMdiArea>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesMDIChildWnd.h"
#include "management/editor/COuvrirPiecesView.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/grid/CGridData.h"

class ListePiecesFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterPartyEffects();
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    frame.reset();
    area.reset();
    CListePiecesServices::Get() = CListePiecesServices();
    EditorFixture::TearDown();
  }

  // A document written through the table; `edit` changes the header first.
  static long AddPiece(uint8_t type, const char* prefix, int32_t number, const char* name = "C1",
                       const std::function<void(uint8_t*)>& edit = {}) {
    CPiece pieces;
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = type;
    std::memcpy(r + CPiece::kPrefixePiece, prefix, std::min<size_t>(std::strlen(prefix), 3));
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, number);
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), "C1");
    std::strncpy(reinterpret_cast<char*>(r + dict::Piece::NomTiers.offset), name, 50);
    EDate today;
    today.Today();
    RecordPut<EDate>(r, CPiece::kDatePiece, today);
    if (edit) edit(r);
    return pieces.Insert();
  }

  // The list of `type`'s kind opened on `type`.
  COuvrirPiecesView* Open(uint8_t type) {
    const bool achat = type <= TypePiece::kFactureFournisseur;
    if (achat)
      CPieceEditorApp::Get().SetTypeAchat(type);
    else
      CPieceEditorApp::Get().SetTypeVente(type);
    frame = std::make_unique<COuvrirPiecesMDIChildWnd>(std::make_unique<COuvrirPiecesDoc>(), achat);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!area) area = std::make_unique<QMdiArea>();
    area->addSubWindow(frame.get());
    frame->GetView()->SetEditeur(modele.get());
    frame->GetView()->OnInitialUpdate();
    frame->show();
    return frame->GetView();
  }

  // The numbers of the rows shown (every row read).
  static std::vector<int32_t> Numbers(COuvrirPiecesView* view) {
    CGridData& rows = view->GetRows();
    while (rows.canFetchMore({})) rows.fetchMore({});
    std::vector<int32_t> numbers;
    CPiece reader;
    for (long p : rows.GetRowPositions())
      if (p >= 0 && reader.RePos(p) >= 0)
        numbers.push_back(RecordGet<int32_t>(static_cast<const uint8_t*>(reader.GetBuffer()), CPiece::kNumeroPiece));
    return numbers;
  }

  // Selects the rows showing `numbers`, in that order.
  static void Select(COuvrirPiecesView* view, const std::vector<int32_t>& numbers) {
    CGridCtrl* grid = view->GetGrid();
    grid->clearSelection();
    const std::vector<int32_t> shown = Numbers(view);
    for (int32_t n : numbers)
      for (size_t row = 0; row < shown.size(); ++row)
        if (shown[row] == n)
          grid->selectionModel()->select(view->GetRows().index(static_cast<int>(row), 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Whether a message of text `id` was shown.
  bool Shown(unsigned id) {
    for (const ERecordedMessage& m : Messages())
      if (m.instruction == Texte(id) || (m.instruction.IsEmpty() && m.content == Texte(id))) return true;
    return false;
  }

  std::unique_ptr<QMdiArea> area;
  std::unique_ptr<COuvrirPiecesMDIChildWnd> frame;
};
