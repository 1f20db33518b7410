#pragma once
// CArtComposants: the page "Composants" of the article record view. It
// makes the article a composed article or a package, edits its component
// rows (component article, quantity, share of each tariff as a percentage
// or an amount) in the view's working table, and derives the article's
// purchase price or sale prices from them, through the question
// CCalculTarifComposeDlg when the user asks. The rules of a row are
// CComposantsCalc's. The register program shows the page read-only.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArtComposants;
class CArticleFiche;
class EGrid;
class EGridWnd;
class QComboBox;
class QPushButton;
class QRadioButton;

// The question asked before the prices are derived from the components:
// the purchase price, or the HT or TTC prices of every tariff (0) or of
// one (1 to 5).
class CCalculTarifComposeDlg : public GDialog {
 public:
  enum { IDD = 4010, IDC_ACHAT = 25324, IDC_HT = 25325, IDC_TTC = 25326, IDC_TARIF = 25309 };
  enum Choix { choixAucun = -1, choixAchat, choixHT, choixTTC };
  // `kind`: the composed article's kind (the title names it).
  CCalculTarifComposeDlg(uint8_t kind, QWidget* parent);

  Choix GetChoix() const { return m_choix; }
  int GetTarif() const { return m_tarif; }
  // Without showing the dialog.
  void SetChoix(Choix choix, int tarif) {
    m_choix = choix;
    m_tarif = tarif;
  }
  QRadioButton* GetRadio(Choix choix) const { return m_radios[choix]; }
  QComboBox* GetTarifCombo() const { return m_combo; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  uint8_t m_kind;
  Choix m_choix = choixAucun;
  int m_tarif = 0;
  QRadioButton* m_radios[3] = {};
  QComboBox* m_combo = nullptr;
};

// The grid's rules, on the row in edition (the working table's buffer).
class CGridComposantsMsg : public EGridMsg {
 public:
  explicit CGridComposantsMsg(CArtComposants& page) : m_page(page) {}
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  void AfterWriteCol(uint32_t column) override;
  // The grid's menu: insert and delete a row (greyed without a row),
  // properties.
  void OnMenu(int zone, QPoint point) override;
  // The component's code: typed into the row, and looked up in the
  // articles (on their code and their key 5) when the field is left.
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  CArtComposants& m_page;
};

class CArtComposants : public GResizablePage {
 public:
  enum { IDD = 4121, IDC_GRILLE = 25119, IDC_RECALCUL = 25322, IDC_COMPOSE = 26167, IDC_FORFAIT = 26170,
         IDC_MENU = 26171 };

  CArtComposants(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtComposants() override;

  // The page is shown: the stored components are copied into the working
  // table once, the grid reads them, the kind follows.
  void OnSetActive();
  // The kind buttons.
  void OnCompose();
  void OnForfait();
  // Every row's share and the prices again; with the question when asked.
  void RecalcAllRows(bool withDialog);
  // The prices from the components (`achat`: the purchase price, without
  // a question). `dialog`: the choice made already (null: asked here,
  // unless `achat`); `edite`: the row as it was before its change.
  bool RecalcFromComponents(bool achat, CCalculTarifComposeDlg* dialog, const uint8_t* edite = nullptr);
  // Kind 1 with rows on a simple article, 0 without rows; then the buttons.
  void UpdateKind();
  // The grid's columns and heights kept under "Grilles/Composants".
  void SaveLayout();
  // The grid's display properties, on the page's layout.
  void OnProprietes();

  EGrid& GetGrid() { return *m_grid; }
  EGridWnd* GetGridWnd() const { return m_window; }
  QPushButton* GetRecalcul() const { return m_recalcul; }
  QRadioButton* GetCompose() const { return m_compose; }
  QRadioButton* GetForfait() const { return m_forfait; }
  CArticleFiche& GetFiche() { return m_fiche; }

 protected:
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  void showEvent(QShowEvent* event) override;
  // Leaving the page writes the row in edition.
  void hideEvent(QHideEvent* event) override;

 private:
  friend class CGridComposantsMsg;
  bool HasRows();
  bool MajAutomatique() const;
  void ShowKind();
  // The prices pages show the record again.
  void RefreshPrix();
  // After the rows changed from a grid callback: the grid reads them
  // again once the callback is over.
  void ResetLater();

  CArticleFiche& m_fiche;
  std::unique_ptr<CGridComposantsMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  EGridWnd* m_window = nullptr;
  QPushButton* m_recalcul = nullptr;
  QRadioButton* m_compose = nullptr;
  QRadioButton* m_forfait = nullptr;
  QRadioButton* m_menu = nullptr;
};
