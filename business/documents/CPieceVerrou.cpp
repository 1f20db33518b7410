// Document locks between stations, the guards of the batch operations on
// documents, and the order in which invoices may be deleted.
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "framework/lunaro/EField.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/wistral/ELogin2.h"

namespace {

constexpr unsigned kVerrouilleePoste = 5883, kVerrouillee = 6804, kOperationImpossible = 6553;
constexpr unsigned kInventaireEnCours = 6097, kRegroupementEnCours = 5902, kReceptionEnCours = 5908,
                   kOperationTypeEnCours = 5444, kTransfertCFEnCours = 6005, kComptaEnCours = 5897,
                   kLivraisonEnCours = 5903, kTransfertCCEnCours = 5926;
constexpr unsigned kSuppressionOrdre = 4664, kSuppressionImpossible = 5843;

Chaine Formater(unsigned id, const Chaine& a, const Chaine& b = Chaine()) {
  Chaine text;
  text.Format(Texte(id).GetString(), a.GetString(), b.GetString());
  return text;
}

void RefuserPieceVerrou(QWidget* parent, const Chaine& texte, unsigned instruction = kOperationImpossible) {
  EAppServices::ShowTaskMessage(parent, Texte(instruction), EAppServices::kTaskButtonOk, texte,
                                EAppServices::kTaskIconError, 0);
}

// Whether another station runs the operation: its lock file cannot be
// taken. A file found free is let go at once.
bool EnCours(int operation) { return !CLockDossier(0, static_cast<uint32_t>(operation)).IsLocked(); }

}  // namespace

bool CPiece::IsPieceVerrouillee(QWidget* parent, long position, bool tell, bool show) {
  CLock locks;
  return IsPieceVerrouillee(parent, position, tell, show, locks);
}

bool CPiece::IsPieceVerrouillee(QWidget* parent, long position, bool tell, bool show, CLock& locks, bool relire) {
  if ((relire || GetCurrent() != position) && !RePosPiece(position)) return false;
  // The caption only for a refusal: a batch takes many documents.
  const auto message = [this] { return Formater(kVerrouilleePoste, GetTitrePiece(false)); };
  if (locks.FindLock(Record()) >= 0) {
    Chaine texte = message();
    if (tell) {
      const EField& champ = locks.Fields()[CLock::kUserField];
      const Chaine utilisateur =
          champ.IsBound() ? Chaine(static_cast<const char*>(champ.GetData()), champ.GetSize(), true) : Chaine();
      const Chaine titre = GetTitrePiece(false);
      texte = !utilisateur.IsEmpty() && GetELogin().IsUser(utilisateur) ? Formater(kVerrouilleePoste, titre, utilisateur)
                                                                          : Formater(kVerrouillee, titre);
    }
    if (show) RefuserPieceVerrou(parent, texte);
    return true;
  }
  // Without its logical lock the document is not held here: whatever made
  // the lock fail (a station taking it meanwhile, a write refused), it
  // counts as locked.
  if (locks.AddLock(Record()) < 0) {
    if (tell && show) RefuserPieceVerrou(parent, message());
    return true;
  }
  if (GDataTable::Lock(position, false) >= 0 || IsError() != dbRecordLocked) return false;
  if (tell) RefuserPieceVerrou(parent, message());
  locks.DeleteOne(locks.GetCurrent());
  return true;
}

bool CPiece::CheckOperationsEnCours(QWidget* parent, int allowedOperation) {
  const uint8_t type = Record()[kTypePiece];
  const Chaine nom = TypePiece::GetNom(type);
  const auto refuser = [&](const Chaine& texte) {
    RefuserPieceVerrou(parent, texte);
    Unlock();
    return false;
  };
  switch (type) {
    case TypePiece::kBonReception:
    case TypePiece::kFactureFournisseur:
    case TypePiece::kEntreeStock:
    case TypePiece::kBonLivraison:
    case TypePiece::kFacture:
    case TypePiece::kSortieStock:
      if (EnCours(ovValidIn)) return refuser(Texte(kInventaireEnCours));
      break;
    default:
      break;
  }
  // The orders: grouping and delivery or reception first, then, beyond the
  // first level, closing and transfer unless the caller runs them itself.
  const auto commandes = [&](int regroupement, int livraison, unsigned texteLivraison, int cloture, int transfert,
                             unsigned texteTransfert) {
    if (EnCours(regroupement)) return refuser(Formater(kRegroupementEnCours, nom));
    if (EnCours(livraison)) return refuser(Texte(texteLivraison));
    if (allowedOperation == -1) return true;
    if (allowedOperation != cloture && EnCours(cloture)) return refuser(Formater(kOperationTypeEnCours, nom));
    if (allowedOperation != transfert && EnCours(transfert)) return refuser(Texte(texteTransfert));
    return true;
  };
  switch (type) {
    case TypePiece::kCommandeFournisseur:
      return commandes(ovRegCmdF, ovRecuglob, kReceptionEnCours, ovClotCmdF, ovTransCF, kTransfertCFEnCours);
    case TypePiece::kCommandeClient:
      return commandes(ovRegCmdC, ovLivrglob, kLivraisonEnCours, ovClotCmdC, ovTransCC, kTransfertCCEnCours);
    case TypePiece::kBonReception:
      return EnCours(ovRegBR) ? refuser(Formater(kRegroupementEnCours, nom)) : true;
    case TypePiece::kFactureFournisseur:
    case TypePiece::kFacture:
      return EnCours(ovTransCpt) ? refuser(Texte(kComptaEnCours)) : true;
    case TypePiece::kDevis:
      return EnCours(ovRegDEV) ? refuser(Formater(kRegroupementEnCours, nom)) : true;
    case TypePiece::kBonLivraison:
      return EnCours(ovRegBL) ? refuser(Formater(kRegroupementEnCours, nom)) : true;
    default:
      return true;
  }
}

bool CPiece::PeutSupprimerFacture(QWidget* parent, bool tell) {
  const uint8_t* r = Record();
  const uint8_t type = r[kTypePiece];
  if (type != TypePiece::kFacture && type != TypePiece::kFactureAcompte) return true;
  EDataTable dernieres(kTableId, GetSchema());
  dernieres.SetReadLinks(false);
  dernieres.SetKeyRange(0, r, kNumeroPiece, r, kNumeroPiece);
  if (dernieres.GetLast() < 0) return true;
  const auto* d = static_cast<const uint8_t*>(dernieres.GetBuffer());
  const auto numero = RecordGet<uint32_t>(r, kNumeroPiece);
  if (RecordGet<uint32_t>(d, kNumeroPiece) <= numero) return true;
  // Invoices transferred together into one document go together; invoices
  // transferred nowhere do not count as transferred together.
  const bool transferee = RecordGet<int32_t>(r, kNumeroTransfert) != 0 || r[kPrefixeTransfert] != 0;
  if (transferee && std::memcmp(r + kPrefixeTransfert, d + kPrefixeTransfert, kTaillePrefixe) == 0 &&
      RecordGet<int32_t>(r, kNumeroTransfert) == RecordGet<int32_t>(d, kNumeroTransfert))
    return true;
  if (tell) {
    const bool acompte = type == TypePiece::kFactureAcompte;
    const int prefixe = acompte ? kPrefixeTransfert : kPrefixePiece;
    const int numeroDernier = acompte ? kNumeroTransfert : kNumeroPiece;
    Chaine texte;
    texte.Format(Texte(kSuppressionOrdre).GetString(),
                 Chaine(reinterpret_cast<const char*>(r + kPrefixePiece), kTaillePrefixe, true).GetString(),
                 static_cast<unsigned long>(numero),
                 Chaine(reinterpret_cast<const char*>(d + prefixe), kTaillePrefixe, true).GetString(),
                 static_cast<unsigned long>(RecordGet<uint32_t>(d, numeroDernier)));
    RefuserPieceVerrou(parent, texte, kSuppressionImpossible);
  }
  return false;
}
