#pragma once
// CSociete: the company settings of the open dossier, one 4024-byte record
// (company number 1): VAT and parafiscal-tax tables, tariff names,
// civilities, currency, country, document counters, scheduled numbering
// changes, variant axes, default accounts and option bytes. The
// application keeps one object positioned on it while the dossier is open.
// User-interface thread.
#include <cstdint>
#include <cstring>
#include <memory>

#include "data/GDataTable.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"

class QComboBox;
class QWidget;

class CSociete : public GDataTable {
 public:
  static constexpr int kTableId = dict::Societe::kTableId;
  static constexpr int kRecordSize = dict::Societe::kSize;
  static constexpr int16_t kNumero = 1;

  // Rate tables: ten entries of 73 bytes, code 0 the exempt code.
  static constexpr int kTableTVA = dict::Societe::TableTVA.offset;
  static constexpr int kTableTPF = dict::Societe::TauxTPF.offset;
  static constexpr int kTailleTaux = dict::Societe::TableTVA.width;
  static constexpr int kNbTaux = dict::Societe::TableTVA.repeat;
  // Offsets inside an entry.
  static constexpr int kTaux = 0;            // double, percent (TPF by weight: hundredths per kg)
  static constexpr int kTauxParKg =
      dict::Societe::TPFAuKg.offset - dict::Societe::TauxTPF.offset;  // TPF: byte, the rate is an amount per kilogram
  static constexpr int kCompteAchatTaux = dict::Societe::CompteTPFAchat.offset - dict::Societe::TauxTPF.offset;
  static constexpr int kCompteVenteTaux = dict::Societe::CompteTPFVente.offset - dict::Societe::TauxTPF.offset;
  static constexpr int kCompteAchatTaux2 = dict::Societe::CompteAchatSecondTPF.offset - dict::Societe::TauxTPF.offset;
  static constexpr int kCompteVenteTaux2 = dict::Societe::CompteVentesSecondTPF.offset - dict::Societe::TauxTPF.offset;

  static constexpr int kTailleCompte = dict::Societe::CompteTPFAchat.width;
  static constexpr int kNumSociete = dict::Societe::NumSociete.offset;
  static constexpr int kNomTarif = dict::Societe::NomTarif1.offset;  // five names of 21 bytes
  static constexpr int kTailleNomTarif = dict::Societe::NomTarif1.width;
  static constexpr int kPaysSociete = dict::Societe::PaysSociete.offset;
  static constexpr int kCivilite = dict::Societe::Civilite1.offset;  // sixteen texts of 21 bytes
  static constexpr int kTailleCivilite = dict::Societe::Civilite1.width;
  static constexpr int kNbCivilites = 16;
  static constexpr int kCoeffDefaut = dict::Societe::CoeffDefautTarifs.offset;  // five doubles
  // The payment differences written off: the thresholds (doubles) and the
  // default payment mode of the differences.
  static constexpr int kEcartMinimal = dict::Societe::EcartReglementMinimal.offset;
  static constexpr int kEcartMaximal = dict::Societe::EcartReglementMaximal.offset;
  static constexpr int kModeReglEcart = dict::Societe::ModeReglementEcart.offset;
  static constexpr int kTailleModeReglEcart = dict::Societe::ModeReglementEcart.width;
  static constexpr int kCodeDevise = dict::Societe::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::Societe::CodeDevise.width;
  static constexpr int kChgtNum = dict::Societe::ChgtNum.offset;      // five entries: date, prefix, number
  static constexpr int kTailleChgtNum = dict::Societe::ChgtNum.width;
  static constexpr int kCompteAttente = dict::Societe::Compte.offset;
  static constexpr int kIdTextePied = dict::Societe::IdTextePied.offset;
  static constexpr int kTextePiedDefini = dict::Societe::IdTextePied2.offset;
  static constexpr int kNbGammes = dict::Societe::NbGammes.offset;
  static constexpr int kLgGamme = dict::Societe::LgGamme1.offset;               // three int16
  static constexpr int kComptesTVA = dict::Societe::CompteAchatCodeTVA.offset;  // ten pairs of accounts
  static constexpr int kComptesTVA2 = dict::Societe::CompteAchatCodeTVA2.offset;
  static constexpr int kChronoAvertissement = dict::Societe::ChronoAvertissement.offset;
  static constexpr int kNumAbtUsage = dict::Societe::NumAbtUsage.offset;
  static constexpr int kAncienTauxTVA = dict::Societe::AncienTauxTVA.offset;
  static constexpr int kIdTexteAutoLiquidation = dict::Societe::IdTexteAutoLiquidation.offset;
  static constexpr int kLibelleDevise = dict::Societe::LibelleDevise.offset;
  static constexpr int kTailleLibelleDevise = dict::Societe::LibelleDevise.width;
  static constexpr int kDepotDefaut = dict::Societe::DepotDefaut.offset;
  static constexpr int kNomDepotDefaut = dict::Societe::NomDepotDefaut.offset;
  static constexpr int kTailleNomDepot = dict::Societe::NomDepotDefaut.width;
  // Customer settings.
  static constexpr int kRacineCompteClient = dict::Societe::RacineCompte8.offset;
  static constexpr int kRemiseTTCClient =
      dict::Societe::InclusTaxeSaisiPx.offset;                                    // discount on the total including tax
  static constexpr int kLgCodeClient = dict::Societe::LongueurCodeClient.offset;  // 0 or above 10: 10
  static constexpr int kFamCliDefauts = dict::Societe::RegimeExpedition.offset;   // the new customer families' defaults
  static constexpr int kModeTransportFamCli =
      dict::Societe::DefautFamillesClientNouveau3.offset;  // int32, within those defaults
  static constexpr int kModeTransportFamFourn =
      dict::Societe::DefautFamillesFournNouveau4.offset;  // int32, of the supplier families
  static constexpr int kModeNoCompteClient =
      dict::Societe::MiseANiveauComptesClients.offset;  // 2 root + code, 3 root + name, else root
  static constexpr int kFideliteActive = dict::Societe::ManagementFid.offset;
  static constexpr int kReportRazFidelite =
      dict::Societe::HorodatageResetClientHorodatage.offset;  // counters kept when a card is renewed
  static constexpr int kDureeFideliteDefaut = dict::Societe::TypeCarteFidDefaut.offset;  // int16, months
  static constexpr int kModeStatuts = dict::Societe::ModeStatutClient.offset;  // 0 off, 1 basic, else advanced
  static constexpr int kStatutsProspectInactif = dict::Societe::Option8.offset;
  // Set once the first customer classification finished; then the
  // classification update at opening runs only when enabled.
  static constexpr int kStatutsClientsPrets = dict::Societe::StatutsClientsPrets.offset;
  static constexpr int kMajClassificationActive = dict::Societe::MajClassificationActive.offset;
  // Supplier settings.
  static constexpr int kRacineCompteFourn = dict::Societe::RacineCompte7.offset;
  static constexpr int kLgCodeFourn = dict::Societe::LongueurCodeFourn.offset;                 // 0 or above 10: 10
  static constexpr int kModeNoCompteFourn = dict::Societe::ModeGenerationNumeroCompte.offset;  // as for customers

  // A document counter: prefix then the last number given.
  static constexpr int kTaillePrefixe = dict::Societe::PrefixeRemiseSuivant.width;

  // Message of the variant-axis check.
  static constexpr unsigned kGammesIncoherentes = 7070;

  CSociete();
  ~CSociete() override;

  // The framework's clearing, then every default of a new record.
  void InitBuffer() override;
  // Sets the options a new record gets on insertion, then inserts.
  long Insert() override;
  // Currency name and default depot, recomputed after every read while a
  // dossier is open.
  void CalcExtensions() override;

  // Run as a dossier opens: creates the default standard texts, reads the
  // company record (inserting it with the main depot in an empty dossier),
  // repairs it, applies the scheduled numbering changes that are due,
  // checks the variant axes and creates the default customer, payment
  // modes and representative of an empty dossier. The record's position,
  // or -1 when the dossier must not be used.
  long InitSociete();
  // InitSociete without the default customer, payment modes and
  // representative, for the register, which creates them itself.
  long VerifierSociete();
  // Locks the company record (MultipleLock); on failure the buffer is
  // restored as it was before the call. The lock's result.
  long LockSociete(long position, bool wait);

  // The VAT rate (kind 0) or parafiscal-tax value (kind 1) of code 0-9 in
  // a company record; 0 for another code.
  static double GetTaux(const void* record, int kind, int code) {
    if (!record || code < 0 || code >= kNbTaux) return 0;
    double rate;
    std::memcpy(&rate, static_cast<const uint8_t*>(record) + (kind ? kTableTPF : kTableTVA) + kTailleTaux * code + kTaux,
                sizeof rate);
    return rate;
  }

  // Combos of the record views, item data in brackets: an empty item then
  // the civilities set; "Exo." (0) then the VAT rates (or TPF values) of
  // codes 1-9 that are not 0, with the rate decimals (TPF by weight: per
  // kilogram, in the company currency); the five tariff names (0-4), "Tarif
  // n" for an empty one; the weight units (0 gram, 1 kilogram, 2 tonne, 3
  // milligram); the rounding methods (0-12). Each selects its first item
  // but the units'. Listing "Exo." sets the rate of code 0 to 0.
  void RemplirComboCivilites(QComboBox* combo) const;
  void RemplirComboTVA(QComboBox* combo);
  void RemplirComboTPF(QComboBox* combo);
  void RemplirComboTarifs(QComboBox* combo) const;
  static void RemplirComboUnitePoids(QComboBox* combo);
  static void RemplirComboArrondi(QComboBox* combo);

  // The exchange-of-goods checks: a regime of dispatch (21-27, 29, 31, 33,
  // 34) or of arrival (11, 19), 0 accepted in both; a delivery condition
  // 0, 1 or 2. Otherwise the message is shown over `parent` and the answer
  // is false.
  static bool CheckRegimeDEB(QWidget* parent, bool isDispatch, int regime);
  static bool CheckConditionLivraisonDEB(QWidget* parent, int condition);
  // Red for a positive amount, blue for a negative one, black for 0
  // (0x00RRGGBB).
  static uint32_t GetCouleurMontant(double amount);
  // Stores `date` and, when it is a valid date, moves it by `months`.
  static void AjouterMoisDate(EDate& out, const EDate& date, int months);

  // The reverse-charge mention: the text of IdTexteAutoLiquidation, else
  // the text titled "Texte d'Auto-liquidation".
  Chaine GetTexteAutoLiquidation();
  // The same for the company record `societe`.
  static Chaine GetTexteAutoLiquidation(const uint8_t* societe);

  // Whether the number after `prefix`/`number` is free for document type
  // `type`: false, with the highest number in use with that prefix (and
  // its prefix) in the entry, when a document line or header already
  // carries a higher number; false for a customer order whose next number
  // already carries a payment.
  bool IsNumeroLibre(uint8_t type, char* prefix, int32_t& number);
  // Whether a document line, else a document header, of `type` and
  // `prefix` carries a number above `number` (both read unsigned): true
  // with that number in `used`.
  bool IsCompteurEnRetard(uint8_t type, const char* prefix, int32_t number, uint32_t& used);
  // The last payment of remittance kind `origine` (0 bank remittances, 2
  // disbursements) in the order of its remittance prefix and number: false
  // when there is none; else its prefix (4 bytes) and number.
  bool GetDerniereRemise(uint8_t origine, char* prefix, uint32_t& number);
  // "Utiliser un modèle d'impression de pièce par tiers" (byte): the
  // document printing's models per customer.
  static constexpr int kModeleParTiers = dict::Societe::ModelesParClient.offset;
  // Copies a prefix and number into the counter of `type` (buffer only).
  void StoreNumeroPiece(uint8_t type, const char* prefix, int32_t number);
  // The offset of the counter of a document type; -1 for the register
  // tickets, which have none.
  static int GetOffsetCompteur(uint8_t type);

  // Document numbering. Each operation reads the company record again; the
  // ones that store lock it first (unless the caller holds the lock for a
  // batch, `alreadyLocked`), write it and release their own lock, even
  // when they refuse.
  // The largest number a counter may reach.
  static constexpr uint32_t kNumeroMax = 0x7FFFFFFE;
  static constexpr unsigned kNumeroDepasse = 5569;
  // The next number of a document type into `out` (prefix, 4 bytes, then
  // the 32-bit number), past the numbers documents already carry. With
  // `store` the counter is written (the answer is the write's success);
  // without it the counter moves in the buffer only (a preview). Refused,
  // with message 5569 over `parent`, when the number would pass the
  // maximum. Register tickets: true, nothing given.
  bool GetNumeroPiece(QWidget* parent, uint8_t type, void* out, bool store, bool alreadyLocked);
  // The SEPA file sequence of `today`, as stored in the record when it was
  // stored on that same date (year included), else 1. Reads the record
  // again, writes nothing.
  int32_t GetSequenceSepa(const EDate& today);
  // Stores, under the record's lock, the sequence that follows the one of
  // `today`, with that date: the next SEPA file of the day gets it. False
  // when the record cannot be locked or written.
  bool AvancerSequenceSepa(const EDate& today);
  // Numbers the document in the buffer of `documents` (a document-header
  // table) and checks its date against the last ones of its type; without
  // a window (a batch) a break of the chronology is logged under `name`.
  // The answer is the numbering's.
  bool NumeroterPiece(QWidget* parent, EDataTable* documents, const Chaine& name, bool alreadyLocked);
  // Gives back the number of a deleted document when it is the last number
  // the counter gave and no higher one is in use.
  bool RendreNumeroPiece(uint8_t type, const char* prefix, int32_t number, bool alreadyLocked);
  // Sets the counter of a type (prefix then number), moved past the
  // numbers in use.
  bool SetNumeroPiece(uint8_t type, const void* prefixAndNumber, bool alreadyLocked);
  // The next gift-voucher number of kind 1 or 2, and the next customer
  // credit-voucher number, past the vouchers stored.
  bool GetNumeroBonAchat(int kind, int32_t& out, bool store, bool alreadyLocked);
  bool GetNumeroAvoir(int32_t& out, bool store, bool alreadyLocked);
  // Stores `number` as the last credit-voucher number as it is (no
  // increment), under the record lock.
  bool SetDernierNumeroAvoir(int32_t number);
  // The next subscription-usage number (buffer only).
  void SetNumeroAbtUsage(int32_t number);
  int32_t GetNumeroAbtUsage();
  // Whether an invoice, a down-payment invoice or a register ticket dated
  // `date` follows the last one of its type: refused with an error, or
  // with the user's No to the warning when ChronoAvertissement is set;
  // in `silent` mode the break is written to the event log under `name`.
  bool CheckChronologiePiece(QWidget* parent, uint8_t type, const EDate& date, const Chaine& name,
                             EDataTable* documents, bool silent);

  // While one lives, the numbering and the reads of the company record
  // keep the tables they look into (lines and headers, currencies, depots)
  // open from one document to the next: a run numbering many documents
  // opens them once. Used by the thread that owns the company object.
  class GardeTablesNumerotation {
   public:
    explicit GardeTablesNumerotation(CSociete* societe);
    ~GardeTablesNumerotation();
    GardeTablesNumerotation(const GardeTablesNumerotation&) = delete;
    GardeTablesNumerotation& operator=(const GardeTablesNumerotation&) = delete;

   private:
    CSociete* m_societe;
  };

 protected:
  // Today's date; tests put the dossier on another day.
  virtual EDate GetAujourdhui() const;

 private:
  void RemplirComboTaux(QComboBox* combo, int kind);
  // The scheduled change of the bank-remittance numbering, when it is due
  // and the last remittance allows it; locks the record first when
  // `locked` is false. True when the buffer changed.
  bool AppliquerChgtNumRemise(const EDate& today, long pos, bool& locked);
  bool VerifierGammes();
  void CreerEnregistrementsParDefaut();
  // The company record read again, under its lock when `lock` (taken
  // first, so that a counter another workstation wrote meanwhile is seen):
  // its position, or -1 (not found, or not locked).
  long RelireSociete(bool lock);
  // Writes the record at `pos` and releases the lock RelireSociete took.
  bool EcrireSociete(long pos, bool locked);
  // Shows message 5569 with `maximum` over `parent`.
  static void AfficherNumeroDepasse(QWidget* parent, unsigned long maximum);
  // One chronology test against the last document of type `last`.
  bool CheckChronologieType(QWidget* parent, uint8_t last, const EDate& date, const Chaine& name,
                            EDataTable* documents, bool silent, unsigned logId, unsigned errorId, unsigned questionId,
                            bool& itself);
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // The tables kept while a GardeTablesNumerotation lives (null otherwise).
  struct TablesNumerotation;
  std::unique_ptr<TablesNumerotation> m_tablesNumerotation;
  int m_gardesNumerotation = 0;
  // The kept headers of the chronology test (a guard lives).
  GDataTable& TableChronologie();
};
