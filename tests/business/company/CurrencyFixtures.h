#pragma once
// Currencies and rates as the tests store them.
#include <cstring>

#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"

// A currency of that code and name: its position, or -1.
inline long AjouterDevise(const char* code, const char* name, int in = 0, const char* symbol = "") {
  CDevises devises;
  devises.InitBuffer();
  char* r = static_cast<char*>(devises.GetBuffer());
  std::strcpy(r + CDevises::kCode, code);
  std::strcpy(r + CDevises::kLibelle, name);
  std::memcpy(r + CDevises::kDeviseIN, &in, sizeof in);
  std::strcpy(r + CDevises::kSymbole, symbol);
  return devises.Insert();
}

// The rates of a currency against the company currency.
inline int NbTaux(const char* code) {
  CHistDev hist;
  hist.SetRangeDevise(code);
  int count = 0;
  for (long p = hist.GetFirst(); p >= 0; p = hist.GetNext()) ++count;
  return count;
}
