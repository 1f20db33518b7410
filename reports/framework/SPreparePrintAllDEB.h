#pragma once
// The providers of the declarations of exchanges of goods: SPrintAllDEB,
// the report of one declaration (its record position) and the base of
// SPreparePrintAllDEB, the batch of a period and a flow, whose composite
// output gathers one run per declaration. Each kind of declaration has its
// model family (simplified, detailed) and the model chosen in it.
#include <cstdint>
#include <memory>

#include "business/company/CEDEB.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CompositeDoc;

// The headers of the declarations of the provider's flow (the flow byte
// given as the filter context).
class CPrintEDEB : public CEDEB {
 public:
  bool IsInFilter() override {
    const auto* flux = static_cast<const uint8_t*>(GetFilter());
    return !flux || static_cast<const uint8_t*>(GetBuffer())[kFlux] == *flux;
  }
};

class SPrintAllDEB : public SPrintOption {
 public:
  enum { kFlowArrivals = 0, kFlowDispatches = 1 };
  SPrintAllDEB();
  ~SPrintAllDEB() override;

  EDate m_dateDebut;
  EDate m_dateFin;
  uint8_t m_flux = kFlowDispatches;
  long m_position = -1;
  CPrintEDEB& Headers();
  Chaine m_modeleDetaille;
  Chaine m_modeleSimplifie;
  Chaine m_familleDetaille;
  Chaine m_familleSimplifie;
  Chaine m_cheminDetaille;
  Chaine m_cheminSimplifie;

 private:
  std::unique_ptr<CPrintEDEB> m_headers;
};

class SPreparePrintAllDEB : public SPrintAllDEB {
 public:
  SPreparePrintAllDEB();
  // Closes the composite output.
  ~SPreparePrintAllDEB() override;

  // The dialog's answer; -1 until it closes.
  int m_reponse = -1;
  // Starts the composite output of the declarations' runs, kept open
  // between them; null when none could be started.
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};
