#include "business/payments/CSoldeEcheancier.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/ReglementsCommon.h"
#include "data/EAppServices.h"

namespace {

// Due-date writes leave the documents' open totals alone meanwhile.
class SansMajPiecesSolde {
 public:
  SansMajPiecesSolde() {
    if (auto* app = EAppServices::Get()) {
      m_avant = app->IsRecalculEnCours();
      app->SetRecalculEnCours(true);
    }
  }
  ~SansMajPiecesSolde() {
    if (auto* app = EAppServices::Get()) app->SetRecalculEnCours(m_avant);
  }
  SansMajPiecesSolde(const SansMajPiecesSolde&) = delete;
  SansMajPiecesSolde& operator=(const SansMajPiecesSolde&) = delete;

 private:
  bool m_avant = false;
};

}  // namespace

CSoldeEcheancier::CSoldeEcheancier(const Chaine& codeClient, const Chaine& devisePieces)
    : m_moteur(CAffectationPaiement::kClient, codeClient, devisePieces) {}

CAffectationPaiement::Resultat CSoldeEcheancier::Appliquer(bool ignorer, const EDate& paiementsAu,
                                                           const EDate& echeancesAu) {
  const uint8_t valeur = ignorer ? 1 : 0;
  constexpr int kIgnoreEcheance = dict::GEcheance::Ignore.offset;
  SansMajPiecesSolde sansPieces;
  return m_moteur.Commande([&]() -> CAffectationPaiement::Resultat {
    CAffectationPaiement::Resultat r;
    CGEcheance ech;
    ech.SetReadLinks(false);
    const auto poser = [&](long pos) -> bool {
      if (ech.RePos(pos) < 0) return true;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      if (e[kIgnoreEcheance] == valeur) return true;
      e[kIgnoreEcheance] = valeur;
      if (ech.Update(pos) < 0) return false;
      ++r.nombre;
      return true;
    };
    const auto refus = [&](unsigned id) {
      r.ok = false;
      r.message = Texte(id);
      return r;
    };
    // Due dates: the left list of a window without payment up to the date;
    // restoring lists the ignored ones too.
    m_moteur.ChargerPaiement(-1);
    m_moteur.SetAvecIgnorees(!ignorer);
    m_moteur.SetPeriode(EDate(1900, 1, 1), echeancesAu);
    const std::vector<long> echeances = m_moteur.ListeGauche();
    m_moteur.SetAvecIgnorees(false);
    for (long pos : echeances)
      if (!poser(pos)) return refus(CAffectationPaiement::kMsgEcheanceNonEcrite);
    // Payments dated by their limit, with what they settle.
    CPaiement paiements;
    paiements.SetReadLinks(false);
    uint8_t de[16] = {CAffectationPaiement::kClient}, a[16] = {CAffectationPaiement::kClient};
    for (uint8_t* cle : {de, a})
      std::strncpy(reinterpret_cast<char*>(cle + 1), m_moteur.GetTiers().GetString(), CPaiement::kTailleCodeTiers - 1);
    const EDate debut(1900, 1, 1);
    std::memcpy(de + 12, &debut, sizeof(EDate));
    std::memcpy(a + 12, &paiementsAu, sizeof(EDate));
    paiements.SetKeyRange(8, de, sizeof de, a, sizeof a);
    std::vector<long> cibles;
    for (long pos = paiements.GetFirst(8); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (Reglements::Texte(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise) == m_moteur.GetDevisePieces())
        cibles.push_back(pos);
    }
    for (long pos : cibles) {
      if (paiements.RePos(pos) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (p[CPaiement::kRemboursement2] != valeur) {
        p[CPaiement::kRemboursement2] = valeur;
        if (paiements.Update(pos) < 0) return refus(CAffectationPaiement::kMsgPaiementNonEcrit);
        ++r.nombre;
      }
      if (!m_moteur.ChargerPaiement(pos)) continue;
      for (long e : m_moteur.ListeDroite())
        if (!poser(e)) return refus(CAffectationPaiement::kMsgEcheanceNonEcrite);
    }
    m_moteur.ChargerPaiement(-1);
    return r;
  });
}

std::vector<long> EcheancesDuMontant(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces,
                                     double montant) {
  CAffectationPaiement moteur(origine, codeTiers, devisePieces);
  std::vector<long> positions;
  ECurrency cible(montant);
  cible.Round(Reglements::Decimales());
  for (long pos = moteur.Gauche().GetFirst(1); pos >= 0; pos = moteur.Gauche().GetNext()) {
    const auto* e = static_cast<const uint8_t*>(moteur.Gauche().GetBuffer());
    ECurrency reste(RecordGet<double>(e, CGEcheance::kMontant) - RecordGet<double>(e, CGEcheance::kMontantRegle));
    reste.Round(Reglements::Decimales());
    if (reste == cible) positions.push_back(pos);
  }
  return positions;
}
