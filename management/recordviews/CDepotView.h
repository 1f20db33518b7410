#pragma once
// CDepotView: the record window of one stock depot: its code (typed once,
// for a new depot), name, address, post code and town, its contact
// (person, telephone, fax, mobile, e-mail); the post code is chosen among
// those of its country, which gives the town and the country, whether it is the main
// depot, and the last inventory done in it (read-only). Making a depot the
// main depot takes the flag from the former one in one transaction after
// the depot's save (CDepotFiche); with several depots the articles' stock
// quantities are then recomputed. Saving needs right 171, since it can
// rewrite every article; a depot is never deleted from here.
#include <functional>
#include <memory>

#include "management/recordviews/CDepotFiche.h"
#include "ui/views/CFichiersView.h"

class EEdit;
class EEditComboCP;
class QComboBox;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

class CDepotView : public CFichiersView {
 public:
  enum { IDD = 4638, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_CP = 25126, IDC_VILLE = 26872 };
  enum { IDC_ADRESSE = 25125, IDC_INTERLOCUTEUR = 25135, IDC_TELEPHONE = 25134, IDC_FAX = 25216, IDC_PORTABLE = 25960,
         IDC_EMAIL = 4604 };
  enum { IDC_PRINCIPAL = 26680, IDC_DATE_INVENTAIRE = 26318, IDC_PIECE_INVENTAIRE = 26317, IDC_ETAT = 26586 };
  enum { IDC_PAYS = 26864 };
  static constexpr int kRightDepots = 171;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  // `recalcul` recomputes the stock quantities of every article.
  explicit CDepotView(std::function<void()> recalcul, QWidget* parent = nullptr);
  ~CDepotView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void AfterSave() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }
  QCheckBox* GetPrincipal() const { return m_principal; }
  QLabel* GetEtat() const { return m_etat; }
  QPushButton* GetPieceInventaire() const { return m_piece; }
  QPushButton* GetDateInventaire() const { return m_date; }
  // Either inventory button: the depot's last inventory document opens in
  // the stock document window, with right 171.
  void OnVoirInventaire();
  QComboBox* GetPays() const { return m_pays; }

 protected:
  // A post code chosen from its list gives the depot its town and country.
  bool event(QEvent* event) override;
  // A copy takes a code of its own and is neither the main depot nor
  // inventoried.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  void ShowInventaire();
  void MontrerPays();

  std::unique_ptr<CDepotFiche> m_fiche;
  EEdit* m_code = nullptr;
  QCheckBox* m_principal = nullptr;
  QPushButton* m_date = nullptr;
  QPushButton* m_piece = nullptr;
  QLabel* m_etat = nullptr;
  EEditComboCP* m_cp = nullptr;
  EEdit* m_ville = nullptr;
  QComboBox* m_pays = nullptr;
};
