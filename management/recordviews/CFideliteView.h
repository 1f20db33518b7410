#pragma once
// CFideliteView: the record window of one loyalty programme: how a card
// earns (points per amount of purchases, cumulated turnover or visits at
// the till), from which threshold, which gain (a purchase voucher, a
// discount, articles to choose from a list, a discount on the cumulated
// turnover), and the exclusions the computation makes. The offered
// articles are edited in a working copy (a grid shown for the list kind,
// once the programme has a number) and written after the programme, in
// its transaction. Saving refuses a second points programme with the
// same purchase amount (6117); an active programme whose exclusion
// options differ from the other active programmes of its card kind asks,
// option by option, to give them its values: those copies are written in
// the save's transaction, so a later "no" leaves every programme as it
// was. The register shows programmes without changing them.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/catalogue/CArtLie.h"
#include "business/parties/CFidelite.h"
#include "management/recordviews/CFicheTravailView.h"
#include "ui/layout/GLayoutSettings.h"

class CGridCodeMsg;
class EEdit;
class EGrid;
class GGridWnd;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CFideliteView : public CFicheTravailView {
 public:
  enum { IDD = 4579, IDC_LIBELLE = 25264, IDC_ACTIVE = 27347, IDC_MONTANT = 27341, IDC_POINTS = 26021,
         IDC_SEUIL = 27342, IDC_TEXTE_SEUIL = 27343, IDC_SYMBOLE = 27334, IDC_SYMBOLE_BON = 27339,
         IDC_GROUPE_ARTICLES = 27080, IDC_GRILLE = 26210 };
  enum { IDC_COMPTABILISER = 27578, IDC_SANS_BON = 26540, IDC_TTC = 25041 };
  // The card kinds' and the gain kinds' radio buttons, in kind order.
  static constexpr int kCartes[3] = {26550, 25603, 28089};
  static constexpr int kGains[4] = {26556, 27335, 27337, 28138};
  // The edits of the voucher amount, the discount rate and the rate on
  // the cumulated turnover (gain kinds 0, 1 and 3).
  static constexpr int kValeurs[3] = {27344, 25507, 26934};
  // The exclusion options, in the order the save asks about them, with
  // their check boxes and questions.
  struct Exclusion {
    int offset;
    int id;
    unsigned question;
  };
  static constexpr Exclusion kExclusions[4] = {{CFidelite::kExclurePromo, 28147, 4520},
                                               {CFidelite::kExclureAbonnements, 28148, 7357},
                                               {CFidelite::kExclureRemisesLigne, 28149, 7491},
                                               {CFidelite::kExclureChequesCadeaux, 28150, 7490}};
  // "Validation impossible !\nUne autre fiche fidélité : %s existe avec le
  // même montant d'achat : %s"
  static constexpr unsigned kMemeMontant = 6117;
  // "Pour utiliser cette fonctionnalité,\nveuillez d'abord sauvegarder."
  static constexpr unsigned kSauvegarder = 65200;
  // A programme's save can rewrite the other programmes: the right of
  // the loyalty rewards (that of the coupons) is asked.
  static constexpr int kRightFidelites = 312;
  static constexpr unsigned kNoRight = 5805;

  explicit CFideliteView(QWidget* parent = nullptr);
  ~CFideliteView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  // Every user may change programmes; the register none.
  bool CanModify() override;
  bool CanDelete() override { return false; }
  // Articles chosen in the article list become offered articles.
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) override;

  // The radio buttons of the card kind and of the gain kind.
  void ChoisirCarte(int32_t carte);
  void ChoisirGain(int32_t gain);

  EGrid& GetGrid() { return *m_grid; }
  CArticleOffertFideliteTemp& GetTravail() { return m_travail; }
  QGroupBox* GetGroupeArticles() const { return m_groupeArticles; }
  QRadioButton* GetCarte(int carte) const { return m_cartes[carte]; }
  QLineEdit* GetValeur(int i) const { return m_valeurs[i]; }
  QLabel* GetTexteSeuil() const { return m_texteSeuil; }

 private:
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  int16_t Numero();
  // The gain controls, the texts and what is enabled, from the record.
  void Rafraichir();
  // The decimals of the threshold: the dossier's amount decimals for a
  // turnover card, none for points and visits.
  int DecimalesSeuil();
  // The stored offered articles into the working copy, when it holds none
  // of the programme yet.
  void ChargerArticles();
  void OublierArticles(int16_t numero);
  // A change the window may make, else the shown value comes back.
  bool Modifier();

  CArticleOffertFideliteTemp m_travail;
  CFidelite m_programmes;
  std::unique_ptr<CGridCodeMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_window = nullptr;
  EEdit* m_montant = nullptr;
  EEdit* m_points = nullptr;
  QLabel* m_texteSeuil = nullptr;
  QLabel* m_symboles[2] = {};
  QRadioButton* m_cartes[3] = {};
  QRadioButton* m_gains[4] = {};
  QLineEdit* m_valeurs[3] = {};
  std::vector<std::pair<QCheckBox*, int>> m_cases;
  QCheckBox* m_comptabiliser = nullptr;
  QCheckBox* m_sansBon = nullptr;
  QCheckBox* m_ttc = nullptr;
  QGroupBox* m_groupeArticles = nullptr;
  // The gain values of the three kinds that have one.
  double m_gainsSaisis[3] = {};
  // The threshold was typed in since it was last shown.
  bool m_seuilSaisi = false;
  // The exclusion options the save gives to the other programmes.
  std::vector<int> m_aPropager;
  // The programme whose working rows the copy holds.
  int16_t m_numeroCharge = 0;
};
