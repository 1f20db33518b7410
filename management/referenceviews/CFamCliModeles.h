#pragma once
// CFamCliModeles: the page "Modèles d'impression" of the customer family
// record view: the print model the family's customers use for quotes,
// orders, invoices and delivery notes, without and with tax, chosen among
// the models of the report model library, and their number of copies.
#include <array>
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "management/referenceviews/CFamPage.h"

class CModelesCombo;
class IModelLibrary;
class QSpinBox;

class CFamCliModeles : public CFamPage {
 public:
  enum { IDD = 4760, IDC_EXEMPLAIRES = 25508 };
  // The combos as shown: quote, order, invoice and delivery note, each
  // without then with tax. The record holds the models as the customers
  // do, who take them over as they are: quote, order, delivery note,
  // invoice.
  static constexpr int kIds[8] = {26241, 26245, 26242, 26246, 26243, 26247, 26244, 26248};
  // The model of combo `index` in the record.
  static int Rang(int index);
  // The model family of a document type with or without tax.
  using FamilleModeles = std::function<Chaine(int type, bool ttc)>;

  CFamCliModeles(CFichiersView& view, IModelLibrary* library, const FamilleModeles& familles,
                 QWidget* parent = nullptr);
  void OnSetActive() override;
  CModelesCombo* GetCombo(int index) const { return m_combos[index]; }
  QSpinBox* GetExemplaires() const { return m_exemplaires; }

 private:
  void Choisi(int index);
  std::array<CModelesCombo*, 8> m_combos{};
  QSpinBox* m_exemplaires = nullptr;
  bool m_filling = false;
};
