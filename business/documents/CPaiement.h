#pragma once
// CPaiement: the payments: every amount received from a customer, paid to
// a supplier or taken at a register, in any nature. A payment belongs to a
// party and is numbered within the party and its origin kind (sales,
// register, purchase); it may name the document it pays and carry a
// down-payment invoice. Payments settle due dates through the link table
// (CEchLink). The table adds the numbering, the creation stamp, the search
// of the due date a payment settles, the allocation to a due date, the
// deletion of the down-payment invoice with its payment and the computed
// display fields. User-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Paiement.h"
#include "dict/PaiementID.h"
#include "framework/orvasse/EDate.h"

class CDevises;
class CEchLink;
class CGEcheance;
class CMvtCaisse;
class CPiece;
class QWidget;

class CPaiement : public GDataTable {
 public:
  static constexpr int kTableId = dict::Paiement::kTableId;
  static constexpr int kTailleRecord = dict::Paiement::ResteAAffecter.offset;  // stored; the rest is computed

  static constexpr int kCodeTiers = dict::Paiement::CodeTiers.offset;
  static constexpr int kTailleCodeTiers = dict::Paiement::CodeTiers.width;
  static constexpr int kNumPaiement = dict::Paiement::NumPaiement.offset;  // int32
  static constexpr int kPosPaiement = dict::Paiement::PosPaiement.offset;  // double
  static constexpr int kCodeModeRegl = dict::Paiement::CodeModeRegl.offset;
  static constexpr int kTailleCodeModeRegl = dict::Paiement::CodeModeRegl.width;
  static constexpr int kNumLettrage = dict::Paiement::NumLettrage.offset;  // int32
  static constexpr int kDatePaiement = dict::Paiement::DatePaiement.offset;
  static constexpr int kTypePiece = dict::Paiement::TypePiece.offset;
  static constexpr int kPrefixePiece = dict::Paiement::PrefixePiece.offset;
  static constexpr int kTaillePrefixe = dict::Paiement::PrefixePiece.width;
  static constexpr int kNumeroPiece = dict::Paiement::NumeroPiece.offset;  // int32
  static constexpr int kMontant = dict::Paiement::Montant.offset;
  static constexpr int kMontantDevise = dict::Paiement::MontantDevise.offset;
  static constexpr int kBIC = dict::Paiement::BIC.offset;
  static constexpr int kIBAN = dict::Paiement::IBAN.offset;
  static constexpr int kRemisEnBanque = dict::Paiement::RemisEnBanque.offset;
  static constexpr int kLibelle = dict::Paiement::Libelle2.offset;
  static constexpr int kTailleLibelle = dict::Paiement::Libelle2.width;
  static constexpr int kMontantAffecte = dict::Paiement::AffecteAlready.offset;
  static constexpr int kMontantAffecteDevise = dict::Paiement::MontantAffecteDevise.offset;
  static constexpr int kHeureCreation = dict::Paiement::HeureCreation.offset;
  static constexpr int kOrigine = dict::Paiement::Origine.offset;
  static constexpr int kCodeDevise = dict::Paiement::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::Paiement::CodeDevise.width;
  static constexpr int kTaux = dict::Paiement::Taux.offset;
  static constexpr int kIdPaiement = dict::Paiement::IdPaiement.offset;  // int32
  static constexpr int kAvecFactureAcompte = dict::Paiement::AvecFactureAcompte.offset;
  static constexpr int kPrefixeAcompte = dict::Paiement::PrefixeAcompte.offset;
  static constexpr int kNumeroAcompte = dict::Paiement::NumeroAcompte.offset;  // int32
  static constexpr int kTauxTVAAcompte = dict::Paiement::TauxTVAAcompte.offset;
  static constexpr int kCodeTVAAcompte = dict::Paiement::CodeTVAAcompte.offset;
  static constexpr int kNature = dict::Paiement::Nature.offset;
  static constexpr int kRemboursement2 = dict::Paiement::Remboursement2.offset;
  static constexpr int kDateEcheance = dict::Paiement::DateEcheance.offset;
  static constexpr int kRemboursement = dict::Paiement::Remboursement.offset;
  // Computed fields.
  static constexpr int kResteAAffecter = dict::Paiement::ResteAAffecter.offset;
  static constexpr int kResteAAffecterDevise = dict::Paiement::ResteAAffecterDevise.offset;
  static constexpr int kMontantTexte = dict::Paiement::Montant2.offset;
  static constexpr int kMontantDeviseTexte = dict::Paiement::MontantDevise2.offset;
  static constexpr int kTailleMontantTexte = dict::Paiement::MontantDevise2.width;
  static constexpr int kTVAAcompte = dict::Paiement::TVAAcompte.offset;
  static constexpr int kHTAcompte = dict::Paiement::HTAcompte.offset;
  static constexpr int kMontantDeviseSociete = dict::Paiement::MontantDevise3.offset;
  static constexpr int kMontantAffecteDeviseSociete = dict::Paiement::MontantAffecteDevise2.offset;
  static constexpr int kResteAAffecterDeviseSociete = dict::Paiement::ResteAAffecterDevise2.offset;
  static constexpr int kMontantLettres = dict::Paiement::Montant3.offset;
  static constexpr int kTailleMontantLettres = dict::Paiement::Montant3.width;
  static constexpr int kLibelleNature = dict::Paiement::LibelleNature.offset;
  // The nature of the payment that records a cash movement.
  static constexpr uint8_t kNatureMvtCaisse = 17;
  static constexpr int kTailleLibelleNature = dict::Paiement::LibelleNature.width;
  static constexpr int kMontantLettres1 = dict::Paiement::MontantLignePremier.offset;
  static constexpr int kMontantLettres2 = dict::Paiement::MontantLigneSecond.offset;
  static constexpr int kTailleLigneLettres = dict::Paiement::MontantLigneSecond.width;
  static constexpr int kCodeBanqueIBAN = dict::Paiement::CodeBanqueIBAN.offset;
  static constexpr int kCodeGuichetIBAN = dict::Paiement::CodeGuichetIBAN.offset;
  static constexpr int kTailleCodeIBAN = dict::Paiement::CodeBanqueIBAN.width;
  static constexpr int kNumeroCompteIBAN = dict::Paiement::NumeroCompteIBAN.offset;
  static constexpr int kTailleCompteIBAN = dict::Paiement::NumeroCompteIBAN.width;
  static constexpr int kCleIBAN = dict::Paiement::CleCompteIBAN.offset;
  static constexpr int kTailleCleIBAN = dict::Paiement::CleCompteIBAN.width;
  static constexpr int kIBANTexte = dict::Paiement::ImprimeIBAN.offset;
  static constexpr int kTailleIBANTexte = dict::Paiement::ImprimeIBAN.width;
  static constexpr int kBICTexte = dict::Paiement::BIC2.offset;
  static constexpr int kTailleBICTexte = dict::Paiement::BIC2.width;
  static constexpr int kCodeCaisse = dict::Paiement::PrefixeTicketCodeCaisse.offset;
  static constexpr int kTailleCodeCaisse = dict::Paiement::PrefixeTicketCodeCaisse.width;

  // Keys.
  static constexpr int kCleDocument = 0;  // origin kind, document identity (10 bytes)
  static constexpr int kTailleCleDocument = 10;
  static constexpr int kCleNumero = 3;  // origin kind, party, number, order value
  static constexpr int kTailleCleNumero = dict::Paiement::Key3.length;
  static constexpr int kCleModeRegl = 10;  // origin kind, payment mode (8 bytes)
  static constexpr int kTailleCleModeRegl = dict::Paiement::Key10.length;
  static constexpr int kCleTicket = 16;  // 24, nature, remitted, refund mark

  enum Origine : uint8_t { origineVente = 0, origineCaisse = 1, origineAchat = 2 };

  static constexpr unsigned kFactureAcompteSupprimee = 7080;
  static constexpr unsigned kAcomptesMisAJour = 7081;
  static constexpr char kEvenementAcompte[] = "DAC";

  CPaiement();
  ~CPaiement() override;

  // Dated today, rate 1.
  void InitBuffer() override;
  // Numbers the payment in the buffer: the last number of its party and
  // origin kind + 1, 2 for the first one; the order value the largest
  // double. `temporaire`: searched in a temporary table.
  void InitNumeroPaiement(bool temporaire);
  // Stamps the creation time, lets the engine give the payment id and
  // finds the due date the payment settles. The position, or -1.
  long Insert() override;
  // Insert, then with `majAcompte` the payment id into its down-payment
  // invoice, in one transaction. The position, or -1 with nothing written.
  long InsererPaiement(bool majAcompte);
  long Update(long position = -1) override;
  // Deletes the payment and, when it carries a down-payment invoice, that
  // invoice too, giving the down payment back to the orders and delivery
  // notes it was booked on: all of it or nothing, in one transaction. False
  // with nothing deleted for a remitted payment that carries a down-payment
  // invoice, and when the invoice cannot be deleted.
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;

  // Finds the due date the payment settles (DateEcheance, its currency and
  // the position of its link); without `forcer`, only when the matching
  // number changed since the last CalcExtensions.
  void RechercherEcheance(bool forcer);
  // Allocates the payment in the buffer to the current due date of
  // `echeances`; with `reprendrePiece` the payment takes the due date's
  // document. False when the due date cannot be updated. `sansLien`: the
  // payment has no link yet (not yet written, numbered after every payment
  // of its party): its link is made without being asked for first, and is
  // known to be its only one.
  bool AffecterEcheance(CGEcheance& echeances, bool reprendrePiece, bool sansLien = false);
  // Gives the payment at `ancienne` a new number at the end of its party:
  // the new record is written and the old one deleted in one transaction.
  // The new position, or -1 with nothing changed.
  long Renumeroter(long ancienne, bool majAcompte);
  // Writes the payment id of the buffer into its down-payment invoice.
  // True when there is nothing to write or it was written.
  bool MajFactureAcompte();
  // For every payment of the document of `pieces`: MajFactureAcompte.
  bool MajFacturesAcompte(CPiece& pieces);
  // A payment of the current range carries a down-payment invoice and was
  // remitted.
  bool ExisteAcompteBloque();
  // The prefix and number (8 bytes) of the down-payment invoice of each
  // payment of the current range that carries one.
  void ListerFacturesAcompte(std::vector<std::vector<uint8_t>>& liste);
  // The first ticket payment (key 16 on 24, cheque, not remitted, `flag`)
  // of party `codeTiers` (case aside) and of that amount: its position, or
  // -1.
  long RechercherPaiementTicket(double montant, const char* codeTiers, uint8_t flag);
  // The customer's own cheque that a negative cheque of `montant` gives
  // back: the first ticket cheque of `codeClient` and of that amount that
  // is not remitted and whose given-back mark is `restitue`. Unless
  // `silencieux` the cashier is asked (7346, `devise` the currency symbol,
  // over `parent`): No gives -1. Its position, or -1 when none matches.
  long ChercherChequeARestituer(double montant, const char* codeClient, const Chaine& devise, bool silencieux,
                                uint8_t restitue, QWidget* parent);
  static constexpr unsigned kMsgRestituerCheque = 7346;

  // The down-payment invoice of the buffer deleted and its effects on the
  // documents it came from undone. False when it could not be deleted.
  bool SupprimerFactureAcompte();

  // Whether a sales or purchase payment uses payment mode `code`.
  static bool UtiliseModeRegl(const Chaine& code);

  bool IsSansCascade() const { return m_sansCascade; }
  void SetSansCascade(bool on) { m_sansCascade = on; }
  void SetMajEcheanceAuCalcul(bool on) { m_majEcheanceAuCalcul = on; }
  const char* GetCacheDeviseEcheance() const { return m_cacheDeviseEcheance; }
  long GetPosLien() const { return m_posLien; }

 protected:
  struct Temporaire {};
  explicit CPaiement(Temporaire);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  bool AvecFactureAcompte() const;
  void EffacerCacheEcheance();
  // After an allocation, what the search of the due date would find when
  // it can only be that due date; the next search of the same payment at
  // the same matching number takes it instead of walking the party's due
  // dates (which made a run of allocations cost the square of their count).
  // `seulLien`: the link at `posLien` is known to be the payment's only one.
  void NoterEcheanceAffectee(CEchLink& liens, const uint8_t* echeance, long posLien, bool seulLien = false);
  bool ReprendreEcheanceAffectee();
  static void IdentiteAffectation(const uint8_t* paiement, uint8_t* identite);

  bool m_majEcheanceAuCalcul = false;
  char m_cacheDeviseEcheance[10] = {};
  long m_posLien = -1;
  bool m_sansCascade = false;
  int32_t m_dernierLettrage = 0;
  static constexpr int kTailleIdentiteAffectation = 1 + kTailleCodeTiers + 4 + 8 + 9 + 4;
  struct EcheanceAffectee {
    bool valide = false;
    uint8_t identite[kTailleIdentiteAffectation] = {};
    EDate date;
    char devise[10] = {};
    long posLien = -1;
  } m_affectee;
  std::unique_ptr<CDevises> m_devises;
  // The natures' labels, loaded at the first payment of each.
  std::map<uint8_t, Chaine> m_libellesNature;
  // Opened by the first cash-movement payment computed.
  std::unique_ptr<CMvtCaisse> m_mvtCaisse;
  // The links AffecterEcheance writes: kept, since a run allocates many.
  std::unique_ptr<CEchLink> m_liensAffectation;
  // The search of InitNumeroPaiement in the dossier's payments, on the
  // stored records alone (it needs their numbers): kept, since a run
  // numbers many.
  std::unique_ptr<GDataTable> m_numerotation;
};

// The same table on a temporary file, without the down-payment cascade.
class CPaiementTemp : public CPaiement {
 public:
  CPaiementTemp() : CPaiement(Temporaire{}) {}
};

// CPaiementID: the identities of invoice payments, one record each.
class CPaiementID : public GDataTable {
 public:
  static constexpr int kTableId = dict::PaiementID::kTableId;
  static constexpr int kIdentite = dict::PaiementID::IdentRegl.offset;
  static constexpr int kTailleIdentite = dict::PaiementID::IdentRegl.width;
  static constexpr int kCleIdentite = 1;

  CPaiementID();
  // Registers the identity of the payment record `paiement` unless it is
  // already. False when the insertion fails.
  bool Enregistrer(const uint8_t* paiement);
  // The position of the identity of `paiement`, or -1.
  long Rechercher(const uint8_t* paiement);
  // Deletes that identity: the delete's result, -1 when not registered.
  long Supprimer(const uint8_t* paiement);

  // Type, prefix and number of the document, payment number, order value,
  // party code.
  static void Identite(const uint8_t* paiement, uint8_t (&identite)[kTailleIdentite]);
};
