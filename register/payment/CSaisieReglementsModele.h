#pragma once
// CSaisieReglementsModele: what the payments entry of the register knows
// and does, without its widgets: one customer's open tickets and the
// register payments that settled some of them, the remaining total and the
// total of the selected tickets, the settlement of the selection by one
// payment, the undoing of settlement payments and their details. Every
// settlement and every undone payment is written in one transaction, with
// the tickets locked and their amounts due read again under the locks.
// The view shows its lists and forwards its commands. Messages go through
// the application's task message. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/sDate.h"

class CEchLink;
class CLockDossier;
class CFOPaiement;
class CPaiement;
class CPiece;
class CTicketNonRegle;
class QWidget;

// One open ticket of the list.
struct STicketOuvert {
  long position = -1;
  char prefixe[4] = {};
  int32_t numero = 0;
  double reste = 0;
  int32_t version = 0;
  sDate date;
};

// One settlement payment of the list.
struct SPaiementRegle {
  long position = -1;
  int32_t numero = 0;
  double montant = 0;
  uint8_t nature = 0;
  uint8_t remis = 0;
  Chaine mode;
  sDate date;
};

// What a settlement payment is made of (the payment-mode code, its kind,
// the date, the comment) and the ticket it names: one ticket, or
// {24, this till's number, 0} for several.
struct SPaiementSaisi {
  Chaine mode;
  uint8_t nature = 0;
  sDate date;
  Chaine commentaire;
  double montant = 0;
  const char* prefixe = nullptr;  // null: this till's number, number 0
  int32_t numero = 0;
};

class CSaisieReglementsModele {
 public:
  // The lock names of the bank remittance and of this entry ("RemiseBq"
  // and "ReglCli" followed by "FO"), and the title.
  enum : unsigned { kMotRemise = 7633, kMotReglements = 7634, kTitre = 4703 };
  enum : unsigned {
    kMsgImpossible = 7611,
    kMsgRemiseEnCours = 7612,
    kMsgFicheUtilisee = 7613,
    kMsgRemboursement = 7614,
    kMsgVersion = 7615,
    kMsgConfirmer = 7616,
    kMsgRemisEnBanque = 7617,
    kMsgCloture = 7618,
    kMsgDetails = 7619,
    kDu = 7620,
    kBonAchat = 7621,
    kChequeCadeau = 7622,
    kAvoir = 7623,
    kMsgEchec = 7630,
    kDescription = 7636,
    kMsgPaiementCloture = 7637,
    kEvenement = 7638,
    kDetailsEvenement = 7639,
    kMsgSansDroit = 5805,
  };
  static constexpr uint8_t kNatureEspeces = 4;
  // What "Règlements avancés" leads to.
  enum class Avance { rien, regler, version, ouvrir };

  explicit CSaisieReglementsModele(const Chaine& codeClient, QWidget* fenetre = nullptr);
  virtual ~CSaisieReglementsModele();

  // "<dossier folder>/<name>.lck"; empty without a dossier folder.
  static Chaine CheminVerrou(unsigned mot);
  // That lock held (the file held exclusively, or for a dossier on a
  // server the server's lock of that name); null when another holder has
  // it.
  static std::unique_ptr<CLockDossier> OuvrirVerrou(unsigned mot);
  // The bank remittance runs elsewhere: says so and answers true.
  static bool IsRemiseEnCours(QWidget* fenetre);
  // Takes this entry's own lock file for the life of the model.
  bool PrendreVerrou();
  bool HasVerrou() const { return m_verrou != nullptr; }

  const Chaine& GetCodeClient() const { return m_codeClient; }
  // The title: string 4703, then " : code - name" with a code.
  Chaine GetTitre() const;

  // Reads both lists again and the remaining total; the selection is
  // dropped.
  void Actualiser();
  const std::vector<STicketOuvert>& GetTickets() const { return m_tickets; }
  const std::vector<SPaiementRegle>& GetPaiements() const { return m_paiements; }
  double GetTotalRestant() const { return m_totalRestant; }

  // The selected rows of the tickets list, in selection order: the
  // selected total and whether the advanced settlement is allowed.
  void SelectionnerTickets(const std::vector<int>& lignes);
  const std::vector<int>& GetSelection() const { return m_selection; }
  double GetTotalSelection() const { return m_totalSelection; }
  bool IsAvanceAutorise() const { return m_avanceAutorise; }
  // The selected tickets read again, in selection order (those that no
  // longer exist left out).
  std::vector<STicketOuvert> LireSelection() const;

  // "Régler": the code of the first cash mode (the one a refund starts
  // with); empty when there is none.
  static Chaine ModeEspeces();
  // The settlement of the selected tickets by one payment of `mode` (the
  // amount is the selected total). False when the dialog stays open: no
  // mode (`focusMode` set), a refund in another kind than cash (after the
  // message), or nothing could be written (after the message).
  bool Regler(const Chaine& mode, const sDate& date, const Chaine& commentaire, bool& focusMode);

  // "Règlements avancés": what it leads to for the selection, after the
  // message of an old ticket.
  Avance VerifierAvance();

  // "Supprimer" over the selected rows of the payments list, for a user
  // with the deletion right of invoices, after the confirmation that names
  // each payment's number and amount. Each payment goes in one
  // transaction with its links, the customer's balance and its event (the
  // register, its number and amount beside the user and the time); one
  // a Z closed stays. The lists are read again when anything was deleted.
  // The number of payments deleted.
  int Supprimer(const std::vector<int>& lignes);

  // "Détails..." of the payment at row `ligne`: its label, the message
  // and the detail text (one line per ticket it settled).
  bool Details(int ligne, Chaine& message, Chaine& detail) const;

  // Shared by the advanced settlement: the payment of `saisi` for this
  // customer, written into `paiements` (initialised, numbered, inserted):
  // its position, or -1.
  long EcrirePaiement(CPaiement& paiements, const SPaiementSaisi& saisi) const;
  // The customer's balance with `montant` added (`ajout`) or taken off.
  bool MajSoldeClient(double montant, bool ajout) const;
  // The link of the payment in `paiement` to ticket (prefix, number) for
  // `montant`: the insert's position, or -1.
  virtual long LierPaiementPiece(CEchLink& liens, const uint8_t* paiement, const char* prefixe, int32_t numero,
                                 double montant);
  // Undoes the links of the payment in `paiement` of amount `montant`
  // (the negative links first when there is one): each ticket gets back
  // what its link settled, without the change a settlement kept. False
  // when a ticket or a link could not be written.
  bool AnnulerLiensPaiement(CEchLink& liens, const uint8_t* paiement, double montant);

  // This till's number text ("%03d" of the workstation's till).
  static Chaine NumeroCaisse();
  static int Decimales();
  static double Arrondi(double valeur);
  int Message(unsigned id, const Chaine& texte, int boutons, int icone) const;
  QWidget* GetFenetre() const { return m_fenetre; }

  // The tickets at `positions` locked (MultipleLock) in `table`; false
  // with every lock released when one is held elsewhere.
  static bool VerrouillerTickets(CPiece& table, const std::vector<long>& positions);
  static void LibererTickets(CPiece& table, const std::vector<long>& positions);

 private:
  // The settlement of the locked tickets at `positions` (a zero total: one
  // payment per ticket; else one payment for all).
  bool ReglerTotalNul(CPiece& tickets, const std::vector<long>& positions, const Chaine& mode, uint8_t nature,
                      const sDate& date, const Chaine& commentaire);
  bool ReglerTotal(CPiece& tickets, const std::vector<long>& positions, const Chaine& mode, uint8_t nature,
                   const sDate& date, const Chaine& commentaire);

  Chaine m_codeClient;
  Chaine m_nomClient;
  QWidget* m_fenetre;
  std::unique_ptr<CLockDossier> m_verrou;
  std::vector<STicketOuvert> m_tickets;
  std::vector<SPaiementRegle> m_paiements;
  std::vector<int> m_selection;
  double m_totalRestant = 0;
  double m_totalSelection = 0;
  bool m_avanceAutorise = false;
};
