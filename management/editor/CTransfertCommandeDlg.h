#pragma once
// CTransfertCommandeDlg: "Traitement des commandes", the run that turns
// the orders a delivery or reception dialog marked into the next
// documents: supplier orders into receipt notes or supplier invoices here,
// customer orders into delivery notes or invoices in
// CTransfertCommandeVenteDlg. A pointed order goes with everything it
// still has to carry, a partial one with the quantities to carry its lines
// hold; each document is made with its order's updates in one transaction
// by the document copy, so that a refusal leaves that order, its lines and
// the stock as they were. The order is then closed, or left open and
// partly carried, and its marks and lock go. The option boxes are kept
// under the dialog's registry key whether it ends with OK or not; a
// reception collects the codes of the articles received. A delivery may
// gather the orders of one customer into one document, each order opened
// by the line naming it and, on request, closed by its sub-total; that
// document is made with all its orders' updates in one transaction.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/talquin/ESMS.h"
#include "ui/GDialog.h"

class CDateEdit;
class CLivraisonGlobaleDlg;
class CMarquageCommandesDlg;
class CTransfertCommandeSMSDlg;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The orders of the run: marked partial, or pointed and not transferred;
// with the search of the marking dialog when it is the filter object.
class CPieceCommande : public CPiece {
 public:
  bool IsInFilter() override;
};

class CTransfertCommandeDlg : public GDialog {
 public:
  enum {
    IDD = 4019, IDC_BL = 25358, IDC_FACTURE = 25359, IDC_DATE = 25144, IDC_NOUVELLE_DATE = 26101,
    IDC_TEXTES = 26146, IDC_LIGNES_LIVREES = 28059, IDC_LIGNES_NON_LIVREES = 25834, IDC_DATE_PIECE = 28138,
    IDC_DATE_DELAI = 28139, IDC_REGROUPER = 27578, IDC_SOUS_TOTAL = 25321,
  };
  enum { kDroitReception = 135, kDroitFacture = 141 };
  enum {
    IDS_DROIT = 5805, IDS_CONFIRMER = 5654, IDS_GENEREES = 62000, IDS_IMPRIMER_MODIFIER = 62001, IDS_ECHEC = 63302,
    IDS_ECHEC_GROUPE = 61900, IDS_REFERENCE = 4793, IDS_SOUS_TOTAL = 63453,
  };
  static constexpr const char* kTitre = "Traitement des commandes";

  // The reception of the supplier orders `reception` marked; `choix`: 1
  // opened for receipt notes, 0 for supplier invoices.
  CTransfertCommandeDlg(CMarquageCommandesDlg& reception, uint8_t choix, QWidget* parent);
  ~CTransfertCommandeDlg() override;

  uint8_t GetTypeCible() const { return m_typeCible; }
  QRadioButton* GetBL() const { return m_bl; }
  QRadioButton* GetFacture() const { return m_facture; }
  CDateEdit* GetDate() const { return m_date; }
  QCheckBox* GetTextes() const { return m_textes; }
  QCheckBox* GetNouvelleDate() const { return m_nouvelleDate; }
  QCheckBox* GetLignesLivrees() const { return m_lignesLivrees; }
  QCheckBox* GetLignesNonLivrees() const { return m_lignesNonLivrees; }
  QRadioButton* GetDateDelai() const { return m_dateDelai; }
  // Sales only (else null).
  QCheckBox* GetRegrouper() const { return m_regrouper; }
  QCheckBox* GetSousTotal() const { return m_sousTotal; }
  // The documents the last run made (record positions), in order.
  const std::vector<long>& GetGenerees() const { return m_generees; }
  // The codes of the articles the last run received (lines and their
  // components), sorted, each once; empty for a delivery.
  const std::vector<Chaine>& GetArticlesRecus() const { return m_articlesRecus; }

 protected:
  // What tells a delivery from a reception.
  struct Sens {
    unsigned idd;
    const char* cle;  // the registry key of the options
    uint8_t premier, second;  // the target types of the two radios
    int droitPremier, droitSecond;
    const char* textePremier;
    const char* texteNouvelleDate;
    const char* texteNonLivrees;
    bool delai;  // the delivery delay of the order may be added
    bool regroupement;  // the orders of one customer may go into one document
  };
  CTransfertCommandeDlg(CMarquageCommandesDlg& marquage, uint8_t choix, const Sens& sens, QWidget* parent);
  bool OnInitDialog() override;
  // The run.
  void OnOK() override;

  // The steps of the run a side adds to: the confirmation with its
  // `texte` (false: the run stops); an order just carried (its header);
  // the end of a run that carried some.
  virtual bool ConfirmerTransfert(const Chaine& texte);
  virtual void OnCommandeTransferee(const uint8_t* entete) { (void)entete; }
  virtual void OnFinTransfert() {}
  // The orders the run takes (record positions), in key order.
  const std::vector<long>& GetSelection() const { return m_selection; }
  // Adds an option box below the others.
  void AjouterOption(QWidget* option);
  ERegKey& GetReglages() { return m_reglages; }

 private:
  // Carries the orders at `lot` (one, or several of one customer) into
  // one new document, in one transaction; its position, or -1 with
  // nothing changed and the reason the save gave in `raison`.
  long TransfererCommandes(const std::vector<long>& lot, const EDate& date, Chaine& raison);
  void ActiverDelai();

  CMarquageCommandesDlg& m_marquage;
  const Sens m_sens;
  uint8_t m_choix;
  uint8_t m_typeCible;
  ERegKey m_reglages;
  std::vector<long> m_generees;
  std::vector<Chaine> m_articlesRecus;
  std::vector<long> m_selection;
  QRadioButton* m_bl = nullptr;
  QRadioButton* m_facture = nullptr;
  CDateEdit* m_date = nullptr;
  QCheckBox* m_nouvelleDate = nullptr;
  QRadioButton* m_datePiece = nullptr;
  QRadioButton* m_dateDelai = nullptr;
  QCheckBox* m_textes = nullptr;
  QCheckBox* m_lignesLivrees = nullptr;
  QCheckBox* m_lignesNonLivrees = nullptr;
  QCheckBox* m_regrouper = nullptr;
  QCheckBox* m_sousTotal = nullptr;
};

// The delivery side, with its SMS notice: the billing contact, the
// delivery contact or both of each order carried may receive one SMS, the
// text common to every customer followed by the keys of that recipient's
// orders; a telephone shared by several orders or by both contacts gets
// one. The messages go through the chosen provider after the run, in the
// program's idle time. The boxes and the text are kept under the dialog's
// registry key; the text only when it is not the default one.
class CTransfertCommandeVenteDlg : public CTransfertCommandeDlg {
 public:
  enum { IDD = 28022 };
  enum { kDroitBL = 118, kDroitFacture = 123 };
  enum { IDC_SMS_FACTURATION = 25835, IDC_SMS_LIVRAISON = 25836, IDC_MESSAGE = 27320 };
  enum { IDS_SMS_COMPTE = 61901, IDS_SMS_AUCUN = 61902, IDS_SMS_FOURNISSEUR = 61903, IDS_SMS_TEXTE = 61904 };
  // `choix`: 1 opened for delivery notes, 0 for invoices.
  CTransfertCommandeVenteDlg(CLivraisonGlobaleDlg& livraison, uint8_t choix, QWidget* parent);
  ~CTransfertCommandeVenteDlg() override;

  // Orders by recipient: the recipient and the keys of its orders,
  // sorted by byte value, each once.
  using Destinataires = std::vector<std::pair<ESMSRecipient, std::set<std::string>>>;

  QCheckBox* GetSMSFacturation() const { return m_smsFacturation; }
  QCheckBox* GetSMSLivraison() const { return m_smsLivraison; }
  QPushButton* GetMessage() const { return m_message; }
  const ESMSText& GetTexteSMS() const { return m_texteSMS; }
  void SetTexteSMS(const ESMSText& texte) { m_texteSMS = texte; }
  const Chaine& GetFournisseur() const { return m_fournisseur; }
  void SetFournisseur(const Chaine& fournisseur) { m_fournisseur = fournisseur; }
  const Destinataires& GetDestinataires() const { return m_destinataires; }
  // The default text: the company's name in its message.
  static Chaine TexteParDefaut();
  // Adds the recipients of the order `entete` to `destinataires`.
  void AjouterDestinatairesSMS(const uint8_t* entete, Destinataires& destinataires) const;
  // One message per list of orders, in the byte order of those lists.
  std::vector<ESMS> ConstruireSMS(const Destinataires& destinataires) const;
  // "Message...": the text dialog on copies; OK keeps them.
  void OnMessage();
  // The text dialog, run on the copies (tests put their own).
  std::function<int(CTransfertCommandeSMSDlg&)> m_executerMessage;

 protected:
  bool ConfirmerTransfert(const Chaine& texte) override;
  void OnCommandeTransferee(const uint8_t* entete) override;
  void OnFinTransfert() override;

 private:
  void ActiverMessage();

  QCheckBox* m_smsFacturation = nullptr;
  QCheckBox* m_smsLivraison = nullptr;
  QPushButton* m_message = nullptr;
  ESMSText m_texteSMS;
  Chaine m_fournisseur;
  Destinataires m_destinataires;
};
