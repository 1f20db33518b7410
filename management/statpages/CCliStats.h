#pragma once
// The turnover pages of the customer, customer-family and supplier-family
// record views: one grid of the turnover month by month over the last
// twelve months ("Report", the months, "Total"), with the margin and the
// visits for customers and customer families. "&K" shows the amounts in
// thousands; its state is kept under "Stats en K" of the view's settings
// key.
//
// CStatCAPage holds what the three are made of; CCliStats, CFamCliStat and
// CFamFrnStat name their form and grid layout key.
#include <memory>

#include "management/statpages/EDataStats.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/GResizablePage.h"

class CGridCtrl;
class CGridStatMonths;
class IStatistiquesFiche;
class QCheckBox;

class CStatCAPage : public GResizablePage {
 public:
  enum { IDC_EN_K = 26075, IDC_GRILLE = 25762 };

  // `montantSeul`: the turnover column alone (supplier families).
  CStatCAPage(unsigned templateId, const Chaine& layoutKey, bool montantSeul, IStatistiquesFiche* statistiques,
              const Chaine& settingsKey, QWidget* parent = nullptr);
  ~CStatCAPage() override;

  void SetRecord(const uint8_t* record) { m_record = record; }
  void SetToday(const EDate& today);
  // Computes the figures of the record and shows them.
  bool OnSetActive();
  bool IsShown() const { return m_shown; }
  void OnStatsEnK();

  QCheckBox* GetEnK() const { return m_enK; }
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridStatMonths* GetRowSource() const { return m_source.get(); }

 private:
  IStatistiquesFiche* m_stats;
  Chaine m_settingsKey;
  bool m_montantSeul;
  const uint8_t* m_record = nullptr;
  EDate m_today;
  EDataStatsCli m_rows;
  std::unique_ptr<CGridStatMonths> m_source;
  CGridLayout m_layout;
  CGridCtrl* m_grid = nullptr;
  QCheckBox* m_enK = nullptr;
  bool m_shown = false;
};

class CCliStats : public CStatCAPage {
 public:
  enum { IDD = 4104 };
  CCliStats(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatCAPage(IDD, "Grilles/Client/Stats", false, statistiques, settingsKey, parent) {}
};

class CFamCliStat : public CStatCAPage {
 public:
  enum { IDD = 4390 };
  CFamCliStat(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatCAPage(IDD, "Grilles/Famille Client/Stats", false, statistiques, settingsKey, parent) {}
};

class CFamFrnStat : public CStatCAPage {
 public:
  enum { IDD = 4392 };
  CFamFrnStat(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatCAPage(IDD, "Grilles/Famille Fourn/Stats", true, statistiques, settingsKey, parent) {}
};

// The supplier record view's page: the supplier's purchases.
class CFrnStats : public CStatCAPage {
 public:
  enum { IDD = 4235 };
  CFrnStats(IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent = nullptr)
      : CStatCAPage(IDD, "Grilles/Fourn/Stats", true, statistiques, settingsKey, parent) {}
};
