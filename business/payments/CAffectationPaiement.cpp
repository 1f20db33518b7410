#include "business/payments/CAffectationPaiement.h"

#include <algorithm>
#include <climits>
#include <string>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"

using namespace Reglements;

namespace {

using E = CGEcheance;
using P = CPaiement;
using L = CEchLink;

double LireAffPai(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
int32_t NumeroAffPai(const uint8_t* r, int offset) { return RecordGet<int32_t>(r, offset); }

// The due date's remaining amounts, as every read computes them.
double ResteAffPai(const uint8_t* e) { return LireAffPai(e, E::kMontant) - LireAffPai(e, E::kMontantRegle); }
double ResteDeviseAffPai(const uint8_t* e) {
  return LireAffPai(e, E::kMontantDevise) - LireAffPai(e, E::kMontantRegleDevise);
}

template <typename... A>
Chaine FormatAffPai(unsigned id, A... args) {
  Chaine texte;
  texte.Format(Texte(id).GetString(), args...);
  return texte;
}

}  // namespace

// --- The list rules -------------------------------------------------------

bool CGEcheanceNonAffect::IsInFilter() {
  if (GetFilterKind() != 0) return true;
  const auto* e = static_cast<const uint8_t*>(GetBuffer());
  if (!m_owner->EstDuCote(e[kTypePiece])) return false;
  if (Texte(e, kCodeDevisePiece, kTailleCodeDevise) != m_owner->m_devise || (e[dict::GEcheance::Ignore.offset] != 0 && !m_owner->m_avecIgnorees))
    return false;
  const bool lie = m_owner->LieConnu(e);
  if (!lie && ResteAffPai(e) != 0) return true;
  // A link left by a payment that no longer carries a number: listed, and
  // repaired by its own command.
  return lie && NumeroAffPai(m_owner->PaiementRecord(), P::kNumLettrage) == 0;
}

bool CGEcheanceAffect::IsInFilter() {
  if (GetFilterKind() != 0) return true;
  if (!m_owner) return false;
  return m_owner->PasseDroite(m_owner->m_liensLecture, static_cast<const uint8_t*>(GetBuffer()));
}

long CGEcheanceAffect::Lire(int pas) {
  while (m_index >= 0 && m_index < static_cast<long>(m_positions.size())) {
    const long pos = m_positions[static_cast<size_t>(m_index)];
    if (RePos(pos) >= 0) return pos;
    m_index += pas;
  }
  m_status = dbEndOfFile;
  return -1;
}

long CGEcheanceAffect::GetFirst() {
  m_index = 0;
  return Lire(1);
}

long CGEcheanceAffect::GetNext() {
  if (m_index < 0 || m_index >= static_cast<long>(m_positions.size())) return m_status = dbEndOfFile, -1;
  ++m_index;
  return Lire(1);
}

long CGEcheanceAffect::GetLast() {
  m_index = static_cast<long>(m_positions.size()) - 1;
  return Lire(-1);
}

long CGEcheanceAffect::GetPrevious() {
  if (m_index <= 0) return m_index = -1, m_status = dbEndOfFile, -1;
  --m_index;
  return Lire(-1);
}

// --- The engine -----------------------------------------------------------

CAffectationPaiement::CAffectationPaiement(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces)
    : m_origine(origine),
      m_tiers(codeTiers),
      m_devise(devisePieces.IsEmpty() ? DeviseSociete() : devisePieces),
      m_paiement(static_cast<size_t>(m_paiements.GetSizeBuffer()), 0),
      m_gauche(std::make_unique<CGEcheanceNonAffect>(this)),
      m_droite(std::make_unique<CGEcheanceAffect>(this)),
      m_decimales(Decimales()) {
  m_du = EDate(1900, 1, 1);
  m_au = EDate(2999, 12, 31);
  for (EDataTable* t : {static_cast<EDataTable*>(m_gauche.get()), static_cast<EDataTable*>(m_droite.get())}) {
    t->SetReadLinks(false);
    t->SetFilter(this, 0);
  }
  m_liensLecture.SetReadLinks(false);
  m_liens.SetReadLinks(false);
  m_paiements.SetReadLinks(false);
  AppliquerPlages();
}

CAffectationPaiement::~CAffectationPaiement() = default;

uint8_t CAffectationPaiement::TypeFacture() const {
  return m_origine == kFournisseur ? TypePiece::kFactureFournisseur : TypePiece::kFacture;
}

bool CAffectationPaiement::EstDuCote(uint8_t typePiece) const {
  return m_origine == kFournisseur ? typePiece < 20 : typePiece >= 20;
}

bool CAffectationPaiement::IsLiePiece() const {
  const uint8_t* p = m_paiement.data();
  return m_avecPaiement && (p[P::kTypePiece] != 0 || p[P::kPrefixePiece] != 0 || NumeroAffPai(p, P::kNumeroPiece) != 0);
}

ECurrency CAffectationPaiement::Arrondi(double montant) const { return Arrondi(ECurrency(montant)); }

ECurrency CAffectationPaiement::Arrondi(ECurrency montant) const {
  montant.Round(m_decimales);
  return montant;
}

bool CAffectationPaiement::ChargerPaiement(long position) {
  m_avecPaiement = false;
  m_attache = m_bloque = false;
  m_posPaiement = -1;
  std::fill(m_paiement.begin(), m_paiement.end(), 0);
  if (position >= 0 && m_paiements.RePos(position) >= 0) {
    m_posPaiement = position;
    m_avecPaiement = true;
    std::memcpy(m_paiement.data(), m_paiements.GetBuffer(), m_paiement.size());
    const uint8_t* p = m_paiement.data();
    if (p[P::kTypePiece] != 0) {
      CPiece pieces;
      pieces.SetReadLinks(false);
      char prefixe[5] = {};
      std::memcpy(prefixe, p + P::kPrefixePiece, 4);
      m_attache = pieces.GetPiece(p[P::kTypePiece], prefixe, NumeroAffPai(p, P::kNumeroPiece)) >= 0;
    }
    const bool remis = p[P::kRemisEnBanque] != 0;
    m_bloque = remis ? (NumeroAffPai(p, P::kNumLettrage) != 0 || m_attache) : m_attache;
  }
  ChargerLiens();
  m_droite->SetPositions(PositionsDroite());
  m_totaux = Totaux{};
  m_totaux.totalPointe = Arrondi(LireAffPai(m_paiement.data(), P::kMontantAffecte));
  return m_avecPaiement;
}

bool CAffectationPaiement::RelirePaiement() {
  if (!m_avecPaiement || m_paiements.RePos(m_posPaiement) < 0) return false;
  std::memcpy(m_paiement.data(), m_paiements.GetBuffer(), m_paiement.size());
  return true;
}

bool CAffectationPaiement::EcrirePaiement() {
  std::memcpy(m_paiements.GetBuffer(), m_paiement.data(), m_paiement.size());
  return m_paiements.Update(m_posPaiement) >= 0;
}

void CAffectationPaiement::SetPeriode(const EDate& du, const EDate& au) {
  m_du = du;
  m_au = au;
  AppliquerPlages();
}

void CAffectationPaiement::AppliquerPlages() {
  uint8_t de[dict::GEcheance::Key1.length] = {}, a[dict::GEcheance::Key1.length] = {};
  constexpr int kTiers = 1 + E::kTailleCodeTiers;
  for (uint8_t* cle : {de, a}) {
    cle[0] = m_origine;
    std::strncpy(reinterpret_cast<char*>(cle + 1), m_tiers.GetString(), E::kTailleCodeTiers - 1);
  }
  if (m_origine == kClient) {
    for (uint8_t* cle : {de, a})
      std::strncpy(reinterpret_cast<char*>(cle + kTiers), m_devise.GetString(), E::kTailleCodeDevise - 1);
    std::memcpy(de + kTiers + E::kTailleCodeDevise, &m_du, sizeof(EDate));
    std::memcpy(a + kTiers + E::kTailleCodeDevise, &m_au, sizeof(EDate));
    m_gauche->SetKeyRange(1, de, sizeof de, a, sizeof a);
  } else {
    m_gauche->SetKeyRange(1, de, kTiers, nullptr, 0);
  }
  m_droite->SetKeyRange(1, de, kTiers, nullptr, 0);
  ChargerLiens();
  m_droite->SetPositions(PositionsDroite());
}

std::vector<long> CAffectationPaiement::PositionsDroite() {
  struct Ligne {
    std::string devise;
    EDate date;
    long pos;
  };
  std::vector<Ligne> lignes;
  CGEcheance ech;
  ech.SetReadLinks(false);
  ech.SetPositionsOnly(true);
  const auto garder = [&](long pos) {
    for (const Ligne& l : lignes)
      if (l.pos == pos) return;
    const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
    if (!PasseDroite(m_liensLecture, e)) return;
    lignes.push_back({Texte(e, E::kCodeDevisePiece, E::kTailleCodeDevise).GetString(),
                      RecordGet<EDate>(e, E::kDateEcheance), pos});
  };
  // The due dates the payment's links name.
  if (m_avecPaiement) {
    CEchLink liens;
    liens.SetReadLinks(false);
    std::vector<std::vector<uint8_t>> cles;
    for (long lp = liens.GetFirstLienPaiement(m_paiement.data()); lp >= 0; lp = liens.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
      std::vector<uint8_t> cle(E::kTailleCle0, 0);
      cle[0] = TypeFacture();
      std::memcpy(cle.data() + E::kPrefixePiece, l + L::kPrefixePiece, 4);
      std::memcpy(cle.data() + E::kNumeroPiece, l + L::kNumeroPiece, 4);
      std::memcpy(cle.data() + E::kNumEcheance, l + L::kNumEcheance, 4);
      std::memcpy(cle.data() + E::kPosEcheance, l + L::kPosEcheance, 8);
      cles.push_back(std::move(cle));
    }
    for (const auto& cle : cles) {
      const long pos = ech.GetEqual(E::kCleDocument, cle.data(), static_cast<int>(cle.size()));
      if (pos >= 0 && Texte(static_cast<const uint8_t*>(ech.GetBuffer()), E::kCodeTiers, E::kTailleCodeTiers) == m_tiers)
        garder(pos);
    }
  }
  // The party's group members: the negative numbers of key 3.
  uint8_t de[E::kTailleCleLettrage] = {m_origine}, a[E::kTailleCleLettrage] = {m_origine};
  for (uint8_t* cle : {de, a})
    std::strncpy(reinterpret_cast<char*>(cle + 1), m_tiers.GetString(), E::kTailleCodeTiers - 1);
  RecordPut<int32_t>(de, 1 + E::kTailleCodeTiers, INT32_MIN);
  RecordPut<int32_t>(a, 1 + E::kTailleCodeTiers, -1);
  ech.SetKeyRange(E::kCleLettrage, de, sizeof de, a, sizeof a);
  for (long pos = ech.GetFirst(E::kCleLettrage); pos >= 0; pos = ech.GetNext()) garder(pos);
  std::sort(lignes.begin(), lignes.end(), [](const Ligne& x, const Ligne& y) {
    if (x.devise != y.devise) return x.devise < y.devise;
    if (x.date != y.date) return x.date < y.date;
    return x.pos < y.pos;
  });
  std::vector<long> positions;
  for (const Ligne& l : lignes) positions.push_back(l.pos);
  return positions;
}

bool CAffectationPaiement::Lie(CEchLink& liens, const uint8_t* echeance) const {
  return liens.IsLien(m_origine, m_paiement.data(), echeance);
}

std::string CAffectationPaiement::CleLien(const uint8_t* codeTiers, const uint8_t* identite) {
  std::string cle(reinterpret_cast<const char*>(codeTiers), E::kTailleCodeTiers);
  cle.append(reinterpret_cast<const char*>(identite), 20);
  return cle;
}

void CAffectationPaiement::ChargerLiens() {
  m_liensConnus.clear();
  if (!m_avecPaiement) return;
  CEchLink liens;
  liens.SetReadLinks(false);
  for (long lp = liens.GetFirstLienPaiement(m_paiement.data()); lp >= 0; lp = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    uint8_t identite[20];
    std::memcpy(identite, l + L::kNumEcheance, 12);
    std::memcpy(identite + 12, l + L::kPrefixePiece, 8);
    m_liensConnus.insert(CleLien(l + L::kCodeTiers, identite));
  }
}

bool CAffectationPaiement::LieConnu(const uint8_t* e) const {
  if (m_liensConnus.empty()) return false;
  uint8_t identite[20];
  std::memcpy(identite, e + E::kNumEcheance, 4);
  std::memcpy(identite + 4, e + E::kPosEcheance, 8);
  std::memcpy(identite + 12, e + E::kPrefixePiece, 8);
  return m_liensConnus.count(CleLien(e + E::kCodeTiers, identite)) != 0;
}

bool CAffectationPaiement::PasseDroite(CEchLink& liens, const uint8_t* e) const {
  const bool lie = LieConnu(e);
  const int32_t numero = NumeroAffPai(e, E::kNumLettrage);
  if (LireAffPai(e, E::kMontantRegle) != 0 && m_avecPaiement && numero == NumeroAffPai(m_paiement.data(), P::kNumLettrage) &&
      lie)
    return true;
  if (numero >= 0) return false;
  if (lie) return true;  // the exact link names this payment
  // A group member settled by nothing: no link at all.
  liens.SetKeyRangeEcheance(e);
  return liens.GetFirst(L::kCleEcheance) < 0;
}

std::vector<long> CAffectationPaiement::ListeGauche() {
  std::vector<long> positions;
  for (long pos = m_gauche->GetFirst(1); pos >= 0; pos = m_gauche->GetNext()) positions.push_back(pos);
  return positions;
}

std::vector<long> CAffectationPaiement::ListeDroite() {
  m_droite->SetPositions(PositionsDroite());
  std::vector<long> positions;
  for (long pos = m_droite->GetFirst(1); pos >= 0; pos = m_droite->GetNext()) positions.push_back(pos);
  return positions;
}

void CAffectationPaiement::CalculerTotalEchu() {
  ECurrency total;
  int32_t reporte = 0;
  // Stored amounts only: the computed fields are left out of the reads.
  m_gauche->SetPositionsOnly(true);
  for (long pos = m_gauche->GetFirst(1); pos >= 0; pos = m_gauche->GetNext()) {
    const auto* e = static_cast<const uint8_t*>(m_gauche->GetBuffer());
    total += ECurrency(ResteAffPai(e));
    if (const int32_t n = NumeroAffPai(e, E::kNumLettrage); n != 0) reporte = n;
  }
  m_gauche->SetPositionsOnly(false);
  m_totaux.totalEchu = Arrondi(total);
  m_totaux.numeroReporte = reporte;
}

void CAffectationPaiement::RafraichirTotaux(const std::vector<long>& selectionGauche,
                                            const std::vector<long>& selectionDroite) {
  Totaux& t = m_totaux;
  CGEcheance lecture;
  lecture.SetReadLinks(false);
  // The selected total from the selected lines.
  ECurrency selection;
  for (long pos : selectionGauche)
    if (lecture.RePos(pos) >= 0) selection += ECurrency(ResteAffPai(static_cast<const uint8_t*>(lecture.GetBuffer())));
  t.selection = Arrondi(selection);
  // 1. What the right list holds and what of it this payment settles.
  m_droite->SetPositions(PositionsDroite());
  ECurrency pointe, resteDroite;
  bool lignesDroite = false;
  for (long pos = m_droite->GetFirst(1); pos >= 0; pos = m_droite->GetNext()) {
    lignesDroite = true;
    const auto* e = static_cast<const uint8_t*>(m_droite->GetBuffer());
    resteDroite += ECurrency(ResteAffPai(e));
    if (m_avecPaiement && Lie(m_liensLecture, e))
      pointe += ECurrency(LireAffPai(static_cast<const uint8_t*>(m_liensLecture.GetBuffer()), L::kMontant));
  }
  t.resteAffectees = Arrondi(resteDroite);
  // 2.
  const uint8_t* p = m_paiement.data();
  const ECurrency montant = Arrondi(LireAffPai(p, P::kMontant));
  t.totalPointe = lignesDroite ? Arrondi(pointe) : ECurrency();
  t.restePointer = Arrondi(montant - t.totalPointe);
  // 3.
  bool lisibles = !selectionDroite.empty();
  for (long pos : selectionDroite) lisibles = lisibles && lecture.RePos(pos) >= 0;
  if (m_origine == kFournisseur)
    t.peutDepointer = (lisibles && !IsLiePiece()) || (lignesDroite && !m_bloque && !selectionDroite.empty());
  else
    t.peutDepointer = !m_bloque && !IsLiePiece() && lisibles;
  // 4.
  const size_t n = selectionGauche.size();
  const ECurrency aAffecter = Arrondi(montant - Arrondi(LireAffPai(p, P::kMontantAffecte)));
  const bool lignesGauche = m_gauche->GetFirst(1) >= 0;
  t.peutPointer = lignesGauche && (t.restePointer != ECurrency() || t.resteAffectees != ECurrency() ||
                                   aAffecter > ECurrency() || (n > 1 && t.selection == ECurrency()));
  // 5. The payment's amounts still to allocate (computed fields).
  auto* pm = m_paiement.data();
  RecordPut<double>(pm, P::kResteAAffecter, aAffecter.ToDouble());
  RecordPut<double>(pm, P::kResteAAffecterDevise,
                    Arrondi(LireAffPai(pm, P::kMontantDevise) - LireAffPai(pm, P::kMontantAffecteDevise)).ToDouble());
  // 6.
  const ECurrency d = Arrondi(t.selection - aAffecter);
  const bool sansNumero = NumeroAffPai(p, P::kNumLettrage) == 0;
  if (d > ECurrency() && n > 1)
    t.pointerActif = false;
  else if (m_attache && sansNumero && d == ECurrency())
    t.pointerActif = true;
  else if (t.selection == ECurrency() && n > 1)
    t.pointerActif = true;
  else if (!t.peutPointer)
    t.pointerActif = false;
  else if (aAffecter >= t.selection && aAffecter > ECurrency() && t.restePointer != ECurrency())
    t.pointerActif = true;
  else if (sansNumero)
    t.pointerActif = true;
  else
    t.pointerActif = t.restePointer > ECurrency();
}

double CAffectationPaiement::TauxAujourdhui(const Chaine& de, const Chaine& vers) {
  if (!m_devises) m_devises = std::make_unique<CDevises>();
  EDate aujourdhui;
  aujourdhui.Today();
  return m_devises->GetTauxConversion(de.GetString(), vers.GetString(), aujourdhui, false);
}

Chaine CAffectationPaiement::LibellePiece(const uint8_t* e) {
  Chaine texte = Texte(e, E::kPrefixePiece, 4);
  Chaine numero;
  numero.Format("%d", NumeroAffPai(e, E::kNumeroPiece));
  texte += numero;
  return texte;
}

CAffectationPaiement::Resultat CAffectationPaiement::Echec(unsigned id, const uint8_t* e) const {
  Resultat r;
  r.ok = false;
  r.message = FormatAffPai(id, LibellePiece(e).GetString(), NumeroAffPai(e, E::kNumEcheance));
  return r;
}

Chaine CAffectationPaiement::MessageTiersVerrouille() const {
  return FormatAffPai(kMsgTiersVerrouille, m_tiers.GetString());
}

CAffectationPaiement::Resultat CAffectationPaiement::EchecPaiement() const {
  Resultat r;
  r.ok = false;
  r.message = FormatAffPai(kMsgPaiementNonEcrit, NumeroAffPai(m_paiement.data(), P::kNumPaiement));
  return r;
}

CAffectationPaiement::Resultat CAffectationPaiement::Pointer(const std::vector<long>& selection) {
  CGEcheance ech;
  ech.SetReadLinks(false);
  const size_t n = selection.size();
  ECurrency s = m_totaux.selection;
  if (n > 0) {
    s = ECurrency();
    for (long pos : selection)
      if (ech.RePos(pos) >= 0) s += ECurrency(ResteAffPai(static_cast<const uint8_t*>(ech.GetBuffer())));
    s = Arrondi(s);
    m_totaux.selection = s;
  }
  const ECurrency g = Arrondi(s - Arrondi(LireAffPai(m_paiement.data(), P::kMontant)));
  const bool groupe = n >= 2 && (s == ECurrency() || g == ECurrency());
  if (!groupe && !m_avecPaiement) return {};
  return Commande([&]() -> Resultat {
    Resultat r;
    uint8_t* p = m_paiement.data();
    if (groupe) {
      int32_t numero = 0;
      for (long pos : selection)
        if (ech.RePos(pos) >= 0 && (numero = NumeroAffPai(static_cast<const uint8_t*>(ech.GetBuffer()), E::kNumLettrage)) != 0)
          break;
      if (numero == 0) numero = ech.LettrageAvant(m_tiers.GetString(), m_origine);
      for (long pos : selection) {
        if (ech.RePos(pos) < 0) continue;
        auto* e = static_cast<uint8_t*>(ech.GetBuffer());
        RecordPut<int32_t>(e, E::kNumLettrage, numero);
        if (s != ECurrency() && m_avecPaiement && !Lie(m_liens, e)) {
          std::vector<uint8_t> copie(e, e + ech.GetSizeBuffer());
          RecordPut<double>(copie.data(), E::kMontantRegle, ResteAffPai(e));
          RecordPut<double>(copie.data(), E::kMontantRegleDevise, ResteDeviseAffPai(e));
          if (m_liens.CreerLien(m_origine, p, copie.data(), false) < 0) return Echec(kMsgLienNonEcrit, e);
        }
        RecordPut<double>(e, E::kMontantRegle, LireAffPai(e, E::kMontant));
        RecordPut<double>(e, E::kMontantRegleDevise, LireAffPai(e, E::kMontantDevise));
        if (ech.Update(pos) < 0) return Echec(kMsgEcheanceNonEcrite, e);
        ++r.nombre;
      }
      if (s != ECurrency() && m_avecPaiement) {
        RecordPut<int32_t>(p, P::kNumLettrage, numero);
        RecordPut<double>(p, P::kMontantAffecte, LireAffPai(p, P::kMontant));
        RecordPut<double>(p, P::kMontantAffecteDevise, LireAffPai(p, P::kMontantDevise));
        if (!EcrirePaiement()) return EchecPaiement();
      }
      return r;
    }
    // The allocation pass.
    if (!RelirePaiement()) return r;
    p = m_paiement.data();
    if (NumeroAffPai(p, P::kNumLettrage) == 0) {
      RecordPut<double>(p, P::kResteAAffecter, LireAffPai(p, P::kMontant));
      RecordPut<double>(p, P::kResteAAffecterDevise, LireAffPai(p, P::kMontantDevise));
      RecordPut<double>(p, P::kMontantAffecte, 0.0);
      RecordPut<double>(p, P::kMontantAffecteDevise, 0.0);
    } else {
      RecordPut<double>(p, P::kResteAAffecter, LireAffPai(p, P::kMontant) - LireAffPai(p, P::kMontantAffecte));
      RecordPut<double>(p, P::kResteAAffecterDevise,
                        LireAffPai(p, P::kMontantDevise) - LireAffPai(p, P::kMontantAffecteDevise));
    }
    const ECurrency aAffecter = Arrondi(LireAffPai(p, P::kResteAAffecter));
    if (n == 0 || (aAffecter == ECurrency() && NumeroAffPai(p, P::kNumLettrage) != 0)) return r;
    const ECurrency pp = aAffecter, t = m_totaux.totalEchu, rr = m_totaux.restePointer, ss = s;
    if (rr > pp) return r;
    const Chaine devisePaiement = Texte(p, P::kCodeDevise, P::kTailleCodeDevise);
    for (long pos : selection) {
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      // 1. The allocation number.
      const int32_t f = NumeroAffPai(e, E::kNumLettrage), nPai = NumeroAffPai(p, P::kNumLettrage);
      const int32_t c = m_totaux.numeroReporte;
      int32_t numero;
      if (f == 0 && nPai == 0 && c == 0) {
        numero = ech.LettrageSuivant(m_tiers.GetString(), m_origine);
      } else if (nPai != 0 && f == 0 && c == 0) {
        numero = nPai;
      } else {
        numero = c;
        RecordPut<int32_t>(p, P::kNumLettrage, c);
      }
      // Re-read: LettrageSuivant reads the due dates with a table of its own.
      RecordPut<int32_t>(e, E::kNumLettrage, numero);
      // 2. The amounts.
      const ECurrency reste = Arrondi(ResteAffPai(e)), resteDevise = Arrondi(ResteDeviseAffPai(e));
      const bool entier = pp <= t ? reste <= pp : rr >= ss;
      ECurrency a, aDevise;
      if (entier) {
        a = reste;
        aDevise = resteDevise;
      } else {
        a = pp;
        aDevise = Arrondi(LireAffPai(p, P::kResteAAffecterDevise));
        const Chaine deviseEcheance = Texte(e, E::kCodeDeviseEcheance, E::kTailleCodeDevise);
        if (devisePaiement != deviseEcheance) {
          const double taux = TauxAujourdhui(devisePaiement, deviseEcheance);
          aDevise = Arrondi(aDevise.ToDouble() * taux);
        }
      }
      // 3. The link and the due date.
      if (a == ECurrency()) continue;
      if (!Lie(m_liens, e)) {
        std::vector<uint8_t> copie(e, e + ech.GetSizeBuffer());
        RecordPut<double>(copie.data(), E::kMontantRegle, std::min(a, reste).ToDouble());
        RecordPut<double>(copie.data(), E::kMontantRegleDevise, std::min(aDevise, resteDevise).ToDouble());
        if (m_liens.CreerLien(m_origine, p, copie.data(), false) < 0) return Echec(kMsgLienNonEcrit, e);
      }
      const ECurrency montant = Arrondi(LireAffPai(e, E::kMontant)), montantDevise = Arrondi(LireAffPai(e, E::kMontantDevise));
      RecordPut<double>(e, E::kMontantRegle, std::min(Arrondi(LireAffPai(e, E::kMontantRegle)) + a, montant).ToDouble());
      RecordPut<double>(e, E::kMontantRegleDevise,
                        std::min(Arrondi(LireAffPai(e, E::kMontantRegleDevise)) + aDevise, montantDevise).ToDouble());
      if (ech.Update(pos) < 0) return Echec(kMsgEcheanceNonEcrite, e);
      // 4. The payment follows its due date.
      if (!Lie(m_liens, e)) return Echec(kMsgLienNonEcrit, e);
      const auto* l = static_cast<const uint8_t*>(m_liens.GetBuffer());
      RecordPut<int32_t>(p, P::kNumLettrage, numero);
      RecordPut<double>(p, P::kMontantAffecte,
                        (Arrondi(LireAffPai(p, P::kMontantAffecte)) + Arrondi(LireAffPai(l, L::kMontant))).ToDouble());
      RecordPut<double>(p, P::kMontantAffecteDevise,
                        (Arrondi(LireAffPai(p, P::kMontantAffecteDevise)) + Arrondi(LireAffPai(l, L::kMontantDevise)))
                            .ToDouble());
      if (!EcrirePaiement()) return EchecPaiement();
      ++r.nombre;
    }
    return r;
  });
}

CAffectationPaiement::Resultat CAffectationPaiement::Depointer(const std::vector<long>& selection) {
  if (selection.empty()) return {};
  CGEcheance ech;
  ech.SetReadLinks(false);
  // The right list as the command finds it: a group's members are those.
  const std::vector<long> droite = PositionsDroite();
  return Commande([&]() -> Resultat {
    Resultat r;
    uint8_t* p = m_paiement.data();
    const uint8_t type = TypeFacture();
    // A group member: what this payment gave it goes back.
    const auto libererMembre = [&](long pos, uint8_t* e) -> bool {
      if (m_avecPaiement && Lie(m_liens, e)) {
        const auto* l = static_cast<const uint8_t*>(m_liens.GetBuffer());
        const ECurrency regle = Arrondi(LireAffPai(e, E::kMontantRegle)),
                        regleDevise = Arrondi(LireAffPai(e, E::kMontantRegleDevise));
        const ECurrency reste = Arrondi(regle - std::min(regle, Arrondi(LireAffPai(l, L::kMontant))));
        const ECurrency resteDevise = Arrondi(regleDevise - std::min(regleDevise, Arrondi(LireAffPai(l, L::kMontantDevise))));
        RecordPut<double>(e, E::kMontantRegle, reste.ToDouble());
        RecordPut<double>(e, E::kMontantRegleDevise, resteDevise.ToDouble());
        if (reste == ECurrency()) RecordPut<int32_t>(e, E::kNumLettrage, 0);
        if (!m_liens.DeleteOne()) return false;
      } else {
        RecordPut<int32_t>(e, E::kNumLettrage, 0);
        RecordPut<double>(e, E::kMontantRegle, 0.0);
        RecordPut<double>(e, E::kMontantRegleDevise, 0.0);
      }
      return ech.Update(pos) >= 0;
    };
    int32_t dernierGroupe = 0;
    bool dernierMembre = false;
    for (long pos : selection) {
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      const int32_t numero = NumeroAffPai(e, E::kNumLettrage);
      dernierMembre = numero < 0;
      if (numero < 0) {
        dernierGroupe = numero;
        if (!libererMembre(pos, e)) return Echec(kMsgEcheanceNonEcrite, e);
        ++r.nombre;
        continue;
      }
      // 1-2. The payment gives its allocation back, and its link goes.
      if (m_avecPaiement) {
        RecordPut<double>(p, P::kMontantAffecte, 0.0);
        RecordPut<double>(p, P::kMontantAffecteDevise, 0.0);
        if (Lie(m_liens, e) && !m_liens.DeleteOne()) return Echec(kMsgLienNonEcrit, e);
        RecordPut<int32_t>(p, P::kNumLettrage, 0);
        if (!EcrirePaiement()) return EchecPaiement();
      }
      // 3. The due date is open again in full.
      RecordPut<int32_t>(e, E::kNumLettrage, 0);
      RecordPut<double>(e, E::kMontantRegle, 0.0);
      RecordPut<double>(e, E::kMontantRegleDevise, 0.0);
      if (ech.Update(pos) < 0) return Echec(kMsgEcheanceNonEcrite, e);
      const std::vector<uint8_t> echeance(e, e + ech.GetSizeBuffer());
      // 4. The payment's allocation from the links it keeps: their amounts.
      if (m_avecPaiement) {
        CEchLink liens;
        liens.SetReadLinks(false);
        CGEcheance autre;
        autre.SetReadLinks(false);
        ECurrency affecte, affecteDevise;
        int32_t numeroPaiement = 0;
        for (long lp = liens.GetFirstLienPaiement(p); lp >= 0; lp = liens.GetNext()) {
          const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
          uint8_t cle[E::kTailleCle0] = {type};
          std::memcpy(cle + E::kPrefixePiece, l + L::kPrefixePiece, 4);
          std::memcpy(cle + E::kNumeroPiece, l + L::kNumeroPiece, 4);
          std::memcpy(cle + E::kNumEcheance, l + L::kNumEcheance, 4);
          std::memcpy(cle + E::kPosEcheance, l + L::kPosEcheance, 8);
          if (autre.GetEqual(E::kCleDocument, cle, sizeof cle) < 0) continue;
          affecte += Arrondi(LireAffPai(l, L::kMontant));
          affecteDevise += Arrondi(LireAffPai(l, L::kMontantDevise));
          numeroPaiement = NumeroAffPai(static_cast<const uint8_t*>(autre.GetBuffer()), E::kNumLettrage);
        }
        RecordPut<double>(p, P::kMontantAffecte, affecte.ToDouble());
        RecordPut<double>(p, P::kMontantAffecteDevise, affecteDevise.ToDouble());
        RecordPut<int32_t>(p, P::kNumLettrage, numeroPaiement);
        if (!EcrirePaiement()) return EchecPaiement();
      }
      // 5. The due date's allocation from its own remaining links.
      if (ech.RePos(pos) < 0) return Echec(kMsgEcheanceNonEcrite, echeance.data());
      e = static_cast<uint8_t*>(ech.GetBuffer());
      CEchLink liens;
      liens.SetReadLinks(false);
      CPaiement paiement;
      paiement.SetReadLinks(false);
      bool change = false;
      liens.SetKeyRangeEcheance(e);
      for (long lp = liens.GetFirst(L::kCleEcheance); lp >= 0;) {
        const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
        uint8_t cle[P::kTailleCleNumero] = {l[L::kOrigine]};
        std::memcpy(cle + 1, l + L::kCodeTiers, 11);
        std::memcpy(cle + 12, l + L::kNumPaiement, 12);
        if (paiement.GetEqual(P::kCleNumero, cle, sizeof cle) < 0) {
          lp = liens.GetNext();
          continue;
        }
        const int32_t n = NumeroAffPai(static_cast<const uint8_t*>(paiement.GetBuffer()), P::kNumLettrage);
        if (n == 0) {
          if (!liens.DeleteOne(lp)) return Echec(kMsgLienNonEcrit, e);
          lp = liens.GetFirst(L::kCleEcheance);
          continue;
        }
        RecordPut<double>(e, E::kMontantRegle,
                          (Arrondi(LireAffPai(e, E::kMontantRegle)) + Arrondi(LireAffPai(l, L::kMontant))).ToDouble());
        RecordPut<double>(e, E::kMontantRegleDevise,
                          (Arrondi(LireAffPai(e, E::kMontantRegleDevise)) + Arrondi(LireAffPai(l, L::kMontantDevise)))
                              .ToDouble());
        RecordPut<int32_t>(e, E::kNumLettrage, n);
        change = true;
        lp = liens.GetNext();
      }
      if (change && ech.Update(pos) < 0) return Echec(kMsgEcheanceNonEcrite, e);
      ++r.nombre;
    }
    // 3. The rest of the last line's group goes with it.
    if (dernierMembre && dernierGroupe < 0) {
      for (long pos : droite) {
        if (ech.RePos(pos) < 0) continue;
        auto* e = static_cast<uint8_t*>(ech.GetBuffer());
        if (NumeroAffPai(e, E::kNumLettrage) != dernierGroupe) continue;
        if (!libererMembre(pos, e)) return Echec(kMsgEcheanceNonEcrite, e);
      }
      if (m_avecPaiement && NumeroAffPai(p, P::kNumLettrage) < 0) {
        RecordPut<int32_t>(p, P::kNumLettrage, 0);
        RecordPut<double>(p, P::kMontantAffecte, 0.0);
        RecordPut<double>(p, P::kMontantAffecteDevise, 0.0);
        if (!EcrirePaiement()) return EchecPaiement();
      }
    }
    return r;
  });
}

CAffectationPaiement::Resultat CAffectationPaiement::Ignorer(const std::vector<long>& positions, bool toutes) {
  std::vector<long> cibles = positions;
  if (cibles.empty() && toutes) cibles = ListeGauche();
  if (cibles.empty()) return {};
  SansMajPieces sansPieces;
  CGEcheance ech;
  ech.SetReadLinks(false);
  return Commande([&]() -> Resultat {
    Resultat r;
    for (long pos : cibles) {
      if (ech.RePos(pos) < 0) continue;
      auto* e = static_cast<uint8_t*>(ech.GetBuffer());
      uint8_t& ignore = e[dict::GEcheance::Ignore.offset];
      ignore = ignore ? 0 : 1;
      if (ech.Update(pos) < 0) return Echec(kMsgEcheanceNonEcrite, e);
      ++r.nombre;
    }
    return r;
  });
}

CAffectationPaiement::Resultat CAffectationPaiement::ModifierDate(long position, const EDate& date) {
  CGEcheance ech;
  ech.SetReadLinks(false);
  return Commande([&]() -> Resultat {
    Resultat r;
    if (ech.RePos(position) < 0) return r;
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    RecordPut<EDate>(e, E::kDateEcheance, date);
    if (ech.Update(position) < 0) return Echec(kMsgEcheanceNonEcrite, e);
    r.nombre = 1;
    return r;
  });
}

CAffectationPaiement::Resultat CAffectationPaiement::ReparerLiens() {
  return Commande([&]() -> Resultat {
    Resultat r;
    CEchLink liens;
    liens.SetReadLinks(false);
    CPaiement paiement;
    paiement.SetReadLinks(false);
    uint8_t tiers[L::kTailleCleTiers] = {m_origine};
    std::strncpy(reinterpret_cast<char*>(tiers + 1), m_tiers.GetString(), L::kTailleCleTiers - 2);
    liens.SetKeyRange(L::kCleLien, tiers, sizeof tiers, nullptr, 0);
    std::vector<long> perimes;
    for (long lp = liens.GetFirst(L::kCleLien); lp >= 0; lp = liens.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
      uint8_t cle[P::kTailleCleNumero] = {l[L::kOrigine]};
      std::memcpy(cle + 1, l + L::kCodeTiers, 11);
      std::memcpy(cle + 12, l + L::kNumPaiement, 12);
      if (paiement.GetEqual(P::kCleNumero, cle, sizeof cle) >= 0 &&
          NumeroAffPai(static_cast<const uint8_t*>(paiement.GetBuffer()), P::kNumLettrage) == 0)
        perimes.push_back(lp);
    }
    for (long lp : perimes) {
      if (!liens.DeleteOne(lp)) {
        r.ok = false;
        r.message = Texte(kMsgTransaction);
        return r;
      }
      ++r.nombre;
    }
    return r;
  });
}
