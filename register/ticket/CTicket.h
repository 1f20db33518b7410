#pragma once
// CTicket: the sale in progress at the register. The sale is a ticket
// (document type 24) kept in a temporary document (CPieceTemp): one
// header, its lines and component lines. Every line operation writes the
// temporary tables; the grid rows, the display pane and the keys follow
// through the host (ITicketHost). A ticket without a host belongs to the
// calculation self-test: it shows nothing and asks nothing.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/sTime.h"
#include "business/documents/CPiece.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/ReglementsTicket.h"
#include "register/till/IOptionImpression.h"
#include "register/ticket/TicketCode.h"

class CArtLie;
class CCouponSupp;
class CArticle;
class CIDCaisse;
class CJournalRecus;
class CLigne;
class CLigneRecord;
class CPieceFO;
class CRegisterSettings;
class EDataTable;
class SPrintTicketQuilvex;
struct SPrintTicket;

// What a change of the sale's customer asks for.
struct SChangementClient {
  Chaine code;  // customer code, or loyalty card number with parCarte
  bool parCarte = false;
  bool verifierCompte = false;
  bool confirmer = false;
  bool appliquerTarifs = false;
  bool garderRemises = false;
};

class CTicket {
 public:
  static constexpr int kTailleFidelite = 279;
  // Messages.
  enum : unsigned {
    kMsgClientParDefaut = 6633,
    kMsgClientIllisible = 64616,
    kMsgArticleIllisible = 64617,
    kMsgCopieTravail = 64618,
    kMsgRappelEnVente = 7071,
    kMsgBalanceChemin = 7421,
    kMsgBalanceExecutable = 7419,
    kMsgBalanceSocket = 7420,
    kTexteCAJour = 64443,
    kMsgPesage = 7424,
    kMsgVendeurSansDroit = 6731,
    kMsgConfirmerVendeur = 6305,
    kMsgConfirmerClient = 6207,
    kMsgEncoursDepasse = 5911,
    kMsgTicketEnAttente = 7391,
    kMsgCarteExpiree = 6837,
    kMsgAppliquerTarifs = 7019,
    kMsgFidelite = 6729,
    kMsgProfiterOffre = 6730,
    kMsgRupture = 64454,
    kMsgStockAlerte = 7456,
    kMsgStockReste = 64455,
  };
  // Function keys.
  enum : int {
    kToucheClient = 4559,
    kToucheFormation = 5526,
    kToucheTicketTTC = 7087,
  };
  static const int kTouchesTarif[5];
  // The right to sell.
  static constexpr int kDroitVente = CRepresentant::kDroitVenteCaisse;

  // `host`: the sales screen (null: the self-test's ticket); `settings`:
  // the register's settings file (may be null: every key at its default);
  // `caisse`: the register table positioned on this register.
  CTicket(ITicketHost* host, const CRegisterSettings* settings, const CIDCaisse* caisse);
  virtual ~CTicket();
  CTicket(const CTicket&) = delete;
  CTicket& operator=(const CTicket&) = delete;

  // --- the sale ----------------------------------------------------------
  // (Re)creates and starts the scale link; a failure is told and the sale
  // goes on without scale.
  void InitBalance();
  // Starts a new sale for the self-test's customer `codeClientTest` (null
  // outside the self-test): header numbered, priced by the customer.
  void DemarrerTicket(const char* codeClientTest = nullptr);
  // Ends the sale (saved, held or cancelled) and prepares the next one.
  void NouveauTicket(bool demanderVendeur, bool garderEcran);
  // Whether the working copy is ready for a sale: one the last sale left
  // holding its rows is emptied first; when it cannot be, the cashier is
  // told and false.
  bool CopieVide();
  // Makes the stored ticket current in `pieces` (a document table whose
  // lines hold it) the sale in progress. False in self-test, when its
  // salesperson cannot sell, or when its lines cannot be copied.
  bool OuvrirTicket(CPiece& pieces, const Chaine& utilisateur);
  // A scanned held-ticket code "TA", prefix, number: true when the code
  // named a held ticket (reopened and deleted from the held tickets when
  // no sale is in progress, else refused with a message).
  bool OuvrirTicketCodeBarre(const Chaine& code);

  // --- display -------------------------------------------------------------
  // Rebuilds every grid row; `numero` 0 = the header's current part,
  // `cle` the 21-byte key of the line to focus (null: none).
  void RedrawListeTicket(int numero, const uint8_t* cle);
  // Refreshes the existing rows in place, then the foot.
  void MAJListeTicket();
  // The loyalty discount of kind 3, then the amount due on the pane.
  void MAJPiedTicket();
  // Checks the key of price list `index` and unchecks the others.
  void RefreshBtnsTarif(uint8_t index);

  // --- adding lines --------------------------------------------------------
  CLigneRecord* AjouterArticle(const Chaine& code, int fidelite, bool scanne, int offert, int abonnement,
                               double quantite, double valeur);
  CLigneRecord* AjouterLigneArticle(CArticle& article, int fidelite, int offert, int abonnement, double quantite,
                                    double sansSaisiePrix, bool reserve);
  CLigneRecord* AjouterLigneGamme(long position, int fidelite, int offert, int abonnement, double quantite);
  bool ChoisirGamme(const Chaine& codeGenerique, bool signalerAbsent);
  // A reserved article taken back: `quantite` at the reservation's price,
  // line state 4.
  // `reservation`: the reservation's record position, marked as taken back
  // while its line stays in the sale (-1: none).
  CLigneRecord* AjouterArticleReserve(const Chaine& code, double quantite, double prix, long reservation = -1);
  // The record positions of the reservations taken back into this sale
  // whose lines are still in it.
  std::vector<long> ReservationsReprises();
  CLigneRecord* AjouterCommentaire(const Chaine& texte, int valeur1, int valeur2, int abonnement);
  void AjouterSousTotal();
  int VendreChequeCadeau(int numero);
  int VendreAbonnement(const Chaine& code);
  // False, nothing added, for a use that does not exist or is not the
  // ticket's customer's.
  bool UtiliserAbonnement(int numero);
  void VerifierStock(CArticle& article);

  // --- the line operations this Part's additions use ------------------------
  // The salesperson `code` for the sale; with `confirmer` the change is
  // asked; with `droits` he gives his password when his record and the
  // settings want it, becomes the login's current user and must hold the
  // right to sell (the salespersons must have been given to the login,
  // CContexteConnexion: without them nobody gets the right). False (and
  // `resultat` 0) when refused: the previous salesperson stays the
  // current user.
  bool ChangerVendeur(const Chaine& code, bool afficher, bool droits, bool confirmer, int* resultat);
  // The customer of the sale. `code` is found by code (its first 10
  // characters) or by loyalty card number; with `verifierCompte` a blocked
  // account or one over its limit is refused (the latter when the cashier
  // says No), with `confirmer` the change is asked, with `appliquerTarifs`
  // his price list and tax mode are applied, with `garderRemises` the
  // discounts of the sale stay. False when refused: the sale is then as
  // it was, loyalty programme included.
  bool ChangerClient(const SChangementClient& changement);
  // The customer `code` without question (a new sale).
  bool ChangerClient(const Chaine& code);
  // The price list `index` (0 to 4) for the sale's article lines (the
  // selected rows only with `selectionSeule`); lines using a subscription
  // keep theirs. `recalcul`: passed to the line recalculation.
  void ChangerTarif(uint8_t index, int recalcul, bool changementTVA, bool selectionSeule);
  // After the key "Ticket TTC" toggled the header's tax mode: every line
  // priced again in it.
  void BasculerTicketTTC();
  // The day's turnover: the stored tickets of the business day (from the
  // company's day-change hour when it has one in use, else of the calendar
  // day), each its net to pay less what is no sale (gift vouchers sold);
  // kept until the day changes. At `aujourdhui` `maintenant` (local).
  double CAJour(const EDate& aujourdhui, const sTime& maintenant);
  double CAJour();
  // The unit price / count of the line of key `cle`, with the line state
  // `etat` (0 keeps it). False for a line that refuses the change.
  bool ChangerPrixUnitaire(const uint8_t* cle, double prix, uint8_t etat);
  bool ChangerNombre(const uint8_t* cle, double nombre, uint8_t etat);

  // --- changing lines ----------------------------------------------------------
  // Each finds the line of key `cle` (21 bytes), refuses what its kind
  // or state forbids (false, nothing written), changes and recomputes it
  // and brings the totals, the following sub-total and the component lines
  // up to date, in one transaction. The caller refreshes the grid.
  bool ChangerQuantite(const uint8_t* cle, double quantite);
  void SetAbonnementLigne(const uint8_t* cle, int abonnement);
  bool ChangerRemiseLigne(const uint8_t* cle, double taux);
  // With an `origine` code (a reservation deposit) the line may be locked;
  // it becomes a deposit line.
  bool ChangerRemiseLigneMontant(const uint8_t* cle, double montant, const char* origine);
  // Offers the line with the offer nature `nature`, or takes the offer
  // back when it is offered.
  bool OffrirLigne(const uint8_t* cle, int nature);
  void ModifierDesignation(const uint8_t* cle, const Chaine& texte);
  // `confirme`: a loyalty gift may go (the programme's gift is withdrawn);
  // `partiel`: the caller recomputes the document itself.
  bool SupprimerLigne(const uint8_t* cle, bool confirme, bool partiel);
  // One line for the article lines of one article at one unit price and
  // one discount rate.
  void RegrouperLignes();

  // --- printouts ------------------------------------------------------------
  // On the POS printer of each printout, through its device template, with
  // the caller's request (its document set): nothing without a printer.
  // The coupon's request names its coupon.
  void ImprimerTicketSpec(SPrintTicket& requete);
  void ImprimerAttenteSpec(SPrintTicket& requete);
  // On the slip station, else on the receipt station.
  void ImprimerFacturetteSpec(SPrintTicket& requete);
  void ImprimerEchangeSpec(SPrintTicket& requete);
  void ImprimerReservationsSpec(SPrintTicket& requete);
  void ImprimerCouponSpec(SPrintTicket& requete);
  // Through the page model of each printout, on a provider of its own made
  // from `option` (its document table positioned on the document, its
  // printer and output): nothing when the printout's model name is empty.
  // Except for the coupon and in training mode, a document not yet marked
  // printed gets its print count 1 and its printed mark first.
  void ImprimerTicketWin(const SPrintTicketQuilvex& option);
  void ImprimerAttenteWin(const SPrintTicketQuilvex& option);
  void ImprimerFacturetteWin(const SPrintTicketQuilvex& option);
  void ImprimerEchangeWin(const SPrintTicketQuilvex& option);
  void ImprimerReservationsWin(const SPrintTicketQuilvex& option);
  void ImprimerCouponWin(const SPrintTicketQuilvex& option);
  // In training mode on a sales screen: waits, the events of the screen
  // served, until the report engine has no job left, at most `maxMs`.
  static constexpr int kAttenteImpressionMs = 6000;
  void AttendreFinImpression(int maxMs = kAttenteImpressionMs);
  // The cheques of the document of `requete` on the cheque printer: false
  // when one could not be printed (the sale must then not be stored).
  bool ImprimerCheque(SPrintTicket& requete);

  // --- saving the sale ----------------------------------------------------
  // Ends the paid sale: stored as a ticket (or an invoice) numbered from
  // the dossier, with its lines, payments, credit notes, the marks of the
  // vouchers it spends, the customer's loyalty and figures, in one
  // transaction; then the drawer, the change due, the printouts (the
  // invoice slip with `bFacturette`, an exchange ticket with
  // `bTicketEchange`) and the next sale. `bEnCompte`: on the customer's
  // account. The stored document's position, or -1 when nothing was stored
  // (training mode, a ticket closed by a Z, a refusal or a failure: then
  // the sale stays with its payments removed).
  int EnregistrerPiece(bool bFacturette, bool bTicketEchange, bool bEnCompte);
  // Whether the sale may be saved; a customer invoiced for his tickets
  // turns it into an invoice.
  bool VerifierTransfertFacture();
  // The key "Avoir": the sale paid by a credit note of its amount due,
  // then saved; nothing for a ticket taken back or without a sale.
  void ReglerParAvoir();
  // A credit note of `montant` issued by the current payment of `piece`'s
  // payments (the sale's when null): false when it could not be written.
  bool CreerAvoir(double montant, CPiece* piece = nullptr);
  // At the start of a session: each ticket of this register that a save
  // stored without printing its receipt (the program ended between the
  // two, register/ticket/RecusEnAttente.h) is offered for printing with its
  // number and amount, and its receipt printed when the cashier says so;
  // the journal of those receipts is then emptied. The number offered.
  int ProposerRecusEnAttente();
  // The next ticket number of the register prefix `prefixe`, read from
  // `pieces` (a table of the dossier's documents, its buffer and key range
  // used): the number after the highest one stored under the prefix, at
  // least `graine` (the settings' seed, 10001 below 10000), found by one
  // read of key 0. 0 when none can be given: with `depasse` set the number
  // would pass kDernierNumeroTicket, else the dossier could not be read
  // (pieces.IsError()).
  static constexpr uint64_t kDernierNumeroTicket = 4294967293u;
  static uint32_t NumeroTicketSuivant(EDataTable& pieces, const char* prefixe, uint64_t graine,
                                      bool* depasse = nullptr);
  // The same through a table of its own.
  static uint32_t NumeroTicketSuivant(const char* prefixe, uint64_t graine, bool* depasse = nullptr);
  // The printouts of a save, and a recorder that takes their place.
  enum class Impression { echange, facturette, ticket, reservations, coupon, bonsAchat };
  std::function<void(Impression, bool imprimanteTicket)> m_sinkImpressions;
  // The vouchers the last save generated for its customer (record
  // positions).
  const std::vector<int32_t>& GetBonsGeneres() const { return m_bonsGeneres; }
  // Called last inside the save's transaction: false abandons the save.
  std::function<bool()> m_controleEnregistrement;
  // How many times a save undone by another register's beside it (a
  // deadlock, a serialisation failure) is run in all.
  static constexpr int kEssaisEnregistrement = 4;
  // Why the document model refused the last save (empty when it did not).
  Chaine m_erreurStockage;
  // The print options, read from the settings with the ticket.
  IOptionImpression m_OptionImpression;
  // Whether the report engine has no job left; PrnControl's by default.
  std::function<bool()> m_peutFermerImpression;

  // --- payments (CTicketReglements.cpp) ------------------------------------
  enum : unsigned {
    kMsgSansModeReglement = 6634,
    kMsgRestituerCheque = 7346,
    kMsgFondInsuffisant = 6715,
    kTexteChequeRestitue = 7365,
    kTexteChequeAuClient = 7366,
    kMsgBonInconnu = 64466,
    kMsgAvoirInconnu = 64467,
  };
  enum : int { kToucheMode1 = 6557, kToucheMode2 = 6558, kToucheMode3 = 6559, kToucheValidation = 7380 };
  // One payment of `nature` in mode `code` into the payments of `piece`
  // (null: the ticket's document); `reference` may be null;
  // `chequeRestitue`: the position of an earlier register cheque given back
  // by this one (-1: none), marked given back when it still can be. The new
  // payment's position, -1 for an amount of 0 or a failed write.
  long AjouterPaiement(uint8_t nature, const Chaine& code, double montant, const char* reference = nullptr,
                       CPiece* piece = nullptr, long chequeRestitue = -1);
  // The payments of the dialog `reglements` (closed by OK or "Facturette")
  // replace the ticket's, in one transaction. A voucher or credit note that
  // does not exist or that this ticket may no longer spend refuses them
  // all, with its message: false, the ticket's payments as they were.
  bool ReprendreReglements(const SResultatReglements& reglements);
  // The grid rows of articles, vouchers and subscription uses.
  int GetNbLignesArticles();
  // The payment mode of key `commande` (7380 counts as 6559): the "Divers"
  // button of that code in the layout file, else the first mode of the
  // key's kind. False when none is found or the button's mode is empty.
  bool GetModeReglementTouche(int commande, char (&code)[7]);
  // The first payment mode of the kind of key `commande` (card, cheque,
  // cash for 6557 to 6559; 7380 counts as 6559), for a key its layout
  // gives no mode: false when there is none. The modes are read again only
  // once the dossier's data may have changed.
  bool ModeReglementParNature(int commande, char (&code)[7]);
  // The kind of payment mode `code`, read as the modes above; -1 for a
  // mode the dossier does not have.
  int NatureModeReglement(const Chaine& code);
  // Pays the whole ticket with the mode of key `commande` (6557, 6558,
  // 6559 or 7380; `codeTest` the mode of a self-test ticket): the save's
  // result, or -1 when nothing was saved.
  int ReglerParTouche(int commande, const char* codeTest = nullptr);
  // Puts the ticket on hold in `attente` (null: the register's held
  // tickets, and the next sale is prepared, asking for the salesperson with
  // `demanderVendeur`): header, lines and component lines in one
  // transaction. False in training mode, for a self-test ticket and when a
  // write failed (nothing is held then).
  bool MettreEnAttente(CPieceFO* attente, bool demanderVendeur);
  // The vouchers and credit notes that the ticket's payments spend or
  // issue: what the save marks.
  const std::vector<SBonReglement>& GetBonsReglement() const { return m_bonsReglement; }
  // Inside the save's transaction: each voucher and credit note spent gets
  // the reference of its payment in the ticket (its document, payment
  // number and order value), by which the document's write finds it and
  // marks it used. False when one can no longer be spent by this ticket.
  bool LierBonsReglement();
  // Set while payments are being entered.
  bool IsSaisieReglements() const { return m_bSaisieReglements; }
  // The dialogs and screen parts of a payment; null: none (every dialog
  // cancelled).
  void SetHoteReglements(IReglementsTicket* hote) { m_hoteReglements = hote ? hote : &m_hoteReglementsDefaut; }
  // The save of the paid ticket (facturette, exchange ticket, on account):
  // the stored document's position or -1; EnregistrerPiece unless a test
  // puts its own.
  std::function<int(bool, bool, bool)> m_enregistrerPiece;
  // The button layout file read by GetModeReglementTouche; empty: the
  // register's own in the dossier folder.
  Chaine m_strFichierAffichage;

  // --- state ---------------------------------------------------------------
  bool IsTestAuto() const { return m_bTestAuto; }
  bool IsTicketEnCours() const { return m_bTicketEnCours; }
  CPieceTemp& GetPiece() { return m_PieceTmp; }
  // The symbol of the dossier's currency; empty when it has none.
  Chaine SymboleDevise() const;
  const uint8_t* GetFidelite() const { return m_Fidelite; }
  void SetFidelite(const uint8_t* programme);
  // How many times the sale's loyalty programme rewards it.
  int GetMultipleFidelite() const { return m_nMultipleFidelite; }
  // The register of the sale; null without one.
  const CIDCaisse* GetCaisse() const { return m_caisse; }
  // The register's settings file; null for the self-test's ticket.
  const CRegisterSettings* GetSettings() const { return m_settings; }
  void SetMultipleFidelite(int fois) { m_nMultipleFidelite = fois; }
  bool IsSousTotal() const { return m_bSousTotal; }
  CLigneRecord* GetDerniereLigne() const { return m_pDerniereLigne; }
  ILienBalance* GetBalance() const { return m_pBalance.get(); }
  // Number of lines of the temporary document.
  int GetNbLignes();
  // Whether it has one: its first line read alone.
  bool HasLignes();

  bool m_bTestAuto = false;
  bool m_bImprimerEnTest = false;
  bool m_bOuvrirTiroir = false;
  // Self-test: the random factors applied to the last line.
  bool m_bTestQuantite = false, m_bTestPrix = false;
  double m_dTestQuantite = 1, m_dTestPrix = 0;

 public:
  // One transaction over the sale's tables (each temporary table is a
  // database of its own) and the dossier tables given: committed by
  // Valider, rolled back otherwise.
  class Transaction {
   public:
    Transaction(CTicket& ticket, std::initializer_list<EDataTable*> autres = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool IsOuverte() const { return m_ouverte; }
    bool Valider();

   private:
    std::vector<EDataTable*> m_tables;
    bool m_ouverte = true;
  };

 private:
  uint8_t* Entete() { return static_cast<uint8_t*>(m_PieceTmp.GetBuffer()); }
  CLigne& Lignes() { return *m_PieceTmp.GetLignes(); }
  ITicketHost::Etat* Etat() { return m_host ? &m_host->GetEtat() : nullptr; }
  void Message(unsigned id, const Chaine& texte, ITicketHost::Icone icone);
  // Whether the last read of `table` failed for want of the dossier (its
  // server away), not for want of the record: then said, once by the
  // connection's message, else by message `id` naming `code`.
  bool DossierIllisible(const EDataTable& table, unsigned id, const Chaine& code);
  Chaine ClientParDefaut() const;
  bool Repris() const { return !m_bTestAuto && m_host && m_host->GetEtat().ticketRepris; }
  // Starts the sale when none is in progress; false when none starts.
  bool Demarrer();
  // The discounts of the sale's loyalty programme on the header; the
  // amount a programme of kind 3 gives `client`.
  void AppliquerFideliteEntete(const uint8_t* client);
  double MontantFidelite(const uint8_t* client) const;
  // Undoes the sale's loyalty programme (gift lines deleted, discounts
  // cleared) and forgets it.
  void RetirerFidelite();
  // The display pane's texts of the customer, salesperson and price list.
  void AfficherClientVendeur(const uint8_t* client);
  // The pane's day turnover, when it shows it.
  void AfficherCAJour();
  Chaine NomTarif(int index) const;
  // The line buffer's identity, position at the end, kind, parties.
  void PreparerLigne(uint8_t genre);
  // A new line of one unit sold at `prix` (vouchers, subscriptions).
  void NouvelleLigneVente(const Chaine& code, const Chaine& designation, double prix);
  // Header totals after a line was written, then the header written.
  bool TotaliserEntete(CLigne* nouvelle, CLigne* ancienne);
  // The line in the document's currency.
  void CalcLigneDevise();
  // Reads the line of key `cle` into the line buffer.
  bool LireLigne(const uint8_t* cle);
  bool IsLigneBloquee(const uint8_t* ligne) const;
  enum Operation { opQuantite, opPrix, opRemise, opRemiseOrigine, opAbonnement, opOffre };
  // Whether the line record `ligne` accepts `operation`.
  bool IsModifiable(const uint8_t* ligne, Operation operation) const;
  // The change of one line: `changer` changes the line buffer (false: it
  // refused, nothing written).
  bool ModifierLigne(const uint8_t* cle, Operation operation, const std::function<bool(uint8_t*)>& changer);
  // A dormant article taken back only: a positive `valeur` is refused
  // with its message. `article` tells whether the article was found.
  bool RefuserSommeil(const uint8_t* ligne, double valeur, CArticle& articles, bool& article);
  // Applies an already written change of the current line (`copie`: the
  // line before it, empty for a new line).
  bool MajLigne(const std::vector<uint8_t>& copie);
  // Runs `ecrire` in one transaction over the sale's tables and `autres`;
  // when it fails nothing stays written and the header (and the line
  // buffer, from `ligne`) are as they were.
  bool Ecrire(const std::function<bool()>& ecrire, std::initializer_list<EDataTable*> autres = {},
              const std::vector<uint8_t>* ligne = nullptr);
  // A row of the line in the buffer.
  std::unique_ptr<CLigneRecord> ConstruireLigne(CArticle* article);
  void RemplirLigne(CLigneRecord& ligne, CArticle* article);
  CLigneRecord* AjouterGrille(std::unique_ptr<CLigneRecord> ligne, bool selection);
  int DecimalesQuantite(double quantite) const;

  // The footer discount as the fixed amount `montant` incl. tax.
  void FixerRemiseTTC(double montant);
  // The steps of a save.
  bool EmettreAvoirs();
  Chaine BonInterditFacture();
  void ConvertirEnFacture(const uint8_t* client);
  int AnnulerEnregistrement();
  bool ExclureFidelite();
  // The reward a stored sale reached, handed from the save's transaction
  // to the voucher offer that follows it.
  struct SGainFidelite {
    std::vector<uint8_t> programme;
    Chaine texte;
    int nombre = 0;
  };
  // `noterRecu`: the receipt is to print, noted in the register's journal
  // just before the commit (m_recuNote tells whether it was).
  long StockerPiece(CPiece& pieces, bool bEnCompte, SGainFidelite& gain, bool noterRecu);
  bool m_recuNote = false;
  // Whether the last StockerPiece changed the sale on screen beyond its
  // header (a loyalty discount above the sale, after the cashier's
  // answer): such a save is not run again after a conflict.
  bool m_venteRetouchee = false;
  // What the sale's receipt ends with (its line of the journal answered):
  // taken by the receipt the print queue writes, run at its end; else run
  // once the sale's printouts are done.
  std::function<void()> m_finRecu;
  // Whether a save prints the sale's receipt.
  bool RecuAImprimer(bool bFacturette);
  // The journal of the receipts this register has yet to print; null
  // without a dossier folder or a register.
  CJournalRecus* JournalRecus();
  // Why the save stores nothing: message 64611 with the text `raison`,
  // followed with `dossier` by what the dossier's engine last said.
  void RefuserStockage(unsigned raison, bool dossier);
  // The tables the saves go through, kept for the session
  // (register/ticket/TablesSession.h).
  struct STablesSession;
  // `debut`: at the start of a sale or a save, where tables that could not
  // open are made again.
  STablesSession& TablesSession(bool debut = false);
  CPiece& PieceStockee();
  // Inside the save: the reward reached, the loyalty history of the
  // vouchers spent and of the reward. False abandons the save.
  bool NoterGainFidelite(CPiece& pieces, long position, SGainFidelite& gain);
  // After the save: the voucher offer, the generation and its printout.
  void ProposerBonsAchat(CPiece& pieces, const SGainFidelite& gain);
  int EnregistrerRepris();
  void OuvrirTiroir();
  void AfficherRendu();
  void Imprimer(Impression impression, bool imprimanteTicket, CPiece& piece, CCouponSupp* coupons = nullptr,
                long coupon = -1);
  void ImprimerVente(CPiece& stockee, bool bFacturette, bool bTicketEchange);

  enum Sortie { sTicket, sAttente, sFacturette, sEchange, sReservations, sCoupon };
  void ImprimerSpec(SPrintTicket& requete, Sortie sortie);
  void ImprimerWin(const SPrintTicketQuilvex& option, Sortie sortie);
  bool IsFormation() const { return m_host && m_host->GetEtat().modeFormation; }

  ITicketHost* m_host;
  const CRegisterSettings* m_settings;
  const CIDCaisse* m_caisse;
  std::unique_ptr<ILienBalance> m_pBalance;
  EDate m_Date;
  sTime m_Heure;
  bool m_bCAJourValide = false;
  double m_dCAJour = 0;
  CPieceTemp m_PieceTmp;
  bool m_bVenteCommencee = false;
  uint8_t m_Fidelite[kTailleFidelite] = {};
  std::vector<int32_t> m_bonsGeneres;
  std::unique_ptr<STablesSession> m_tablesSession;
  const void* m_schemaTablesSession = nullptr;
  int m_nMultipleFidelite = 1;
  // The reservations taken back into the sale: their record positions and
  // the keys of their lines.
  struct SReservationReprise {
    long position;
    std::vector<uint8_t> cle;
  };
  std::vector<SReservationReprise> m_reservationsReprises;
  Chaine m_strTexteLigne;
  bool m_bSousTotal = false;
  CLigneRecord* m_pDerniereLigne = nullptr;
  bool m_bTicketEnCours = false;
  // The working copy still holds the last sale's rows: the next sale empties
  // it before it begins, or does not begin (CopieVide).
  bool m_copieAVider = false;
  bool m_bArticlesLiesEnCours = false;
  // The timings of the last grid rebuild (milliseconds): initialisation,
  // reading the lines, the articles, building rows, adding them, after.
  int64_t m_tempsRedraw[6] = {};
  int m_nbLignesRedraw = 0;  // the lines it read
  // Tables kept from one added line to the next.
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CArtLie> m_liens;
  // The currency symbol, read once a sale (SymboleDevise): the screen
  // shows it after every line. Kept for the currency code and dossier it
  // was read for; a new sale reads it again.
  struct SSymboleLu {
    bool lu = false;
    const void* schema = nullptr;
    Chaine code, symbole;
  };
  mutable SSymboleLu m_symbole;
  // The customer of the self-test's sale (no screen holds one).
  std::vector<uint8_t> m_clientTest;
  // Payments.
  IReglementsTicket m_hoteReglementsDefaut;
  IReglementsTicket* m_hoteReglements = &m_hoteReglementsDefaut;
  bool m_bSaisieReglements = false;
  std::vector<SBonReglement> m_bonsReglement;
  // Deletes the payments of the ticket's document (false: one could not be).
  bool SupprimerPaiements();
  // The payment summary, the payment total and the amount still due.
  void TotaliserReglements();
  // Whether the voucher or credit note of `bon` exists and may still be
  // spent by this ticket; with `reference` (a payment's reference) it is
  // checked under its record lock and given that reference.
  bool BonUtilisable(const SBonReglement& bon, const uint8_t* reference = nullptr);
  // The save; a stored sale adds `montant` to the day's turnover.
  int Enregistrer(bool facturette, bool ticketEchange, double montant);
};
