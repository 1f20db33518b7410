#pragma once
// SPreparePrintAllDEB: the provider of the declaration of exchanges of
// goods: its period, its flow and the models of the simplified and of the
// detailed declaration with their model families.
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class SPreparePrintAllDEB : public SPrintOption {
 public:
  enum { kFlowArrivals = 0, kFlowDispatches = 1 };
  EDate m_dateDebut;
  EDate m_dateFin;
  uint8_t m_flux = kFlowDispatches;
  Chaine m_modeleDetaille;
  Chaine m_familleDetaille;
  Chaine m_modeleSimplifie;
  Chaine m_familleSimplifie;
};
