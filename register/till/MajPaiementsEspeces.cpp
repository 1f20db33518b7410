#include "register/till/MajPaiementsEspeces.h"

#include <QApplication>
#include <cstring>

#include "base/sDate.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "ui/controls/CProgressDlg.h"

namespace till {

namespace {

constexpr unsigned kTitre = 64872;
constexpr const char* kCle = "Settings";
constexpr const char* kValeur = "Paiements Caisse";
constexpr uint8_t kOrigineCaisse = 1, kNatureEspeces = 4, kNatureAvoir = 16;
constexpr int kCaisseRemise = dict::Paiement::Code.offset;
constexpr int kTailleCaisseRemise = dict::Paiement::Code.width;
constexpr int kDateRemise = dict::Paiement::DateRemise.offset;

// Whether the ticket (type, prefix, number) is closed; `existe` tells
// whether it was found.
bool TicketClos(GDataTable& pieces, uint8_t type, const uint8_t* prefixe, int32_t numero, bool& existe) {
  uint8_t cle[CPiece::kTailleIdentite] = {};
  cle[0] = type;
  std::memcpy(cle + 1, prefixe, 4);
  std::memcpy(cle + 5, &numero, 4);
  existe = pieces.GetEqual(0, cle, sizeof cle) >= 0;
  return existe && static_cast<const uint8_t*>(pieces.GetBuffer())[dict::Piece::ClosTicket.offset] != 0;
}

bool Qualifie(const uint8_t* p, GDataTable& pieces, GDataTable& liens) {
  const uint8_t* prefixe = p + CPaiement::kPrefixePiece;
  const int32_t numero = RecordGet<int32_t>(p, CPaiement::kNumeroPiece);
  bool existe = false;
  if (prefixe[0] != 0 || numero != 0) return TicketClos(pieces, p[CPaiement::kTypePiece], prefixe, numero, existe);
  // Settlements: the tickets reached through the payment's links.
  uint8_t cle[CEchLink::kTailleClePaiement];
  cle[0] = p[CPaiement::kOrigine];
  std::memcpy(cle + 1, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
  std::memcpy(cle + 12, p + CPaiement::kNumPaiement, 4);
  std::memcpy(cle + 16, p + CPaiement::kPosPaiement, 8);
  liens.SetKeyRange(CEchLink::kCleLien, cle, sizeof cle, nullptr, 0);
  bool unLien = false;
  for (long pos = liens.GetFirst(CEchLink::kCleLien); pos >= 0; pos = liens.GetNext()) {
    unLien = true;
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    const bool clos = TicketClos(pieces, 24, l + CEchLink::kPrefixePiece, RecordGet<int32_t>(l, CEchLink::kNumeroPiece),
                                 existe);
    if (existe && !clos) return false;
  }
  return unLien;
}

}  // namespace

int MajPaiementsEspeces(QWidget* parent) {
  Chaine titre;
  titre.LoadString(kTitre);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CProgressClient progression(titre);
  progression.Create(parent);

  GDataTable paiements(CPaiement::kTableId);
  GDataTable ecriture(CPaiement::kTableId);
  GDataTable pieces(CPiece::kTableId);
  GDataTable liens(CEchLink::kTableId);
  progression.SetRange(0, static_cast<int32_t>(paiements.GetNbDatas(true)));
  progression.SetStep(1);

  Chaine caisse;
  if (EAppServices::Get()) caisse = EAppServices::Get()->GetCodeCaisse();
  int misAJour = 0;
  paiements.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    const uint8_t nature = p[CPaiement::kNature];
    if (p[CPaiement::kOrigine] == kOrigineCaisse && (nature == kNatureEspeces || nature == kNatureAvoir) &&
        Qualifie(p, pieces, liens)) {
      const bool remis = p[CPaiement::kRemisEnBanque] != 0;
      const bool dateValide = RecordGet<sDate>(p, kDateRemise).IsValid();
      if ((!remis || !dateValide) && ecriture.RePos(pos) >= 0) {
        auto* r = static_cast<uint8_t*>(ecriture.GetBuffer());
        if (!remis) {
          std::memset(r + kCaisseRemise, 0, kTailleCaisseRemise);
          std::memcpy(r + kCaisseRemise, caisse.GetString(), std::min(caisse.GetLength(), kTailleCaisseRemise - 1));
          r[CPaiement::kRemisEnBanque] = 1;
        }
        if (!dateValide) std::memcpy(r + kDateRemise, r + CPaiement::kDatePaiement, sizeof(sDate));
        // One that cannot be saved stays as it was: the next opening tries
        // it again.
        if (ecriture.Update(pos) >= 0) ++misAJour;
      }
    }
    Chaine detail;
    detail.Format("%s %s", Chaine(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl),
                                  CPaiement::kTailleCodeModeRegl, true)
                               .GetString(),
                  EDate(RecordGet<sDate>(p, CPaiement::kDatePaiement)).DateToString(229).GetString());
    progression.SetDetailText(detail);
    progression.StepIt();
  }
  progression.DestroyWindow();
  QApplication::restoreOverrideCursor();
  return misAJour;
}

bool MajPaiementsEspecesSiDemandee(QWidget* parent) {
  ERegKey cle(kCle, EREG_ROOT_PROGRAM_MACHINE);
  if (!cle[kValeur].GetBool(false)) return false;
  MajPaiementsEspeces(parent);
  cle[kValeur].SetBool(false);
  return true;
}

}  // namespace till
