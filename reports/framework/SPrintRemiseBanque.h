#pragma once
// SPrintRemiseBanque: the provider of the bank remittance sheets: the
// range of remittance numbers and of remittance dates the general page
// (COptionRemiseBq) binds its controls to.
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/EEditNoPiece.h"

class SPrintRemiseBanque : public SPrintOption {
 public:
  SNoPiece m_remiseFrom;
  SNoPiece m_remiseTo;
  EDate m_dateFrom;
  EDate m_dateTo;
};
