#pragma once
// CContactView: the record window of one contact of a customer, of a
// supplier or of no party: civility, names, function, phone, fax, mobile,
// e-mail address and web site, and for customers' contacts the web
// password (typed, never shown: the contact table keeps its hash). The
// party kind follows the list the window opened from, or what the
// document window prepared (PreparerNouveau); a new contact with a
// prepared party keeps it. The e-mail and web buttons open the address
// and the site, each enabled when its field is filled. Never deleted from
// here. User-interface thread.
#include "base/Chaine.h"
#include "ui/views/CFichiersView.h"

class CButtonAdrBook;
class EEdit;
class GEditCombo;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;

class CContactView : public CFichiersView {
 public:
  enum {
    IDD = 4583, IDC_TIERS_LABEL = 26678, IDC_CODE = 26712, IDC_CIVILITE = 25835, IDC_INTERLOCUTEUR = 25132,
    IDC_NOM = 26825, IDC_PRENOM = 26562, IDC_FONCTION = 25133, IDC_TELEPHONE = 25134, IDC_FAX = 25216,
    IDC_PORTABLE = 25960, IDC_MAIL = 4604, IDC_WEB = 25218, IDC_MOTDEPASSE = 26372, IDC_MOTDEPASSE_LABEL = 26677,
    IDC_CARNET = 25926, IDC_BOUTON_MAIL = 26303, IDC_BOUTON_WEB = 26304,
  };
  enum : unsigned { kCodeClient = 6255, kCodeFournisseur = 6256 };

  explicit CContactView(QWidget* parent = nullptr);
  // The mode prepared for the next window goes with this one.
  ~CContactView() override;

  // The next contact window edits contacts of kind `mode`
  // (CContacts::tiersClient, tiersFournisseur, other: no party), a new one
  // of party `code` (empty: typed).
  static void PreparerNouveau(uint8_t mode, const Chaine& code);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override { return true; }
  bool Validate() override;
  void AfterSave() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  uint8_t GetMode() const { return m_mode; }
  GEditCombo* GetCode() const { return m_code; }
  QLabel* GetTiersLabel() const { return m_tiersLabel; }
  QComboBox* GetCivilite() const { return m_civilite; }
  EEdit* GetChamp(int id) const;
  QPushButton* GetBoutonMail() const { return m_mail; }
  QPushButton* GetBoutonWeb() const { return m_web; }
  CButtonAdrBook* GetCarnet() const { return m_carnet; }

 private:
  void AppliquerMode();
  void MontrerBoutons();
  void Ouvrir(const Chaine& url);

  uint8_t m_mode = 0;
  Chaine m_codePrepare;
  int m_tableCode = 0;
  GEditCombo* m_code = nullptr;
  QLabel* m_tiersLabel = nullptr;
  QComboBox* m_civilite = nullptr;
  QLabel* m_motDePasseLabel = nullptr;
  QPushButton* m_mail = nullptr;
  QPushButton* m_web = nullptr;
  CButtonAdrBook* m_carnet = nullptr;
  bool m_remplissage = false;
};
