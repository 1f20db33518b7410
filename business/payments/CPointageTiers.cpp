#include "business/payments/CPointageTiers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ECurrency.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/payments/CLignesReglements.h"
#include "business/payments/VerrouTiers.h"
#include "data/EAppServices.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "framework/wistral/EWistral.h"

namespace {

using E = CGEcheance;
using P = CPaiement;
using L = CEchLink;

double LirePointage(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
int32_t NumeroPointage(const uint8_t* r, int offset) { return RecordGet<int32_t>(r, offset); }

// The positions of the party's records on a key's prefix, read first so
// that rewriting them moves nothing of the walk.
std::vector<long> PositionsPointage(GDataTable& table, int cle, uint8_t origine, const Chaine& tiers) {
  uint8_t prefixe[12] = {origine};
  std::strncpy(reinterpret_cast<char*>(prefixe + 1), tiers.GetString(), 10);
  table.SetKeyRange(cle, prefixe, sizeof prefixe, nullptr, 0);
  std::vector<long> positions;
  for (long pos = table.GetFirst(cle); pos >= 0; pos = table.GetNext()) positions.push_back(pos);
  return positions;
}

double EnDeviseSociete(CDevises& devises, const uint8_t* p) {
  const Chaine devise = Reglements::Texte(p, P::kCodeDevise, P::kTailleCodeDevise);
  const Chaine societe = Reglements::DeviseSociete();
  const double montant = LirePointage(p, P::kMontantDevise);
  if (devise.IsEmpty() || devise == societe) return montant;
  const double taux =
      devises.GetTauxConversion(devise.GetString(), societe.GetString(), RecordGet<EDate>(p, P::kDatePaiement), false);
  if (taux == 0) return LirePointage(p, P::kMontant);
  ECurrency c(montant / taux);
  c.Round(Reglements::Decimales());
  return c.ToDouble();
}

}  // namespace

CPointageTiers::CPointageTiers(uint8_t origine, const Chaine& codeTiers) : m_origine(origine), m_tiers(codeTiers) {}

uint8_t CPointageTiers::TypeFacture() const {
  return m_origine == CAffectationPaiement::kFournisseur ? TypePiece::kFactureFournisseur : TypePiece::kFacture;
}

template <typename Travail>
CPointageTiers::Resultat CPointageTiers::Commande(std::initializer_list<int> droits, Travail&& travail) {
  Resultat r;
  const int reglements = m_origine == CAffectationPaiement::kFournisseur ? 6264 : 5740;
  std::vector<int> tous(droits);
  tous.push_back(reglements);
  for (int droit : tous)
    if (!EWistral::HasRight(droit)) {
      r.ok = false;
      r.message = Texte(kMsgDroit);
      return r;
    }
  VerrouTiers verrou(m_origine == CAffectationPaiement::kFournisseur, m_tiers);
  if (!verrou.Prendre(m_attenteMs)) {
    r.ok = false;
    r.message.Format(Texte(CAffectationPaiement::kMsgTiersVerrouille).GetString(), m_tiers.GetString());
    return r;
  }
  CEchLink transaction;
  if (!transaction.StartTransaction()) {
    r.ok = false;
    r.message = Texte(CAffectationPaiement::kMsgTransaction);
    return r;
  }
  r = travail();
  if (r.ok && !transaction.CloseTransaction()) {
    r.ok = false;
    r.message = Texte(CAffectationPaiement::kMsgTransaction);
  } else if (!r.ok) {
    transaction.AbortTransaction();
    if (r.message.IsEmpty()) r.message = Texte(CAffectationPaiement::kMsgTransaction);
  }
  return r;
}

CPointageTiers::Resultat CPointageTiers::ToutPointer() {
  return Commande({}, [&]() -> Resultat {
    Resultat r;
    const auto echec = [&] {
      r.ok = false;
      return r;
    };
    CEchLink liens;
    if (!liens.SupprimerLiensTiers(m_origine, m_tiers.GetString())) return echec();
    CGEcheance ech;
    ech.SetReadLinks(false);
    const int32_t n = ech.LettrageSuivant(m_tiers.GetString(), m_origine);
    for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers)) {
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      if (NumeroPointage(e, E::kNumLettrage) != 0) continue;
      RecordPut<double>(e, E::kMontantRegle, LirePointage(e, E::kMontant));
      RecordPut<double>(e, E::kMontantRegleDevise, LirePointage(e, E::kMontantDevise));
      RecordPut<int32_t>(e, E::kNumLettrage, n);
      if (ech.Update(pos) < 0) return echec();
      ++r.nombre;
    }
    // Every payment, transferred, remitted or tied to a document alike.
    CPaiement paiements;
    paiements.SetReadLinks(false);
    for (long pos : PositionsPointage(paiements, P::kCleNumero, m_origine, m_tiers)) {
      if (paiements.RePos(pos) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (NumeroPointage(p, P::kNumLettrage) != 0) continue;
      RecordPut<double>(p, P::kMontantAffecte, LirePointage(p, P::kMontant));
      RecordPut<double>(p, P::kMontantAffecteDevise, LirePointage(p, P::kMontantDevise));
      RecordPut<int32_t>(p, P::kNumLettrage, n);
      if (paiements.Update(pos) < 0) return echec();
      ++r.nombre;
    }
    return r;
  });
}

CPointageTiers::Resultat CPointageTiers::DepointageGlobal() {
  return Commande({kDroitDepointageGlobal}, [&]() -> Resultat {
    Resultat r;
    const auto echec = [&] {
      r.ok = false;
      return r;
    };
    CEchLink liens;
    liens.SetReadLinks(false);
    if (!liens.SupprimerLiensTiers(m_origine, m_tiers.GetString())) return echec();
    // The payments released and numbered 1, 2, 3... in date order, in place.
    CPaiement paiements;
    paiements.SetReadLinks(false);
    const std::vector<long> parDate = PositionsPointage(paiements, 8, m_origine, m_tiers);
    // Out of the way first: a new number never meets an old one on the
    // unique key (same document and position). A payment that keeps its
    // number stays: the new numbers are all different, none is its.
    for (size_t i = 0; i < parDate.size(); ++i) {
      if (paiements.RePos(parDate[i]) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      const int32_t ancien = NumeroPointage(p, P::kNumPaiement);
      if (ancien == static_cast<int32_t>(i) + 1) continue;
      RecordPut<int32_t>(p, P::kNumPaiement, -1 - ancien);
      if (paiements.Update(parDate[i]) < 0) return echec();
    }
    // Every due date open again, renumbered within its document.
    CGEcheance ech;
    ech.SetReadLinks(false);
    const int decimales = Reglements::Decimales();
    const std::vector<long> echeances = PositionsPointage(ech, 1, m_origine, m_tiers);
    // Numbered from 1 per document, in the order they were.
    std::vector<std::pair<std::string, long>> parPiece;
    for (long pos : echeances) {
      if (ech.RePos(pos) < 0) continue;
      const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
      parPiece.emplace_back(std::string(reinterpret_cast<const char*>(e), 9) +
                                std::string(reinterpret_cast<const char*>(e + E::kNumEcheance), 4),
                            pos);
    }
    std::sort(parPiece.begin(), parPiece.end());
    // Each one's new number within its document.
    std::vector<int32_t> rangs(parPiece.size());
    for (size_t i = 0; i < parPiece.size(); ++i)
      rangs[i] = i > 0 && parPiece[i].first.compare(0, 9, parPiece[i - 1].first, 0, 9) == 0 ? rangs[i - 1] + 1 : 1;
    // Out of the way first, so that the new numbers meet no old one; one
    // that keeps its number stays.
    for (size_t i = 0; i < parPiece.size(); ++i) {
      if (ech.RePos(parPiece[i].second) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      const int32_t ancien = NumeroPointage(e, E::kNumEcheance);
      if (ancien == rangs[i]) continue;
      RecordPut<int32_t>(e, E::kNumEcheance, -1 - ancien);
      if (ech.Update(parPiece[i].second) < 0) return echec();
    }
    for (size_t i = 0; i < parPiece.size(); ++i) {
      const long pos = parPiece[i].second;
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      RecordPut<int32_t>(e, E::kNumEcheance, rangs[i]);
      RecordPut<int32_t>(e, E::kNumLettrage, 0);
      RecordPut<double>(e, E::kMontantRegle, 0.0);
      RecordPut<double>(e, E::kMontantRegleDevise, 0.0);
      std::memcpy(e + E::kCodeDeviseEcheance, e + E::kCodeDevisePiece, E::kTailleCodeDevise);
      ECurrency montant(LirePointage(e, E::kMontant));
      montant.Round(decimales);
      RecordPut<double>(e, E::kMontant, montant.ToDouble());
      if (ech.Update(pos) < 0) return echec();
    }
    // The payments released and numbered, each tied to an invoice allocated
    // again to its due date of exactly its amount: one write each.
    int32_t lettrage = 0;
    for (size_t i = 0; i < parDate.size(); ++i) {
      const long pos = parDate[i];
      if (paiements.RePos(pos) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      const int32_t numero = static_cast<int32_t>(i) + 1;
      ++r.nombre;
      const bool dejaLibre = NumeroPointage(p, P::kNumPaiement) == numero && NumeroPointage(p, P::kNumLettrage) == 0 &&
                             LirePointage(p, P::kMontantAffecte) == 0 && LirePointage(p, P::kMontantAffecteDevise) == 0;
      RecordPut<double>(p, P::kMontantAffecte, 0.0);
      RecordPut<double>(p, P::kMontantAffecteDevise, 0.0);
      RecordPut<int32_t>(p, P::kNumLettrage, 0);
      RecordPut<int32_t>(p, P::kNumPaiement, numero);
      bool alloue = false;
      if (!Allouer(p, liens, ech, lettrage, alloue)) return echec();
      // Released and numbered already, and not allocated: nothing to write.
      if (dejaLibre && !alloue) continue;
      if (paiements.Update(pos) < 0) return echec();
    }
    return r;
  });
}

bool CPointageTiers::Relier(CPaiement& paiements, long pos, CEchLink& liens, CGEcheance& ech, int32_t& lettrage) {
  if (paiements.RePos(pos) < 0) return true;
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  bool alloue = false;
  if (!Allouer(p, liens, ech, lettrage, alloue)) return false;
  return !alloue || paiements.Update(pos) >= 0;
}

bool CPointageTiers::Allouer(uint8_t* p, CEchLink& liens, CGEcheance& ech, int32_t& lettrage, bool& alloue) {
  alloue = false;
  if (p[P::kTypePiece] == 0 || (p[P::kPrefixePiece] == 0 && NumeroPointage(p, P::kNumeroPiece) == 0)) return true;
  if (NumeroPointage(p, P::kNumLettrage) != 0) return true;
  const double montant = LirePointage(p, P::kMontant);
  uint8_t cle[20] = {m_origine};
  std::strncpy(reinterpret_cast<char*>(cle + 1), m_tiers.GetString(), 10);
  RecordPut<double>(cle, 12, montant);
  ech.SetKeyRange(4, cle, sizeof cle, cle, sizeof cle);
  long trouve = -1;
  for (long e = ech.GetFirst(4); e >= 0; e = ech.GetNext()) {
    const auto* d = static_cast<const uint8_t*>(ech.GetBuffer());
    if (NumeroPointage(d, E::kNumLettrage) == 0 && d[E::kTypePiece] == p[P::kTypePiece] &&
        std::memcmp(d + E::kPrefixePiece, p + P::kPrefixePiece, 8) == 0 && LirePointage(d, E::kMontant) == montant) {
      trouve = e;
      break;
    }
  }
  if (trouve < 0) return true;
  // Asked of the file once per command: inside its transaction only this
  // command numbers the party's allocations.
  if (lettrage <= 0) lettrage = ech.LettrageSuivant(m_tiers.GetString(), m_origine);
  const int32_t m = lettrage;
  if (ech.RePos(trouve) < 0) return true;
  ++lettrage;
  auto* e = static_cast<uint8_t*>(ech.GetBuffer());
  RecordPut<int32_t>(e, E::kNumLettrage, m);
  RecordPut<double>(e, E::kMontantRegle, montant);
  RecordPut<double>(e, E::kMontantRegleDevise, LirePointage(p, P::kMontantDevise));
  RecordPut<double>(e, E::kMontantDevise, LirePointage(p, P::kMontantDevise));
  std::memcpy(e + E::kCodeDeviseEcheance, p + P::kCodeDevise, P::kTailleCodeDevise);
  if (liens.CreerLien(m_origine, p, e, false) < 0 || ech.Update(trouve) < 0) return false;
  RecordPut<int32_t>(p, P::kNumLettrage, m);
  RecordPut<double>(p, P::kMontantAffecte, montant);
  RecordPut<double>(p, P::kMontantAffecteDevise, LirePointage(p, P::kMontantDevise));
  alloue = true;
  return true;
}

bool CPointageTiers::OuvrirEcheance(CGEcheance& ech, long position, bool renumeroter) {
  if (ech.RePos(position) < 0) return true;
  auto* e = static_cast<uint8_t*>(ech.GetBuffer());
  if (renumeroter) {
    // The next number of its document, past every one it has.
    std::vector<uint8_t> propre(e, e + ech.GetSizeBuffer());
    CGEcheance autres;
    autres.SetReadLinks(false);
    autres.SetKeyRange(E::kCleDocument, propre.data(), E::kTailleIdentite, propre.data(), E::kTailleIdentite);
    int32_t dernier = 0;
    for (long a = autres.GetFirst(E::kCleDocument); a >= 0; a = autres.GetNext())
      dernier = std::max(dernier, NumeroPointage(static_cast<const uint8_t*>(autres.GetBuffer()), E::kNumEcheance));
    if (ech.RePos(position) < 0) return true;
    e = static_cast<uint8_t*>(ech.GetBuffer());
    RecordPut<int32_t>(e, E::kNumEcheance, dernier + 1);
  }
  RecordPut<int32_t>(e, E::kNumLettrage, 0);
  RecordPut<double>(e, E::kMontantRegle, 0.0);
  RecordPut<double>(e, E::kMontantRegleDevise, 0.0);
  return ech.Update(position) >= 0;
}

bool CPointageTiers::DepointerPaiement(CPaiement& paiements, long position) {
  if (paiements.RePos(position) < 0) return true;
  std::vector<uint8_t> paiement(static_cast<const uint8_t*>(paiements.GetBuffer()),
                                static_cast<const uint8_t*>(paiements.GetBuffer()) + paiements.GetSizeBuffer());
  uint8_t* p = paiement.data();
  const int32_t n = NumeroPointage(p, P::kNumLettrage);
  CGEcheance ech;
  ech.SetReadLinks(false);
  if (n != 0) {
    CEchLink liens;
    liens.SetReadLinks(false);
    if (liens.GetFirstLienPaiement(p) < 0) {
      // Allocated without links (all at once): the due dates of its number.
      for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers)) {
        if (ech.RePos(pos) < 0) continue;
        if (NumeroPointage(static_cast<const uint8_t*>(ech.GetBuffer()), E::kNumLettrage) != n) continue;
        if (!OuvrirEcheance(ech, pos, false)) return false;
      }
    } else {
      // Each link's due date, when it still exists; the link goes anyway.
      for (long l = liens.GetFirstLienPaiement(p); l >= 0; l = liens.GetFirstLienPaiement(p)) {
        const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
        uint8_t cle[E::kTailleCle0] = {TypeFacture()};
        std::memcpy(cle + E::kPrefixePiece, lien + L::kPrefixePiece, 4);
        std::memcpy(cle + E::kNumeroPiece, lien + L::kNumeroPiece, 4);
        std::memcpy(cle + E::kNumEcheance, lien + L::kNumEcheance, 4);
        std::memcpy(cle + E::kPosEcheance, lien + L::kPosEcheance, 8);
        if (!liens.DeleteOne(l)) return false;
        const long pos = ech.GetEqual(E::kCleDocument, cle, sizeof cle);
        if (pos >= 0 && !OuvrirEcheance(ech, pos, true)) return false;
      }
    }
  }
  if (paiements.RePos(position) < 0) return false;
  auto* q = static_cast<uint8_t*>(paiements.GetBuffer());
  RecordPut<double>(q, P::kMontantAffecte, 0.0);
  RecordPut<double>(q, P::kMontantAffecteDevise, 0.0);
  RecordPut<int32_t>(q, P::kNumLettrage, 0);
  return paiements.Update(position) >= 0;
}

CPointageTiers::Resultat CPointageTiers::ToutDepointer(bool globalementPointe) {
  return Commande({}, [&]() -> Resultat {
    Resultat r;
    const auto echec = [&] {
      r.ok = false;
      return r;
    };
    CPaiement paiements;
    paiements.SetReadLinks(false);
    const std::vector<long> positions = PositionsPointage(paiements, P::kCleNumero, m_origine, m_tiers);
    for (long pos : positions) {
      if (paiements.RePos(pos) < 0) continue;
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (!globalementPointe &&
          (CLignesReglements::IsTransfere(p) || p[P::kRemisEnBanque] != 0 || CLignesReglements::IsLiePieceExistante(p)))
        continue;
      if (NumeroPointage(p, P::kNumLettrage) == 0 && LirePointage(p, P::kMontantAffecte) == 0) continue;
      if (!DepointerPaiement(paiements, pos)) return echec();
      ++r.nombre;
    }
    // Due dates grouped without a payment (negative numbers), or every one
    // when all was allocated at once.
    CGEcheance ech;
    ech.SetReadLinks(false);
    for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers)) {
      if (ech.RePos(pos) < 0) continue;
      const int32_t n = NumeroPointage(static_cast<const uint8_t*>(ech.GetBuffer()), E::kNumLettrage);
      if (!(globalementPointe ? n != 0 : n < 0)) continue;
      if (!OuvrirEcheance(ech, pos, false)) return echec();
    }
    CEchLink liens;
    liens.SetReadLinks(false);
    int32_t lettrage = 0;
    for (long pos : positions)
      if (!Relier(paiements, pos, liens, ech, lettrage)) return echec();
    return r;
  });
}

CPointageTiers::Resultat CPointageTiers::DepointerSelection(long position) {
  return Commande({kDroitDepointageSelection}, [&]() -> Resultat {
    Resultat r;
    CPaiement paiements;
    paiements.SetReadLinks(false);
    if (paiements.RePos(position) < 0) return r;
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (Reglements::Texte(p, P::kCodeTiers, P::kTailleCodeTiers) != m_tiers) return r;
    CEchLink liens;
    liens.SetReadLinks(false);
    CGEcheance ech;
    ech.SetReadLinks(false);
    int32_t lettrage = 0;
    if (!DepointerPaiement(paiements, position) || !Relier(paiements, position, liens, ech, lettrage)) {
      r.ok = false;
      return r;
    }
    r = Recalculer();
    return r;
  });
}

CPointageTiers::Resultat CPointageTiers::CopierMontantsAffectes() {
  return Commande({}, [&]() -> Resultat {
    Resultat r;
    ECurrency echeances, paiementsAffectes;
    CGEcheance ech;
    ech.SetReadLinks(false);
    for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers))
      if (ech.RePos(pos) >= 0)
        echeances += ECurrency(LirePointage(static_cast<const uint8_t*>(ech.GetBuffer()), E::kMontantRegle));
    CPaiement paiements;
    paiements.SetReadLinks(false);
    const std::vector<long> positions = PositionsPointage(paiements, P::kCleNumero, m_origine, m_tiers);
    for (long pos : positions)
      if (paiements.RePos(pos) >= 0)
        paiementsAffectes +=
            ECurrency(LirePointage(static_cast<const uint8_t*>(paiements.GetBuffer()), P::kMontantAffecte));
    const int d = Reglements::Decimales();
    echeances.Round(d);
    paiementsAffectes.Round(d);
    if (echeances != paiementsAffectes || echeances == ECurrency()) return r;
    for (long pos : positions) {
      if (paiements.RePos(pos) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (NumeroPointage(p, P::kNumLettrage) == 0) continue;
      RecordPut<double>(p, P::kMontantAffecte, LirePointage(p, P::kMontant));
      RecordPut<double>(p, P::kMontantAffecteDevise, LirePointage(p, P::kMontantDevise));
      if (paiements.Update(pos) < 0) {
        r.ok = false;
        return r;
      }
      ++r.nombre;
    }
    return r;
  });
}

bool CPointageTiers::MajTiers(double solde, double du) {
  const bool fournisseur = m_origine == CAffectationPaiement::kFournisseur;
  std::unique_ptr<GDataTable> tiers;
  if (fournisseur)
    tiers = std::make_unique<CFourn>();
  else
    tiers = std::make_unique<CClient>();
  tiers->SetReadLinks(false);
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, m_tiers.GetString(), sizeof cle - 1);
  const long pos = tiers->GetEqual(0, cle, sizeof cle);
  if (pos < 0) return true;
  auto* t = static_cast<uint8_t*>(tiers->GetBuffer());
  RecordPut<double>(t, fournisseur ? CFourn::kSolde : CClient::kSolde, solde);
  RecordPut<double>(t, fournisseur ? CFourn::kCAAchats : CClient::kCAVentes, du);
  return tiers->GDataTable::Update(pos) >= 0;
}

CPointageTiers::Resultat CPointageTiers::RecalculSOC() {
  return Commande({kDroitRecalculSOC}, [&] { return Recalculer(); });
}

CPointageTiers::Resultat CPointageTiers::Recalculer() {
  Resultat r;
  CDevises devises;
  ECurrency solde, du;
  CPaiement paiements;
  paiements.SetReadLinks(false);
  for (long pos : PositionsPointage(paiements, P::kCleNumero, m_origine, m_tiers)) {
    if (paiements.RePos(pos) < 0) continue;
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (p[P::kRemboursement2] != 0) continue;
    solde += ECurrency(EnDeviseSociete(devises, p));
    ++r.nombre;
  }
  CGEcheance ech;
  ech.SetReadLinks(false);
  for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers)) {
    if (ech.RePos(pos) < 0) continue;
    const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
    if (e[dict::GEcheance::Ignore.offset] != 0) continue;
    du += ECurrency(LirePointage(e, E::kMontantConverti));
    ++r.nombre;
  }
  const int d = Reglements::Decimales();
  solde.Round(d);
  du.Round(d);
  if (!MajTiers(solde.ToDouble(), du.ToDouble())) r.ok = false;
  return r;
}

CPointageTiers::Resultat CPointageTiers::IgnorerLigne(long position, bool ignorer) {
  return Commande({}, [&]() -> Resultat {
    Resultat r;
    r.ok = false;
    const uint8_t valeur = ignorer ? 1 : 0;
    SansMajPieces sansPieces;
    CPaiement paiements;
    paiements.SetReadLinks(false);
    if (paiements.RePos(position) < 0) return r;
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    if (p[P::kRemboursement2] != valeur) {
      p[P::kRemboursement2] = valeur;
      if (paiements.Update(position) < 0) return r;
      ++r.nombre;
    }
    const std::vector<uint8_t> paiement(p, p + P::kTailleRecord);
    const int32_t n = NumeroPointage(paiement.data(), P::kNumLettrage);
    CGEcheance ech;
    ech.SetReadLinks(false);
    std::vector<long> echeances;
    CEchLink liens;
    liens.SetReadLinks(false);
    for (long l = liens.GetFirstLienPaiement(paiement.data()); l >= 0; l = liens.GetNext()) {
      const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
      uint8_t cle[E::kTailleCle0] = {TypeFacture()};
      std::memcpy(cle + E::kPrefixePiece, lien + L::kPrefixePiece, 4);
      std::memcpy(cle + E::kNumeroPiece, lien + L::kNumeroPiece, 4);
      std::memcpy(cle + E::kNumEcheance, lien + L::kNumEcheance, 4);
      std::memcpy(cle + E::kPosEcheance, lien + L::kPosEcheance, 8);
      const long pos = ech.GetEqual(E::kCleDocument, cle, sizeof cle);
      if (pos >= 0) echeances.push_back(pos);
    }
    if (echeances.empty() && n > 0)
      for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers))
        if (ech.RePos(pos) >= 0 && NumeroPointage(static_cast<const uint8_t*>(ech.GetBuffer()), E::kNumLettrage) == n)
          echeances.push_back(pos);
    for (long pos : echeances) {
      if (ech.RePos(pos) < 0) return r;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      if (e[dict::GEcheance::Ignore.offset] == valeur) continue;
      e[dict::GEcheance::Ignore.offset] = valeur;
      if (ech.Update(pos) < 0) return r;
      ++r.nombre;
    }
    const Resultat solde = Recalculer();
    r.ok = solde.ok;
    return r;
  });
}

CPointageTiers::Resultat CPointageTiers::RetablirTout() {
  return Commande({}, [&]() -> Resultat {
    Resultat r;
    r.ok = false;
    SansMajPieces sansPieces;
    CPaiement paiements;
    paiements.SetReadLinks(false);
    for (long pos : PositionsPointage(paiements, P::kCleNumero, m_origine, m_tiers)) {
      if (paiements.RePos(pos) < 0) continue;
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      if (p[P::kRemboursement2] == 0) continue;
      p[P::kRemboursement2] = 0;
      if (paiements.Update(pos) < 0) return r;
      ++r.nombre;
    }
    CGEcheance ech;
    ech.SetReadLinks(false);
    for (long pos : PositionsPointage(ech, 1, m_origine, m_tiers)) {
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      if (e[dict::GEcheance::Ignore.offset] == 0) continue;
      e[dict::GEcheance::Ignore.offset] = 0;
      if (ech.Update(pos) < 0) return r;
      ++r.nombre;
    }
    const Resultat solde = Recalculer();
    r.ok = solde.ok;
    return r;
  });
}
