#pragma once
// The date range of a list that keeps only the records dated within it;
// without a range every record is kept, and a range that ends before it
// starts keeps none.
#include "framework/orvasse/EDate.h"

class PlageDates {
 public:
  void Poser(const EDate& du, const EDate& au) {
    m_active = true;
    m_du = du;
    m_au = au;
  }
  void Retirer() { m_active = false; }
  bool Contient(const EDate& date) const {
    if (!m_active) return true;
    return !(m_au < m_du) && date >= m_du && date <= m_au;
  }

 private:
  bool m_active = false;
  EDate m_du, m_au;
};
