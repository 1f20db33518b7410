#pragma once
// Customers with due dates still to pay, as the due-date reports'
// benchmarks fill them: customer n has the code "C" and seven digits, a
// turnover of 5,000 and `perCustomer` invoice due dates of 100 + d in the
// company currency, whose document and due dates `dates` gives.
#include <cstdio>
#include <cstring>
#include <functional>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "framework/orvasse/EDataTable.h"

namespace bench {

inline void CustomerCode(uint8_t* at, int width, int n) {
  std::snprintf(reinterpret_cast<char*>(at), static_cast<size_t>(width), "C%07d", n % 10000000);
}

// `dates` (due date's record, customer, rank of the due date) writes the
// document date and the due date. False when a record is not written.
inline bool FillDueDates(int customers, int perCustomer, const std::function<void(uint8_t*, int, int)>& dates) {
  namespace C = dict::Client;
  namespace E = dict::GEcheance;
  char company[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(company);
  EDataTable clients(C::kTableId, nullptr), dues(E::kTableId, nullptr);
  clients.StartTransaction();
  for (int n = 0; n < customers; ++n) {
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    CustomerCode(c + C::Code.offset, C::Code.width, n);
    std::snprintf(reinterpret_cast<char*>(c + C::Nom.offset), C::Nom.width, "Client %d", n);
    RecordPut<double>(c, C::CAVentes.offset, 5000);
    if (clients.Insert() < 0) return false;
    for (int d = 0; d < perCustomer; ++d) {
      dues.InitBuffer();
      auto* e = static_cast<uint8_t*>(dues.GetBuffer());
      e[E::TypePiece.offset] = 23;
      std::strcpy(reinterpret_cast<char*>(e + E::PrefixePiece.offset), "FA");
      RecordPut<int32_t>(e, E::NumeroPiece.offset, n * perCustomer + d + 1);
      RecordPut<int32_t>(e, E::NumEcheance.offset, 1);
      dates(e, n, d);
      CustomerCode(e + E::CodeTiers.offset, E::CodeTiers.width, n);
      std::strcpy(reinterpret_cast<char*>(e + E::CodeModeRegl.offset), "CHQ");
      RecordPut<double>(e, E::Montant.offset, 100 + d);
      std::strcpy(reinterpret_cast<char*>(e + E::CodeDevise.offset), company);
      std::strcpy(reinterpret_cast<char*>(e + E::CodeDevisePiece.offset), company);
      if (dues.Insert() < 0) return false;
    }
  }
  return clients.CloseTransaction();
}

}  // namespace bench
