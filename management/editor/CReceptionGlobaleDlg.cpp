#include "management/editor/CReceptionGlobaleDlg.h"

#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "management/editor/CReceptionPartielleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"

namespace {

namespace P = dict::Piece;

CMarquageCommandesDlg::Sens SensReception() {
  using D = CReceptionGlobaleDlg;
  return {D::IDD,
          D::kTitre,
          TypePiece::kCommandeFournisseur,
          D::IDC_GRILLE,
          {P::Pointe.id, P::Partiel.id, P::PrefixePiece.id, P::NumeroPiece.id, P::DatePiece.id, P::CodeTiers.id,
           P::NomTiers.id, P::Adresse.id},
          {{D::IDC_PARTIELLE, "&Réception partielle"},
           {D::IDC_POINTER, "&Tout pointer"},
           {D::IDC_DEPOINTER, "Tout &dépointer"},
           {D::IDC_RECEPTION, "Transfert en &Bon de réception "},
           {D::IDC_FACTURE, "Transfert en &Facture"}},
          {{D::ID_PARTIELLE, "&Réception partielle"},
           {D::ID_POINTER, "Tout &pointer"},
           {D::ID_DEPOINTER, "Tout &dépointer"},
           {D::ID_RECEPTION, "Transfert en &Bon de réception"},
           {D::ID_FACTURE, "Transfert en &Facture"},
           {D::ID_PROPRIETES, "&Propriétés"}},
          true,
          true};
}

}  // namespace

CReceptionGlobaleDlg::CReceptionGlobaleDlg(QWidget* parent)
    : CMarquageCommandesDlg(SensReception(), std::make_unique<CPieceReceptionGlobale>(), parent) {}

int CReceptionGlobaleDlg::ExecuterPartielle(double& total) {
  CReceptionPartielleDlg dialogue(GetCommandes(), this);
  const int resultat = m_executerPartielle ? m_executerPartielle(dialogue) : dialogue.exec();
  total = dialogue.GetTotal();
  return resultat;
}

void CReceptionGlobaleDlg::Transferer(uint8_t choix) {
  if (!VerifierDroit(choix == 1 ? kDroitReception : kDroitFacture)) return;
  static_cast<uint8_t*>(GetCommandes().GetBuffer())[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  std::vector<Chaine> recus;
  {
    CTransfertCommandeDlg dialogue(*this, choix, this);
    if (m_executerTransfert) m_executerTransfert(dialogue);
    else dialogue.exec();
    recus = dialogue.GetArticlesRecus();
  }
  if (m_commandesALivrer && !recus.empty()) m_commandesALivrer(recus);
}
