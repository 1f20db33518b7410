#include "reports/payments/ClientKeyRange.h"

#include <vector>

#include "dict/Client.h"
#include "framework/ketrine/DRubricTable.h"
#include "reports/framework/CPrintDlg.h"

void KeyRangeClients(const EIxIndex* index, SPrintOption& p, const ClientFilter& c) {
  sKeyRange& range = p.KeyRange();
  const int key = range.key;
  range = sKeyRange{};
  range.key = key;
  p.m_bounded = 0;
  if (!index || index->Count() == 0) return;
  CClient table;
  int next = 0;
  if (index->GetField(0) == dict::Client::Statut.id) {
    if (c.statut == 0 || !table.InitSegment(0, &range, &c.statut, 2)) return;
    p.m_bounded = 1;
    next = 1;
  }
  if (index->Count() <= next) return;
  const struct {
    uint32_t field;
    const char* variable;
    const char *from, *to;
  } bounds[] = {{dict::Client::Code.id, "Code", c.codeDe, c.codeA},
                {dict::Client::Nom.id, "Nom", c.nomDe, c.nomA},
                {dict::Client::CP.id, "CP", c.cpDe, c.cpA},
                {dict::Client::CodeRepresentant.id, "CodeRepresentant", c.representantDe, c.representantA},
                {dict::Client::CodeFamille.id, "CodeFamille", c.familleDe, c.familleA}};
  for (const auto& b : bounds) {
    if (index->GetField(next) != b.field || b.to[0] == 0) continue;
    const std::vector<uint8_t> from = CPrintDlg::MakeKeyBound(Chaine(b.from), b.variable, table.GetRubric(), false);
    const std::vector<uint8_t> to = CPrintDlg::MakeKeyBound(Chaine(b.to), b.variable, table.GetRubric(), true);
    if (from.empty() || to.empty()) return;
    if (table.InitSegment(next, &range, from.data(), 0) && table.InitSegment(next, &range, to.data(), 1)) p.m_bounded = 1;
  }
}

