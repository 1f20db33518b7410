#include "management/wizards/GenerationReglements.h"

#include <cfloat>
#include <chrono>
#include <cstring>
#include <set>
#include <string>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/payments/CLignesReglements.h"
#include "data/CLock.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

namespace E = dict::GEcheance;
namespace P = dict::Paiement;
namespace C = dict::Client;

constexpr unsigned kEchecGeneration = 61766;  // "Les paiements n'ont pas pu être enregistrés : ..."
constexpr int kTailleIdentite = CPiece::kTailleIdentite;  // type, prefix, number
// The documents' locks taken for as long as this, then committed: each
// commit waits for the disk, and another station waits for it no longer.
constexpr std::chrono::milliseconds kDureeGroupe{50};
// A customer's bank block, from its BIC to its bank's codes, and its
// mandate block, from its reference to its sequence.
static_assert(C::BIC0.offset < C::AdresseBanque0.End() && C::AdresseBanque0.End() <= C::Banque.offset &&
              C::Banque.End() <= C::Banque2.offset);
static_assert(C::RefMandat0.offset < C::SequenceMandat0.offset);

void CopierGeneration(uint8_t* vers, int offset, const uint8_t* de, int offsetDe, int taille) {
  std::memcpy(vers + offset, de + offsetDe, static_cast<size_t>(taille));
}

// Whether the text field of `taille` bytes at `champ` lies between the
// bounds, byte by byte; an empty bound does not restrict.
bool EntreGeneration(const uint8_t* champ, int taille, const Chaine& de, const Chaine& a) {
  const Chaine valeur(reinterpret_cast<const char*>(champ), taille, true);
  return (de.IsEmpty() || std::strcmp(valeur.GetString(), de.GetString()) >= 0) &&
         (a.IsEmpty() || std::strcmp(valeur.GetString(), a.GetString()) <= 0);
}

}  // namespace

// --- The proposals ---------------------------------------------------------------

CPaiementTempValidRegl::CPaiementTempValidRegl() {
  // Read by key 0 alone (the run, the validation's grid and its counts):
  // the writes of the proposals and of their ticks keep no other key.
  KeepOnlyKeys({0});
}
CPaiementTempValidRegl::~CPaiementTempValidRegl() = default;

void CPaiementTempValidRegl::CleEcheance(const uint8_t* p, uint8_t (&cle)[21]) {
  cle[0] = p[P::TypePiece.offset];
  std::memcpy(cle + E::PrefixePiece.offset, p + P::PrefixePiece.offset, 4);
  std::memcpy(cle + E::NumeroPiece.offset, p + P::NumeroPiece.offset, 4);
  std::memcpy(cle + E::NumEcheance.offset, p + P::NumPaiement.offset, 4);
  std::memcpy(cle + E::PosEcheance.offset, p + P::PosPaiement.offset, 8);
}

void CPaiementTempValidRegl::CalcExtensions() {
  if (!m_avecCalculs) return;
  CPaiementTemp::CalcExtensions();
  if (!m_avecEcheance) return;
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!m_echeances) {
    m_echeances = std::make_unique<CGEcheance>();
    m_echeances->SetReadLinks(false);
  }
  uint8_t cle[21];
  CleEcheance(r, cle);
  if (m_echeances->GetEqual(0, cle, sizeof cle) >= 0)
    CopierGeneration(r, P::DateEcheance.offset, static_cast<const uint8_t*>(m_echeances->GetBuffer()),
                     E::DateEcheance.offset, 4);
}

// --- The choice ----------------------------------------------------------------------

Chaine ChoixGeneration::CleRegistre() const {
  return Chaine(sorte == kFournisseurs ? "Générer Règlements/Fourn" : "Générer Règlements/Client");
}

void ChoixGeneration::Memoriser() const {
  const ERegKey cle{CleRegistre()};
  cle[Chaine("Type Mode de règlement")].Set(static_cast<uint32_t>(type));
  cle[Chaine("Devise")].Set(devise);
  cle[Chaine("Date de Paiements générés")].Set(datePaiement.DateToString(EDate::formatFull));
  cle[Chaine("Mode de règlement")].Set(!modeDe.IsEmpty() && modeDe == modeA ? modeDe : Chaine());
}

// --- The run ---------------------------------------------------------------------------

GenerationReglements::GenerationReglements(const ChoixGeneration& choix)
    : m_choix(choix),
      m_echeances(std::make_unique<CGEcheance>()),
      m_propositions(std::make_unique<CPaiementTempValidRegl>()),
      m_clients(std::make_unique<CClient>()),
      m_fournisseurs(std::make_unique<CFourn>()),
      m_modes(std::make_unique<CModeRegl>()),
      m_pieces(std::make_unique<CPiece>()),
      m_locks(std::make_unique<CLock>()) {
  m_echeances->SetReadLinks(false);
  m_clients->SetReadLinks(false);
  m_fournisseurs->SetReadLinks(false);
  m_pieces->SetReadLinks(false);
  m_clients->SetFiltre(&m_choix.clients);
  m_fournisseurs->SetFiltre(&m_choix.fournisseurs);
}

GenerationReglements::~GenerationReglements() { Liberer(); }

void GenerationReglements::Liberer() {
  if (m_verrous.empty()) return;
  // One commit for every release (a lock left by a failed commit has no
  // taker alive: the next one replaces it).
  const bool groupe = m_pieces->StartTransaction();
  // Each document's lock names it by its identity: the document need not
  // be read. The record lock is the last one's alone (each document locked
  // let the one before go).
  const long tenu = m_pieces->GetLockedPosition();
  for (const VerrouGeneration& verrou : m_verrous) {
    if (verrou.position != tenu) {
      if (m_locks->FindLock(verrou.identite.data()) >= 0) m_locks->DeleteOne(m_locks->GetCurrent());
      continue;
    }
    std::memcpy(m_pieces->GetBuffer(), verrou.identite.data(), verrou.identite.size());
    if (m_pieces->RePos(verrou.position, false) >= 0) m_pieces->Unlock(*m_locks);
  }
  if (groupe && !m_pieces->CloseTransaction()) m_pieces->AbortTransaction();
  m_verrous.clear();
}

bool GenerationReglements::EcheanceRetenue(const uint8_t* e) {
  if (!e[E::CodeModeRegl.offset]) return false;
  if (Chaine(reinterpret_cast<const char*>(e + E::CodeDevisePiece.offset), E::CodeDevisePiece.width, true) !=
      m_choix.devise)
    return false;
  if (RecordGet<double>(e, E::Montant.offset) == 0 || RecordGet<double>(e, E::MontantRegle.offset) != 0 ||
      RecordGet<int32_t>(e, E::NumLettrage.offset) != 0)
    return false;
  if (!EntreGeneration(e + E::CodeModeRegl.offset, E::CodeModeRegl.width, m_choix.modeDe, m_choix.modeA)) return false;
  // Every type is one of its own, "Chèque-Vacances" (18) included.
  if (m_choix.type == ChoixGeneration::kTousTypes) return true;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, e + E::CodeModeRegl.offset, std::min<size_t>(sizeof code, E::CodeModeRegl.width));
  return m_modes->GetEqual(0, code, sizeof code) >= 0 &&
         static_cast<const uint8_t*>(m_modes->GetBuffer())[dict::ModeRegl::Nature.offset] == m_choix.type;
}

const GenerationReglements::TiersGeneration* GenerationReglements::TiersRetenu(const uint8_t* e) {
  char code[12] = {};
  std::memcpy(code, e + E::CodeTiers.offset, E::CodeTiers.width);
  std::string cle(1, static_cast<char>(e[E::Origine.offset]));
  cle.append(code, strnlen(code, sizeof code));
  if (const auto vu = m_tiers.find(cle); vu != m_tiers.end()) return vu->second.retenu ? &vu->second : nullptr;
  const bool client = e[E::Origine.offset] == 0;
  GDataTable& tiers = client ? static_cast<GDataTable&>(*m_clients) : *m_fournisseurs;
  TiersGeneration lu;
  const bool trouve = tiers.GetEqual(0, code, E::CodeTiers.width) >= 0;
  // A read that failed is not kept: the next due date of the party asks
  // again.
  if (!trouve && tiers.IsError() != dbKeyNotFound && tiers.IsError() != dbEndOfFile) return nullptr;
  lu.retenu = trouve && tiers.IsInFilter();
  if (lu.retenu && client) {
    const auto* c = static_cast<const uint8_t*>(tiers.GetBuffer());
    lu.banque.assign(c + C::BIC0.offset, c + C::Banque2.End());
    lu.mandat.assign(c + C::RefMandat0.offset, c + C::SequenceMandat0.End());
  }
  TiersGeneration& garde = m_tiers.emplace(std::move(cle), std::move(lu)).first->second;
  return garde.retenu ? &garde : nullptr;
}

GenerationReglements::Preparation GenerationReglements::Preparer(QWidget* parent, const Progression& progression) {
  const uint8_t type = m_choix.sorte == ChoixGeneration::kFournisseurs ? TypePiece::kFactureFournisseur : TypePiece::kFacture;
  uint8_t de[5] = {type}, a[5] = {type};
  RecordPut(de, 1, m_choix.du);
  RecordPut(a, 1, m_choix.au);
  m_echeances->SetKeyRange(2, de, sizeof de, a, sizeof a);
  m_propositions->SetAvecEcheance(false);
  struct Retablir {
    CPaiementTempValidRegl& t;
    ~Retablir() { t.SetAvecEcheance(true); }
  } retablir{*m_propositions};
  // The proposals written in one transaction of their own file, not one
  // each; committed when the preparation stops too, as each one was.
  struct FinPropositions {
    CPaiementTempValidRegl& t;
    bool ouverte;
    bool Fermer() {
      if (!ouverte) return true;
      ouverte = false;
      if (t.CloseTransaction()) return true;
      t.AbortTransaction();
      return false;
    }
    ~FinPropositions() { Fermer(); }
  } finPropositions{*m_propositions, m_propositions->StartTransaction()};
  std::set<std::string> verrouillees;
  // The documents' locks committed by groups, not one commit each: another
  // station asking for one of them meanwhile waits for its group's commit
  // (kDureeGroupe at most).
  // Every group is committed, the last one when the preparation stops too,
  // so that the release finds each lock taken. The positions of a group's
  // locks: let go when its commit fails.
  bool groupeOuvert = false;
  std::vector<long> groupe;
  std::chrono::steady_clock::time_point limiteGroupe{};
  const auto fermerGroupe = [&] {
    if (!groupeOuvert) return true;
    groupeOuvert = false;
    if (m_pieces->CloseTransaction()) {
      groupe.clear();
      return true;
    }
    m_pieces->AbortTransaction();
    for (long lock : groupe) m_locks->UnlockMultiple(lock);
    m_verrous.resize(m_verrous.size() - groupe.size());
    groupe.clear();
    return false;
  };
  struct FinGroupe {
    const std::function<bool()> fermer;
    ~FinGroupe() { fermer(); }
  } finGroupe{fermerGroupe};
  for (long p = m_echeances->GetFirst(2); p >= 0; p = m_echeances->GetNext()) {
    const auto* e = static_cast<const uint8_t*>(m_echeances->GetBuffer());
    if (!EcheanceRetenue(e)) continue;
    const TiersGeneration* tiers = TiersRetenu(e);
    if (!tiers) continue;
    const bool client = e[E::Origine.offset] == 0;
    m_propositions->InitBuffer();
    auto* r = static_cast<uint8_t*>(m_propositions->GetBuffer());
    CopierGeneration(r, P::CodeTiers.offset, e, E::CodeTiers.offset, E::CodeTiers.width);
    CopierGeneration(r, P::NumPaiement.offset, e, E::NumEcheance.offset, 4);
    CopierGeneration(r, P::PosPaiement.offset, e, E::PosEcheance.offset, 8);
    CopierGeneration(r, P::CodeModeRegl.offset, e, E::CodeModeRegl.offset, E::CodeModeRegl.width);
    RecordPut(r, P::DatePaiement.offset, m_choix.datePaiement);
    CopierGeneration(r, P::TypePiece.offset, e, E::TypePiece.offset, 1);
    CopierGeneration(r, P::PrefixePiece.offset, e, E::PrefixePiece.offset, 4);
    CopierGeneration(r, P::NumeroPiece.offset, e, E::NumeroPiece.offset, 4);
    for (int offset : {P::Montant.offset, P::AffecteAlready.offset}) CopierGeneration(r, offset, e, E::Montant.offset, 8);
    for (int offset : {P::MontantDevise.offset, P::MontantAffecteDevise.offset})
      CopierGeneration(r, offset, e, E::MontantDevise.offset, 8);
    r[P::TickDialogValidation.offset] = 0;
    std::memset(r + P::Libelle2.offset, 0, P::Libelle2.width);
    std::memcpy(r + P::Libelle2.offset, m_choix.commentaire.GetString(),
                std::min<size_t>(m_choix.commentaire.GetLength(), P::Libelle2.width - 1));
    CopierGeneration(r, P::Origine.offset, e, E::Origine.offset, 1);
    CopierGeneration(r, P::CodeDevise.offset, e, E::CodeDevise.offset, P::CodeDevise.width);
    CopierGeneration(r, P::CodeDevisePiece.offset, e, E::CodeDevisePiece.offset, P::CodeDevisePiece.width);
    RecordPut<double>(r, P::Taux.offset, 1.0);
    // A customer's bank and mandate; a supplier's due date takes none.
    if (client) {
      // The blocks from the customer's BIC and mandate reference on.
      const uint8_t* banque = tiers->banque.data();
      if (!r[P::BIC.offset] && !r[P::IBAN.offset] && !r[P::NomBanque.offset]) {
        CopierGeneration(r, P::BIC.offset, banque, 0, C::AdresseBanque0.End() - C::BIC0.offset);
        CopierGeneration(r, P::Client.offset, banque, C::Banque.offset - C::BIC0.offset, 2);
        CopierGeneration(r, P::Client2.offset, banque, C::Banque2.offset - C::BIC0.offset, 1);
      }
      const uint8_t* mandat = tiers->mandat.data();
      if (!r[P::RefMandat.offset] && !r[P::Date2.offset] && !r[P::FinalRecurrentPremierOFF.offset]) {
        CopierGeneration(r, P::RefMandat.offset, mandat, 0, C::SequenceMandat0.offset - C::RefMandat0.offset);
        CopierGeneration(r, P::FinalRecurrentPremierOFF.offset, mandat,
                         C::SequenceMandat0.offset - C::RefMandat0.offset, 1);
      }
    }
    if (m_propositions->Insert() < 0) return Preparation::arretee;
    // Each document once: locked for the whole run.
    const std::string identite(reinterpret_cast<const char*>(e), kTailleIdentite);
    const bool premiere = verrouillees.insert(identite).second;
    if (premiere || progression) {
      int32_t numero = 0;
      std::memcpy(&numero, e + E::NumeroPiece.offset, sizeof numero);
      char prefixe[5] = {};
      std::memcpy(prefixe, e + E::PrefixePiece.offset, 4);
      const long piece = m_pieces->GetPiece(e[E::TypePiece.offset], prefixe, numero);
      if (premiere && piece >= 0) {
        if (!groupeOuvert && (groupeOuvert = m_pieces->StartTransaction()))
          limiteGroupe = std::chrono::steady_clock::now() + kDureeGroupe;
        // A refusal is told once the group is committed (no station waits
        // on a message), the document asked again.
        // Just found: locked without reading it again.
        if (m_pieces->IsPieceVerrouillee(parent, piece, false, false, *m_locks, false) &&
            (!fermerGroupe() || m_pieces->IsPieceVerrouillee(parent, piece, true, true, *m_locks)))
          return Preparation::arretee;
        m_verrous.push_back({std::vector<uint8_t>(identite.begin(), identite.end()), piece});
        if (groupeOuvert) groupe.push_back(m_locks->GetCurrent());
        if (groupeOuvert && std::chrono::steady_clock::now() >= limiteGroupe && !fermerGroupe())
          return Preparation::arretee;
      }
      if (progression && !progression(piece >= 0 ? m_pieces->GetTitrePiece(false) : Chaine()))
        return Preparation::arretee;
    }
  }
  if (!fermerGroupe() || !finPropositions.Fermer()) return Preparation::arretee;
  return m_propositions->GetFirst(0) >= 0 ? Preparation::proposee : Preparation::aucune;
}

long GenerationReglements::Generer(QWidget* parent, const Progression& progression) {
  // The proposals' stored bytes are what the payments take.
  m_propositions->SetAvecCalculs(false);
  struct RetablirCalculs {
    CPaiementTempValidRegl& t;
    ~RetablirCalculs() { t.SetAvecCalculs(true); }
  } retablirCalculs{*m_propositions};
  std::vector<long> positions;
  for (long p = m_propositions->GetFirst(0); p >= 0; p = m_propositions->GetNext()) positions.push_back(p);
  CPaiement paiements;
  paiements.SetReadLinks(false);
  if (!paiements.StartTransaction()) return -1;
  // Any failure undoes the whole run: the writes of each payment need no
  // savepoint of their own (an engine without the switch keeps them).
  ESchema* schema = ESchema::GetCurrent();
  const ESqliteJoinNested joindre(schema ? schema->GetDatabase() : nullptr);
  long ecrits = 0;
  // One writer for every party: the tables of the writes made once.
  CLignesReglements lignes(0, Chaine(), Chaine());
  // The due dates read where the writes allocate them, once each.
  CGEcheance& echeances = lignes.Echeances();
  // Each party's last payment number, by origin and code: read at its first
  // payment of the run, then counted. Sound while the run's transaction
  // lasts: its first payment changed the party's balance, and every payment
  // changes it in its own transaction, so that no other station's payment
  // of that party is stored before this run ends (SQLite: one writer;
  // PostgreSQL: the party's row stays held until the run's commit).
  std::map<std::string, int32_t> derniers;
  Chaine refus;
  const auto echouer = [&](const Chaine& message) {
    paiements.AbortTransaction();
    if (!message.IsEmpty())
      EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    return -1L;
  };
  for (long position : positions) {
    if (m_propositions->RePos(position, true) != position) return echouer(Texte(kEchecGeneration));
    // The whole buffer, as the payment lines take it.
    std::vector<uint8_t> l(static_cast<const uint8_t*>(m_propositions->GetBuffer()),
                           static_cast<const uint8_t*>(m_propositions->GetBuffer()) + m_propositions->GetSizeBuffer());
    if (l[CPaiementTempValidRegl::kCoche]) {
      // The due date by the proposal's own numbers, before the payment
      // takes its number within its party.
      uint8_t cle[21];
      CPaiementTempValidRegl::CleEcheance(l.data(), cle);
      const long echeance = echeances.GetEqual(0, cle, sizeof cle);
      const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
      if (echeance >= 0 && RecordGet<double>(e, E::MontantRegle.offset) == 0 &&
          RecordGet<int32_t>(e, E::NumLettrage.offset) == 0) {
        const Chaine devisePieces(reinterpret_cast<const char*>(e + E::CodeDevisePiece.offset), E::CodeDevisePiece.width,
                                  true);
        const std::string tiers(reinterpret_cast<const char*>(l.data() + P::Origine.offset), 1);
        const auto dernier = derniers.try_emplace(
            tiers + std::string(reinterpret_cast<const char*>(l.data() + P::CodeTiers.offset), P::CodeTiers.width), 0);
        if (dernier.second) {
          std::memcpy(paiements.GetBuffer(), l.data(), CPaiement::kTailleRecord);
          paiements.InitNumeroPaiement(false);
          std::memcpy(l.data(), paiements.GetBuffer(), CPaiement::kTailleRecord);
        } else {
          // What the search would find: this run's last payment of the party.
          RecordPut<int32_t>(l.data(), P::NumPaiement.offset, dernier.first->second + 1);
          RecordPut<double>(l.data(), P::PosPaiement.offset, DBL_MAX);
        }
        dernier.first->second = RecordGet<int32_t>(l.data(), P::NumPaiement.offset);
        std::memset(l.data() + P::TypePiece.offset, 0, 1 + P::PrefixePiece.width + P::NumeroPiece.width);
        l[CPaiementTempValidRegl::kCoche] = 0;
        lignes.Cibler(l[P::Origine.offset],
                      Chaine(reinterpret_cast<const char*>(l.data() + P::CodeTiers.offset), P::CodeTiers.width, true),
                      devisePieces);
        // A payment numbered after all of its party's has no link yet; the
        // due date is the one just read.
        const CLignesReglements::Resultat resultat = lignes.Ecrire(
            l.data(), -1, echeance, false, CLignesReglements::kEcheanceLue | CLignesReglements::kSansLien);
        if (!resultat.ok) return echouer(resultat.message.IsEmpty() ? Texte(kEchecGeneration) : resultat.message);
        ++ecrits;
      }
    }
    if (progression) {
      const auto* r = static_cast<const uint8_t*>(m_propositions->GetBuffer());
      int32_t numero = 0;
      std::memcpy(&numero, r + P::NumeroPiece.offset, sizeof numero);
      char prefixe[5] = {};
      std::memcpy(prefixe, r + P::PrefixePiece.offset, 4);
      const long piece = m_pieces->GetPiece(r[P::TypePiece.offset], prefixe, numero);
      if (!progression(piece >= 0 ? m_pieces->GetTitrePiece(false) : Chaine())) return echouer(Chaine());
    }
  }
  if (!paiements.CloseTransaction()) return echouer(Texte(kEchecGeneration));
  return ecrits;
}
