#pragma once
// CAffectationPaiement: the allocation of one payment of a customer or a
// supplier to the due dates of the same party, without a window. It keeps
// the two lists of the allocation window (the party's open due dates, and
// the due dates allocated to the payment or grouped with them), their
// totals and what may be done, and runs the window's commands: allocate,
// group, deallocate, ignore, change a due date and repair stale links.
//
// Amounts are worked out as exact amounts (ECurrency) rounded to the
// dossier's amount decimals, and stored as the tables store them. Every
// command is one transaction, taken under the party's record lock (waited
// for a fixed time): it writes all of its records or none, and a refusal
// names the record that failed. Reading the lists writes nothing.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "base/ECurrency.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "base/StringText.h"
#include "business/payments/VerrouTiers.h"
#include "framework/orvasse/EDate.h"

class CAffectationPaiement;
class CDevises;

// The due dates of the left list: the party's open due dates in the
// documents' currency that this payment does not settle yet.
class CGEcheanceNonAffect : public CGEcheance {
 public:
  explicit CGEcheanceNonAffect(const CAffectationPaiement* owner) : m_owner(owner) {}
  bool IsInFilter() override;
  // The rule reads stored fields only.
  bool ExtensionsSkippable() const override { return true; }

 private:
  const CAffectationPaiement* m_owner;
};

// The due dates of the right list: those the payment settles, and the
// members of their groups. They are few beside the party's due dates: the
// walks go through the positions the engine found from the payment's
// links and the party's group numbers, in the order of key 1, rather
// than through every due date of the party.
class CGEcheanceAffect : public CGEcheance {
 public:
  explicit CGEcheanceAffect(const CAffectationPaiement* owner) : m_owner(owner) {}
  bool IsInFilter() override;
  bool ExtensionsSkippable() const override { return true; }
  void SetPositions(std::vector<long> positions) { m_positions = std::move(positions); }
  using CGEcheance::GetFirst;
  using CGEcheance::GetLast;
  long GetFirst() override;
  long GetNext() override;
  long GetLast() override;
  long GetPrevious() override;

 private:
  // The record at m_index read, moving by `pas` past those gone; -1 (end
  // of file) past either end.
  long Lire(int pas);
  const CAffectationPaiement* m_owner;
  std::vector<long> m_positions;
  long m_index = -1;
};

class CAffectationPaiement {
 public:
  // Party kinds.
  static constexpr uint8_t kClient = 0, kFournisseur = 2;
  // How long a command waits for the party's record held elsewhere.
  static constexpr int kAttenteVerrouMs = 3000;

  // Messages.
  static constexpr unsigned kMsgTiersVerrouille = 29500;   // "%s" party code
  static constexpr unsigned kMsgEcheanceNonEcrite = 29501;  // document caption, due-date number
  static constexpr unsigned kMsgPaiementNonEcrit = 29502;   // payment number
  static constexpr unsigned kMsgLienNonEcrit = 29503;       // document caption, due-date number
  static constexpr unsigned kMsgTransaction = 29504;
  static constexpr unsigned kMsgLiensRepares = 29505;       // count

  // The outcome of a command: ok, or the message that says what failed.
  struct Resultat {
    bool ok = true;
    Chaine message;
    int nombre = 0;  // records changed (repair: links deleted)
    explicit operator bool() const { return ok; }
  };

  // The totals of the window and what may be done.
  struct Totaux {
    ECurrency totalEchu;       // "Total échu "
    ECurrency selection;       // "Echéances pointées "
    ECurrency totalPointe;     // "Total pointé "
    ECurrency restePointer;    // "Reste à pointer "
    ECurrency resteAffectees;  // remaining amount of the right list
    int32_t numeroReporte = 0;
    bool peutPointer = false;    // eligible
    bool pointerActif = false;   // "&Pointer"
    bool peutDepointer = false;  // "&Dépointer"
  };

  // `origine`: kClient or kFournisseur; `devisePieces`: the documents'
  // currency of the view (empty: the company's).
  CAffectationPaiement(uint8_t origine, const Chaine& codeTiers, const Chaine& devisePieces);
  ~CAffectationPaiement();
  // The wait for the party's lock (kAttenteVerrouMs unless set).
  void SetAttenteVerrou(int ms) { m_attenteMs = ms; }
  CAffectationPaiement(const CAffectationPaiement&) = delete;
  CAffectationPaiement& operator=(const CAffectationPaiement&) = delete;

  // The payment at `position` of the payments table (-1: none). False
  // when it cannot be read (the window then has no payment).
  bool ChargerPaiement(long position);
  bool AvecPaiement() const { return m_avecPaiement; }
  // The period of the left list (customers only; suppliers list all).
  void SetPeriode(const EDate& du, const EDate& au);
  const EDate& GetDu() const { return m_du; }
  const EDate& GetAu() const { return m_au; }
  // The left list also passes ignored due dates (the restoring of a
  // period reaches what the ignoring of it set).
  void SetAvecIgnorees(bool on) { m_avecIgnorees = on; }
  // The key ranges of both lists applied again.
  void AppliquerPlages();

  CGEcheanceNonAffect& Gauche() { return *m_gauche; }
  CGEcheanceAffect& Droite() { return *m_droite; }
  CPaiement& Paiement() { return m_paiements; }
  const uint8_t* PaiementRecord() const { return m_paiement.data(); }
  uint8_t GetOrigine() const { return m_origine; }
  const Chaine& GetTiers() const { return m_tiers; }
  const Chaine& GetDevisePieces() const { return m_devise; }
  // Attached to an existing document; locked (remitted and allocated or
  // attached, or attached).
  bool IsAttache() const { return m_attache; }
  bool IsBloque() const { return m_bloque; }
  // The payment names a document (type, prefix or number).
  bool IsLiePiece() const;

  // The positions of the two lists, read through their rules.
  std::vector<long> ListeGauche();
  std::vector<long> ListeDroite();

  // Total due and the carried number, from the whole left list.
  void CalculerTotalEchu();
  // The totals for the lines selected in each list (positions, in
  // selection order).
  void RafraichirTotaux(const std::vector<long>& selectionGauche, const std::vector<long>& selectionDroite);
  const Totaux& GetTotaux() const { return m_totaux; }

  // "&Pointer" on the left list's selected due dates.
  Resultat Pointer(const std::vector<long>& selection);
  // "&Dépointer" on the right list's selected due dates.
  Resultat Depointer(const std::vector<long>& selection);
  // Marks the due dates (left-list positions) ignored; every line of the
  // left list when `positions` is empty and `toutes`.
  Resultat Ignorer(const std::vector<long>& positions, bool toutes);
  // A new due date for the due date at `position`.
  Resultat ModifierDate(long position, const EDate& date);
  // Deletes the party's links that name a payment that has no allocation
  // number (stale links), in one transaction: their count in `nombre`.
  Resultat ReparerLiens();

  // The command `travail` (answering a Resultat) under the party's lock,
  // in one transaction: rolled back unless it answers ok.
  template <typename Travail>
  Resultat Commande(Travail&& travail);

  // The caption of the due date's document (prefix and number).
  static Chaine LibellePiece(const uint8_t* echeance);

 private:
  friend class CGEcheanceNonAffect;
  friend class CGEcheanceAffect;

  uint8_t TypeFacture() const;
  bool EstDuCote(uint8_t typePiece) const;
  // The exact link between the payment and the due date exists (read with
  // `liens`, whose buffer then holds it).
  bool Lie(CEchLink& liens, const uint8_t* echeance) const;
  // The positions of the right list, found from the payment's links and
  // the party's group numbers, in the order of key 1.
  std::vector<long> PositionsDroite();
  // The payment's links, known by the due dates they name (the lists'
  // rules test them for every due date); read again at each load, each
  // refresh and after each command.
  void ChargerLiens();
  bool LieConnu(const uint8_t* echeance) const;
  static std::string CleLien(const uint8_t* codeTiers, const uint8_t* identite);
  // The right list's steps 3 and 4 for the due date.
  bool PasseDroite(CEchLink& liens, const uint8_t* echeance) const;
  ECurrency Arrondi(double montant) const;
  ECurrency Arrondi(ECurrency montant) const;
  Resultat Echec(unsigned id, const uint8_t* echeance) const;
  Resultat EchecPaiement() const;
  Chaine MessageTiersVerrouille() const;
  // Reads the payment again into the buffer and the copy.
  bool RelirePaiement();
  bool EcrirePaiement();
  double TauxAujourdhui(const Chaine& de, const Chaine& vers);

  uint8_t m_origine;
  Chaine m_tiers, m_devise;
  EDate m_du, m_au;
  CPaiement m_paiements;
  std::vector<uint8_t> m_paiement;
  long m_posPaiement = -1;
  bool m_avecPaiement = false, m_attache = false, m_bloque = false;
  std::unique_ptr<CGEcheanceNonAffect> m_gauche;
  std::unique_ptr<CGEcheanceAffect> m_droite;
  mutable CEchLink m_liensLecture;
  CEchLink m_liens;
  std::unique_ptr<CDevises> m_devises;
  Totaux m_totaux;
  int m_decimales = 2;
  int m_attenteMs = kAttenteVerrouMs;
  bool m_avecIgnorees = false;
  std::set<std::string> m_liensConnus;
};

template <typename Travail>
inline CAffectationPaiement::Resultat CAffectationPaiement::Commande(Travail&& travail) {
  VerrouTiers verrou(m_origine == kFournisseur, m_tiers);
  if (!verrou.Prendre(m_attenteMs)) {
    Resultat r;
    r.ok = false;
    r.message = MessageTiersVerrouille();
    return r;
  }
  const std::vector<uint8_t> avant = m_paiement;
  if (!m_liens.StartTransaction()) {
    Resultat r;
    r.ok = false;
    r.message = Texte(kMsgTransaction);
    return r;
  }
  Resultat r = travail();
  if (r.ok && !m_liens.CloseTransaction()) {
    r.ok = false;
    r.message = Texte(kMsgTransaction);
  } else if (!r.ok) {
    m_liens.AbortTransaction();
  }
  if (!r.ok) m_paiement = avant;
  ChargerLiens();
  return r;
}

