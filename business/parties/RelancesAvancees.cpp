#include "business/parties/RelancesAvancees.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/LocaleCollator.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "framework/tervil/CCondition.h"

namespace {

namespace RelE = dict::GEcheance;
namespace RelC = dict::Client;

constexpr int kRelancesPartieClient = 0;
constexpr int kRelancesEcheancesParLecture = 64;

int RelancesDecimales() { return EAppServices::CurrentDecimals().amounts; }

Chaine RelancesTexte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

// Byte order of unsigned characters, as the keys sort; the value cut to
// the bound's width (a name is wider than its bound).
int RelancesCompare(const uint8_t* record, const DFieldLayout& field, const char* bound, size_t width) {
  const std::string value = std::string(RelancesTexte(record, field).GetString()).substr(0, width - 1);
  const std::string limit(bound, strnlen(bound, width));
  return value.compare(limit);
}

bool RelancesDansBornes(const uint8_t* record, const DFieldLayout& field, const char* from, const char* to,
                        size_t width, bool toIfEmpty) {
  if (RelancesCompare(record, field, from, width) < 0) return false;
  if ((toIfEmpty || to[0] != 0) && RelancesCompare(record, field, to, width) > 0) return false;
  return true;
}

Chaine RelancesDeviseSociete() {
  char code[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(code);
  return Chaine(code);
}

}  // namespace

const char* const kTexteNiveauRelanceHorsBornes =
    "Le niveau de relance doit être compris entre 1 et 3...\nVeuillez modifier la valeur.";
const char* const kTexteJoursNiveauxCroissants =
    "Le nombre de jours indiqué pour chaque niveau de relance doit être supérieur à celui du niveau précédent";

Chaine DeviseEcheance(const uint8_t* e) {
  const Chaine own = RelancesTexte(e, RelE::CodeDevise);
  return own.IsEmpty() ? RelancesTexte(e, RelE::CodeDevisePiece) : own;
}

bool ConvertirEnDeviseSociete(CDevises& devises, double montant, const char* devise, const EDate& date,
                              double& converti) {
  const Chaine societe = RelancesDeviseSociete();
  if (societe == devise || devise[0] == 0) {
    converti = montant;
    RoundToDecimals(converti, RelancesDecimales());
    return true;
  }
  // The rate of a currency is its units for one unit of the company's.
  char code[CDevises::kTailleCode] = {};
  std::strncpy(code, devise, sizeof code - 1);
  const double taux = devises.GetEqual(0, code, sizeof code) >= 0 ? devises.GetTauxADate(date) : 0;
  if (taux == 0) return false;
  DivideRounded(montant, converti, taux, RelancesDecimales());
  return true;
}

bool PaiementLiePerdu(CEchLink& liens, CPaiement& paiements, const uint8_t* e) {
  if (RecordGet<int32_t>(e, RelE::NumLettrage.offset) == 0) return false;
  liens.SetKeyRangeEcheance(e);
  if (liens.GetFirst() < 0) return false;
  // A link's first bytes are key 3 of its payment: party kind, party,
  // payment number and position.
  static_assert(CEchLink::kTailleClePaiement == CPaiement::kTailleCleNumero);
  return paiements.GetEqual(CPaiement::kCleNumero, liens.GetBuffer(), CPaiement::kTailleCleNumero) < 0;
}

int NiveauRelance(const RegleNiveauRelance& o, const uint8_t* e, const uint8_t* client, bool lePlusHaut) {
  if (RecordGet<double>(client, CClient::kEncours) == 0 || RecordGet<double>(e, RelE::Reste.offset) == 0) return 0;
  const EDate echeance = RecordGet<EDate>(e, RelE::DateEcheance.offset);
  if (echeance > o.dateReference) return 0;
  const int jours = o.dateReference.DateEnJulien() - echeance.DateEnJulien();
  if (jours < o.joursMini) return 0;
  if (lePlusHaut && o.niveauLePlusHaut && o.niveauAtteint > 0) return o.niveauAtteint;
  switch (o.mode) {
    case RegleNiveauRelance::modeIndique:
      return o.niveauIndique;
    case RegleNiveauRelance::modeFiche:
      return RecordGet<int16_t>(client, RelC::NiveauRappel.offset);
    case RegleNiveauRelance::modeJours:
      return jours >= o.joursNiveau[2] ? 3 : jours >= o.joursNiveau[1] ? 2 : 1;
    default: {
      const int stored = e[RelE::AtteintNiveauRappel.offset];
      return stored <= 2 ? stored + 1 : 3;
    }
  }
}

// --- the criteria -----------------------------------------------------------------------------

CriteresRelance CriteresRelance::Defaut() {
  CriteresRelance c;
  c.dateReference.Today();
  return c;
}

RegleNiveauRelance CriteresRelance::Regle() const {
  RegleNiveauRelance r;
  r.dateReference = dateReference;
  r.joursMini = joursMini;
  r.mode = mode;
  r.niveauLePlusHaut = niveauLePlusHaut;
  r.niveauAtteint = niveauAtteint;
  r.niveauIndique = niveauIndique;
  std::copy(std::begin(joursNiveau), std::end(joursNiveau), r.joursNiveau);
  return r;
}

Chaine CriteresRelance::Valider() {
  if (niveauIndique < 1 || niveauIndique > 3) return Chaine(kTexteNiveauRelanceHorsBornes);
  if (mode == RegleNiveauRelance::modeJours) {
    if (!(joursNiveau[0] < joursNiveau[1] && joursNiveau[1] < joursNiveau[2]))
      return Chaine(kTexteJoursNiveauxCroissants);
    joursMini = joursNiveau[0];
  } else {
    joursNiveau[0] = joursMini;
  }
  return Chaine();
}

bool CriteresRelance::AdmetClient(const uint8_t* c) const {
  if (typeRelance != typeTous && c[CClient::kModeEnvoi] != typeRelance) return false;
  if (masquerRecentes) {
    const EDate last = RecordGet<EDate>(c, RelC::DateRappelDernier.offset);
    if (dateReference.DateEnJulien() - last.DateEnJulien() < joursMasquer) return false;
  }
  // An empty upper bound admits only empty values, but for the postal code.
  if (!RelancesDansBornes(c, RelC::Code, codeDe, codeA, sizeof codeA, true)) return false;
  if (!RelancesDansBornes(c, RelC::Nom, nomDe, nomA, sizeof nomA, true)) return false;
  if (!RelancesDansBornes(c, RelC::CodeFamille, familleDe, familleA, sizeof familleA, true)) return false;
  if (!RelancesDansBornes(c, RelC::CP, cpDe, cpA, sizeof cpA, false)) return false;
  if (!RelancesDansBornes(c, RelC::CodeRepresentant, representantDe, representantA, sizeof representantA, true))
    return false;
  if (statut != 0 && RecordGet<int16_t>(c, CClient::kStatut) != statut) return false;
  return true;
}

// --- the tables -------------------------------------------------------------------------------

void CClientEncours::CalcExtensions() {
  auto* c = static_cast<uint8_t*>(GetBuffer());
  double encours = RecordGet<double>(c, CClient::kCAVentes) - RecordGet<double>(c, CClient::kSolde);
  RoundToDecimals(encours, RelancesDecimales());
  RecordPut<double>(c, CClient::kEncours, encours);
}

CEcheanceRelanceAvancee::CEcheanceRelanceAvancee() = default;
CEcheanceRelanceAvancee::~CEcheanceRelanceAvancee() = default;

void CEcheanceRelanceAvancee::SetDevises(const Chaine& from, const Chaine& to) {
  m_from = from;
  m_to = to;
}

void CEcheanceRelanceAvancee::SetClient(const char* code) {
  uint8_t cle[1 + RelE::CodeTiers.width] = {};
  cle[0] = kRelancesPartieClient;
  std::strncpy(reinterpret_cast<char*>(cle + 1), code, sizeof cle - 2);
  SetKeyRange(1, cle, sizeof cle, cle, sizeof cle);
}

bool CEcheanceRelanceAvancee::IsInFilter() {
  if (!CGEcheance::IsInFilter()) return false;
  const auto* e = static_cast<const uint8_t*>(GetBuffer());
  if (!m_from.IsEmpty() || !m_to.IsEmpty()) {
    if (!m_devises) m_devises = std::make_unique<CDevises>();
    char code[CDevises::kTailleCode] = {};
    std::strncpy(code, DeviseEcheance(e).GetString(), sizeof code - 1);
    // A currency the table does not know passes.
    if (m_devises->GetEqual(0, code, sizeof code) >= 0) {
      static const LocaleCollator collator;
      const Chaine label(static_cast<const char*>(m_devises->GetBuffer()) + CDevises::kLibelle,
                         CDevises::kTailleLibelle, true);
      if (!m_from.IsEmpty() && collator.Compare(label, m_from) < 0) return false;
      if (!m_to.IsEmpty() && collator.Compare(label, m_to) > 0) return false;
    }
  }
  if (m_regle && m_client && NiveauRelance(*m_regle, e, m_client, false) == 0) return false;
  return true;
}

void CEcheanceRelanceAvancee::CalcExtensions() {
  auto* e = static_cast<uint8_t*>(GetBuffer());
  if (m_resteSeul) {
    RecordPut<double>(e, RelE::Reste.offset,
                      RecordGet<double>(e, RelE::Montant.offset) - RecordGet<double>(e, RelE::MontantRegle.offset));
    return;
  }
  CGEcheance::CalcExtensions();
  if (m_montantsSociete) {
    RecordPut<double>(e, RelE::Reste.offset, RecordGet<double>(e, CGEcheance::kResteConverti));
    RecordPut<double>(e, RelE::Montant.offset, RecordGet<double>(e, CGEcheance::kMontantConverti));
  }
}

// --- the selection ----------------------------------------------------------------------------

namespace {

class RelancesSelectionneur {
 public:
  explicit RelancesSelectionneur(const CriteresRelance& criteres) : m_criteres(criteres), m_regle(criteres.Regle()) {
    m_echeances.SetDevises(Chaine(criteres.deviseDe), Chaine(criteres.deviseA));
    m_echeances.SetResteSeul(true);
    CHistDev::GetDeviseDossier(m_societe);
  }

  // The customer in `c` weighed; true when it is to be reminded.
  bool Evaluer(const uint8_t* c, ClientARelancer& client, ResultatRelances& selection) {
    client.code = RelancesTexte(c, RelC::Code);
    client.nom = RelancesTexte(c, RelC::Nom);
    m_echeances.SetClient(client.code.GetString());
    double reste = 0, converti = 0;
    bool nouveau = false, inclus = true, sansTaux = false;
    int highest = 0;
    EDataTable::PositionsWalk walk(m_echeances, kRelancesEcheancesParLecture);
    for (long pos = m_echeances.GetFirst(); pos >= 0; pos = m_echeances.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
      const double montant = RecordGet<double>(e, RelE::Reste.offset);
      if (montant == 0 || RecordGet<EDate>(e, RelE::DateEcheance.offset) > m_criteres.dateReference) continue;
      // A due date whose linked payment is gone leaves this one and the
      // linked ones after it out, until one without payments.
      if (RecordGet<int32_t>(e, RelE::NumLettrage.offset) != 0) {
        if (PaiementLiePerdu(m_liens, m_paiements, e)) inclus = false;
        if (!inclus) continue;
      } else {
        inclus = true;
      }
      const int niveau = NiveauRelance(m_regle, e, c, false);
      if (niveau > e[RelE::AtteintNiveauRappel.offset]) nouveau = true;
      if (niveau <= 0) continue;
      // Each due date in the company currency at its own document's rate.
      double societe = montant;
      const char* devise = reinterpret_cast<const char*>(e + RelE::CodeDevise.offset);
      if (devise[0] == 0) devise = reinterpret_cast<const char*>(e + RelE::CodeDevisePiece.offset);
      if (devise[0] != 0 && std::strncmp(devise, m_societe, sizeof m_societe) != 0 &&
          !ConvertirEnDeviseSociete(m_devises, montant, DeviseEcheance(e).GetString(),
                                    RecordGet<EDate>(e, RelE::DatePiece.offset), societe))
        sansTaux = true;
      ++client.nombre;
      reste += montant;
      converti += societe;
      highest = std::max(highest, niveau);
    }
    if (client.nombre == 0) return false;
    RoundToDecimals(converti, RelancesDecimales());
    const bool eligible = reste > 0 && (nouveau || m_criteres.renvoyer);
    if (!eligible) return false;
    if (sansTaux) {
      selection.sansTaux.push_back(client.nom);
      return false;
    }
    const double seuil = m_criteres.seuilAuto ? RecordGet<double>(c, CClient::kEncoursMax) : m_criteres.seuilFixe;
    if (!(seuil < converti)) return false;
    client.montantSociete = converti;
    client.montant = m_criteres.deviseLocale ? converti : reste;
    client.niveau = highest;
    selection.niveauAtteint = std::max(selection.niveauAtteint, highest);
    return true;
  }

 private:
  const CriteresRelance& m_criteres;
  const RegleNiveauRelance m_regle;
  char m_societe[CHistDev::kTailleCode] = {};
  CEcheanceRelanceAvancee m_echeances;
  CEchLink m_liens;
  CPaiement m_paiements;
  CDevises m_devises;
};

}  // namespace

ResultatRelances SelectionnerRelances(const CriteresRelance& criteres, const CCondition* condition,
                                       const std::function<bool(const Chaine&, const Chaine&)>& avance) {
  ResultatRelances selection;
  CClientEncours clients;
  char from[sizeof criteres.codeDe] = {}, to[sizeof criteres.codeA] = {};
  std::memcpy(from, criteres.codeDe, sizeof from - 1);
  std::memcpy(to, criteres.codeA, sizeof to - 1);
  clients.SetKeyRange(0, from, sizeof from, to, sizeof to);
  RelancesSelectionneur selectionneur(criteres);
  for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    if (avance && !avance(RelancesTexte(c, RelC::Code), RelancesTexte(c, RelC::Nom))) {
      selection.interrompue = true;
      break;
    }
    if (!criteres.AdmetClient(c)) continue;
    if (condition && !condition->Evaluate(c)) continue;
    ClientARelancer client;
    client.position = pos;
    if (selectionneur.Evaluer(c, client, selection)) selection.clients.push_back(std::move(client));
  }
  return selection;
}

// --- the list's customers ---------------------------------------------------------------------

void CClientRelanceAvancee::SetSelection(const ResultatRelances& selection) {
  m_retenus.clear();
  for (const ClientARelancer& c : selection.clients) m_retenus[c.code.GetString()] = {c.nombre, c.montant};
}

bool CClientRelanceAvancee::IsInFilter() {
  if (!CClient::IsInFilter()) return false;
  const auto* c = static_cast<const uint8_t*>(GetBuffer());
  return m_retenus.count(RelancesTexte(c, RelC::Code).GetString()) != 0;
}

void CClientRelanceAvancee::CalcExtensions() {
  CClient::CalcExtensions();
  auto* c = static_cast<uint8_t*>(GetBuffer());
  const auto found = m_retenus.find(RelancesTexte(c, RelC::Code).GetString());
  if (found == m_retenus.end()) return;
  RecordPut<int16_t>(c, RelC::NumeroDatesEchRappel.offset, static_cast<int16_t>(found->second.nombre));
  RecordPut<double>(c, RelC::MontantRappel.offset, found->second.montant);
}
