#pragma once
// CFournView: the record window of one supplier: code (typed once, for a
// new supplier, or made from the name when the company generates supplier
// codes), civility, company name, family and the map and route links above
// ten pages: addresses, contacts, bank account and payment terms, the
// accounting account, purchase settings, articles, memo, statistics,
// custom fields and the supplier's state. The contacts and addresses are
// edited in working copies of the view's own (rows carrying the view's
// stamp, unique in the process), re-keyed when a new supplier's code
// changes, and written with the supplier in its one transaction; the
// record's two address blocks are rebuilt from the main addresses then.
// The article page's prices, loaded once per record shown, replace the
// stored ones in the same transaction.
// The save refuses an empty code, asks about an invalid IBAN and drops an
// invalid BIC with a message. Changes need right 42; a supplier is never
// deleted from here. User-interface thread.
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "management/recordviews/CBanqueFiche.h"
#include "management/recordviews/CClientFiche.h"
#include "management/recordviews/CFicheTravailView.h"
#include "management/recordviews/CFrnPages.h"

class CArtFournTemp;
class CContacts;
class CFourn;
class EEdit;
class EPropertySheet;
class ERichEditCtrl;
class GEditCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CFrnStats;
class IStatistiquesFiche;

class CFournView : public CFicheTravailView {
 public:
  enum { IDD = 4127, IDC_CODE = 25128, IDC_CIVILITE = 25129, IDC_NOM = 25130, IDC_FAMILLE = 26713 };
  enum { IDC_IBAN = 26190, IDC_BIC = 26009, IDC_BANQUE = 25111, IDC_GUICHET = 26716, IDC_COMPTE = 26717,
         IDC_CLE = 26718, IDC_MODE = 26735, IDC_NO_COMPTE = 25161, IDC_TYPE = 25171, IDC_TVA = 25172,
         IDC_REMISE = 25173, IDC_DEVISE = 25174, IDC_EXEMPLAIRES = 25175, IDC_DELAI = 25176,
         IDC_AUTOLIQUIDATION = 25177, IDC_INFOS = 26980, IDC_ETAT = 26236, IDC_DATE_MODIF = 25703 };
  // Due-date rule of the bank page, balances of the account page, links.
  enum { IDC_JOURS = 26891, IDC_NET = 26899, IDC_DECADE = 26913, IDC_FIN_MOIS = 26901, IDC_FIN_MOIS_JOURS = 26903,
         IDC_LE = 26893, IDC_MOIS30 = 25918, IDC_SOLDE_COURANT = 25227, IDC_SOLDE_ECHU = 26323,
         IDC_A_ECHOIR = 26324, IDC_SOLDE_TOTAL = 26325, IDC_PLAN = 27320, IDC_ITINERAIRE = 27321,
         IDC_SOLVABILITE = 27322, IDC_DEPOT = 26241 };
  enum { WM_VALUE_CHOSEN = 2132 };
  static constexpr int kRightFourn = 42;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Clef R.I.B. inexacte..." (French IBAN), "la clef IBAN est inexacte..."
  static constexpr unsigned kRibInexact = 4081;
  static constexpr unsigned kIbanInexact = 6754;
  static constexpr unsigned kBicInexact = 7388;
  // "Voulez-vous appliquer les paramètres ... de la famille ... ?"
  static constexpr unsigned kAppliquerFamille = 5600;
  // The bank account in the supplier record.
  static const CBanqueFiche::Compte kCompte;

  enum Page {
    pageAdresse, pageContacts, pageBanque, pageCompte, pageAchat, pageArticles, pageInfos, pageStatistiques,
    pageChampsPerso, pageDivers, kNbPages
  };
  // Kinds of the first due-date rule.
  enum : uint8_t { termeNet = 0, termeFinMois = 1, termeDecade = 2, termeFinMoisJours = 3 };
  // The balances of the account page.
  enum { soldeEchu, soldeAEchoir, soldeTotal, kNbSoldes };

  explicit CFournView(QWidget* parent = nullptr);
  ~CFournView() override;

  void OnInitialUpdate() override;
  bool Save() override;
  void UpdateControls() override;
  bool CanModify() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

  EPropertySheet* GetSheet() const { return m_sheet; }
  void ShowPage(Page page);
  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetNomEdit() const { return m_nom; }
  QComboBox* GetCivilite() const { return m_civilite; }
  GEditCombo* GetFamille() const { return m_famille; }
  QLineEdit* GetIbanEdit() const { return m_iban; }
  EEdit* GetBicEdit() const { return m_bic; }
  QGroupBox* GetRibGroup() const { return m_ribGroup; }
  EEdit* GetNoCompte() const { return m_noCompte; }
  QComboBox* GetType() const { return m_type; }
  EEdit* GetTva() const { return m_tva; }
  QComboBox* GetRemise() const { return m_remise; }
  QComboBox* GetDevise() const { return m_devise; }
  QCheckBox* GetAutoLiquidation() const { return m_autoLiquidation; }
  QComboBox* GetEtat() const { return m_etat; }
  QComboBox* GetDepot() const { return m_depot; }
  ERichEditCtrl* GetInfos() const { return m_infos; }
  QWidget* GetPage(Page page) const { return m_pages[page]; }
  QSpinBox* GetJours() const { return m_jours; }
  QSpinBox* GetJourMois() const { return m_jourMois; }
  QRadioButton* GetTerme(uint8_t kind) const { return m_termes[kind]; }
  QCheckBox* GetMois30() const { return m_mois30; }
  QPushButton* GetSolde(int which) const { return m_soldes[which]; }
  QPushButton* GetLienButton(CClientFiche::Lien kind) const { return m_liens[kind]; }

  CFrnAdresse* GetAdressePage() const { return m_adressePage; }
  CFrnContact* GetContactPage() const { return m_contactPage; }
  CFrnArticles* GetArticlesPage() const { return m_articlesPage; }
  CFrnStats* GetStatPage() const { return m_statPage; }
  // The agenda of the appointments (not owned; null: none, the command
  // stays disabled).
  void SetAgenda(IAgendaTiers* agenda);
  // The contact page's commands (20291 to 20299) and the address page's
  // (20470 to 20472), as their buttons allow.
  bool OnFrameCommand(int id) override;

  // The working contacts and addresses: the rows of this view only.
  CCliContactsTemp& GetContacts() { return *m_contacts; }
  CCliAdressesTemp& GetAdresses() { return *m_adresses; }
  CArtFournTemp& GetArticles() { return *m_articles; }
  const CClientCachet& GetCachet() const { return m_cachet; }
  // The code under which the working rows stand.
  Chaine GetCodeLignes() const { return m_codeLignes; }
  // The map or route link of the supplier's address (the order block when
  // it has a post code, else the pickup block); empty when none can be made.
  Chaine LienMenu(CClientFiche::Lien kind);
  // The link opened with the desktop; false when there is none.
  bool OpenLink(CClientFiche::Lien kind);
  // A payment mode chosen: its ten rules and its code become the supplier's.
  void PrendreModeReglement(const uint8_t* mode);

 protected:
  bool event(QEvent* event) override;
  // The write of one working contact into the stored contacts (buffer
  // filled); its position, negative when refused.
  virtual long InsererContact(CContacts& contacts);
  // The write of one article price (buffer filled); its position.
  virtual long InsererArticle(GDataTable& prix);

 private:
  void ShowIban();
  void ShowRib();
  void ShowChoix();
  bool ValiderFiche() override;
  // The memo, when it was changed.
  bool EcrireTravail() override;
  // The stored prices are those of the article page again.
  void AfterCommit() override;
  void ChargerMemo();
  // The working rows: emptied, then loaded from the stored supplier.
  void ViderLignes();
  void ChargerLignes();
  // The working rows of the previous code take the record's code.
  bool DeplacerLignes();
  // The address and contact pages' pending edits into the working rows.
  bool StockerPages();
  void ActivatePage(QWidget* page);
  // The due-date rule and its controls from the record and its mode.
  void ShowRegle();
  void SetTerme(uint8_t kind);
  void ShowSoldes();
  Chaine CodeFourn();
  // Whether the company generates supplier codes.
  static bool IsCodeAuto();
  // The supplier family of the record's code; false without one.
  bool LireFamille(std::vector<uint8_t>& famille);
  // The supplier rules at work on the window's record.
  CFourn& Regles();
  // The account number again from the family shown (or the company).
  void CalcNoCompte();

  EPropertySheet* m_sheet = nullptr;
  QWidget* m_pages[kNbPages] = {};
  EEdit* m_code = nullptr;
  EEdit* m_nom = nullptr;
  QComboBox* m_civilite = nullptr;
  GEditCombo* m_famille = nullptr;
  QLineEdit* m_iban = nullptr;
  EEdit* m_bic = nullptr;
  EEdit* m_rib[CBanqueFiche::kNbRib] = {};
  QGroupBox* m_ribGroup = nullptr;
  EEdit* m_noCompte = nullptr;
  QComboBox* m_type = nullptr;
  EEdit* m_tva = nullptr;
  QComboBox* m_remise = nullptr;
  QComboBox* m_devise = nullptr;
  QCheckBox* m_autoLiquidation = nullptr;
  QComboBox* m_etat = nullptr;
  QComboBox* m_depot = nullptr;
  QLabel* m_dateModif = nullptr;
  ERichEditCtrl* m_infos = nullptr;
  QSpinBox* m_jours = nullptr;
  QSpinBox* m_jourMois = nullptr;
  QRadioButton* m_termes[4] = {};
  QCheckBox* m_mois30 = nullptr;
  QWidget* m_regle = nullptr;
  QLabel* m_soldeCourant = nullptr;
  QPushButton* m_soldes[kNbSoldes] = {};
  QPushButton* m_liens[3] = {};
  CClientCachet m_cachet;
  std::unique_ptr<CCliContactsTemp> m_contacts;
  std::unique_ptr<CCliAdressesTemp> m_adresses;
  std::unique_ptr<CArtFournTemp> m_articles;
  // The working rows as the address and contact pages reach them.
  class Lignes : public CTiersLignes {
   public:
    explicit Lignes(CFournView& view) : m_view(view) {}
    uint8_t GetTypeTiers() const override { return CAdresses::tiersFournisseur; }
    Chaine GetCode() const override;
    Chaine GetNom() const override;
    bool IsNouveau() const override;
    const CClientCachet& GetCachet() const override { return m_view.m_cachet; }
    CCliContactsTemp& GetContacts() override { return *m_view.m_contacts; }
    CCliAdressesTemp& GetAdresses() override { return *m_view.m_adresses; }
    bool IsLignesChargees() const override { return m_view.m_lignesChargees; }

   private:
    CFournView& m_view;
  };
  Lignes m_lignes{*this};
  CFrnAdresse* m_adressePage = nullptr;
  CFrnContact* m_contactPage = nullptr;
  CFrnArticles* m_articlesPage = nullptr;
  // The supplier's purchases month by month, computed each time the page
  // is shown.
  std::unique_ptr<IStatistiquesFiche> m_statistiques;
  CFrnStats* m_statPage = nullptr;
  QWidget* m_previous = nullptr;
  IAgendaTiers* m_agenda = nullptr;
  bool m_lignesChargees = false;
  Chaine m_codeLignes;
  // "Fin de décade" chosen by hand (not shown from the record).
  bool m_decadeChoisie = false;
  bool m_memoModifie = false;
  bool m_filling = false;
  std::unique_ptr<CFourn> m_regles;
};
