#pragma once
// CTransfertComptable: one accounting transfer run without a window: its
// state (options, modes, entry count, export settings, the items not
// transferred) and the routines every entry generator shares: the current
// entry line, its initialisation for a kind of entry, the accounts,
// journals and labels it takes from the company's settings and the
// parties, the placement of its amounts, the due-date and analytic lines of
// the run, and the builder that merges the line into the entries work
// table and mirrors it into the transfer history. The question asked for a
// missing bank journal is a callback: a dialog in the program, a scripted
// answer in tests and batch runs. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"
#include "base/ESortedMap.h"
#include "business/accounting/ParamTransfert.h"
#include "business/company/CHistoTransfertsCompta.h"
#include "business/company/CTransfertTables.h"
#include "business/company/EcritureTransfert.h"
#include "framework/orvasse/EDate.h"

class CAbtDesc;
class EDataTable;
class CAbtHisto;
class CAbtUsage;
class CArticle;
class CBanque;
class CClient;
class CCompte;
class CContacts;
class CDevises;
class CDossier;
class CEchLink;
class CFamCli;
class CFamille;
class CFamilleFourn;
class CFourn;
class CGEcheance;
class CIDCaisse;
class CModeRegl;
class CMvtCaisse;
class CPaiement;
class CPays;
class CPiece;

class CTransfertComptable {
 public:
  // Kinds of entry lines (InitEcriture); 3 and 4 set the common part only.
  enum TypeLigne : int {
    kLigneAchat = 0,        // purchase document
    kLigneVente = 1,        // sales document
    kLigneBanque = 2,       // payment through the bank journal
    kLigneReglement = 5,    // payment through the receipts or disbursements journal
    kLigneCaisse = 24,      // register operation
    kLigneMvtCaisse = 16854,  // cash movement
  };
  // No payment kind.
  static constexpr int kSansType = -1;
  // The centralisation argument of AjouterEcriture.
  enum Centralisation : int {
    kLibelleRecherche = 0,  // a grouped entry's label is rebuilt by the search
    kLibelleGarde = 1,      // the caller's label stays
    kVentesDuJour = 2,      // "Centralisation des ventes du %s" of the entry date
  };

  // The key of the grouping map. Two keys are equal when their payment
  // kinds, flags, currencies and entry keys agree, the accounts without
  // case; the origin does not count.
  struct CModeReglCompte {
    int32_t typeReglement = kSansType;
    CleEcriture cle;
    Chaine devise;
    uint8_t flag = 0;
    bool operator==(const CModeReglCompte& other) const;
  };
  // The grouping map of a run: the position in the entries work table of
  // the entry of each key, so that payments find the entry they join
  // without reading the table.
  class ByModeRegl {
   public:
    // The position of `key`'s entry; null when the map has none.
    const long* Lookup(const CModeReglCompte& key) const;
    void SetAt(const CModeReglCompte& key, long position) { m_positions[key] = position; }
    int GetCount() const { return static_cast<int>(m_positions.size()); }
    void RemoveAll() { m_positions.clear(); }

   private:
    struct Hash {
      size_t operator()(const CModeReglCompte& key) const;
    };
    std::unordered_map<CModeReglCompte, long, Hash> m_positions;
  };
  // An amount of the register payments of one day, waiting to be posted.
  struct PieceVal {
    int32_t typeReglement = kSansType;
    uint8_t typePiece = 0;
    char prefixe[4] = {};
    int32_t numero = 0;
    Chaine codeTiers;  // the customer
    Chaine devise;
    double montant = 0;
  };
  using PiecesParDate = FSortedMap<EDate, PieceVal>;

  // The work tables of the run, owned by the run's report provider.
  struct TablesTravail {
    CTransfert* ecritures = nullptr;
    CTransEch* echeances = nullptr;
    CTransReg* reglements = nullptr;
    CTransAna* analytiques = nullptr;
  };
  // A document's piece (InitEcriture): its prefix and number.
  struct RefPiece {
    Chaine prefixe;
    int32_t numero = 0;
  };
  // The document a payment settles (the generation pass sets it).
  struct RefDocument {
    bool lie = false;  // the payment settles due dates
    uint8_t type = 0;
    Chaine prefixe;
    int32_t numero = 0;
  };
  // Asked for the journal of a bank line that has none: true once the
  // line holds the journal chosen, false when the user wants no more of
  // the question (the answer of batch runs, and without a callback).
  using QuestionJournalBanque = std::function<bool(EcritureTransfert& ligne)>;

  // What the run keeps beside its entries; the transfer's dialog and its
  // generation pass fill it.
  struct Etat {
    bool apercu = false;        // the dialog serves the transfer preview: no history
    bool rejeu = false;         // a transfer of the history sent again
    bool dossierLie = false;    // the run writes into the linked accounting dossier
    bool typesEtendus = false;  // the other packages' formats are offered
    int modeExecution = 0;      // 0 interactive, 1 the "Transfer" job, 9 the automatic transfer
    Chaine fichierExport;
    EDate debutExport, finExport;  // DebutExercice and FinExercice unless an options dialog gave others
    Chaine texteCEGID1, texteCEGID2;
    int32_t numeroCEGID = 0;
    bool exportReussi = false;
    Chaine fichierResultat, fichierErreurs;           // the automatic transfer's files
    std::function<void(const Chaine&)> journal;       // its log, one message a call
    Chaine commande;  // the command that ran the pass: "Preview", "Print", "Export", "PDF"
    // The items not transferred, by record position: sales documents and
    // tickets, purchase documents, customer, supplier and register payments.
    enum { kVentes, kAchats, kPaiementsClients, kPaiementsFourns, kPaiementsCaisse, kNbListes };
    std::vector<int32_t> nonTransferes[kNbListes];
    // The items of those lists that another station kept locked.
    std::vector<int32_t> verrouilles[kNbListes];
    // The cash movements left out, with their kind: a kind the transfer
    // has no counterpart for.
    struct MouvementNonTransfere {
      int32_t position = -1;
      uint8_t genre = 0;
    };
    std::vector<MouvementNonTransfere> mouvementsNonTransferes;
  };

  // A run over `tables` whose history is `histo` (either may be absent:
  // a preview keeps no history). Opens the tables the routines read and,
  // when the application has an accounting link, the linked dossier.
  CTransfertComptable(const TablesTravail& tables, CHistoTransfertsCompta* histo);
  ~CTransfertComptable();
  CTransfertComptable(const CTransfertComptable&) = delete;
  CTransfertComptable& operator=(const CTransfertComptable&) = delete;

  Etat& GetEtat() { return m_etat; }
  // The options a pass copies from its parameters: the period,
  // only-validated, retransfer, the centralisations, analytics and the
  // common piece number.
  void PrendreOptions(const ParamTransfert& param);
  const ParamTransfert& GetOptions() const { return m_options; }
  void SetQuestionJournalBanque(QuestionJournalBanque question) { m_question = std::move(question); }
  // Whether a bank line without journal still asks (on until the user
  // wants no more of the question).
  bool IsDemandeJournalBanque() const { return m_demanderJournalBanque; }

  // A linked accounting dossier exists: the application has the link and
  // the dossier's record was found.
  bool IsDossierComptaLie() const;
  // The linked dossier's currency (empty without one).
  Chaine GetDeviseDossierCompta() const;

  // The company record the run reads: a copy of the open dossier's, taken
  // when the run starts; a batch section may change its journals.
  uint8_t* GetSociete() { return m_societe.data(); }
  void SetSociete(const uint8_t* record);

  // The entry line the generators fill.
  EcritureTransfert& GetLigne() { return m_ligne; }
  // Entries now in the work table.
  int GetNbEcritures() const { return m_nbEcritures; }
  void SetNbEcritures(int count) { m_nbEcritures = count; }

  // The document and the cash movement the generators work on.
  CPiece& GetPiece() { return *m_pieces; }
  CMvtCaisse& GetMvtCaisse() { return *m_mvtsCaisse; }
  // The tables positioned by the last resolution.
  CClient& GetClients() { return *m_clients; }
  CFourn& GetFourns() { return *m_fourns; }
  CFamCli& GetFamillesClients() { return *m_famCli; }
  CFamilleFourn& GetFamillesFourns() { return *m_famFourn; }
  // The last resolution's party family gives the analytic codes / sections.
  bool IsFamilleCodes() const { return m_familleCodes; }
  bool IsFamilleSections() const { return m_familleSections; }

  // State the generators share.
  bool IsRemboursement() const { return m_remboursement; }  // the ticket examined is a refund
  void SetRemboursement(bool on) { m_remboursement = on; }
  RefDocument& GetRefDocument() { return m_refDocument; }
  // The line rounding total and the line total of the current document,
  // and the VAT and parafiscal tax its entries booked.
  double& TotalArrondiLignes() { return m_totalArrondiLignes; }
  double& TotalLignes() { return m_totalLignes; }
  double& TotalTaxes() { return m_totalTaxes; }
  // The down-payment payments of the current document (record positions):
  // their due dates are settled already.
  std::vector<long>& GetPaiementsAcompte() { return m_paiementsAcompte; }
  // The rate of the current payment towards the linked dossier's currency.
  double GetTauxPaiement() const { return m_tauxPaiement; }

  // Clears the line and starts it for a kind of entry: origin, transfer
  // date (today), entry date, currency, piece number ("FA123"), journal
  // with its default, label from the company's label settings (cut to 60
  // characters). A bank line without journal asks the question once per
  // line while the question is on (run mode 9 takes "BQ"). False only for
  // a receipts or disbursements line without a journal.
  bool InitEcriture(int type, const sDate& date, const Chaine& devise, const RefPiece* piece, const Chaine& journal,
                    bool avecNomTiers, bool fournisseur, const Chaine& codeTiers, const Chaine& libelleReglement,
                    const Chaine& texte);
  // The customer's account, name (else its code) and address; a ticket
  // paid at once while counter sales go to the cash account takes the cash
  // account. Defaults: the company's customer account, else "41".
  void GetCompteTiersClient(const Chaine& code, uint8_t typePiece);
  // The same for a supplier; default the company's, else "40".
  void GetCompteTiersFourn(const Chaine& code);
  // The cash account of a payment (record of `CPaiement`, null for none):
  // its mode's, else the company's, else "530"; the register's name (else
  // "Caisse") as account name. A payment without a mode of its own on a
  // paid document takes the mode of the document's first payment.
  void GetCompteCaisse(const uint8_t* paiement);
  // The gift-voucher account, default "709".
  void GetCompteBonAchat();
  // The account's name in the linked chart of accounts: true when found.
  bool GetNomCompte();
  // The label, else the account name, followed by the name of payment kind
  // `typeReglement` in parentheses (none for kSansType); cut to 60.
  void CompleterLibelle(int typeReglement);
  // Places `montant` on side 'D' or 'C': a negative amount moves to the
  // other side as a positive one (unrounded) unless `garderNegatif` and the
  // company keeps negatives; `cumuler` adds to the side (or takes from the
  // other one); `arrondir` rounds to the amount decimals.
  void PlacerMontant(double montant, char sens, bool garderNegatif, bool cumuler, bool arrondir);
  // The same on another 252-byte entry.
  void PlacerMontantSur(uint8_t* ecriture, double montant, char sens, bool garderNegatif, bool cumuler, bool arrondir);
  // The line amount rounded and added to the line rounding total; on the
  // last line of a tax-inclusive document, the amount first takes the
  // rounding difference that brings the lines to the document's total
  // excluding tax.
  void CumulerMontantLigne(double& montant, bool saisieTTC, bool derniereLigne);
  // The due dates of the current document into the due-date work table,
  // under the last entry: mode 0 those the down payments did not settle,
  // mode 1 only those.
  void PasserEcheances(int mode);
  // An analytic line of the current entry (linked dossier only): a new one,
  // or the amount added to the line of the same axis and section.
  void PasserLigneAnalytique(const Chaine& section, int axe, double montant);
  // The rate of a payment (record of `CPaiement`) from its currency to the
  // linked dossier's at its date (linked dossier only).
  void GetTauxDossierCompta(const uint8_t* paiement);
  // Tab, line feed, carriage return and double quote become blanks in the
  // `taille` bytes of `texte` (up to its zero).
  static void NettoyerTexte(char* texte, int taille);

  // --- the entries of a document (the document of GetPiece) ----------------
  // A ticket posted on the cash account: counter sales go there, and the
  // ticket is paid, neither on credit nor a refund settled by a credit note.
  bool IsTicketComptant();
  // The entry of the line in the buffer of the document's line table (with
  // `composant`, of its component table): its amount, less the footer
  // discounts the company does not book apart, joins the line totals; with
  // `ecrire` it is written, on the gift-voucher account for a voucher, else
  // on the sales (or purchase) account of its article for the document's
  // zone, of the article's family, of the company for the zone, or the
  // built-in one, with its analytic codes or section lines. The position
  // written; -1 for none, and always without `ecrire`.
  long PasserEcritureLigne(bool ecrire, bool composant);
  // The entry of a line that sells (kind 5) or uses (kind 2) a
  // subscription: a use first moves its share of the price out of the
  // gift-voucher account, the first use taking the rounding remainder.
  // The position of the last entry written; -1 for none (a subscription
  // that no longer exists, or without `ecrire`).
  long PasserEcritureAbonnement(bool ecrire);
  // The tax entries of the document: the VAT, VAT on parafiscal tax and
  // parafiscal tax of each code 1-9 (the first VAT of an overseas code
  // left out), the self-assessed VAT of a supplier invoice; then the
  // difference between `montantTiers`, the amount booked on the party, and
  // what the document's entries booked, added to the last tax entry (else
  // to the entry at `positionLigne`), and the VAT the down-payment invoices
  // it absorbs booked already, taken off the VAT entries of their codes (or
  // written back when no VAT entry of this call holds it). Corrections
  // reach the history's copy of each entry too.
  void PasserEcrituresTaxes(double& montantTiers, long positionLigne);
  // The furniture eco-participation and the DEEE of the document, unless
  // kept out of the net to pay: one entry on the code-0 account, or, in
  // the detail mode, the VAT and the base of each VAT code.
  void PasserEcrituresEcoMobilier();
  void PasserEcrituresDEEE();

  // The party entry of the document for its total including tax (written
  // to `totalPiece`) less the down payments it consumed; for a ticket
  // posted on the cash account, the vouchers and credit notes it was paid
  // with, and its counter payments either one line each on their cash
  // accounts or one receipts line; the change given back on the profit or
  // loss account; then the line of the down payments. The document's due
  // dates go under the party entry. False, with nothing written, when the
  // run writes into the linked dossier and the party entry is there already.
  bool PasserEcrituresTiers(double& totalPiece, ByModeRegl* map);
  // The footer's discount, additional discount and early-payment discount,
  // each on its own account when its rate is set.
  void PasserEcritureRemise();
  void PasserEcritureRemiseSupp();
  void PasserEcritureEscompte();
  // The shipping costs on the account of their code for the party's VAT
  // regime (else the company's, else the built-in one), with their VAT, or
  // for a supplier invoice under self-assessment the deductible and the due
  // VAT of the shipping.
  void PasserEcrituresPort();
  // Every entry of the document: its lines added up first, then its party,
  // due dates, footer amounts and eco-contributions, its lines, and its
  // taxes; when the lines all went to one entry, that entry is brought to
  // the document's total excluding tax. True when the document has lines;
  // false without lines or when the party entries refused it.
  bool PasserEcrituresPiece(ByModeRegl* map);

  // --- the entries of payments and of the registers -----------------------
  // A customer (`cote` 0, with the run's `map`) or supplier (2, no map)
  // payment, the current record of `paiements`: through the transit
  // account of its mode in the receipts or disbursements journal, then
  // from the transit account to the bank in the bank's journal; straight
  // from the party to the bank when no receipts or disbursements journal
  // exists; a payment difference (mode of kind 13) on the mode's accounts
  // alone. With the company's pointing setting, the payment's due dates
  // go to the pointing work table and the history.
  void PasserEcrituresReglement(int cote, CPaiement& paiements, ByModeRegl* map);
  // The down-payment invoice a customer payment carries: the customer
  // debited with the payment, its VAT and the down-payment account
  // credited.
  void PasserEcrituresAcompte(CPaiement& paiements);
  // A register payment remitted to the bank within the period, out of
  // its cash account (or the cash transfer account) into the bank; a
  // settled counter sale posted on the cash account also moves from the
  // customer to the cash account. False when no bank journal is found,
  // with nothing written.
  bool PasserRemiseCaisse(ByModeRegl* map, CPaiement& paiements);
  // The register amounts of `dates` credited to their customers in the
  // register journal, one entry per date (none for a zero amount).
  void PasserSoldesCaisse(const PiecesParDate& dates, ByModeRegl* map);
  // With register receipts posted as receipts in transit, the amount of
  // the line just written moves to the cash transfer account through two
  // entries of the miscellaneous-operations journal (none for cash,
  // vouchers, credit notes and cash movements).
  void PasserEcrituresTransit(bool grouper, int centralisation, ByModeRegl* map, int typeReglement);
  // A register payment, the current record of `paiements`, in the
  // register journal: the closing difference of its ticket with the
  // ticket's first payment (`premier`, cleared here), the customer side of
  // a credit note, the cash or voucher side of any other kind, each
  // amount also added to `dates` under its day; with counter sales on the
  // cash account, only a credit sale's cash payment, from the customer to
  // the cash account. False only when that pair's first line is refused.
  bool PasserReglementCaisse(ByModeRegl* map, CPaiement& paiements, uint8_t& premier, PiecesParDate& dates);
  // The cash movement of GetMvtCaisse in the register journal: the cash
  // account against the withdrawal-or-deposit account (kinds 1 and 2) or
  // against the profit or loss account (3); an initialisation (0) writes
  // nothing. A kind above 3 has no counterpart: it writes nothing, joins
  // the movements not transferred with its kind, and gives false.
  bool PasserMouvementCaisse();

  // --- the generation pass (CTransfertComptablePasse.cpp) ------------------
  // What the pass asks of the window that runs it; each may be empty.
  struct RetoursPasse {
    // The kind of items and the item under way; false when the user
    // cancels (the pass then ends as failed, leaving nothing).
    std::function<bool(const Chaine& sorte, const Chaine& element)> progression;
    // The account check refused `erreurs`: the path of the file the user
    // wants the detail in; empty for none.
    std::function<Chaine(const Chaine& erreurs)> cheminErreurs;
    // The error file written at `chemin`, to show (never in run mode 9).
    std::function<void(const Chaine& chemin)> afficherErreurs;
    // The items not transferred, once a pass that did not fail left some.
    std::function<void()> afficherNonTransferes;
  };
  void SetRetoursPasse(RetoursPasse retours) { m_retours = std::move(retours); }
  // The items a marking pass will flag once its transfer is written.
  struct AMarquer {
    struct Piece {
      int32_t position = -1;
      uint8_t sorte = 0;  // 0 supplier invoice, 1 invoice, 2 ticket
    };
    std::vector<Piece> pieces;
    std::vector<int32_t> paiements;        // transferred
    std::vector<int32_t> paiementsCaisse;  // transferred in the register journal
    std::vector<int32_t> mouvements;
    bool Vide() const { return pieces.empty() && paiements.empty() && paiementsCaisse.empty() && mouvements.empty(); }
  };
  const AMarquer& GetAMarquer() const { return m_aMarquer; }
  // Reads the items of the period of `param`, kind by kind, into the work
  // tables, lists the items left out, checks every account and journal
  // (ValidateAccounts) and, with `marquer`, remembers the items to flag;
  // it writes nothing to the stored items nor to the history. `type` is
  // the destination (-1: preview, print, PDF, export) and decides the
  // currency rule. True when the check passed and the work table holds an
  // entry. A refused check or a cancel empties the work tables and the
  // lists of documents and party payments, and remembers nothing.
  bool GenerateAccountingEntries(const ParamTransfert& param, bool marquer, int type);
  // Every account and journal of the entries work table passes the
  // application's check; else the refusals are told (the log in run mode
  // 9) and written to the error file when a path is given.
  bool ValidateAccounts();
  // The pass failed (refused check, cancel, unwritable error file).
  bool IsPasseEchouee() const { return m_passeEchouee; }
  // The transfer is written: in one transaction, the history record of
  // `param` with a copy of the work tables, and the flags of every item
  // the pass remembered. False, with nothing of it kept, when one write
  // fails or a record stays locked by another station. `aussi`, when
  // given, writes within the same transaction (false: nothing kept).
  bool EnregistrerTransfert(const ParamTransfert& param, const std::function<bool()>& aussi = {});
  // The items the currency rule of destination `type` leaves out.
  bool IsExcluded(const Chaine& devise, int type) const;
  // How long the pass waits for a record another station holds locked,
  // in milliseconds (10 seconds unless changed).
  static void SetDelaiVerrou(int millisecondes);
  static int GetDelaiVerrou();
  // The position of `table`'s record locked, waiting at most the delay;
  // -1 when another station still holds it.
  static long VerrouillerAvecDelai(EDataTable& table, long position);

  // Writes the line: merged into the work table's entry of the same key
  // (debit netted against credit, the entry deleted when both come to 0,
  // "(...)" after the first characters of differing labels), or a new
  // entry; `forcerNouvelle` never merges. Mirrored into the history unless
  // the run is a preview. Nothing is written for a line without amounts
  // nor, when the company ignores them, for a line of a bank journal. The
  // position of the entry inserted, merged or found; -1 when none.
  long AjouterEcriture(bool grouper, bool forcerNouvelle, int centralisation, int typeReglement, ByModeRegl* map);
  // The position of the work table's entry with the line's key (grouped:
  // under the common piece number, its label rebuilt unless
  // `garderLibelle`); -1 when none. The line's texts are cleaned and its
  // account upper-cased (ASCII letters only) first.
  long ChercherEcriture(bool grouper, bool garderLibelle, int typeReglement, ByModeRegl* map);

 private:
  // The line's texts cleaned and its account upper-cased, before its key
  // is built.
  void PreparerCle();
  // A text of the company record.
  Chaine TexteSociete(const DFieldLayout& field) const;
  bool OptionSociete(const DFieldLayout& field) const { return m_societe[field.offset] != 0; }
  // Whether `journal` is a bank journal: "BQ", the company's or a bank's.
  bool IsJournalBanque(const Chaine& journal);
  // The label of a payment line (kinds 2 and 5).
  Chaine LibelleReglement(bool fournisseur, bool avecNomTiers, const Chaine& codeTiers, const Chaine& numero,
                          const Chaine& libelle, const Chaine& texte);
  // The party family of the last resolution gives analytic codes or
  // sections (`switchOffset` and the two triples of codes of its record).
  void ChoisirAnalytique(const uint8_t* famille, int switchOffset, const int (&codes)[3], const int (&sections)[3]);
  // The account, name and family of a customer or a supplier, with their
  // defaults, then its address.
  void ResoudreTiers(bool fournisseur, const Chaine& code);
  // The address record of the party just resolved (linked-dossier mode).
  void CopierAdresse(bool fournisseur);

  // The built-in accounts of an empty setting, by role.
  enum RoleCompte {
    kCompteProduits,
    kCompteTVA,
    kCompteTPF,
    kCompteTVAIntracom,
    kCompteEcoMobilier,
    kCompteDEEE,
    kCompteRemise,
    kCompteRemiseSupp,
    kCompteEscompte,
    kComptePort,
    kCompteAcompte,
    kCompteEcart,  // the profit account on the sales side, the loss account on the other
  };
  // `compte`, else the built-in account of the role on the side.
  static Chaine CompteOuDefaut(const Chaine& compte, RoleCompte role, bool vente);
  // The document is a sale (invoice or ticket).
  bool IsVente();
  // Starts the line for the document: the kind, the document's date,
  // currency and piece.
  void InitEcriturePiece(int type);
  // The kind of the document's lines: the register's for a ticket posted
  // on the cash account, else sales or purchases.
  int TypeLignePiece();
  // The company's account of the document's zone, sales or purchases.
  Chaine CompteSocieteZone(bool vente);
  // The VAT account of `code`, sales or purchases, in the column the
  // company chooses for the side.
  Chaine CompteTVA(int code, bool vente);
  // The company's intra-EU VAT-due account of `code` (empty when unset).
  Chaine CompteTVAIntracom(int code);
  // The name "`format`" of a rate, its number written with a point.
  static Chaine NomTaux(unsigned format, double taux);
  // Sets the line's account name to `nom` then to the linked chart's, and
  // writes it ungrouped or grouped under the daily centralisation.
  long AjouterEcriturePiece(const Chaine& nom, bool grouper);
  // The work-table entry at `position` changed by `corriger`, and its
  // history copy likewise: updated, or deleted when both amounts come to
  // 0. False when the entry no longer exists.
  bool CorrigerEcriture(long position, const std::function<void(uint8_t*)>& corriger);
  struct EcoContribution;
  void PasserEcrituresEco(const EcoContribution& eco);
  // The label of the gift voucher a payment settled for the document
  // `identite` (its prefix and number, 8 bytes): the voucher's, found by
  // the payment's number and position; false when there is none.
  bool LibelleBonAchat(const uint8_t* identite, const uint8_t* paiement, Chaine& libelle);
  // The line's rate and the run's payment rate from the payment record.
  void TauxPaiement(const uint8_t* paiement);
  // The company's cash transfer account, else "580".
  Chaine CompteVirementCaisse();
  // The account of the bank record `banque`, else the company's bank
  // account, else "51".
  Chaine CompteBanque(const uint8_t* banque);
  // The company books the footer discount (or the additional one) of the
  // document's kind on its own account.
  bool RemiseAPart(bool supplementaire);
  // What tells the single-line footer entries apart.
  struct Pied {
    int taux, montant;                                // the rate and the amount of the document
    const DFieldLayout *compteVente, *compteAchat;  // the company's accounts
    RoleCompte role;
    unsigned nom;    // the account name
    bool typeVente;  // the kind of a sale or a purchase; else of the document's lines
  };
  void PasserEcriturePied(const Pied& pied);
  // The first analytic line of the entry at `position` takes `ecart`, and
  // its history copy likewise.
  void CorrigerAnalytique(long position, double ecart);

  // The steps of the pass.
  bool PasserPieces(uint8_t type, bool marquer, int typeTransfert, ByModeRegl& map);
  bool PasserPaiements(uint8_t origine, const EDate& debut, bool marquer, int typeTransfert, ByModeRegl& map);
  bool PasserPaiementsCaisse(bool marquer, int typeTransfert, ByModeRegl& map);
  bool PasserMouvements(bool marquer);
  bool Progresser(unsigned sorte, const Chaine& element);
  // The document reference of the register payment of `paiements`.
  void ReferencerPaiementCaisse(const uint8_t* paiement);
  // Empties the four work tables.
  void ViderTablesTravail();
  // Copies the work tables under the current history record.
  bool Historiser();
  bool MarquerTransferes();
  struct RefusCompte;
  bool EcrireFichierErreurs(const Chaine& chemin, const std::vector<RefusCompte>& comptes,
                            const std::vector<Chaine>& journaux);

  RetoursPasse m_retours;
  AMarquer m_aMarquer;
  bool m_passeEchouee = false;
  bool m_annule = false;
  // The record reasons of the items listed because a station held them.
  Chaine m_sorteEnCours;
  Etat m_etat;
  ParamTransfert m_options;
  TablesTravail m_tables;
  CHistoTransfertsCompta* m_histo;
  std::vector<uint8_t> m_societe;
  EcritureTransfert m_ligne;
  int m_nbEcritures = 0;
  QuestionJournalBanque m_question;
  bool m_demanderJournalBanque = true;
  bool m_familleCodes = false, m_familleSections = false;
  bool m_remboursement = false;
  RefDocument m_refDocument;
  double m_totalArrondiLignes = 0, m_totalLignes = 0, m_totalTaxes = 0;
  std::vector<long> m_paiementsAcompte;
  // The entry the due dates of the document go under (its id; 0: the last).
  int32_t m_entreeEcheances = 0;
  double m_tauxPaiement = 1;
  // The bank journals' codes, read once.
  std::vector<Chaine> m_journauxBanques;
  bool m_journauxLus = false;

  std::unique_ptr<CClient> m_clients;
  std::unique_ptr<CFourn> m_fourns;
  std::unique_ptr<CFamCli> m_famCli;
  std::unique_ptr<CFamilleFourn> m_famFourn;
  std::unique_ptr<CContacts> m_contacts;
  std::unique_ptr<CModeRegl> m_modes;
  std::unique_ptr<CBanque> m_banques;
  std::unique_ptr<CIDCaisse> m_caisses;
  std::unique_ptr<CPays> m_pays;
  std::unique_ptr<CDevises> m_devises;
  std::unique_ptr<CPiece> m_pieces;
  std::unique_ptr<CMvtCaisse> m_mvtsCaisse;
  std::unique_ptr<CPaiement> m_paiements;
  std::unique_ptr<CEchLink> m_liens;
  std::unique_ptr<CTransAdr> m_adresses;
  std::unique_ptr<CEcrituresCompta> m_histoEcritures;
  std::unique_ptr<CEcheancesCompta> m_histoEcheances;
  std::unique_ptr<CAnalytiquesCompta> m_histoAnalytiques;
  std::unique_ptr<CReglementsCompta> m_histoReglements;
  std::unique_ptr<CGEcheance> m_echeancesLien;
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CFamille> m_familles;
  std::unique_ptr<CAbtUsage> m_abonnements;
  std::unique_ptr<CAbtDesc> m_descriptionsAbt;
  std::unique_ptr<CAbtHisto> m_histoAbt;
  // The intra-EU VAT-due account of each VAT code, read once.
  std::vector<Chaine> m_comptesIntracom;
  // The linked accounting dossier (with the application's accounting link).
  std::unique_ptr<CDossier> m_dossier;
  long m_positionDossier = -1;
  std::unique_ptr<CCompte> m_comptes;
};
