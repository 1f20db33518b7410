// The statistics figures of a document, read from its stored lines.
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"

SStatistiquesPiece CPiece::CalcStatistiques(const uint8_t* e) {
  SStatistiquesPiece s;
  if (!e) return s;
  GDataTable lignes(dict::Ligne::kTableId);
  lignes.SetReadLinks(false);
  lignes.SetKeyRange(CLigne::kCleLigne, e, kTailleIdentite, e, kTailleIdentite);
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const uint8_t type = l[CLigne::kTypeLigne];
    if (type != CLigne::kLigneArticle && type != CLigne::kLigneBonAchat && type != CLigne::kLigneAbonnement) continue;
    const double ht = RecordGet<double>(l, dict::Ligne::MontantHT.offset);
    const double ttc = RecordGet<double>(l, dict::Ligne::MontantTTC.offset);
    s.venteHT += ht;
    s.venteTTC += ttc;
    if (type == CLigne::kLigneBonAchat) {
      s.horsCAHT += ht;
      s.horsCATTC += ttc;
    }
  }
  return s;
}
