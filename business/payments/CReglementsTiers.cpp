#include "business/payments/CReglementsTiers.h"

#include <cstring>

#include "base/ECurrency.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/ReglementsCommon.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"

namespace {

using PaiementRT = CPaiement;
using EcheanceRT = CGEcheance;

double ArrondiReglementsTiers(double montant) {
  ECurrency c(montant);
  c.Round(Reglements::Decimales());
  return c.ToDouble();
}

void PrefixeReglementsTiers(uint8_t (&cle)[12], uint8_t origine, const Chaine& tiers) {
  std::memset(cle, 0, sizeof cle);
  cle[0] = origine;
  std::strncpy(reinterpret_cast<char*>(cle + 1), tiers.GetString(), 10);
}

// A code field of `taille` bytes of `r` equals `code` (the field ends at
// its first zero).
bool MemeCodeReglementsTiers(const uint8_t* r, int offset, int taille, const Chaine& code) {
  const char* champ = reinterpret_cast<const char*>(r + offset);
  const size_t longueur = strnlen(champ, static_cast<size_t>(taille));
  return longueur == static_cast<size_t>(code.GetLength()) && std::memcmp(champ, code.GetString(), longueur) == 0;
}

// The type of payment mode `code` (0xFF when unknown), kept in `types`.
uint8_t TypeModeReglementsTiers(std::map<std::string, uint8_t>& types, const Chaine& code) {
  const std::string cle(code.GetString());
  if (const auto trouve = types.find(cle); trouve != types.end()) return trouve->second;
  CModeRegl modes;
  modes.SetReadLinks(false);
  char code0[CModeRegl::kTailleCode] = {};
  std::strncpy(code0, cle.c_str(), sizeof code0 - 1);
  const uint8_t type =
      modes.GetEqual(0, code0, sizeof code0) >= 0 ? static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] : 0xFF;
  return types[cle] = type;
}

constexpr int kClePaiementDate = 8, kClePaiementLettrage = 2, kCleEcheanceTiers = 1;

}  // namespace

void CPaiementRegl::Appliquer() {
  if (!m_filtre || m_filtre->onglet < 1 || m_filtre->onglet > 5) return;
  uint8_t prefixe[12];
  PrefixeReglementsTiers(prefixe, m_filtre->origine, m_filtre->tiers);
  int cle = kCleNumero;
  if (m_filtre->onglet == FiltreReglements::ongletPointes || m_filtre->onglet == FiltreReglements::ongletNonPointes)
    cle = kClePaiementLettrage;
  else if (m_filtre->triDate && m_filtre->periode)
    cle = kClePaiementDate;
  // The period itself is the filter's: it holds whatever the order.
  SetKeyRange(cle, prefixe, sizeof prefixe, nullptr, 0);
}

uint8_t CPaiementRegl::TypeMode(const Chaine& code) { return TypeModeReglementsTiers(m_types, code); }

bool CPaiementRegl::IsInFilter() {
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  if (!Passe(p, m_filtre, [this](const Chaine& code) { return TypeMode(code); })) return false;
  if (passe) passe(p);
  return true;
}

bool CPaiementRegl::Passe(const uint8_t* p, const FiltreReglements* filtre,
                          const std::function<uint8_t(const Chaine&)>& types) {
  int onglet = FiltreReglements::ongletTous;
  if (filtre) {
    if (!MemeCodeReglementsTiers(p, dict::Paiement::CodeDevisePiece.offset, dict::Paiement::CodeDevisePiece.width,
                                 filtre->devise))
      return false;
    if (p[kOrigine] == 0 && filtre->periode) {
      const EDate date = RecordGet<EDate>(p, kDatePaiement);
      if (date > filtre->au || date < filtre->du) return false;
    }
    onglet = filtre->onglet;
  }
  switch (onglet) {
    case FiltreReglements::ongletPointes: return RecordGet<int32_t>(p, kNumLettrage) != 0;
    case FiltreReglements::ongletNonPointes: return RecordGet<int32_t>(p, kNumLettrage) == 0;
    case FiltreReglements::ongletRemis: return p[kRemisEnBanque] != 0;
    case FiltreReglements::ongletADeposer:
      if (filtre && types(Reglements::Texte(p, kCodeModeRegl, kTailleCodeModeRegl)) == CModeRegl::natEcart) return false;
      return p[kRemisEnBanque] == 0;
    default: return true;
  }
}

bool CEcheanceRegl::IsInFilter() { return Passe(static_cast<const uint8_t*>(GetBuffer()), m_filtreRegl); }

bool CEcheanceRegl::Passe(const uint8_t* e, const FiltreReglements* filtre) {
  if (!filtre) return true;
  const uint8_t origine = e[dict::GEcheance::Origine.offset];
  if (origine != 0 && origine != 2) return true;
  const bool vente = e[kTypePiece] >= 20;
  if (vente != (origine == 0)) return false;
  return MemeCodeReglementsTiers(e, kCodeDevisePiece, dict::GEcheance::CodeDevisePiece.width, filtre->devise);
}

long CEcheanceRegl::Positionner() {
  if (!m_filtreRegl || m_filtreRegl->tiers.IsEmpty()) return -1;
  uint8_t prefixe[12];
  PrefixeReglementsTiers(prefixe, m_filtreRegl->origine, m_filtreRegl->tiers);
  SetKeyRange(kCleEcheanceTiers, prefixe, sizeof prefixe, nullptr, 0);
  return GetFirst(kCleEcheanceTiers);
}

bool TotauxReglements::PointerToutPossible() const {
  return ArrondiReglementsTiers(echeances - echeancesPointees) != 0 && ArrondiReglementsTiers(paiements - echeances) == 0;
}

// The payments' part: the payments of the party and currency on tab "Tous"
// (a supplier's ignored ones too), those allocated, and whether one of
// these has no link.
struct TotauxReglements::Paiements::Cumul {
  FiltreReglements tous;
  bool ignores = false;
  ECurrency paiements, paiementsPointes;
  bool sansLien = false;
  CEchLink liens;
  std::map<std::string, uint8_t> types;
  uint8_t Type(const Chaine& code) { return TypeModeReglementsTiers(types, code); }
};

TotauxReglements::Paiements::Paiements(const FiltreReglements& filtre) : m_cumul(std::make_unique<Cumul>()) {
  m_cumul->tous = filtre;
  m_cumul->tous.onglet = FiltreReglements::ongletTous;
  m_cumul->ignores = filtre.origine != 0;
  m_cumul->liens.SetReadLinks(false);
}

TotauxReglements::Paiements::~Paiements() = default;

void TotauxReglements::Paiements::Ajouter(const uint8_t* p) {
  Cumul& c = *m_cumul;
  if (!CPaiementRegl::Passe(p, &c.tous, [&c](const Chaine& code) { return c.Type(code); })) return;
  if (!c.ignores && p[PaiementRT::kRemboursement2] != 0) return;
  const ECurrency montant(RecordGet<double>(p, PaiementRT::kMontant));
  c.paiements += montant;
  if (RecordGet<int32_t>(p, PaiementRT::kNumLettrage) == 0) return;
  c.paiementsPointes += montant;
  if (!c.sansLien && c.liens.GetFirstLienPaiement(p) < 0) c.sansLien = true;
}

void TotauxReglements::Paiements::Lire() {
  const FiltreReglements& filtre = m_cumul->tous;
  if (filtre.tiers.IsEmpty()) return;
  uint8_t prefixe[12];
  PrefixeReglementsTiers(prefixe, filtre.origine, filtre.tiers);
  const int cle = filtre.triDate && filtre.periode ? kClePaiementDate : CPaiement::kCleNumero;
  EDataTable paiementsTable(dict::Paiement::kTableId, nullptr);
  paiementsTable.SetKeyRange(cle, prefixe, sizeof prefixe, nullptr, 0);
  paiementsTable.VisitStored([this](const uint8_t* p) {
    Ajouter(p);
    return true;
  });
}

TotauxReglements TotauxReglements::Calculer(const FiltreReglements& filtre) {
  Paiements lus(filtre);
  lus.Lire();
  return Calculer(filtre, lus);
}

TotauxReglements TotauxReglements::Calculer(const FiltreReglements& filtre, Paiements& lus) {
  TotauxReglements t;
  const bool ignores = filtre.origine != 0;  // a supplier's ignored records count
  ECurrency echeances, echeancesPointees;
  FiltreReglements tous = filtre;
  tous.onglet = FiltreReglements::ongletTous;
  if (filtre.tiers.IsEmpty()) return t;
  uint8_t prefixe[12];
  PrefixeReglementsTiers(prefixe, filtre.origine, filtre.tiers);
  // The stored records alone: the totals read none of the computed fields.
  EDataTable ech(dict::GEcheance::kTableId, nullptr);
  ech.SetKeyRange(kCleEcheanceTiers, prefixe, sizeof prefixe, nullptr, 0);
  ech.VisitStored([&](const uint8_t* e) {
    if (!CEcheanceRegl::Passe(e, &tous)) return true;
    t.aEcheances = true;
    if (!ignores && e[dict::GEcheance::Ignore.offset] != 0) return true;
    const ECurrency montant(ArrondiReglementsTiers(RecordGet<double>(e, EcheanceRT::kMontant)));
    echeances += montant;
    if (RecordGet<int32_t>(e, EcheanceRT::kNumLettrage) != 0) echeancesPointees += montant;
    return true;
  });
  ECurrency paiements = lus.m_cumul->paiements, paiementsPointes = lus.m_cumul->paiementsPointes;
  const bool sansLien = lus.m_cumul->sansLien;
  const int d = Reglements::Decimales();
  for (ECurrency* c : {&echeances, &echeancesPointees, &paiements, &paiementsPointes}) c->Round(d);
  t.echeances = echeances.ToDouble();
  t.echeancesPointees = echeancesPointees.ToDouble();
  t.paiements = paiements.ToDouble();
  t.paiementsPointes = paiementsPointes.ToDouble();
  t.ecart = ArrondiReglementsTiers(t.echeances - t.paiements);
  t.ecartPointe = ArrondiReglementsTiers(t.echeancesPointees - t.paiementsPointes);
  t.globalementPointe = sansLien && t.ecart == 0 && t.ecartPointe == 0;
  return t;
}
