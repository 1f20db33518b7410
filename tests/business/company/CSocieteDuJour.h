#pragma once
// A company object whose dossier lives on a day of the test's choice.
#include "business/company/CSociete.h"
#include "framework/orvasse/EDate.h"

class CSocieteDuJour : public CSociete {
 public:
  explicit CSocieteDuJour(const EDate& today) : m_today(today) {}

 protected:
  EDate GetAujourdhui() const override { return m_today; }

 private:
  EDate m_today;
};
