#pragma once
// A page of the batch wizards choosing a range of codes of one table
// (articles, article families, suppliers or collections): a "from" and a
// "to" code combo, each with the name of its record under it, the "to"
// combo starting on the table's last record. Back and Next; the wizard
// decides where they go. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "ui/wizard/CWizPropertyPage.h"

class GEditCombo;
class QLabel;

class CWizPageBornes : public CWizPropertyPage {
 public:
  enum Table { tArticles, tFamilles, tFournisseurs, tCollections };
  struct Controles {
    int from, to, fromLabel, toLabel;
  };
  CWizPageBornes(unsigned templateId, unsigned titre, unsigned sousTitre, Table table, const Controles& controles);

  void OnSetActive() override;
  GEditCombo* GetFrom() const { return m_from; }
  GEditCombo* GetTo() const { return m_to; }
  QLabel* GetFromLabel() const { return m_fromLabel; }
  QLabel* GetToLabel() const { return m_toLabel; }
  Chaine GetDe() const;
  Chaine GetA() const;

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void MontrerLibelle(GEditCombo* combo);

  Table m_table;
  GEditCombo* m_from = nullptr;
  GEditCombo* m_to = nullptr;
  QLabel* m_fromLabel = nullptr;
  QLabel* m_toLabel = nullptr;
  int m_offsetLibelle = 0, m_tailleLibelle = 0;
};
