#include "management/recordviews/CGridAbtLignesMsg.h"

#include <QMenu>

#include "business/catalogue/CArticle.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/Article.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CAbtDescFiche.h"
#include "management/recordviews/CAbtDescView.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

namespace {
namespace L = dict::AbtDescLigne;
uint8_t* LigneGridAbtLignesMsg(EGrid* grid) { return static_cast<uint8_t*>(grid->GetBuffer()); }
}  // namespace

int CGridAbtLignesMsg::IsEditCol(uint32_t column) {
  return column == L::NumGroupe.id || column == L::Designation.id || column == L::PxUnitaire.id ||
                 column == L::Montant.id
             ? 0
             : 1;
}

void CGridAbtLignesMsg::BeforeInsertLine(const void* previous, const void* next) {
  CAbtDescFiche::PlacerLigne(LigneGridAbtLignesMsg(GetGrid()), static_cast<const uint8_t*>(previous),
                             static_cast<const uint8_t*>(next), m_view.GetBuffer());
}

int CGridAbtLignesMsg::BeforeWriteLine() {
  return CAbtDescFiche::VerifierLigne(LigneGridAbtLignesMsg(GetGrid()), m_view.GetPosition() == -1) ? 1 : 0;
}

void CGridAbtLignesMsg::AfterWriteLine() {
  PostWindowMessage(&m_view, CFichiersView::WM_CONTROL_MODIFIED, CAbtDescView::IDC_GRILLE, 0);
}

void CGridAbtLignesMsg::AfterDeleteLine() {
  PostWindowMessage(&m_view, CFichiersView::WM_CONTROL_MODIFIED, CAbtDescView::IDC_GRILLE, 0);
}

void CGridAbtLignesMsg::OnSetData(uint32_t column, EEditCombo*) {
  EGrid* grid = GetGrid();
  if (column != L::CodeArticle.id || !CAbtDescFiche::PrendreArticle(LigneGridAbtLignesMsg(grid))) return;
  grid->Redraw(0xFFFF, grid->GetLine(grid->GetFocusRow()));
  SetModifyLine(true);
}

void CGridAbtLignesMsg::OnModifyControl(uint32_t column, long) {
  EGrid* grid = GetGrid();
  if (column == L::Quantite.id) CAbtDescFiche::CalculerLigne(LigneGridAbtLignesMsg(grid));
  grid->Redraw(0xFFFF, grid->GetLine(grid->GetFocusRow()));
  SetModifyLine(true);
}

EControl* CGridAbtLignesMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != L::CodeArticle.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new GEditCombo(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(L::CodeArticle));
  if (!combo->Init(dict::Article::kTableId, dict::Article::Key0.number, dict::Article::Key5.number,
                   dict::Article::CodeArt.id)) {
    delete combo;
    return nullptr;
  }
  return combo;
}

long CGridAbtLignesMsg::OnOpenList(uint32_t column, EControl* edit) {
  auto* combo = dynamic_cast<GEditCombo*>(edit);
  if (column != L::CodeArticle.id || !combo) return EGridMsg::OnOpenList(column, edit);
  CBrowseDlgTralon choix(combo, &m_view);
  choix.SetTableFilter(m_view.GetBuffer() + dict::AbtDesc::CodeAbtDesc.offset, CArticle::filtreSimpleAutreCode);
  choix.exec();
  return -1;
}

void CGridAbtLignesMsg::OnMenu(int, QPoint point) {
  EGrid* grid = GetGrid();
  const bool one = grid->GetFocusRow() >= 0 && grid->GetNbRows() > 0;
  QMenu menu;
  QAction* inserer = menu.addAction(ToQString("&Insérer"), [grid] { grid->OnInsert(); });
  QAction* supprimer = menu.addAction(ToQString("&Supprimer"), [grid] { grid->OnDelete(); });
  inserer->setEnabled(one && m_view.GetBuffer()[dict::AbtDesc::CodeAbtDesc.offset]);
  supprimer->setEnabled(one && grid->GetFocusLine() >= 0);
  menu.addSeparator();
  menu.addAction(ToQString("&Propriétés..."), [this] { m_view.OnProprietes(); });
  menu.exec(grid->GetWindow()->mapToGlobal(point));
}
