#pragma once
// A page of the batch wizards choosing a range of codes of one table
// (articles, article families, suppliers or collections): the range page
// of the classification wizards, its "from" combo starting on no record,
// with Back and Next; the wizard decides where they go.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "management/app/CWizBornes.h"

class CWizPageBornes : public CWizBornes {
 public:
  enum Table { tArticles, tFamilles, tFournisseurs, tCollections };
  struct Controles {
    int from, to, fromLabel, toLabel;
  };
  CWizPageBornes(unsigned templateId, unsigned titre, unsigned sousTitre, Table table, const Controles& controles);

  void OnSetActive() override;
  bool OnWizardFinish() override { return true; }
  Chaine GetDe() const;
  Chaine GetA() const;

 protected:
  bool InitCombos(int& key) override;
  void TakeRange(const Chaine&, const Chaine&) override {}

 private:
  Table m_table;
};
