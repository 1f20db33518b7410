#include "management/editor/MajTVAPieces.h"

#include <QAction>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CDlgMethodeMiseAJourTVA.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/grid/CGridCtrl.h"

namespace {

constexpr unsigned kMajTVAReussie = 64458, kMajTVAImpossible = 64457;

std::vector<long> PositionsSelection(CGridCtrl& grid) {
  grid.GetSelectedRows();
  return {grid.m_SelectedPositions.begin(), grid.m_SelectedPositions.end()};
}

// The user may change documents of this type.
bool DroitModif(uint8_t type) {
  const int droit = CFactureDoc::GetDroitModif(type);
  return droit == 0 || EWistral::HasRight(droit);
}

}  // namespace

namespace majtva {

bool IsMajTVAPossible(const std::vector<long>& positions) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || !societe[CPiece::kSocieteFacturesProvisoires]) return false;
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (const long position : positions)
    if (pieces.RePosPiece(position) && pieces.IsModifiable()) return true;
  return false;
}

}  // namespace majtva

void OnUpdateMajTVAPiecesSelection(CGridCtrl& grid, QAction* action) {
  OnUpdateMajTVAPiecesSelection(PositionsSelection(grid), action);
}

void OnUpdateMajTVAPiecesSelection(const std::vector<long>& positions, QAction* action) {
  if (action) action->setEnabled(majtva::IsMajTVAPossible(positions));
}

bool MajTVAPiecesSelection(CGridCtrl& grid) { return MajTVAPiecesSelection(&grid, PositionsSelection(grid)); }

Chaine FormatPieceMajTVA(const uint8_t* piece) {
  Chaine ligne;
  ligne.Format("\n%s %ld", facture::Texte(piece, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
               static_cast<long>(RecordGet<int32_t>(piece, CPiece::kNumeroPiece)));
  return ligne;
}

bool MajTVAPiecesSelection(QWidget* parent, const std::vector<long>& positions) {
  CDlgMethodeMiseAJourTVA methode(parent);
  if (methode.DoModal() != QDialog::Accepted) return false;
  facture::WaitCursor attente;
  Chaine echecs;
  CPiece pieces;
  for (const long position : positions) {
    if (!pieces.RePosPiece(position)) continue;
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    const CPiece::MajTVA resultat = DroitModif(r[CPiece::kTypePiece])
                                        ? pieces.MajTVAPiece(position, methode.m_copieComplete)
                                        : CPiece::MajTVA::nonModifiable;
    if (resultat != CPiece::MajTVA::faite) echecs += FormatPieceMajTVA(r);
  }
  if (echecs.IsEmpty())
    facture::Message(parent, kMajTVAReussie, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
  else
    facture::Message(parent, kMajTVAImpossible, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning, echecs);
  return true;
}
