// The subscription lines of a document: passages used and subscriptions
// sold, processed by the customers' library through its registration.
#include "business/catalogue/RecordBytes.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"

namespace {

void Refuser(CPiece& piece, unsigned message, int32_t numero) {
  if (message == IAbonnementsPiece::kEchecEcriture) return;
  Chaine texte;
  texte.FormatId(message, numero);
  EAppServices::ShowTaskMessage(nullptr, piece.GetTitrePiece(false), EAppServices::kTaskButtonOk, texte,
                                EAppServices::kTaskIconError, 0);
}

}  // namespace

bool CPiece::MajAbonnementsPiece(bool remove) {
  IAbonnementsPiece* abonnements = documents::GetAbonnementsPiece();
  if (!m_lignes) return false;
  const bool transaction = StartTransaction();
  bool ok = true;
  SetKeyRangeLignes();
  // The walk reads the lines without their descriptions: a line of a
  // subscription is read again whole before it is processed and written.
  const bool descriptions = m_lignes->GetLireDescriptions();
  m_lignes->SetLireDescriptions(false);
  for (long pos = m_lignes->GetFirst(CLigne::kCleLigne); ok && pos >= 0; pos = m_lignes->GetNext()) {
    auto* l = static_cast<uint8_t*>(m_lignes->GetBuffer());
    const uint8_t type = l[CLigne::kTypeLigne];
    const auto numero = RecordGet<int32_t>(l, CLigne::kNumAbonnement);
    const bool passage = type == CLigne::kLigneTexte && numero != 0;
    const bool vente = type == CLigne::kLigneAbonnement && (!remove || numero != 0);
    if (!passage && !vente) continue;
    m_lignes->SetLireDescriptions(descriptions);
    const bool relue = m_lignes->RePos(pos) >= 0;
    m_lignes->SetLireDescriptions(false);
    if (!relue) {
      ok = false;
      break;
    }
    // Without the customers' library nothing can process the line.
    if (!abonnements) {
      ok = false;
      break;
    }
    if (passage && !remove) {
      const unsigned refus = abonnements->UtiliserPassage(*this, *m_lignes);
      if (refus != 0) {
        Refuser(*this, refus, numero);
        ok = false;
      }
      continue;
    }
    if (passage) {
      ok = abonnements->RendrePassage(*this, *m_lignes) && m_lignes->Update(pos) >= 0;
    } else if (!remove) {
      ok = abonnements->VendreAbonnement(*this, *m_lignes) && m_lignes->Update(pos) >= 0;
    } else {
      // The deletion clears the number of every line that referred to the
      // subscription, this one included: read it again.
      ok = abonnements->SupprimerAbonnement(*this, *m_lignes) && m_lignes->RePos(pos) >= 0;
    }
  }
  m_lignes->SetLireDescriptions(descriptions);
  if (!transaction) return ok;
  if (ok) return CloseTransaction();
  AbortTransaction();
  return false;
}
