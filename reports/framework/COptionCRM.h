#pragma once
// COptionCRM: the general page of the customer-relation report and of the
// deletion of customer-relation actions. Besides the period it chooses the
// actions printed (kind, priority, executed or not, deals only), the
// breaks and their order, which the user sets by dragging the items of a
// small tree. It writes straight into the report's provider (SPrintCRM)
// and keeps its choices under the report key (the dialog's caption).
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "reports/framework/COptionPeriode.h"
#include "reports/framework/SPrintCRM.h"

class QCheckBox;
class QComboBox;

// The order tree: a drop moves the dragged item by the page's rule.
class COrdreTree : public QTreeWidget {
 public:
  COrdreTree(int id, QWidget* parent);
  std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> m_onDrop;

 protected:
  void dropEvent(QDropEvent* event) override;
};

class COptionCRM : public COptionPeriode {
 public:
  enum {
    IDD = 4587,
    IDC_RUPTURE_AFFAIRE = 26488,
    IDC_RUPTURE_TYPE_ACTION = 26489,
    IDC_RUPTURE_CLIENT = 26490,
    IDC_RUPTURE_DATE = 26491,
    IDC_RUPTURE_COMMERCIAL = 27291,
    IDC_ACTIONS_EXECUTEES = 26511,
    IDC_AFFAIRES_UNIQUEMENT = 26512,
    IDC_TYPE_ACTION = 26225,
    IDC_PRIORITE = 26252,
    IDC_ORDRE = 25768,
  };
  enum { kStringRoot = 4849 };

  explicit COptionCRM(QWidget* parent = nullptr);
  COptionCRM(unsigned templateId, const QString& caption, QWidget* parent = nullptr);

  // Before the first showing: the provider the page writes into (else the
  // dialog's, when it is a customer-relation provider).
  void SetProvider(SPrintCRM* provider) { m_provider = provider; }
  SPrintCRM* GetCRMProvider() const { return m_provider; }

  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // A break box was clicked: the provider's break follows it.
  void OnRupture(SPrintCRM::Rupture rupture);
  void OnSelchangeTypeAction();
  void OnActionsExecutees();
  // The deals-only box: the provider's model family and the model list
  // follow it.
  void OnAffairesUniquement();
  // Moves `dragged` right after `target`, or first when `target` is the
  // (expanded) root; nothing for a missing item, the root or itself.
  void MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  // The break kinds in tree order.
  std::vector<int> GetOrdre() const;
  QTreeWidgetItem* GetRoot() const { return m_root; }
  COrdreTree* GetTree() const { return m_tree; }
  QCheckBox* GetRuptureBox(SPrintCRM::Rupture rupture) const { return m_ruptures[rupture]; }
  QCheckBox* GetActionsExecuteesBox() const { return m_executees; }
  QCheckBox* GetAffairesBox() const { return m_affaires; }
  QComboBox* GetTypeActionCombo() const { return m_typeAction; }
  QComboBox* GetPrioriteCombo() const { return m_priorite; }

 private:
  QTreeWidgetItem* AddItem(int type, int position = -1);
  void FillDefaultOrder();
  bool ReadOrder(const Chaine& key);

  SPrintCRM* m_provider = nullptr;
  QCheckBox* m_ruptures[SPrintCRM::ruptureCount] = {};
  QCheckBox* m_executees = nullptr;
  QCheckBox* m_affaires = nullptr;
  QComboBox* m_typeAction = nullptr;
  QComboBox* m_priorite = nullptr;
  COrdreTree* m_tree = nullptr;
  QTreeWidgetItem* m_root = nullptr;
  // The item captions by break kind, also the names of the break values.
  Chaine m_captions[SPrintCRM::ruptureCount];
};
