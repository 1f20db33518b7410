#pragma once
// The offer natures list: a fixed-key list in label order, bounded by the
// labels "Du :" and "Au :" of its only page, the browse list's selection
// printed in its order when "&Imprimer la sélection" stays ticked.
#include <cstdint>
#include <vector>

#include "business/catalogue/CCatalogueTables.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class COptionNaturesOffres;
class QWidget;

// The model family, also the run's title and the criteria's structure.
inline constexpr char kFamilleNaturesOffres[] = "Natures d'offres";
inline constexpr char kTitreNaturesOffres[] = "Liste des natures d'offres";
// "&Natures d'offres..." of "Do&nnées", also the right asked.
enum { kCommandPrintNaturesOffres = 20378 };

class SPrintNaturesOffres : public SPrintOption {
 public:
  // The criteria record handed to the models: two labels, left empty.
  enum { kCriteriaSize = 66 };
  SPrintNaturesOffres();
  CNaturesOffres& Natures() { return m_natures; }
  uint8_t* Criteria() { return m_criteria; }

 private:
  CNaturesOffres m_natures;
  uint8_t m_criteria[kCriteriaSize] = {};
};

class CPrintNaturesOffres : public CPrintDlg {
 public:
  explicit CPrintNaturesOffres(SPrintNaturesOffres* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // Label order; a key range from the label "Du :" shows to the one "Au :"
  // shows (an empty "Au :" an open end), none when "Du :" is empty.
  bool ApplyOptions() override;
  COptionNaturesOffres* GetPage() const { return m_page; }

 private:
  SPrintNaturesOffres* m_provider;
  COptionNaturesOffres* m_page;
};

// Section 0 per offer nature; 1 when a play failed (the report then not
// ended), else 0.
int PrintNaturesOffresCallback(SReport* handle);

// The dialog over `selection` (none: the whole table), then the output.
void PrintNaturesOffres(const std::vector<int32_t>* selection, QWidget* parent = nullptr);
