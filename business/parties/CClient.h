#pragma once
// CClient: the customer file. Its writes stamp new customers, give them
// their first status and keep the main billing and delivery addresses
// (CAdresses) equal to the record's two address blocks; its deletion is
// refused while documents, payments or actions hang on the customer and
// takes the customer's own records with it. It computes the fields shown
// in views and reports, the checks made before invoicing, free customer
// codes, account numbers and the copy of a family's settings.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EDate.h"

class CContacts;
class CStatCli;
class QComboBox;
class QWidget;

// The bounds a list or a report page puts on the customers; an empty bound
// is not applied, a status of 0 takes any status.
struct ClientFilter {
  char codeDe[11] = {}, codeA[11] = {};
  char nomDe[37] = {}, nomA[37] = {};
  char cpDe[10] = {}, cpA[10] = {};
  char representantDe[7] = {}, representantA[7] = {};
  char familleDe[7] = {}, familleA[7] = {};
  int16_t statut = 0;
};

class CClient : public GDataTable {
 public:
  static constexpr int kTableId = dict::Client::kTableId;

  // Record layout.
  static constexpr int kCode = dict::Client::Code.offset;                 // key 0
  static constexpr int kCodeSize = dict::Client::Code.width;
  static constexpr int kNom = dict::Client::Nom.offset;                 // key 1
  static constexpr int kNomSize = dict::Client::Nom.width;
  static constexpr int kAdrFacturation =
      dict::Client::AdresseFacturation.offset;                    // block of 147 bytes with country and flag
  static constexpr int kCPFacturation = dict::Client::CP.offset;  // key 2
  static constexpr int kCPSize = dict::Client::CP.width;
  static constexpr int kPaysFacturation = dict::Client::PaysFacturation.offset;
  static constexpr int kAdrFactIncomplete = dict::Client::AdrFactIncomplete.offset;
  static constexpr int kAdrLivraison = dict::Client::AdresseLivraison.offset;
  static constexpr int kPaysLivraison = dict::Client::PaysLivraison.offset;
  static constexpr int kAdrLivIncomplete = dict::Client::AdrLivIncomplete.offset;
  static constexpr int kAdresseTexteSize = dict::Client::AdresseFacturation.width;
  static constexpr int kTypeClient = dict::Client::TypeClient.offset;
  static constexpr int kNumTVAIntra = dict::Client::NumTVAIntra.offset;
  static constexpr int kNumTVAIntraSize = dict::Client::NumTVAIntra.width;
  static constexpr int kCodeModeRegl = dict::Client::CodeModeRegl.offset;
  static constexpr int kCodeModeReglSize = dict::Client::CodeModeRegl.width;
  static constexpr int kRemiseSupp = dict::Client::RemiseSupp.offset;
  static constexpr int kRemise = dict::Client::Remise.offset;
  static constexpr int kRemiseTTC = dict::Client::RemiseTTC.offset;
  static constexpr int kCodeDevise = dict::Client::CodeDevise.offset;
  static constexpr int kCodeDeviseSize = dict::Client::CodeDevise.width;
  static constexpr int kNbExemplaires = dict::Client::NbExemplaires.offset;
  static constexpr int kNoCompte = dict::Client::NoCompte.offset;
  static constexpr int kNoCompteSize = dict::Client::NoCompte.width;
  static constexpr int kCodeRepresentant = dict::Client::CodeRepresentant.offset;   // key 3
  static constexpr int kCodeRepresentantSize = dict::Client::CodeRepresentant.width;
  static constexpr int kCodeGrilleTarifs = dict::Client::CodeGrilleTarifs.offset;
  static constexpr int kCodeGrilleTarifsSize = dict::Client::CodeGrilleTarifs.width;
  static constexpr int kModelesImpression = dict::Client::ModeleImprTaxeHT.offset;
  static constexpr int kModelesImpressionSize = dict::FamCli::ModelesImpression.width;
  static constexpr int kSiret = dict::Client::Siret.offset;
  static constexpr int kSiretSize = dict::Client::Siret.width;
  static constexpr int kBIC = dict::Client::BIC0.offset;    // + 151 i
  static constexpr int kIBAN = dict::Client::IBAN0.offset;  // + 151 i
  static constexpr int kCompteBancaireSize = dict::Client::BIC1.offset - dict::Client::BIC0.offset;
  static constexpr int kNbComptesBancaires = 4;
  static constexpr int kTarif = dict::Client::Tarif.offset;
  static constexpr int kEncoursMax = dict::Client::EncoursMax.offset;
  static constexpr int kCompteBloque = dict::Client::CompteBloque.offset;
  static constexpr int kDateCreation = dict::Client::DateCreation.offset;
  static constexpr int kDateDerniereFacture = dict::Client::DateDerniereFacture.offset;
  static constexpr int kDateDernierTicket = dict::Client::DateDernierTicket.offset;
  static constexpr int kDateDernierePiece = dict::Client::DateDernierePiece.offset;
  static constexpr int kPrefixeDerniereFacture = dict::Client::PrefixeDerniereFacture.offset;
  static constexpr int kNumeroDerniereFacture = dict::Client::NumeroDerniereFacture.offset;
  static constexpr int kPrefixeDernierTicket = dict::Client::PrefixeDernierTicket.offset;
  static constexpr int kNumeroDernierTicket = dict::Client::NumeroDernierTicket.offset;
  static constexpr int kPrefixeSize = dict::Client::PrefixeDernierTicket.width;
  static constexpr int kCAVentes = dict::Client::CAVentes.offset;
  static constexpr int kSolde = dict::Client::Solde.offset;
  static constexpr int kCodeFamille = dict::Client::CodeFamille.offset;       // key 4
  static constexpr int kCodeFamilleSize = dict::Client::CodeFamille.width;
  static constexpr int kSolvabilite = dict::Client::Solvabilite.offset;
  static constexpr int kNbCentralisations = dict::Client::NbCentralisations.offset;
  static constexpr int kMarque = dict::Client::Marque.offset;
  static constexpr int kCodeRemise = dict::Client::CodeRemise.offset;
  static constexpr int kCodeRemiseSize = dict::Client::CodeRemise.width;
  static constexpr int kStatut = dict::Client::Statut.offset;
  static constexpr int kStatutInitial = dict::Client::StatutInitial.offset;
  static constexpr int kRelationClient = dict::Client::RelationClient.offset;
  static constexpr int kFidelite = dict::Client::Fidelite.offset;
  static constexpr int kDateDebutFidelite = dict::Client::DateDebutFidelite.offset;
  static constexpr int kHorodatageFidelite = dict::Client::HorodatageFidelite.offset;  // timestamps: int64 ticks
  static constexpr int kReportPoints = dict::Client::ReportPoints.offset;      // int32
  static constexpr int kPoints = dict::Client::Points.offset;            // int32
  static constexpr int kReportMontant = dict::Client::ReportMontant.offset;
  static constexpr int kMontantFidelite = dict::Client::MontantFidelite.offset;
  static constexpr int kReportPassages = dict::Client::ReportPassages.offset;    // int32
  static constexpr int kPassages = dict::Client::Passages.offset;          // int32
  static constexpr int kReportBasePoints = dict::Client::ReportBasePoints.offset;
  static constexpr int kBasePoints = dict::Client::BasePoints.offset;
  static constexpr int kReportBasePassages = dict::Client::ReportBasePassages.offset;
  static constexpr int kBasePassages = dict::Client::BasePassages.offset;
  static constexpr int kDureeFidelite = dict::Client::DureeFidelite.offset;
  static constexpr int kCATickets = dict::Client::CATickets.offset;
  static constexpr int kNbTickets = dict::Client::NbTickets.offset;         // int32
  static constexpr int kCAAnneePrecedente = dict::Client::CAAnneePrecedente.offset;
  static constexpr int kJourAnniversaire = dict::Client::JourAnniversaire.offset;
  static constexpr int kMoisAnniversaire = dict::Client::MoisAnniversaire.offset;
  static constexpr int kModeEnvoi = dict::Client::ModeEnvoi.offset;
  static constexpr int kAvecFactPeriodique = dict::Client::AvecFactPeriodique.offset;
  static constexpr int kAutoLiquidation = dict::Client::AutoLiquidation.offset;
  static constexpr int kHorodatageRazFidelite = dict::Client::HorodatageRazFidelite.offset;
  // Derived fields, after the stored record.
  static constexpr int kEncours = dict::Client::Encours.offset;
  static constexpr int kLibelleTarif = dict::Client::LibelleTarif.offset;
  static constexpr int kTotalPoints = dict::Client::TotalPoints.offset;       // int32
  static constexpr int kTotalMontantFidelite = dict::Client::TotalMontantFidelite.offset;
  static constexpr int kTotalPassages = dict::Client::TotalPassages.offset;     // int32
  static constexpr int kTotalBasePoints = dict::Client::TotalBasePoints.offset;
  static constexpr int kTotalBasePassages = dict::Client::TotalBasePassages.offset;
  static constexpr int kLibelleSize = 21;
  static constexpr int kLibelleSolvabilite = dict::Client::LibelleSolvabilite.offset;
  static constexpr int kLibelleTypeClient = dict::Client::LibelleTypeClient.offset;
  static constexpr int kLibelleTypeClientSize = dict::Client::LibelleTypeClient.width;
  static constexpr int kDepassementEncours = dict::Client::DepassementEncours.offset;
  static constexpr int kEfface = dict::Client::Efface.offset;
  static constexpr int kEfface2 = dict::Client::Efface2.offset;
  static constexpr int kSiren = dict::Client::Siren.offset;
  static constexpr int kSirenSize = dict::Client::Siren.width;
  static constexpr int kAdrFactLignes = dict::Client::AdrFactLigne1.offset;  // three lines of 39
  static constexpr int kAdrLivLignes = dict::Client::AdrLivLigne1.offset;
  static constexpr int kLigneSize = dict::Client::AdrFactLigne1.width;
  static constexpr int kContactFacturation = 2544;  // a contact block
  static constexpr int kContactLivraison = 3006;
  static constexpr int kDateFinFidelite = dict::Client::DateFinFidelite.offset;
  static constexpr int kRib = dict::Client::RibBanque.offset;  // + 27 i: bank, branch, account, key
  static constexpr int kRibSize = dict::Client::RibCle.End() - dict::Client::RibBanque.offset;
  static constexpr int kTexteBIC = dict::Client::TexteBIC.offset;          // + 12 i
  static constexpr int kTexteBICSize = dict::Client::TexteBIC.width;
  static constexpr int kProchainAnniversaire = dict::Client::ProchainAnniversaire.offset;
  static constexpr int kLibelleModeEnvoi = dict::Client::LibelleModeEnvoi.offset;

  // Statuses a customer is born with.
  static constexpr int16_t kStatutProspect = 51;
  // Messages.
  static constexpr unsigned kClientRattachePieces = 5838;   // "Le client %s est rattaché à une ou plusieurs pièces..."
  static constexpr unsigned kClientRattacheActions = 6912;  // "Le client %s est rattaché à une ou plusieurs actions..."
  static constexpr unsigned kCompteBloqueMessage = 5844;
  static constexpr unsigned kAdrFactIncompleteMessage = 5858;
  static constexpr unsigned kAdrLivIncompleteMessage = 5898;
  static constexpr unsigned kEncoursDepasse = 5911;
  // Refusal of a code generation whose counters are all taken.
  static constexpr unsigned kCodesEpuises = 61280;

  CClient();
  ~CClient() override;

  // The company's defaults: one printed copy, the company's country for
  // both addresses, its currency and its discount-on-total setting.
  void InitBuffer() override;
  // Stamps the creation date, gives the first status, makes sure of the
  // main addresses and points the main contacts at them, then inserts.
  long Insert() override;
  // Notes the change for the registers, mirrors the two address blocks
  // into the main addresses, then updates.
  long Update(long position = -1) override;
  // Checks the rights (1), the record lock and IsSupprimable, then in one
  // transaction deletes the customer's statistics, memo, picture, history,
  // periodic-invoicing periods and settings, contacts and addresses, and
  // the record. False, nothing changed, when refused or when a step fails.
  bool DeleteOne(long position = -1) override;
  // False while documents, lines, payments or (back office) actions use
  // the customer; the first of them is named over `parent` when `tell`.
  bool IsSupprimable(QWidget* parent, bool tell);
  // The current customer's turnover of the calendar year before `today`'s
  // (its statistics of January to December) into its previous-year
  // turnover; nothing is written.
  void MajCAN1(const EDate& today);
  // Filter kind 3 (the payments entry's "En compte"): the customers with
  // at least one open register ticket.
  static constexpr int kFiltreEnCompte = 3;
  static bool HasTicketOuvert(const char* code);
  bool IsInFilter() override;
  void CalcExtensions() override;

  // True, after its message, when the customer in the buffer may not be
  // invoiced (account blocked, an address incomplete).
  bool IsNonFacturable(QWidget* parent);
  // Whether the outstanding amount is over the limit; with `ask`, the user
  // is asked whether to go on and the answer is true only for No.
  bool IsEncoursDepasse(bool ask, QWidget* parent = nullptr);

  // The smallest and largest key values over the table.
  void GetBornesCode(Chaine& from, Chaine& to) { Bornes(0, kCode, kCodeSize, from, to); }
  void GetBornesNom(Chaine& from, Chaine& to) { Bornes(1, kNom, kNomSize, from, to); }
  void GetBornesCodePostal(Chaine& from, Chaine& to) { Bornes(2, kCPFacturation, kCPSize, from, to); }
  void GetBornesRepresentant(Chaine& from, Chaine& to) {
    Bornes(3, kCodeRepresentant, kCodeRepresentantSize, from, to);
  }
  // The seven tax regimes, item data = code.
  static void RemplirComboTypeClient(QComboBox* combo);
  // The name of a tax regime (codes outside 1 to 6: "National").
  static Chaine GetLibelleTypeClient(int code);
  // Bank account i has a French IBAN.
  bool IsIBANFrancais(int i) const;

  // A free code made from the name: the stem of the first half of the
  // code length, then a counter. False, the code unchanged, with a message
  // over `parent`, when every counter of the stem is taken.
  bool GenererCode(QWidget* parent = nullptr);
  static bool IsCompteurNumerique(const char* code, int length);
  // The account number from a root and the code or the name.
  void CalcNoCompte(const void* famille);
  // A copy of the customer `source` under `code`, or, with a `nom`
  // (automatic codes), under the code made from that name, which becomes
  // the copy's name: running figures, account, loyalty, ticket totals and
  // address blocks start afresh; its memo, picture, periodic invoicing,
  // contacts and addresses are copied, all in one transaction. The copy's
  // position (the buffer holds it), or -1 with nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code, const Chaine& nom, QWidget* parent = nullptr);
  // Copies the family's settings selected by the flags into the buffer
  // and replaces the customer's periodic-invoicing settings of `temp`
  // (the record view's working copy) by the family's.
  struct GroupesFamille {
    bool compte = true, type = true, tarif = true, remise = true, remiseSupp = true, codeRemise = true,
         relationClient = true, grille = true, modeles = true, remiseTTC = true, fidelite = true;
  };
  void AppliquerFamille(const void* famille, const GroupesFamille& groupes, GDataTable* temp);

  // Import of customers (options: EClientAuxImport). A row is written only
  // with a code; each row, with the countries, memo and contacts it
  // creates, is one transaction.
  bool InitImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  bool OnVerifyImporte() override;
  bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) override;
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;

  // Running figures kept by the documents and payments. MajCumulsPiece
  // applies (`ajout`) or removes a sales document's effect (header record
  // `piece`): invoiced amount, last invoice or ticket, ticket totals,
  // customer statistics, status, and with `majSolde` the amount settled;
  // the customer, its statistics and its history change in one
  // transaction. `montant` is not used. Nothing happens for a ticket
  // carried into another document (true) or a customer that cannot be
  // read or written (false). A
  // ticket's loyalty goes to the customer and into the ticket's own loyalty
  // fields, which the caller stores with the ticket.
  bool MajCumulsPiece(uint8_t* piece, bool ajout, double montant, bool majSolde);
  // For a card holder, the loyalty a register ticket adds or removes, in
  // the buffer and in the ticket's loyalty fields.
  void TraiterFideliteTicket(bool ajout, uint8_t* ticket);
  // Adds (or subtracts) `montant` to the amount settled of the customer
  // whose code is in the buffer, re-read and locked: false when it cannot
  // be read or written.
  // `verrouille`: the record's position when the caller already holds its
  // lock (the record is then read once, there).
  bool MajSolde(double montant, bool ajout, long verrouille = -1);
  // The same for each of `montants` in turn (each added and rounded, the
  // extensions worked out between two, as that many MajSolde would), the
  // record read, locked and written once.
  bool MajSoldeMontants(const std::vector<double>& montants, long verrouille = -1);
  // The statistics table MajCumulsPiece books documents through, kept by
  // the caller (nullptr: one opened for each document).
  void SetStatsCumuls(CStatCli* stats) { m_statsCumuls = stats; }
  // In the buffer: the last documents and every running figure cleared.
  void RazCumuls();
  // In the buffer: the turnover of the previous calendar year.
  void CalcCAAnneePrecedente();
  // The loyalty counters of a programme: `ajout` gives a threshold back,
  // removal consumes one (a reward granted). In the buffer only.
  struct ProgrammeFidelite {
    int16_t numero = 0;
    uint8_t type = 0;    // 0 points, 1 amount, 2 visits
    double seuil = 0;
    uint8_t mode = 0;    // 3: the amount kind consumes the document's basis
    const uint8_t* enregistrement = nullptr;  // the programme record: the history follows
  };
  // With the programme's record, the customer's loyalty history is marked
  // first (a reward used by `piece` with voucher `valeur`, or given back);
  // false, the buffer unchanged, when that write fails.
  bool MajFidelite(const ProgrammeFidelite& programme, const EDate& date, double valeur, const uint8_t* piece,
                   bool ajout);
  // The loyalty effect of a reward: what document `piece` used of
  // programme record `programme`, or what voucher `numero` dated `date`
  // consumed, taken off the counter the programme counts and marked in the
  // loyalty history. In the buffer; false when the history write fails.
  bool AppliquerFidelite(const uint8_t* programme, const EDate& date, int32_t numero,
                         const uint8_t* piece = nullptr);
  // A new loyalty period from today; the counters are cleared unless the
  // company keeps them on renewal and `forcer` is not set. In the buffer.
  void RazFidelite(bool forcer);
  void CalcTotauxFidelite();
  // Whether Update records the carry-forwards when they change.
  void SetSuivreReports(bool on) { m_suivreReports = on; }

  // Members of the Parts.
  void SetFiltre(const ClientFilter* filter) { m_filtre = filter; }
  void SetChargerContacts(bool on) { m_chargerContacts = on; }
  void SetGererAdresses(bool on) { m_gererAdresses = on; }
  CContacts* GetContacts() const { return m_contacts.get(); }
  void LibererContacts();

 protected:
  // Today's date; tests put the customer file on another day.
  virtual EDate GetAujourdhui() const;
  // Now, as record timestamps hold it.
  virtual int64_t GetMaintenant() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  CStatCli* m_statsCumuls = nullptr;
  void Bornes(int key, int offset, int size, Chaine& from, Chaine& to);
  // The main billing and delivery contacts of a customer just imported,
  // from the contact blocks of the buffer.
  void CreerContactsImportes();
  // The last document of the customer of type `type` other than `piece`
  // into the last-document fields (cleared when none).
  void RechercherDernierePiece(const uint8_t* piece, int date, int prefixe, int numero);
  // Whether the carry-forwards of the buffer differ from `autre`'s / are all 0.
  static bool ReportsDifferents(const uint8_t* a, const uint8_t* b);
  unsigned PremierBlocage();

  const ClientFilter* m_filtre = nullptr;
  bool m_chargerContacts = true;
  bool m_gererAdresses = true;
  bool m_suivreReports = false;
  std::unique_ptr<CContacts> m_contacts;
  std::unique_ptr<class CJlEnvoiCaisse> m_journal;
  // The status strategy a document's figures classify the customer by.
  std::unique_ptr<class CStrat> m_strategie;
};
