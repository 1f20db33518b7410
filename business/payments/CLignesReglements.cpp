#include "business/payments/CLignesReglements.h"

#include <cfloat>
#include <cstring>

#include "base/ECurrency.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/payments/VerrouTiers.h"
#include "data/BankText.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "framework/quenti/EIBAN.h"

using namespace Reglements;

namespace {

using P = CPaiement;
namespace DP = dict::Paiement;

constexpr int kTailleMandat = 40;  // reference and signature date; the sequence follows

double LireLignesRegl(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

double ArrondiLignesRegl(double montant) {
  ECurrency c(montant);
  c.Round(Decimales());
  return c.ToDouble();
}

}  // namespace

CLignesReglements::CLignesReglements(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces)
    : m_origine(origine), m_tiers(codeTiers), m_devise(devisePieces.IsEmpty() ? DeviseSociete() : devisePieces) {}

CLignesReglements::~CLignesReglements() = default;

void CLignesReglements::Cibler(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces) {
  m_origine = origine;
  m_tiers = codeTiers;
  m_devise = devisePieces.IsEmpty() ? DeviseSociete() : devisePieces;
}

void CLignesReglements::NouvelleLigne(uint8_t* l, const uint8_t* precedente, const uint8_t* suivante) {
  Reglements::Ecrire(l, P::kCodeTiers, P::kTailleCodeTiers, m_tiers);
  l[P::kOrigine] = m_origine;
  if (suivante) {
    // Before the next line: its number, halfway to it.
    RecordPut<int32_t>(l, P::kNumPaiement, RecordGet<int32_t>(suivante, P::kNumPaiement));
    const double apres = LireLignesRegl(suivante, P::kPosPaiement);
    const bool memeNumero =
        precedente && RecordGet<int32_t>(precedente, P::kNumPaiement) == RecordGet<int32_t>(suivante, P::kNumPaiement);
    RecordPut<double>(l, P::kPosPaiement,
                      memeNumero ? PositionEntre(LireLignesRegl(precedente, P::kPosPaiement), apres) : apres / 2);
  } else {
    CPaiement paiements;
    paiements.SetReadLinks(false);
    std::memcpy(paiements.GetBuffer(), l, P::kTailleRecord);
    paiements.InitNumeroPaiement(false);
    const auto* n = static_cast<const uint8_t*>(paiements.GetBuffer());
    RecordPut<int32_t>(l, P::kNumPaiement, RecordGet<int32_t>(n, P::kNumPaiement));
    RecordPut<double>(l, P::kPosPaiement, DBL_MAX);
  }
  if (!RecordGet<EDate>(l, P::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(l, P::kDatePaiement, aujourdhui);
  }
  const bool sansDevises = l[P::kCodeDevise] == 0 && l[DP::CodeDevisePiece.offset] == 0;
  if (sansDevises) RecordPut<double>(l, P::kTaux, 1.0);
  if (l[P::kCodeDevise] == 0) Reglements::Ecrire(l, P::kCodeDevise, P::kTailleCodeDevise, m_devise);
  if (l[DP::CodeDevisePiece.offset] == 0)
    Reglements::Ecrire(l, DP::CodeDevisePiece.offset, DP::CodeDevisePiece.width, m_devise);
}

bool CLignesReglements::IsLigneVide(const uint8_t* l) {
  return RecordGet<int32_t>(l, P::kNumPaiement) == 0 && LireLignesRegl(l, P::kPosPaiement) == 0;
}

uint8_t CLignesReglements::TypeMode(const Chaine& code) const {
  if (code.IsEmpty()) return 0xFF;
  if (!m_modes) {
    m_modes = std::make_unique<CModeRegl>();
    m_modes->SetReadLinks(false);
  }
  char cle[CModeRegl::kTailleCode] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (m_modes->GetEqual(0, cle, sizeof cle) < 0) return 0xFF;
  return static_cast<const uint8_t*>(m_modes->GetBuffer())[CModeRegl::kNature];
}

GDataTable& CLignesReglements::TableVerrou() {
  // The stored records alone: the lock needs the record's position, not
  // its computed fields.
  if (m_origine == CAffectationPaiement::kFournisseur) {
    if (!m_verrouFournisseurs) m_verrouFournisseurs = std::make_unique<GDataTable>(CFourn::kTableId);
    return *m_verrouFournisseurs;
  }
  if (!m_verrouClients) m_verrouClients = std::make_unique<GDataTable>(CClient::kTableId);
  return *m_verrouClients;
}

bool CLignesReglements::IsEditable(uint8_t* l, uint32_t colonne) const {
  for (uint32_t jamais : {14706u, 1951u, 1952u, 1943u, 4176u})
    if (colonne == jamais) return false;
  const bool affecte = RecordGet<int32_t>(l, P::kNumLettrage) != 0;
  const bool transfere = l[DP::MarqueTransfertCompta.offset] != 0 || l[DP::MarqueTransfertCompta2.offset] != 0;
  const bool remis = l[P::kRemisEnBanque] != 0;
  if ((affecte || transfere || remis) && colonne != colDate && colonne != colMode && colonne != colDevise) return false;
  if (!RecordGet<EDate>(l, P::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(l, P::kDatePaiement, aujourdhui);
  }
  if ((colonne == colDevise && affecte) || remis) return false;
  for (uint32_t jamais : {15480u, 15483u, 15484u, 1976u})
    if (colonne == jamais) return false;
  if (colonne == colRefMandat || colonne == colDateMandat)
    return TypeMode(Texte(l, P::kCodeModeRegl, P::kTailleCodeModeRegl)) == kTypePrelevement;
  return true;
}

double CLignesReglements::Taux(const Chaine& de, const Chaine& vers, const EDate& date) {
  if (de == vers) return 1;
  if (!m_devises) m_devises = std::make_unique<CDevises>();
  return m_devises->GetTauxConversion(de.GetString(), vers.GetString(), date, false);
}

CLignesReglements::Resultat CLignesReglements::RefusTaux(const Chaine& devise) const {
  Resultat r;
  r.ok = false;
  r.message.Format(Texte(kMsgTauxNul).GetString(), devise.GetString());
  return r;
}

CLignesReglements::Resultat CLignesReglements::Recalculer(uint8_t* l, uint32_t colonne, double ancienTaux) {
  Reglements::Ecrire(l, DP::CodeDevisePiece.offset, DP::CodeDevisePiece.width, m_devise);
  Chaine devise = Texte(l, P::kCodeDevise, P::kTailleCodeDevise);
  if (devise.IsEmpty()) {
    devise = m_devise;
    Reglements::Ecrire(l, P::kCodeDevise, P::kTailleCodeDevise, devise);
  }
  const EDate date = RecordGet<EDate>(l, P::kDatePaiement);
  double taux = LireLignesRegl(l, P::kTaux);
  if (taux == 0) {
    taux = Taux(devise, m_devise, date);
    if (taux == 0) return RefusTaux(devise);
    RecordPut<double>(l, P::kTaux, taux);
  }
  const double devises = LireLignesRegl(l, P::kMontantDevise);
  const auto montantDe = [&](double t) -> bool {
    if (t == 0) return false;
    RecordPut<double>(l, P::kMontant, ArrondiLignesRegl(devises / t));
    return true;
  };
  switch (colonne) {
    case colDate: {
      if (!montantDe(ancienTaux != 0 ? ancienTaux : taux)) return RefusTaux(devise);
      const double nouveau = Taux(devise, m_devise, date);
      if (nouveau == 0) return RefusTaux(devise);
      RecordPut<double>(l, P::kTaux, nouveau);
      break;
    }
    case colMontantDevise:
      if (!montantDe(taux)) return RefusTaux(devise);
      break;
    case colDevise: {
      const double nouveau = Taux(devise, m_devise, date);
      if (nouveau == 0) return RefusTaux(devise);
      RecordPut<double>(l, P::kTaux, nouveau);
      montantDe(nouveau);
      break;
    }
    case colMontant:
      RecordPut<double>(l, P::kMontantDevise, ArrondiLignesRegl(LireLignesRegl(l, P::kMontant) * taux));
      break;
    case colTaux:
      RecordPut<double>(l, P::kMontant, ArrondiLignesRegl(devises * taux));
      break;
    default:
      break;
  }
  return {};
}

void CLignesReglements::ChoisirMode(uint8_t* l, const Chaine& code) {
  Reglements::Ecrire(l, P::kCodeModeRegl, P::kTailleCodeModeRegl, code);
  const uint8_t type = TypeMode(code);
  if (type == 0xFF) return;
  if (type == kTypePrelevement && m_origine == CAffectationPaiement::kClient) {
    CClient clients;
    clients.SetReadLinks(false);
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, m_tiers.GetString(), sizeof cle - 1);
    if (clients.GetEqual(0, cle, sizeof cle) >= 0) {
      const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
      std::memcpy(l + DP::RefMandat.offset, c + dict::Client::RefMandat0.offset, kTailleMandat);
      l[DP::FinalRecurrentPremierOFF.offset] = c[dict::Client::SequenceMandat0.offset];
    }
    return;
  }
  std::memset(l + DP::RefMandat.offset, 0, kTailleMandat + 1);
}

CLignesReglements::Resultat CLignesReglements::ChoisirDevise(uint8_t* l, const Chaine& code) {
  Reglements::Ecrire(l, P::kCodeDevise, P::kTailleCodeDevise, code);
  const double taux = Taux(code, m_devise, RecordGet<EDate>(l, P::kDatePaiement));
  if (taux == 0) return RefusTaux(code);
  RecordPut<double>(l, P::kTaux, taux);
  RecordPut<double>(l, P::kMontant, ArrondiLignesRegl(LireLignesRegl(l, P::kMontantDevise) / taux));
  return {};
}

void CLignesReglements::RebatirIBAN(uint8_t* l) {
  const Chaine banque = Texte(l, P::kCodeBanqueIBAN, P::kTailleCodeIBAN);
  const Chaine guichet = Texte(l, P::kCodeGuichetIBAN, P::kTailleCodeIBAN);
  const Chaine compte = Texte(l, P::kNumeroCompteIBAN, P::kTailleCompteIBAN);
  const Chaine cle = Texte(l, P::kCleIBAN, P::kTailleCleIBAN);
  const auto actuel = RecordGet<EIBAN>(l, P::kIBAN);
  // The parts as the IBAN gives them: unchanged, the IBAN stays (a foreign
  // one included).
  if (actuel.IsValid()) {
    const Chaine national = actuel.Content();
    if (banque == national.Mid(0, 5) && guichet == national.Mid(5, 5) && compte == national.Mid(10, 11) &&
        cle == national.Mid(21, 2))
      return;
  }
  EIBAN iban;
  if (!iban.SetRIB(banque, guichet, compte, cle) || !iban.IsValid()) return;
  RecordPut<EIBAN>(l, P::kIBAN, iban);
  Reglements::Ecrire(l, P::kIBANTexte, P::kTailleIBANTexte, IbanText(iban));
}

bool CLignesReglements::Ecrivable(const uint8_t* l) const {
  return LireLignesRegl(l, P::kMontant) != 0 && TypeMode(Texte(l, P::kCodeModeRegl, P::kTailleCodeModeRegl)) != 0xFF;
}

std::vector<long> CLignesReglements::Candidats(const uint8_t* l) const {
  const double montant = LireLignesRegl(l, P::kMontant);
  uint8_t de[20] = {m_origine}, a[20] = {m_origine};
  for (uint8_t* cle : {de, a}) std::strncpy(reinterpret_cast<char*>(cle + 1), m_tiers.GetString(), 10);
  RecordPut<double>(de, 12, montant - 1);
  RecordPut<double>(a, 12, montant + 1);
  CGEcheance ech;
  ech.SetReadLinks(false);
  ech.SetKeyRange(4, de, sizeof de, a, sizeof a);
  std::vector<long> positions;
  for (long pos = ech.GetFirst(4); pos >= 0; pos = ech.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
    if (RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != 0) continue;
    if (Texte(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers) != m_tiers) continue;
    if (ArrondiLignesRegl(LireLignesRegl(e, CGEcheance::kMontant) - montant) != 0) continue;
    positions.push_back(pos);
  }
  return positions;
}

double CLignesReglements::MontantSociete(const uint8_t* l) {
  const Chaine devise = Texte(l, P::kCodeDevise, P::kTailleCodeDevise);
  const Chaine societe = DeviseSociete();
  const double devises = LireLignesRegl(l, P::kMontantDevise);
  if (devise.IsEmpty() || devise == societe) return devises;
  const double taux = Taux(devise, societe, RecordGet<EDate>(l, P::kDatePaiement));
  return taux == 0 ? LireLignesRegl(l, P::kMontant) : ArrondiLignesRegl(devises / taux);
}

bool CLignesReglements::MajSolde(double montant, bool ajout, long verrouille) {
  if (montant == 0) return true;
  if (m_origine == CAffectationPaiement::kFournisseur) {
    if (!m_fournisseurs) m_fournisseurs = std::make_unique<CFourn>();
    CFourn& f = *m_fournisseurs;
    std::memset(static_cast<char*>(f.GetBuffer()) + CFourn::kCode, 0, CFourn::kTailleCode);
    std::strncpy(static_cast<char*>(f.GetBuffer()) + CFourn::kCode, m_tiers.GetString(), CFourn::kTailleCode - 1);
    return f.MajSolde(montant, ajout);
  }
  if (!m_clients) m_clients = std::make_unique<CClient>();
  CClient& c = *m_clients;
  std::memset(static_cast<char*>(c.GetBuffer()) + CClient::kCode, 0, CClient::kCodeSize);
  std::strncpy(static_cast<char*>(c.GetBuffer()) + CClient::kCode, m_tiers.GetString(), CClient::kCodeSize - 1);
  return c.MajSolde(montant, ajout, verrouille);
}

CGEcheance& CLignesReglements::Echeances() {
  if (!m_echeances) {
    m_echeances = std::make_unique<CGEcheance>();
    m_echeances->SetReadLinks(false);
  }
  return *m_echeances;
}

CLignesReglements::Resultat CLignesReglements::Ecrire(uint8_t* l, long position, long echeance, bool copierPiece,
                                                      unsigned options) {
  Resultat r;
  m_ecrite = -1;
  if (!Ecrivable(l)) {
    r.ok = false;
    return r;
  }
  VerrouTiers verrou(TableVerrou(), m_tiers);
  if (!verrou.Prendre(CAffectationPaiement::kAttenteVerrouMs)) {
    r.ok = false;
    r.message.Format(Texte(CAffectationPaiement::kMsgTiersVerrouille).GetString(), m_tiers.GetString());
    return r;
  }
  if (!m_paiements) {
    m_paiements = std::make_unique<CPaiement>();
    m_paiements->SetReadLinks(false);
  }
  CPaiement& paiements = *m_paiements;
  std::vector<uint8_t> avant(l, l + P::kTailleRecord);
  const bool ok = EnTransaction(paiements, [&] {
    double ancien = 0;
    if (position >= 0) {
      if (paiements.RePos(position) < 0) return false;
      ancien = MontantSociete(static_cast<const uint8_t*>(paiements.GetBuffer()));
    }
    std::memcpy(paiements.GetBuffer(), l, P::kTailleRecord);
    // A new payment is stored once, with its allocation.
    long pos = position;
    if (position >= 0 && (pos = paiements.Update(position)) < 0) return false;
    if (echeance >= 0) {
      CGEcheance& ech = Echeances();
      const bool lue = (options & kEcheanceLue) && ech.GetCurrent() == echeance;
      if ((!lue && ech.RePos(echeance) < 0) ||
          !paiements.AffecterEcheance(ech, copierPiece, position < 0 && (options & kSansLien)))
        return false;
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      auto* b = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPut<double>(b, P::kMontantAffecte, LireLignesRegl(p, P::kMontant));
      RecordPut<double>(b, P::kMontantAffecteDevise, LireLignesRegl(p, P::kMontantDevise));
      if (position >= 0 && paiements.Update(pos) < 0) return false;
    }
    if (position < 0 && (pos = paiements.Insert()) < 0) return false;
    if (!MajSolde(ancien, false, verrou.Position()) ||
        !MajSolde(MontantSociete(static_cast<const uint8_t*>(paiements.GetBuffer())), true, verrou.Position()))
      return false;
    std::memcpy(l, paiements.GetBuffer(), P::kTailleRecord);
    m_ecrite = pos;
    return true;
  });
  if (!ok) {
    std::memcpy(l, avant.data(), avant.size());
    m_ecrite = -1;
    r.ok = false;
    r.message.Format(Texte(CAffectationPaiement::kMsgPaiementNonEcrit).GetString(),
                     RecordGet<int32_t>(l, P::kNumPaiement));
  }
  return r;
}

bool CLignesReglements::IsTransfere(const uint8_t* p) {
  return p[DP::MarqueTransfertCompta.offset] != 0 || p[DP::MarqueTransfertCompta2.offset] != 0;
}

bool CLignesReglements::IsLiePieceExistante(const uint8_t* p, Chaine* titre) {
  if (p[P::kPrefixePiece] == 0 && RecordGet<int32_t>(p, P::kNumeroPiece) == 0) return false;
  CPiece pieces;
  pieces.SetReadLinks(false);
  char prefixe[5] = {};
  std::memcpy(prefixe, p + P::kPrefixePiece, 4);
  if (pieces.GetPiece(p[P::kTypePiece], prefixe, RecordGet<int32_t>(p, P::kNumeroPiece)) < 0) return false;
  if (titre) *titre = pieces.GetTitrePiece(false);
  return true;
}

CLignesReglements::Resultat CLignesReglements::Supprimer(long position) {
  Resultat r;
  CPaiement paiements;
  paiements.SetReadLinks(false);
  if (paiements.RePos(position) < 0) return r;
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  const auto refus = [&](unsigned id) {
    r.ok = false;
    if (id) r.message = Texte(id);
    return r;
  };
  if (IsTransfere(p)) return refus(kMsgTransfere);
  if (p[P::kRemisEnBanque] != 0) return refus(kMsgRemis);
  Chaine titre;
  if (IsLiePieceExistante(p, &titre)) {
    r.ok = false;
    r.message.Format(Texte(kMsgLiePiece).GetString(), titre.GetString());
    return r;
  }
  if (RecordGet<int32_t>(p, P::kNumLettrage) != 0) return refus(0);
  VerrouTiers verrou(TableVerrou(), m_tiers);
  if (!verrou.Prendre(CAffectationPaiement::kAttenteVerrouMs)) {
    r.ok = false;
    r.message.Format(Texte(CAffectationPaiement::kMsgTiersVerrouille).GetString(), m_tiers.GetString());
    return r;
  }
  const double montant = MontantSociete(p);
  if (!EnTransaction(paiements, [&] { return paiements.DeleteOne(position) && MajSolde(montant, false, verrou.Position()); })) {
    r.ok = false;
    r.message = Texte(CAffectationPaiement::kMsgTransaction);
  }
  return r;
}
