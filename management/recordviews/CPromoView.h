#pragma once
// CPromoView: the record window of one promotion: its code, label, period
// (its last day not before its first), the kind of its value (a percentage
// or an amount) and that value, over three grids of its items: articles,
// families and generic articles, each item with its own value. Each grid
// edits a working copy of the items of its kind; the save writes the
// promotion and every item in one transaction. The generic-article grid
// shows only in a dossier that has variants, but its items are loaded,
// saved and deleted with the promotion all the same. Changes need right
// 176; the register shows promotions without changing them.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/catalogue/CPromo.h"
#include "management/recordviews/CFicheTravailView.h"
#include "management/recordviews/CTravailLignes.h"

class EEdit;
class EGrid;
class GDateEdit;
class GGridWnd;
class QGroupBox;
class QLabel;
class QRadioButton;

class CPromoView : public CFicheTravailView {
 public:
  enum { IDD = 4522, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_PERIODE = 26213, IDC_DEBUT = 25265, IDC_FIN = 25267,
         IDC_POURCENTAGE = 26206, IDC_VALEUR = 26121, IDC_MONTANT = 26209, IDC_SYMBOLE = 26214 };
  enum { ID_APPLIQUER = 20409 };
  enum Genre { genreArticles, genreFamilles, genreGeneriques, kNbGenres };
  // The groups and grids of the three kinds.
  static constexpr int kGroupes[kNbGenres] = {27080, 26211, 26212};
  static constexpr int kGrilles[kNbGenres] = {26210, 26744, 26745};
  static constexpr int kRightPromos = 176;
  static constexpr unsigned kNoRight = 5805;
  // "Vous devez saisir un code...", "La date de fin est inférieure à
  // celle du début de la période..."
  static constexpr unsigned kCodeVide = 5652, kFinAvantDebut = 4763;

  explicit CPromoView(QWidget* parent = nullptr);
  ~CPromoView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // A promotion is deleted from its list, with its items.
  bool CanDelete() override { return false; }
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // Articles, families or generic articles chosen in their list each
  // become an item.
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) override;
  bool OnFrameCommand(int id) override;

  // "Appliquer la remise à l'ensemble des articles et familles": every
  // item of the three grids takes the promotion's value; available while
  // that value is not 0.
  bool CanAppliquer();
  void Appliquer();
  // The kind radios (true: a percentage): the value starts again at 0.
  void ChoisirType(bool pourcentage);
  bool Pourcentage();

  EGrid& GetGrid(Genre genre) { return m_grilles.Grille(genre); }
  QGroupBox* GetGroupe(Genre genre) const { return m_groupes[genre]; }
  EEdit* GetCode() const { return m_code; }
  EEdit* GetMontant() const { return m_montant; }
  GDateEdit* GetDebut() const { return m_debut; }
  GDateEdit* GetFin() const { return m_fin; }
  QRadioButton* GetRadio(int id) const;

 protected:
  // A copy takes a code of its own and none of the items.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  class ItemsMsg;
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  Chaine Code();
  void ChargerItems();
  // The radios, dates, the "%" and the value's decimals from the record.
  void MontrerChoix();

  CPromItemTemp m_travail[kNbGenres];
  CGrillesTravail m_grilles;
  QGroupBox* m_groupes[kNbGenres] = {};
  EEdit* m_code = nullptr;
  EEdit* m_libelle = nullptr;
  EEdit* m_montant = nullptr;
  GDateEdit* m_debut = nullptr;
  GDateEdit* m_fin = nullptr;
  QLabel* m_symbole = nullptr;
  bool m_filling = false;
};
