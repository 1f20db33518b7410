#include "ui/browse/COpenPiece.h"

#include <cmath>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"

namespace {

// Nothing left to pay, to the amounts' precision.
bool Nul(double amount) {
  return std::fabs(amount) < 0.5 * std::pow(10.0, -EAppServices::CurrentDecimals().amounts);
}

bool MemeTexte(const uint8_t* r, int offset, int width, const Chaine& text) {
  const auto* field = reinterpret_cast<const char*>(r + offset);
  return std::strncmp(field, text.GetString(), static_cast<size_t>(width)) == 0 &&
         (text.GetLength() >= width || field[text.GetLength()] == '\0');
}

}  // namespace

void COpenPiece::SetFiltres(const SFiltresPieceVente* filtres) {
  SetFilter(const_cast<SFiltresPieceVente*>(filtres), 0);
}

const SFiltresPieceVente* COpenPiece::GetFiltres() const {
  return static_cast<const SFiltresPieceVente*>(GetFilter());
}

bool COpenPiece::IsInFilter() {
  const SFiltresPieceVente* f = GetFiltres();
  return !f || PasseFiltres(static_cast<const uint8_t*>(GetBuffer()), *f);
}

bool COpenPiece::PasseFiltres(const uint8_t* r, const SFiltresPieceVente& f) {
  const uint8_t type = r[kTypePiece];
  if (type == TypePiece::kTicketCaisse && r[kTypeTransfert] == TypePiece::kFacture) return false;
  if (!SFiltresPieceVente::Passe(f.imprime, r[dict::Piece::Imprime.offset] != 0)) return false;
  if (type != TypePiece::kFactureAcompte && !SFiltresPieceVente::Passe(f.transfere, r[kCloture] != 0)) return false;
  const bool facture = type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur;
  const double reste = RecordGet<double>(r, facture ? kResteEcheances : kResteAPayer);
  if (!SFiltresPieceVente::Passe(f.regle, Nul(reste))) return false;
  if (type == TypePiece::kFacture && !SFiltresPieceVente::Passe(f.valide, r[kValide] != 0)) return false;
  if (facture && !SFiltresPieceVente::Passe(f.avoir, RecordGet<double>(r, kTotalHTBrut) < 0)) return false;
  // Partly delivered customer orders, partly received supplier ones.
  if ((type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur) &&
      !SFiltresPieceVente::Passe(f.partiel, r[kEtatLivraisonPartielle] != 0))
    return false;
  if (f.deviseChoisie && !MemeTexte(r, kCodeDevise, kTailleCodeDevise, f.codeDevise)) return false;
  if (type == TypePiece::kDevis && f.etatDevisChoisi && r[kEtatDevis] != f.etatDevis) return false;
  return true;
}
