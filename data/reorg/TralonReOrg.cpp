#include "data/reorg/TralonReOrg.h"

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ERubricReOrg.h"

TralonReOrg::TralonReOrg(DDicoHandler* handler, bool allTables, EReOrg* reorg, unsigned long options)
    : EReOrgLauncher(handler, allTables, reorg, options) {}

TralonReOrg::~TralonReOrg() = default;

bool TralonReOrg::OnReorgDB(bool starting, SVersion*) {
  if (!starting) return WriteConvertedPictures() && m_result;
  if (!Rules().IsComplete()) return false;
  // Lower levels first: the eco-furniture codes are collected before the
  // articles and lines use them; descriptions, documents, contacts,
  // addresses, depots and gift articles are in place before the records
  // whose steps write into them or read them.
  SetTableLevel("EcoMobilier", -2);
  SetTableLevel("DescArt", -2);
  SetTableLevel("Piece", -2);
  SetTableLevel("Contacts", -1);
  SetTableLevel("Adresses", -1);
  SetTableLevel("Article", -1);
  SetTableLevel("Depot", -1);
  SetTableLevel("ArticleOffertFideli", -1);
  SetTableLevel("SocieteCompta", -1);
  return m_result;
}

int TralonReOrg::BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, SVersion* version) {
  if (!newRecord || !oldRecord) return 200;
  if (!oldRecord->GetRubric()) return 201;
  const SReOrgRecord converted{newRecord->GetRubric(), newRecord->GetBuffer(), newRecord->GetSize()};
  const SReOrgRecord stored{oldRecord->GetRubric(), oldRecord->GetBuffer(), oldRecord->GetSize()};
  ApplySteps(converted, stored, version ? version->version : 0);
  return 0;
}

std::unique_ptr<EDataTable> TralonReOrg::AllocTable(const char* name, bool old) {
  ERubricReOrg* table = GetOtherTable(name, old);
  return std::unique_ptr<EDataTable>(table ? table->AllocEData() : nullptr);
}
