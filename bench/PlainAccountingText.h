#pragma once
// The plain side of the accounting export's benchmarks: the line of the
// maker's text format built with std::to_chars, for fwrite.
#include <charconv>
#include <cstring>
#include <string>

#include "business/accounting/CExportComptaExpert.h"

namespace bench_plain_texte {

inline void Nombre(std::string& l, double v, int d, size_t w) {
  char t[64];
  const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, d);
  const size_t n = static_cast<size_t>(r.ptr - t);
  if (n < w) l.append(w - n, ' ');
  l.append(t, n);
}
inline void Deux(std::string& l, int v) {
  l.push_back(static_cast<char>('0' + v / 10 % 10));
  l.push_back(static_cast<char>('0' + v % 10));
}
inline void Entier(std::string& l, unsigned long v, size_t w) {
  char t[24];
  const auto r = std::to_chars(t, t + sizeof t, v);
  const size_t n = static_cast<size_t>(r.ptr - t);
  if (n < w) l.append(w - n, '0');
  l.append(t, n);
}
inline void Gauche(std::string& l, const char* s, size_t w) {
  const size_t n = strnlen(s, w);
  l.append(s, n);
  l.append(w - n, ' ');
}

// The plain line of the text format.
inline void LigneTexte(std::string& l, const EcritureExport& e, int numero) {
  Entier(l, static_cast<unsigned long>(numero), 0);
  l.push_back(',');
  Deux(l, e.date.GetDay());
  Deux(l, e.date.GetMonth());
  Deux(l, e.date.GetYear() % 100);
  l.push_back(',');
  l.append(e.journal).append(",").append(e.compte).append(",\"").append(e.nomCompte).append("\",\"");
  l.append(e.libelle).append("\",\"").append(e.piece).append("\",");
  const bool c = e.credit != 0;
  Nombre(l, c ? e.credit : e.debit, e.decimalesMontant, 10);
  l.push_back(',');
  l.push_back(c ? 'C' : 'D');
  l.push_back(',');
  Deux(l, e.echeance.GetDay());
  Deux(l, e.echeance.GetMonth());
  Deux(l, e.echeance.GetYear() % 100);
  l.push_back(',');
  l.append(e.devise).append("\r\n");
}

}  // namespace bench_plain_texte
