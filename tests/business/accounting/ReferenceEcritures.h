#pragma once
// The entries of a work table written out for comparison with the
// reference files of the accounting tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CTransfertTables.h"
#include "business/company/EcritureTransfert.h"

// The entries of `table`, one line each: journal, date, account, piece,
// label, account name, debit, credit, currency, rate, quantity.
inline std::string Releve(CTransfert& table) {
  using namespace entree_compta;
  std::ostringstream out;
  out.setf(std::ios::fixed);
  for (long p = table.GetFirst(0); p != -1; p = table.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(table.GetBuffer()) + CTransfert::kEntree;
    const auto texte = [e](int offset) { return reinterpret_cast<const char*>(e + offset); };
    const sDate date = RecordGet<sDate>(e, kDate);
    char jour[16];
    std::snprintf(jour, sizeof jour, "%02d/%02d/%04d", date.day, date.month, date.year);
    out.precision(2);
    out << texte(kJournal) << '|' << jour << '|' << texte(kCompte) << '|' << texte(kPiece) << '|' << texte(kLibelle)
        << '|' << texte(kNomCompte) << '|' << RecordGet<double>(e, kDebit) << '|' << RecordGet<double>(e, kCredit)
        << '|' << texte(kDevise) << '|';
    out.precision(4);
    out << RecordGet<double>(e, kTaux) << '|' << RecordGet<double>(e, kQuantite) << "\r\n";
  }
  return out.str();
}
// `obtenu` against the reference file `nom` of the golden folder; a
// difference is written beside the build's test program.
inline void ComparerReference(const std::string& nom, const std::string& obtenu) {
  std::ifstream fichier(std::string(ACCOUNTING_GOLDEN "/") + nom, std::ios::binary);
  std::ostringstream attendu;
  attendu << fichier.rdbuf();
  if (obtenu == attendu.str()) return;
  std::ofstream(std::string(ACCOUNTING_GOLDEN_OUT "/") + nom, std::ios::binary) << obtenu;
  ADD_FAILURE() << "the entries differ from " ACCOUNTING_GOLDEN "/" << nom << "; written to " << ACCOUNTING_GOLDEN_OUT
                << ":\n"
                << obtenu;
}
