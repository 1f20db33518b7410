#pragma once
// CFournView: the record window of one supplier: code (typed once, for a
// new supplier, or made from the name when the company generates supplier
// codes), civility, company name and family above six pages: the order and
// collection addresses, the bank account and payment mode, the accounting
// account, the purchase settings, the memo and the supplier's state. The
// addresses are the record's two blocks, which the supplier table keeps
// equal to the main addresses. The save refuses an empty code, asks about
// an invalid IBAN and drops an invalid BIC with a message; the memo is
// written with the supplier, in its transaction. Changes need right 42; a
// supplier is never deleted from here. User-interface thread.
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "management/recordviews/CBanqueFiche.h"
#include "management/recordviews/CFicheTravailView.h"

class CFourn;
class EEdit;
class EEditComboCP;
class EPropertySheet;
class ERichEditCtrl;
class GEditCombo;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class CFournView : public CFicheTravailView {
 public:
  enum { IDD = 4127, IDC_CODE = 25128, IDC_CIVILITE = 25129, IDC_NOM = 25130, IDC_FAMILLE = 26713 };
  enum { IDC_ADRESSE_CDE = 25131, IDC_CP_CDE = 25132, IDC_VILLE_CDE = 25133, IDC_PAYS_CDE = 25134,
         IDC_ADRESSE_ENL = 25141, IDC_CP_ENL = 25142, IDC_VILLE_ENL = 25143, IDC_PAYS_ENL = 25144 };
  enum { IDC_IBAN = 26190, IDC_BIC = 26009, IDC_BANQUE = 25111, IDC_GUICHET = 26716, IDC_COMPTE = 26717,
         IDC_CLE = 26718, IDC_MODE = 26735, IDC_NO_COMPTE = 25161, IDC_TYPE = 25171, IDC_TVA = 25172,
         IDC_REMISE = 25173, IDC_DEVISE = 25174, IDC_EXEMPLAIRES = 25175, IDC_DELAI = 25176,
         IDC_AUTOLIQUIDATION = 25177, IDC_INFOS = 26980, IDC_ETAT = 26236, IDC_DATE_MODIF = 25703 };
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

  enum Page { pageAdresse, pageBanque, pageCompte, pageAchat, pageInfos, pageDivers, kNbPages };

  explicit CFournView(QWidget* parent = nullptr);
  ~CFournView() override;

  void OnInitialUpdate() override;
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
  QComboBox* GetPays(bool enlevement) const { return m_pays[enlevement ? 1 : 0]; }
  ERichEditCtrl* GetInfos() const { return m_infos; }

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowIban();
  void ShowRib();
  void ShowChoix();
  bool ValiderFiche() override;
  // The memo, when it was changed.
  bool EcrireTravail() override;
  void ChargerMemo();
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
  QComboBox* m_pays[2] = {};
  EEditComboCP* m_cp[2] = {};
  EEdit* m_ville[2] = {};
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
  QLabel* m_dateModif = nullptr;
  ERichEditCtrl* m_infos = nullptr;
  bool m_memoModifie = false;
  bool m_filling = false;
  std::unique_ptr<CFourn> m_regles;
};
