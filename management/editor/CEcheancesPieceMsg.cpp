#include "management/editor/CEcheancesPieceMsg.h"

#include <cmath>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "dict/GEcheance.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/GEditCombo.h"

namespace {

bool Connu(const uint8_t* e) {
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, e + CGEcheance::kCodeModeRegl, std::min<int>(sizeof code, CModeRegl::kTailleCode));
  return modes.GetEqual(0, code, sizeof code) >= 0;
}

}  // namespace

bool CEcheancesPieceMsg::IsColonneFixe(uint32_t column) {
  switch (column) {
    case 1772: case 1773: case 4161: case 14666: case 14709: case 16903: case colCalcule: return true;
    default: return false;
  }
}

uint8_t CEcheancesPieceMsg::PartDuTotal(double montant, double total) {
  if (total == 0) return 0;
  const double part = std::round(montant * 100 / total);
  if (!(part > 0)) return 0;
  return part >= 255 ? 255 : static_cast<uint8_t>(part);
}

uint8_t* CEcheancesPieceMsg::Echeance() const { return static_cast<uint8_t*>(m_grid->GetBuffer()); }

int CEcheancesPieceMsg::IsEditCol(uint32_t column) { return IsColonneFixe(column) ? 0 : 1; }

void CEcheancesPieceMsg::Redater(uint8_t* e) const {
  const auto* c = static_cast<const uint8_t*>(m_document->GetCopie().GetBuffer());
  RecordPut<EDate>(e, CGEcheance::kDateEcheance,
                   CalcEcheance(RecordGet<EDate>(c, CPiece::kDatePiece), RecordGet<uint16_t>(e, CGEcheance::kNbJours),
                                e[CGEcheance::kRegleEcheance], e[CGEcheance::kJourEcheance],
                                e[CGEcheance::kParamEcheance], RecordGet<int32_t>(c, CPiece::kVersion)));
}

double CEcheancesPieceMsg::MontantCompte(const uint8_t* e) const {
  return RecordGet<double>(e, m_document->GetCopie().IsEnDevise() ? CGEcheance::kMontantDevise : CGEcheance::kMontant);
}

void CEcheancesPieceMsg::Rafraichit() {
  if (m_rafraichir) m_rafraichir();
}

void CEcheancesPieceMsg::BeforeInsertLine(const void* previous, const void* next) {
  uint8_t* e = Echeance();
  CPiece& copie = m_document->GetCopie();
  const auto* c = static_cast<const uint8_t*>(copie.GetBuffer());
  std::memcpy(e, c, CGEcheance::kTailleIdentite);
  if (copie.GetEcheances() && copie.GetEcheances()->GetBuffer() == e) copie.GetEcheances()->SetTotalPiece(&copie);
  std::memcpy(e + CGEcheance::kCodeTiers, c + CPiece::kCodeTiers, CGEcheance::kTailleCodeTiers);
  RecordPut<EDate>(e, CGEcheance::kDatePiece, RecordGet<EDate>(c, CPiece::kDatePiece));
  std::memcpy(e + CGEcheance::kCodeDeviseEcheance, c + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
  std::memcpy(e + CGEcheance::kCodeDevisePiece, c + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
  facture::NumeroterNouvelleLigne(e, static_cast<const uint8_t*>(previous), static_cast<const uint8_t*>(next),
                                  CGEcheance::kNumEcheance, CGEcheance::kPosEcheance);
}

void CEcheancesPieceMsg::OnModifyControl(uint32_t column, long) {
  m_document->SetModifiedFlag(true);
  uint8_t* e = Echeance();
  switch (column) {
    case colRegle:
    case colNbJours:
    case colJourMois:
      if (e[CGEcheance::kJourEcheance] > kJourMoisMax) e[CGEcheance::kJourEcheance] = 1;
      if (RecordGet<uint16_t>(e, CGEcheance::kNbJours) > kNbJoursMax) RecordPut<uint16_t>(e, CGEcheance::kNbJours, 1);
      Redater(e);
      break;
    case colMontant:
    case colMontantDevise: {
      const int source = column == colMontant ? CGEcheance::kMontant : CGEcheance::kMontantDevise;
      const double montant = RecordGet<double>(e, source);
      RecordPut<double>(e, column == colMontant ? CGEcheance::kMontantDevise : CGEcheance::kMontant, montant);
      // Without a document total the share stays as it was.
      if (const double total = RecordGet<double>(e, CGEcheance::kTotalPiece); total != 0)
        e[CGEcheance::kPourcentage] = PartDuTotal(montant, total);
      break;
    }
    default:
      return;
  }
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

void CEcheancesPieceMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column != colModeRegl || !combo || !combo->GetData()) return;
  const auto* mode = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  if (!mode[CModeRegl::kAvecDelai]) return;
  uint8_t* e = Echeance();
  e[CGEcheance::kRegleEcheance] = mode[CModeRegl::kRegleTerme];
  RecordPut<uint16_t>(e, CGEcheance::kNbJours, RecordGet<uint16_t>(mode, CModeRegl::kDelai));
  e[CGEcheance::kParamEcheance] = mode[CModeRegl::kModeCalcul];
  e[CGEcheance::kJourEcheance] = mode[CModeRegl::kJourEcheance];
  Redater(e);
  SetModifyLine(true);
}

int CEcheancesPieceMsg::BeforeWriteLine() {
  const uint8_t* e = Echeance();
  if (e[CGEcheance::kCodeModeRegl] && !Connu(e)) {
    facture::Message(m_document->GetParentWindow(), kModeReglementIncorrect, EAppServices::kTaskButtonOk,
                     EAppServices::kTaskIconError);
    return 0;
  }
  return RecordGet<double>(e, CGEcheance::kMontant) != 0 ? 1 : 0;
}

void CEcheancesPieceMsg::AfterWriteLine() {
  const auto* ancienne = static_cast<const uint8_t*>(m_grid->GetOldBuffer());
  if (ancienne && RecordGet<int32_t>(ancienne, CGEcheance::kNumEcheance) != 0)
    m_document->AjouterTotalEcheances(MontantCompte(ancienne), false);
  m_document->AjouterTotalEcheances(MontantCompte(Echeance()), true);
  Rafraichit();
}

void CEcheancesPieceMsg::AfterDeleteLine() {
  m_document->SetModifiedFlag(true);
  m_document->AjouterTotalEcheances(MontantCompte(Echeance()), false);
  Rafraichit();
}

int CEcheancesPieceMsg::OnKeyDown(int key, int, unsigned flags) {
  if ((key != Qt::Key_PageUp && key != Qt::Key_PageDown) || !(flags & Qt::ControlModifier)) return 0;
  m_grid->OnMoveFocus(key == Qt::Key_PageUp ? EGrid::movePageUp : EGrid::movePageDown);
  return 1;
}

void CEcheancesPieceMsg::OnMenu(int, QPoint point) {
  if (m_menu) m_menu(point);
}

EControl* CEcheancesPieceMsg::GetControl(uint32_t column, QWidget* parent) {
  namespace E = dict::GEcheance;
  const int id = static_cast<int>(column);
  if (column == colModeRegl) {
    auto* combo = new GEditCombo(id, parent);
    combo->Bind(FieldDesc(E::CodeModeRegl));
    if (combo->Init(dict::ModeRegl::kTableId, 0, 1, dict::ModeRegl::Code.id)) return combo;
    // Without its table the mode is typed as the grid's own editor has it.
    delete combo;
  } else if (column == colRegle) {
    // The item's index is the rule byte.
    auto* liste = new EComboDepart(id, parent);
    facture::RemplirRegles(liste);
    liste->Bind(FieldDesc(E::RegleEcheance));
    return liste;
  } else if (column == colDateEcheance) {
    auto* date = new CDateCellule(id, parent);
    date->Bind(FieldDesc(E::DateEcheance));
    return date;
  }
  return EGridMsg::GetControl(column, parent);
}
