#pragma once
// What the customer and supplier lists read beside each party: its memo,
// its picture (the file our reader wrote for it, the only file a run ever
// deletes), its contacts and addresses; and the play of a dependent table
// under a party.
#include "base/Chaine.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"

#include <cstdint>

class COptionEtiquettes;
class EDataTable;
class EIxIndex;
class SPrintOption;
class TReportTralon;

// The copies of a label run.
inline constexpr int kListMinCopies = 1;
inline constexpr int kListMaxCopies = 99;

struct PartyListAnnexes {
  CMemos memos;
  CImages images{true};
  CContacts contacts;
  CAdresses addresses;
  // The picture file the last party's read wrote.
  Chaine pictureFile;

  PartyListAnnexes();
  // The buffers of the four tables handed to the report.
  void Register(SPrintOption& provider);
  // The party's memo and picture, each cleared when it has none.
  void FindAnnexes(int memoKind, int imageKind, const char* code);
  void DeletePicture();
};

// Plays `before`, `each` per record of `table` (its range set) and
// `after`: the header only before a first record, the footer only after
// records. False when a play failed.
bool PlayListDependents(TReportTralon& report, EDataTable& table, int before, int each, int after);

// The buffer of `table` handed to the report under its table's name.
void RegisterListTable(EDataTable& table, SPrintOption& provider);

// The order chosen for `provider` over `table`: the key that holds it (the
// first otherwise), the whole key, and the order's first field.
void SetListOrder(SPrintOption& provider, EDataTable& table, const EIxIndex* order);

// The copies per record: a label run's count from its page, 1 to 99, on
// the labels printer; 1 for a list. The run itself is printed once.
int32_t ApplyListCopies(SPrintOption& provider, const COptionEtiquettes* labelPage);
