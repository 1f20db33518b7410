#pragma once
// CReservArt: the article reservations taken at the register. A ticket line
// of kind 4 reserves an article for a customer; a later ticket collects it.
// One record per reserved line: who, what, how much, the reserving and the
// collecting ticket, and whether the customer was told of the arrival.
// CReservArtRappel: the reservations seen by the arrival-notice list, which
// finds each customer's address and sends one notice per customer.
// User-interface thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ReservArt.h"

class EDataTable;
struct EMailSettings;

class CReservArt : public GDataTable {
 public:
  static constexpr int kTableId = dict::ReservArt::kTableId;
  // Record layout.
  static constexpr int kCodeTiers = dict::ReservArt::CodeTiers.offset;
  static constexpr int kTailleCodeTiers = dict::ReservArt::CodeTiers.width;
  static constexpr int kCodeArticle = dict::ReservArt::CodeArticle.offset;
  static constexpr int kTailleCodeArticle = dict::ReservArt::CodeArticle.width;
  static constexpr int kTexte = dict::ReservArt::Texte.offset;
  static constexpr int kTailleTexte = dict::ReservArt::Texte.width;
  static constexpr int kQuantite = dict::ReservArt::Quantite.offset;
  static constexpr int kMontantTTC = dict::ReservArt::MontantTTC.offset;
  static constexpr int kMontantReference = dict::ReservArt::MontantReference.offset;
  static constexpr int kDateReservation = dict::ReservArt::DateReservation.offset;
  static constexpr int kDateLivraison = dict::ReservArt::DateLivraison.offset;
  static constexpr int kPrefixeTicket = dict::ReservArt::PrefixeTicket.offset;
  static constexpr int kTaillePrefixe = dict::ReservArt::PrefixeTicket.width;
  static constexpr int kNumeroTicket = dict::ReservArt::NumeroTicket.offset;  // int32
  static constexpr int kPrefixeRetrait = dict::ReservArt::PrefixeRetrait.offset;
  static constexpr int kNumeroRetrait = dict::ReservArt::NumeroRetrait.offset;  // int32
  static constexpr int kMontantHTNet = dict::ReservArt::MontantHTNet.offset;
  static constexpr int kMontantHT = dict::ReservArt::MontantHT.offset;
  static constexpr int kAvisMail = dict::ReservArt::AvisMail.offset;
  static constexpr int kAvisSMS = dict::ReservArt::AvisSMS.offset;
  static constexpr int kLibelleAvisMail = dict::ReservArt::LibelleCalc.offset;  // computed
  static constexpr int kLibelleAvisSMS = dict::ReservArt::LibelleCalc2.offset;  // computed
  static constexpr int kTailleLibelle = dict::ReservArt::LibelleCalc2.width;
  // Keys: customer + ticket + article (36 bytes), ticket, collecting ticket.
  static constexpr int kCleClient = 0;
  static constexpr int kTailleCleClient = dict::ReservArt::Key0.length;
  static constexpr int kCleTicket = 1;
  static constexpr int kCleRetrait = 2;
  static constexpr int kTailleCleTicket = dict::ReservArt::Key1.length;
  // Notice states.
  enum : uint8_t { avisAucun = 0, avisAutomatique = 1, avisEffectue = 2 };
  // "Aucun", "Automatiser", "Effectuer".
  static constexpr unsigned kTexteAucun = 4662, kTexteAutomatiser = 7398, kTexteEffectuer = 7399;

  // Opened with only the open reservations listed.
  CReservArt();

  // Only the open reservations (no collecting ticket) are listed while set;
  // it also limits key 2 to the reservations without a collecting ticket.
  void SetOuvertesSeulement(bool on);
  bool IsOuvertesSeulement() const { return m_ouvertesSeulement != 0; }
  bool IsInFilter() override;
  // The labels of the two notice states.
  void CalcExtensions() override;

  // A reservation for the ticket line `ligne` (a whole line buffer). False
  // when it could not be written, or, in the register program, for a line
  // of no customer or of the register's default customer.
  bool CreerReservation(const uint8_t* ligne);
  // The first open reservation of the line's customer and article, made by
  // any ticket, of the line's quantity whose reference amount is the line's amount incl. tax
  // takes the line's ticket as its collecting ticket. False when none does.
  bool SolderReservation(const uint8_t* ligne);
  // For a ticket line of kind 4: the amounts excl. tax (plain and net) of
  // its reservation, looked for on the line's own ticket, then among the
  // open ones. False (both amounts 0) when there is none.
  bool TrouverReservation(const uint8_t* ligne, double& montantHT, double& montantHTNet);
  // For a ticket component (a whole component buffer) of kind 4 whose
  // parent line has a reservation: the amounts excl. tax (plain and net) of
  // the matching component of the reserving ticket, computed with that
  // ticket's rates. False (both 0) when there is none.
  bool TrouverReservationComposant(const uint8_t* composant, double& montantHT, double& montantHTNet);
  // The amounts excl. tax (plain and net) of the reservation that a ticket
  // line of kind 4 (`composant`: a component line) stands for, as its
  // margins and the stock effect count them; both 0 for any other line,
  // without a reservation, or when asked from the records a reservation
  // look-up reads (their margins are not what it reads).
  struct Montants {
    double ht = 0, net = 0;
  };
  static Montants MontantsReservation(const uint8_t* record, bool composant);
  // Deletes the reservations the ticket made and reopens those it
  // collected, in one transaction. False when a write failed (nothing is
  // changed then).
  bool AnnulerTicket(const char* prefixe, int32_t numero);
  // True when the ticket made at least one reservation.
  bool ExisteReservations(const char* prefixe, int32_t numero);

 protected:
  uint8_t* Record() { return static_cast<uint8_t*>(GetBuffer()); }
  // The register program takes no reservation for a line without a
  // customer or of its default customer.
  static bool IsClientIgnore(const uint8_t* ligne);
  // Key 0 value of (customer, ticket, article).
  static std::string CleClient(const char* client, const char* prefixe, int32_t numero, const char* article);
  static std::string CleTicket(const char* prefixe, int32_t numero);
  // Key 0 limited to the line's customer, whatever the reserving ticket.
  void SetRangeClient(const uint8_t* ligne);
  // The first record of the current range of the line's article matching
  // its quantity and amount incl. tax; -1 when none.
  long ChercherCorrespondance(const uint8_t* ligne);

 private:
  uint8_t m_ouvertesSeulement = 0;
};

class CReservArtRappel : public CReservArt {
 public:
  CReservArtRappel() = default;

  // The address of the current reservation's customer: the e-mail (or,
  // without `mail`, the mobile number) of the main billing contact, else of
  // the first of its other contacts, in key order, that has one. `contacts`
  // may be null: a table is then opened for the call.
  Chaine AdresseAvis(bool mail, EDataTable* contacts = nullptr);
  // The notice for the reservations at `positions`: the first reservation
  // of each customer there that has an address gets it, then EnvoyerAvis.
  bool PreparerAvis(bool mail, const std::vector<long>& positions);
  // Sends one e-mail to every address of `avis` (position -> address), the
  // customers in blind copy. Only once the server accepted the message are
  // those reservations marked as notified, in one transaction. False when
  // there was nothing to send, the sending failed (GetErreurEnvoi) or the
  // marks could not be written. Text messages are not sent by this system:
  // false without `mail`.
  bool EnvoyerAvis(bool mail, const std::map<long, Chaine>& avis);
  const std::string& GetErreurEnvoi() const { return m_erreurEnvoi; }

  // The mail server settings of the settings store, key "Mail": values
  // "Serveur", "Port" (25), "Expediteur", "Utilisateur", "MotDePasse" and
  // "TLSObligatoire" (0: STARTTLS when offered, 1: required).
  static EMailSettings ReglagesMail();

  // "Colis arrivé"; "Bonjour, \n\nVotre colis est désormais disponible.
  // \n\nCordialement".
  static constexpr unsigned kSujetAvis = 7400, kTexteAvis = 7401;

 private:
  std::string m_erreurEnvoi;
};
