#pragma once
// CGrilleTarifsView: the record window of one price grid: its code (at
// most 6 characters), label, the price its lines are rounded on ("&HT" or
// "&TTC") and the unit of their discounts, over two grids of its lines,
// the articles' and the families'. Each grid edits a working copy of the
// grid's lines of its kind; the save writes the grid and every line in
// one transaction. Only the price of the rounding basis is typed: the
// other follows at the line's VAT rate, and the basis price is rounded to
// the dossier's price decimals. A line that takes the article's tariff
// has neither price nor VAT code; a family line saved without a price
// takes it. Changes need the right of the price-grid list (prices reach
// every register), in the register program as here.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/catalogue/CGTArtFam.h"
#include "management/recordviews/CFicheTravailView.h"
#include "management/recordviews/CTravailLignes.h"

class EEdit;
class EGrid;
class GGridWnd;
class QRadioButton;

class CGrilleTarifsView : public CFicheTravailView {
 public:
  enum { IDD = 4582, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_HT = 25582, IDC_TTC = 25583,
         IDC_POURCENTAGE = 26206, IDC_VALEUR = 26121, IDC_GROUPE_ARTICLES = 27080, IDC_ARTICLES = 26210,
         IDC_GROUPE_FAMILLES = 26211, IDC_FAMILLES = 26744 };
  enum { ID_TARIF_ARTICLE = 20406, ID_SANS_TARIF_ARTICLE = 20407 };
  enum Genre { genreArticles, genreFamilles, kNbGenres };
  // Opening the price-grid list is the right to change its grids.
  static constexpr int kRightGrilles = 20266;
  static constexpr unsigned kNoRight = 5805;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  explicit CGrilleTarifsView(QWidget* parent = nullptr);
  ~CGrilleTarifsView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  // A price grid is deleted from its list, with its lines.
  bool CanDelete() override { return false; }
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // Articles or families chosen in their list each become a line.
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) override;
  bool OnFrameCommand(int id) override;

  // Every line of both grids takes the article's tariff (or no longer).
  void TarifArticle(bool reprendre);
  // The rounding basis (true: the price including tax) and the discount
  // unit (true: percentages), as their radios set them.
  void ChoisirArrondi(bool ttc);
  void ChoisirUnite(bool pourcentage);

  bool ArrondiTTC();
  bool Pourcentage();
  EGrid& GetGrid(Genre genre) { return m_grilles.Grille(genre); }
  CGTArtFamTemp& GetTravail(Genre genre) { return m_travail[genre]; }
  QRadioButton* GetRadio(int id) const;
  EEdit* GetCode() const { return m_code; }

 protected:
  // A copy takes a code of its own and none of the lines.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  class LignesMsg;
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  Chaine Code();
  // The working lines of the grid shown, copied from the stored ones.
  void ChargerLignes();
  // The radios from the record, and the rounding basis the working
  // tables' calculations use.
  void MontrerChoix();

  CGTArtFamTemp m_travail[kNbGenres];
  CGrillesTravail m_grilles;
  EEdit* m_code = nullptr;
  bool m_filling = false;
};
