#pragma once
// CArtPageLies: the page "Articles Liés" of the article record view: the
// articles proposed with this one, each with a quantity and three flags
// (per unit, offered, automatic), in the order the user gives them, in
// the view's working table.
#include <cstdint>
#include <memory>

#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/GResizablePage.h"

class CArtPageLies;
class CArticle;
class CArticleFiche;
class EGrid;
class EGridWnd;

class CGridArtLiesMsg : public EGridMsg {
 public:
  explicit CGridArtLiesMsg(CArtPageLies& page);
  ~CGridArtLiesMsg() override;
  // Group and position of a new row between `previous` and `next`.
  void BeforeInsertLine(const void* previous, const void* next) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  int BeforeWriteLine() override;
  void AfterDeleteLine() override;
  void OnMenu(int zone, QPoint point) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  // The row in edition is given up once the grid's callback is over.
  void Annuler();

  CArtPageLies& m_page;
  std::unique_ptr<CArticle> m_articles;
};

class CArtPageLies : public GResizablePage {
 public:
  enum { IDD = 28029, IDC_GRILLE = 25141 };
  // "Validez la fiche avant de continuer la saisie...", "Code article
  // incorrect !".
  static constexpr unsigned kValiderFiche = 4670, kCodeIncorrect = 5642;

  CArtPageLies(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtPageLies() override;

  // The stored links copied once into the working table, the grid read.
  void OnSetActive();
  void OnProprietes();
  void SaveLayout();
  EGrid& GetGrid() { return *m_grid; }
  EGridWnd* GetGridWnd() const { return m_window; }
  CArticleFiche& GetFiche() { return m_fiche; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class CGridArtLiesMsg;
  CArticleFiche& m_fiche;
  std::unique_ptr<CGridArtLiesMsg> m_msg;
  std::unique_ptr<EGrid> m_grid;
  GLayoutSettings m_layout;
  EGridWnd* m_window = nullptr;
};
