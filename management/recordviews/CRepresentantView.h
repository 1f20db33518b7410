#pragma once
// CRepresentantView: the record window of one sales representative: code
// (typed once, for a new one), name, first name, title and region above two
// pages: "Adresse" (postal address, telephones, e-mail, web site and the
// web password, typed in clear and kept by the table as its hash only; the
// labels of the numbers, the e-mail and the web site are the buttons that
// dial or open them, and an address-book button fills the e-mail) and
// "Infos." (state, the days worked at the registers, free notes). The save
// refuses an empty code, a web password of fewer than four characters and
// a hand-held flag without its password; the notes are written with the
// representative, in its transaction, and so are its commission formulas
// (the first page, "Formules de commissions", edited in a working copy
// loaded when the page first shows: a page never shown leaves them as they
// are). The "Région" page edits his departments in a working copy too,
// written with him in the same transaction (only when the page was shown
// and changed); a real change asks whether to carry it to the customers
// (4708), done once the save is committed. Changes need right 55; a
// representative is never deleted from here. User-interface thread.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/company/CDeptCom.h"
#include "business/parties/CFormule.h"
#include "management/recordviews/CFicheTravailView.h"
#include "management/recordviews/CModifFicheClient.h"
#include "ui/layout/GLayoutSettings.h"

class EEdit;
class EEditComboCP;
class EGrid;
class EGridDeptComMsg;
class GGridWnd;
class EPropertySheet;
class CRepFormule;
class CButtonAdrBook;
class ERichEditCtrl;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

class CRepresentantView : public CFicheTravailView {
 public:
  enum { IDD = 4122, IDC_CODE_LABEL = 25271, IDC_CODE = 25120, IDC_NOM = 25121, IDC_PRENOM = 25124,
         IDC_QUALITE = 25122, IDC_REGION = 25123 };
  enum { IDC_ADRESSE = 25125, IDC_CP = 25126, IDC_VILLE = 26872, IDC_PAYS = 26864, IDC_TELEPHONE = 25134,
         IDC_FAX = 25216, IDC_PORTABLE = 25960, IDC_MAIL = 4604, IDC_WEB = 25218, IDC_MOT_DE_PASSE = 26372,
         IDC_ETAT = 26236, IDC_LUNDI = 27578, IDC_INFOS = 26980, IDC_BOUTON_MAIL = 26303, IDC_BOUTON_WEB = 26304,
         IDC_BOUTON_CP = 26305, IDC_DEPARTEMENTS = 26056, IDC_BOUTON_TELEPHONE = 26298, IDC_BOUTON_FAX = 26300,
         IDC_BOUTON_PORTABLE = 26301, IDC_CARNET = 25926 };
  // "Voulez-vous appliquer les modifications aux fiches clients ?"
  static constexpr unsigned kAppliquerClients = 4708;
  static constexpr int kRightRepresentants = 55;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Le mot de passe ... 4 caractères au minimum !"
  static constexpr unsigned kMotDePasseCourt = 5404;
  // "En cochant la disponibilité sur PDA, vous devez saisir ..."
  static constexpr unsigned kMotDePassePDA = 5113;
  static constexpr int kMotDePasseMin = 4;

  enum Page { pageFormules, pageAdresse, pageInfos, pageDepartements, kNbPages };

  explicit CRepresentantView(QWidget* parent = nullptr);
  ~CRepresentantView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

  EPropertySheet* GetSheet() const { return m_sheet; }
  void ShowPage(Page page);
  EEdit* GetCodeEdit() const { return m_code; }
  QLabel* GetCodeLabel() const { return m_codeLabel; }
  EEdit* GetMotDePasse() const { return m_motDePasse; }
  QComboBox* GetPays() const { return m_pays; }
  QComboBox* GetEtat() const { return m_etat; }
  QCheckBox* GetJour(int jour) const { return m_jours[jour]; }
  ERichEditCtrl* GetInfos() const { return m_infos; }
  CRepFormule* GetFormules() const { return m_formulesPage; }
  CFormuleTemp& GetTravailFormules() { return m_formules; }
  // The stored formulas of the representative shown, into the working
  // copy, once per record shown.
  void ChargerFormules();
  bool IsFormulesChargees() const { return m_formulesChargees; }
  EEditComboCP* GetCP() const { return m_cp; }
  EGrid& GetDepartements() { return *m_gridDept; }
  EGridDeptComMsg& GetDepartementsMsg() { return *m_msgDept; }
  GGridWnd* GetDepartementsWnd() const { return m_wndDept; }
  bool IsDepartementsCharges() const { return m_deptCharges; }
  // The links of the e-mail, web-site and post-code buttons (empty: none).
  Chaine LienMail();
  Chaine LienWeb();
  Chaine LienCarte();
  CButtonAdrBook* GetCarnet() const { return m_carnet; }

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowChoix();
  bool ValiderFiche() override;
  // The notes, and the formulas, when they were changed.
  bool EcrireTravail() override;
  void AfterCommit() override;
  // The working formulas of the record shown dropped.
  void OublierFormules();
  void ChargerMemo();
  Chaine CodeMemo();
  // The stored departments of the representative into the working copy,
  // once per record shown.
  void ChargerDepartements();
  // The working rows dropped and the marks cleared (another record).
  void OublierDepartements();
  std::vector<DepartementCommercial> Departements(bool stockes);
  void Ouvrir(const Chaine& lien);
  // The name the telephone menu and the address book show: name and first
  // name.
  Chaine NomAffiche();
  int16_t PaysChoisi();
  // The menu that dials the number of `champ` (telephone, fax or mobile
  // edit), at `bouton`; nothing for an empty number.
  void Composer(QWidget* bouton, int champ);
  // The address book opens on the e-mail shown.
  void RecipientCarnet();
  // The first address chosen in the book, when it has one, is the e-mail.
  void PrendreCarnet();

  EPropertySheet* m_sheet = nullptr;
  QWidget* m_pages[kNbPages] = {};
  EEdit* m_code = nullptr;
  QLabel* m_codeLabel = nullptr;
  EEdit* m_motDePasse = nullptr;
  QComboBox* m_pays = nullptr;
  QComboBox* m_etat = nullptr;
  QCheckBox* m_jours[7] = {};
  ERichEditCtrl* m_infos = nullptr;
  bool m_memoModifie = false;
  // The representative's formulas: the working copy, whether it holds the
  // stored ones and whether it was changed since.
  CFormuleTemp m_formules;
  CRepFormule* m_formulesPage = nullptr;
  bool m_formulesChargees = false;
  bool m_formulesModifiees = false;
  bool m_filling = false;
  EEditComboCP* m_cp = nullptr;
  CButtonAdrBook* m_carnet = nullptr;
  EEdit* m_mail = nullptr;
  CDeptComTemp m_departements;
  std::unique_ptr<EGridDeptComMsg> m_msgDept;
  std::unique_ptr<EGrid> m_gridDept;
  GLayoutSettings m_layoutDept;
  GGridWnd* m_wndDept = nullptr;
  // The record whose departments the working copy holds.
  long m_deptPosition = -2;
  Chaine m_deptCode;
  bool m_deptCharges = false, m_deptModifies = false;
  // The customer update asked at the save, run once it is committed.
  bool m_appliquerClients = false;
  std::vector<DepartementCommercial> m_avant, m_apres;
};
