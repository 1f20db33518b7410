#pragma once
// CListeComptesDlg: "Liste des Comptes", the chooser of an account of the
// dossier's chart of accounts for an account field. Each tab is a family of
// accounts (customers, suppliers, VAT...) whose root accounts come from the
// dossier record; the list shows the accounts of the selected tab from the
// typed number on. OK gives the first selected account to the field.
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

class CBrowseGridMethodComptes;
class CTriVariableCombo;
class EDataTable;
class EEditCombo;
class EEditVariable;
class ETabCtrl;
class GDataTable;

class CListeComptesDlg : public GDialog, public IGridOwner {
 public:
  enum { IDD = 4021, ctlSort = 5538, ctlSearch = 26017, ctlTabs = 25368, ctlGrid = 27207, kIcon = 159 };
  static constexpr int kTabCount = 10;
  static constexpr int kRootSize = 16;

  // `field`: the account field the dialog chooses for (null: none).
  CListeComptesDlg(EEditCombo* field, QWidget* parent);
  ~CListeComptesDlg() override;

  // The account kind that presets the search text (0 none).
  void SetPresetKind(int32_t kind) { m_presetKind = kind; }
  // A record filter of the account table while the dialog lists it.
  void SetFilter(int32_t value, int mode) {
    m_filterValue = value;
    m_filterMode = mode;
  }

  // The first tab whose "from" root begins `text` (as many characters as
  // the root has) becomes the selected one; false when none does.
  bool SelectTabOf(const Chaine& text);
  // The selected tab's "from" and "to" roots (empty "to" for one root).
  void GetTabRange(Chaine& from, Chaine& to) const;

  CBrowseGridMethodComptes* GetMethod() const { return m_method.get(); }
  CGridCtrl* GetGrid() const { return m_grid; }
  EEditVariable* GetSearch() const { return m_search; }
  ETabCtrl* GetTabs() const { return m_tabs; }
  EDataTable* GetTable() const;

  // --- IGridOwner ------------------------------------------------------
  Kind GetGridOwnerKind() const override { return ownerDialog; }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;
  void OnGridClose() override { reject(); }
  QWidget* GetSearchBox() const override;
  void SortByField(uint32_t field) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void done(int result) override;
  bool event(QEvent* event) override;

 private:
  struct Tab {
    Chaine from;
    Chaine to;
  };
  void FillTabs();

  ETabCtrl* m_tabs;
  CTriVariableCombo* m_sort;
  EEditVariable* m_search;
  CGridCtrl* m_grid;
  CGridLayout m_layout;
  QPointer<EEditCombo> m_field;
  std::unique_ptr<GDataTable> m_table;
  std::unique_ptr<CBrowseGridMethodComptes> m_method;
  std::array<Tab, kTabCount> m_roots;
  std::vector<uint8_t> m_dossier;  // the dossier record, empty when none was read
  int32_t m_filterValue = 0;
  int m_filterMode = 0;
  int32_t m_presetKind = 0;
  bool m_closed = false;
};
