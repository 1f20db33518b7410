#pragma once
// CArtFrn: the page "Fournisseurs" of the article record view: the
// article's suppliers (reference, purchase price, reorder multiple, lead
// time, WEEE and eco-furniture scales, main supplier) in the view's
// working table, the purchase VAT code and the reorder thresholds: in the
// record with a single depot, per depot in a second grid with several.
// The main supplier's code and reference follow the row flagged main.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArtFrn;
class CArticleFiche;
class EEdit;
class EGrid;
class EGridWnd;
class QCheckBox;
class QComboBox;
class RecordCheck;

// A WEEE scale (its code and label) or an eco-furniture contribution (its
// identifier, code and kind) chosen in column `column` of an
// article-supplier row: `choisi` the chosen record. False for another
// column.
bool PrendreEcoTaxeArtFourn(uint8_t* ligne, uint32_t column, const uint8_t* choisi);
// The cell control of an article-supplier row's article, supplier, WEEE or
// eco-furniture column: a combo looked up in its table; null for another
// column or a combo that cannot be made.
EControl* ComboArtFourn(uint32_t column, QWidget* parent);

// The supplier grid's rules, on the row in edition.
class CGridFournMsg : public EGridMsg {
 public:
  // "Code Fournisseur incorrect !!"
  static constexpr unsigned kFournisseurInconnu = 5680;
  explicit CGridFournMsg(CArtFrn& page) : m_page(page) {}
  void BeforeInsertLine(const void* previous, const void* next) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  int BeforeDeleteLine() override;
  void AfterDeleteLine() override;
  void OnMenu(int zone, QPoint point) override;
  // The supplier, WEEE and eco-furniture cells are looked up in their
  // tables.
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  CArtFrn& m_page;
};

// The depot grid's rules: a row per depot, titled with its name.
class CGridArtReapproMsg : public EGridMsg {
 public:
  explicit CGridArtReapproMsg(CArtFrn& page) : m_page(page) {}
  Chaine GetTitleLine(long line) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;

 private:
  CArtFrn& m_page;
};

class CArtFrn : public GResizablePage {
 public:
  enum { IDD = 4134, IDD_DEPOTS = 28126, IDC_TVA = 27138, IDC_MINI = 27133, IDC_ALERTE = 27132, IDC_MULTIPLE = 25300,
         IDC_GRILLE = 25141, IDC_DEPOTS = 25142, IDC_MULTIPLE_DEPOT = 28235, IDC_DEEE_FOURNISSEUR = 27573,
         IDC_ECO_MOBILIER_FOURNISSEUR = 27574 };
  enum { ID_INSERER = 5608, ID_SUPPRIMER = 5607, ID_PROPRIETES = 5584 };

  CArtFrn(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtFrn() override;

  // The working rows of the record loaded (once per record), the grids
  // read again.
  void OnSetActive();
  // The grid menu's commands.
  void OnInserer();
  void OnSupprimer();
  void OnProprietes();
  // The layouts kept under their keys, each once its grid was loaded.
  void SaveLayouts();

  EGrid& GetGrid() { return *m_grid; }
  EGridWnd* GetGridWnd() const { return m_window; }
  // Null with a single depot.
  EGrid* GetDepotGrid() { return m_depots.get(); }
  EGridWnd* GetDepotGridWnd() const { return m_depotsWindow; }
  EEdit* GetAlerteEdit() const { return m_alerte; }
  QComboBox* GetTVA() const { return m_tva; }
  // Whether the purchases take the supplier's WEEE scale, then its
  // eco-furniture scale.
  const std::vector<RecordCheck*>& GetEcoTaxes() const { return m_ecoTaxes; }
  CArticleFiche& GetFiche() { return m_fiche; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class CGridFournMsg;
  friend class CGridArtReapproMsg;
  void Modified(int id);
  void ShowTVA();

  CArticleFiche& m_fiche;
  std::unique_ptr<CGridFournMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  std::unique_ptr<CGridArtReapproMsg> m_depotsMsg;
  std::unique_ptr<EGrid> m_depots;
  GLayoutSettings m_layout;
  GLayoutSettings m_depotsLayout;
  EGridWnd* m_window = nullptr;
  EGridWnd* m_depotsWindow = nullptr;
  QComboBox* m_tva = nullptr;
  std::vector<RecordCheck*> m_ecoTaxes;
  EEdit* m_alerte = nullptr;
  QCheckBox* m_multipleDepot = nullptr;
};
