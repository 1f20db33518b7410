#pragma once
// CReglementDlg ("Règlement"): confirms one payment of the ticket on
// screen before the ticket is saved (the quick-payment keys, the
// validation of a ticket with nothing to pay, the credit note). It shows
// the ticket's summary, the amount tendered and the change; for a bank
// card with a payment terminal it runs the terminal's transaction itself
// (CTransactionTPE) and closes only by the cashier's choice. Results:
// kIdOk, kIdCancel or kIdFacturette (like OK, with an invoice slip); the
// comment and the exchange-ticket choice are read afterwards.
// User-interface thread.
#include <QPointer>
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "register/payment/CTransactionTPE.h"
#include "register/payment/LigneMontant.h"
#include "register/touch/CCaisseDialog.h"
#include "trace/Vistrel.h"

class CCreditAuthorizationTerminal;
class CRegisterSettings;
class CTactileEdit;
class QLabel;
struct SReglementAfficheur;

// The values of the ticket's document header that the dialog shows.
struct SResumeReglement {
  double brutHT = 0;
  double tauxRemiseSupp = 0, montantRemiseSupp = 0;  // the additional discount
  double tauxRemisePied = 0, montantRemisePied = 0, montantRemisePiedTTC = 0;  // the footer discount
  bool remiseTTC = false;  // the discount is given including tax
  double netHT = 0, taxes = 0, totalTTC = 0, netTTC = 0;
  double avoirsBons = 0;  // credit notes and vouchers taken
  double netAPayer = 0;
  double deee = 0, ecoMobilier = 0;
  uint8_t modeDEEE = 0, modeEcoMobilier = 0;  // 1: the eco-tax is not shown
  Chaine codeClient;
  bool codePostalVente = false;  // the sale's postal code is known

  // From a document header (the ticket's).
  static SResumeReglement DeEntete(const uint8_t* entete);
};

class CReglementDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4143,
    kIdOk = 1,
    kIdCancel = 2,
    kIdRetry = 4,
    kIdFacturette = 26637,
    kIdTicketEchange = 26659,
    IDC_RECU = 27330,
    IDC_RENDU = 27324,
    IDC_NET_A_PAYER = 26648,
    IDC_MESSAGE = 28218,
    IDC_COMMENTAIRE = 28087,
  };
  static constexpr int kTimer = 1246;
  static constexpr unsigned kMsgValidation = 7380;
  static constexpr unsigned kMsgCheque = 7345;
  static constexpr unsigned kMsgRestitution = 7347;
  // Payment-mode kinds.
  enum : uint8_t { kCheque = 0, kCarte = 3, kEspeces = 4 };

  // What the dialog reaches of the register; every part may be left empty.
  struct Contexte {
    const CRegisterSettings* settings = nullptr;  // the ini: postal code, default customer, terminal
    uint16_t numCaisse = 0;
    // The terminal; by default the register's (silent). Not owned.
    std::function<CCreditAuthorizationTerminal*()> terminal;
    // The customer display; by default the register's (TQLineDisplay):
    // `rendu` chooses the change form.
    std::function<void(SReglementAfficheur& reglement, bool rendu)> afficheur;
    bool facturePossible = false;  // the print options can print an invoice slip
    // The sale's postal-code question for that customer.
    std::function<void(const Chaine& client)> codePostal;
  };

  // `positionPaiement`: the record position of an earlier payment whose
  // cheque is handed back, or -1; `validation`: a ticket with nothing to pay.
  CReglementDlg(QWidget* parent, long positionPaiement, bool validation);
  ~CReglementDlg() override;

  void SetContexte(const Contexte& contexte) { m_ctx = contexte; }
  void SetResume(const SResumeReglement& resume) { m_resume = resume; }

  // Set before the dialog runs.
  Chaine m_strDevise;
  Chaine m_strClient;
  Chaine m_strVendeur;
  double m_dMontantRemis = 0;  // 0: the net to pay
  char m_szCodeModeRegl[7] = {};
  // Read after it.
  Chaine m_strCommentaire;
  uint8_t m_bTicketEchange = 0;

  void SetCodeModeRegl(const Chaine& code);
  int DoModal() { return exec(); }

  // After the opening.
  double GetRendu() const { return m_dRendu; }
  long GetPositionPaiement() const { return m_lPositionPaiement; }
  const Chaine& GetMessage() const { return m_strMessage; }
  bool IsModeExiste() const { return m_modeExiste; }
  const Chaine& GetLibelleMode() const { return m_libelleMode; }
  CTransactionTPE* GetTransaction() const { return m_transaction.get(); }
  QWidget* GetControle(int id) const;

  void OnRetry();
  void OnFacturette();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Construire();
  using Ligne = SLigneMontant;
  Ligne AjouterLigne(int y, int idLibelle, const char* libelle, int idValeur, int idDevise, bool grand,
                     int idTaux = 0, int idPourcent = 0);
  void AfficherMessage(const Chaine& message, int taille);
  void OnDebut();
  void OnFin(CTransactionTPE::Etat etat);
  void Colorer();

  Vistrel m_trace;
  long m_lPositionPaiement;
  bool m_bValidation;
  Contexte m_ctx;
  SResumeReglement m_resume;
  bool m_modeExiste = false;
  uint8_t m_nature = 0;
  Chaine m_libelleMode;
  double m_dRendu = 0;
  Chaine m_strMessage;
  std::unique_ptr<CTransactionTPE> m_transaction;
  Ligne m_client, m_vendeur, m_brut, m_remiseHT, m_netHT, m_taxes, m_deee, m_mobilier, m_ttc, m_remiseTTC, m_netTTC,
      m_avoirs, m_net, m_recu, m_rendu;
  QLabel* m_message = nullptr;
  QLabel* m_libelleCommentaire = nullptr;
  CTactileEdit* m_commentaire = nullptr;
  CHoverButtonEx* m_facturette = nullptr;
  CHoverButtonEx* m_echange = nullptr;
};
