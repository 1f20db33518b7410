// The figures of a register ticket and the lists of a document's rates.
#include <QComboBox>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Devises.h"
#include "dict/Ligne.h"
#include "dict/Representant.h"
#include "framework/qt/QtText.h"

namespace {

constexpr unsigned kExo = 5228;
constexpr uint8_t kNatureBonAchatPieceTicket = 15, kNatureAvoirPieceTicket = 16;
constexpr int kTailleCodePromo = dict::Ligne::CodePromo.width;
// Tables read at their stored offsets.
constexpr int kRepresentants = dict::Representant::kTableId, kNomRepresentant = dict::Representant::Nom.offset,
              kTailleNom = dict::Representant::Nom.width, kPrenomRepresentant = dict::Representant::Prenom.offset,
              kTaillePrenom = dict::Representant::Prenom.width;
constexpr int kDevises = dict::Devises::kTableId, kSymboleDevise = dict::Devises::Symbole.offset,
              kTailleSymbole = dict::Devises::Symbole.width;

bool VidePieceTicket(const uint8_t* r, int offset, int taille) {
  for (int i = 0; i < taille && r[offset + i]; ++i)
    if (r[offset + i] != ' ') return false;
  return true;
}

}  // namespace

bool CPiece::CalcChiffresTicket(ChiffresTicket* chiffres, CTQtemp* articles, CTQtemp* representants) {
  ChiffresTicket c;
  const uint8_t* h = Record();
  const Chaine representant = Reglements::Texte(h, kCodeRepresentant, kTailleCodeRepresentant);
  Chaine nomRepresentant;
  if (representants && !representant.IsEmpty()) {
    EDataTable table(kRepresentants, GetSchema());
    if (table.GetEqual(0, h + kCodeRepresentant, kTailleCodeRepresentant) >= 0) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      nomRepresentant = Reglements::Texte(r, kNomRepresentant, kTailleNom);
      nomRepresentant += " ";
      nomRepresentant += Reglements::Texte(r, kPrenomRepresentant, kTaillePrenom);
      nomRepresentant.TrimRightChar(' ');
    }
  }
  std::unique_ptr<CArticle> catalogue;
  bool ok = true;

  SetKeyRangeLignes();
  {
    Reglements::SansLiens sansLiens(*m_lignes);
    for (long pos = m_lignes->GetFirst(CLigne::kCleLigne); pos >= 0; pos = m_lignes->GetNext()) {
      const auto* l = static_cast<const uint8_t*>(m_lignes->GetBuffer());
      const uint8_t type = l[CLigne::kTypeLigne];
      const double quantite = totaux::Lire(l, CLigne::kQuantite);
      if (type == CLigne::kLigneBonAchat) {
        c.ventesBons += totaux::Lire(l, CLigne::kMontantTTC);
        ++c.nbVentesBons;
      } else if (quantite > 0) {
        c.qteVendue += quantite;
      } else {
        c.qteRetournee -= quantite;
      }
      const bool abonnement = type == CLigne::kLigneArticle && RecordGet<int32_t>(l, CLigne::kNumAbonnement) != 0;
      const double remise = totaux::Lire(l, CLigne::kRemiseUnitHT);
      if (l[CLigne::kFlagFidelite] && !abonnement) {
        c.montantOffert += totaux::Lire(l, CLigne::kMontantBrutHT);
        c.qteOfferte += quantite;
      } else if (remise != 0) {
        (VidePieceTicket(l, CLigne::kCodePromo, kTailleCodePromo) ? c.remiseLigne : c.remisePromo) = remise;
      }
      if (type != CLigne::kLigneArticle) continue;
      const Chaine code = Reglements::Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
      const double net = totaux::Lire(l, CLigne::kMontantHTNet);
      if (articles) {
        Chaine libelle;
        if (!catalogue) catalogue = std::make_unique<CArticle>();
        if (catalogue->GetEqual(0, l + CLigne::kCodeArticle, CLigne::kTailleCodeArticle) >= 0)
          libelle = Reglements::Texte(static_cast<const uint8_t*>(catalogue->GetBuffer()), CArticle::kDesignation,
                                      CArticle::kDesignationSize);
        ok = articles->Cumulate(0, code.GetString(), quantite, net, libelle.GetString()) >= 0 && ok;
      }
      if (representants && !representant.IsEmpty())
        ok = representants->Cumulate(0, representant.GetString(), quantite, net, nomRepresentant.GetString()) >= 0 &&
             ok;
    }
  }
  const double taux = totaux::Lire(h, kTauxRemise);
  if (taux != 0) c.ventesBons = totaux::ArrondiMontant(c.ventesBons * (1 - taux / 100));

  SetKeyRangePaiements();
  {
    Reglements::SansLiens sansLiens(*m_paiements);
    for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext()) {
      const auto* p = static_cast<const uint8_t*>(m_paiements->GetBuffer());
      const double montant = totaux::Lire(p, CPaiement::kMontant);
      if (p[CPaiement::kNature] == kNatureBonAchatPieceTicket) {
        c.bonsAchat += montant;
      } else if (p[CPaiement::kNature] == kNatureAvoirPieceTicket) {
        (montant < 0 ? c.avoirsUtilises : c.avoirsEmis) += montant < 0 ? -montant : montant;
      }
    }
  }
  if (chiffres) *chiffres = c;
  return ok;
}

bool CPiece::PeutModifierReglements() {
  const uint8_t* h = Record();
  if (h[kTypePiece] != TypePiece::kTicketCaisse || h[kTicketClos]) return false;
  if (VidePieceTicket(h, kCodeTiers, kTailleCodeTiers)) return true;
  SetKeyRangePaiements();
  Reglements::SansLiens sansLiens(*m_paiements);
  CEchLink liens;
  for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext())
    if (liens.GetFirstLienPaiement(static_cast<const uint8_t*>(m_paiements->GetBuffer())) >= 0) return false;
  return true;
}

void CPiece::RemplirComboTaux(QComboBox* combo, bool tpf) {
  const uint8_t* h = Record();
  if (!combo || !h) return;
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  Chaine exo;
  exo.LoadString(kExo);
  combo->addItem(ToQString(exo), 0);
  for (int code = 1; code < kNbCodesTaxe; ++code) {
    double taux = totaux::Lire(h, (tpf ? kTauxTPF : kTauxTVA) + 8 * code);
    if (taux == 0) continue;
    Chaine texte;
    if (tpf && h[kTPFUnitaire + code]) {
      taux = totaux::Arrondi(taux / 100, decimales.weights);
      texte.Format("%6.*f", decimales.weights, taux);
      texte += " ";
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      EDataTable devises(kDevises, GetSchema());
      if (societe && devises.GetEqual(0, societe + CSociete::kCodeDevise, CSociete::kTailleCodeDevise) >= 0)
        texte += Chaine(static_cast<const char*>(devises.GetBuffer()) + kSymboleDevise, kTailleSymbole, true);
    } else {
      texte.Format("%6.*f", decimales.rates, taux);
      if (tpf) texte += " %";
    }
    combo->addItem(ToQString(texte), code);
  }
}
