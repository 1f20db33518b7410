#pragma once
// Dictionaries of the reorganisation tests, built in code: a dossier's
// layout of customers and countries at data version 5, and the program's
// newer layout at version 7.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace reorg {

struct Var {
  uint32_t id;
  const char* name;
  int16_t type;
  int offset;
  int width;
  int32_t defaultValue = 0;  // for integers
};

inline DRubricTable* AddTable(DDicoHandler& handler, uint32_t id, const char* name, int size,
                              std::initializer_list<Var> vars) {
  auto* table = static_cast<DRubricTable*>(handler.GetDico()->AddChild(std::make_unique<DRubricTable>(id, name)));
  table->SetFileName(name);
  table->SetRecordSize(size);
  for (const Var& v : vars) {
    auto variable = std::make_unique<DVariable>(v.id, v.name);
    variable->SetType(v.type);
    variable->SetOffset(v.offset);
    variable->SetSize(v.width);
    if (v.defaultValue) variable->SetDefault(Chaine(reinterpret_cast<const char*>(&v.defaultValue), 4));
    table->AddChild(std::move(variable));
  }
  return table;
}

// Key `number` on the variables named, in order.
inline void AddKey(DRubricTable* table, uint32_t id, int number, bool unique, std::initializer_list<const char*> names) {
  auto key = std::make_unique<DKey>(id, Chaine("Key"));
  key->SetNumber(number);
  key->SetKeyFlags(unique ? 0 : DKey::keyDuplicates);
  for (const char* name : names) {
    DVariable* variable = table->FindVariable(Chaine(name));
    DKeySegment segment;
    segment.variable = variable;
    segment.offset = variable->GetOffset();
    segment.length = variable->GetSize();
    segment.type = variable->GetType();
    key->AddSegment(segment);
  }
  table->AddChild(std::move(key));
}

enum { kClient = 1000, kPays = 2000, kVille = 3000, kGamme2 = 4000, kAxis2 = 21077 };

// Items whose labels users change: the table of the second variant axis
// (found by its name "Gamme2") and an item of that axis (by its id).
inline void Labelled(DDicoHandler& handler) {
  DRubricTable* gamme = AddTable(handler, kGamme2, "Gamme2", 4, {{4001, "Code", 0, 0, 4}, {kAxis2, "Axe", 0, 0, 4}});
  AddKey(gamme, 4010, 0, true, {"Code"});
  gamme->SetNativeHeader("Gamme 2");
  gamme->SetNativeDescription("Seconde gamme");
  handler.GetItem(kAxis2)->SetNativeHeader("Axe 2");
}

// Version 5: Client {Code text 10, Nom text 20, Solde int32, Vieux int32,
// Memo text blob}, Pays {Code text 4, Nom text 20}. With `ownField`, the
// dossier added a field Perso (int32, from 1000 to 2000) to Client at run
// time.
inline void OldLayout(DDicoHandler& handler, bool ownField = false) {
  DRubricTable* client = AddTable(handler, kClient, "Client", 46,
                                  {{1001, "Code", 0, 0, 10}, {1002, "Nom", 0, 10, 20}, {1003, "Solde", 1, 30, 4},
                                   {1004, "Vieux", 1, 34, 4}, {1005, "Memo", 33, 38, 8}});
  AddKey(client, 1010, 0, true, {"Code"});
  if (ownField) {
    auto perso = std::make_unique<DVariable>(1020, Chaine("Perso"));
    perso->SetType(1);
    perso->SetOffset(46);
    perso->SetSize(4);
    perso->SetMinMax(1000, 2000);
    perso->SetInternalFlag(DDicoBase::internalCreated, true);
    client->AddChild(std::move(perso));
    client->SetRecordSize(50);
  }
  DRubricTable* pays = AddTable(handler, kPays, "Pays", 24, {{2001, "Code", 0, 0, 4}, {2002, "Nom", 0, 4, 20}});
  AddKey(pays, 2010, 0, true, {"Code"});
  Labelled(handler);
  handler.SetUserVersion(5);
}

// Version 7: Client's code and name wider and moved, Solde a double (kept
// only through a converter), Vieux gone, Remise new with its default 7, a
// key on the name; Pays as it was; Ville new.
inline void NewLayout(DDicoHandler& handler) {
  DRubricTable* client =
      AddTable(handler, kClient, "Client", 70,
               {{1001, "Code", 0, 0, 12}, {1002, "Nom", 0, 12, 30}, {1003, "Solde", 2, 42, 8},
                {1006, "Remise", 1, 50, 4, 7}, {1005, "Memo", 33, 54, 8}, {1007, "Ville", 0, 62, 8}});
  AddKey(client, 1010, 0, true, {"Code"});
  AddKey(client, 1011, 1, false, {"Nom"});
  DRubricTable* pays = AddTable(handler, kPays, "Pays", 24, {{2001, "Code", 0, 0, 4}, {2002, "Nom", 0, 4, 20}});
  AddKey(pays, 2010, 0, true, {"Code"});
  DRubricTable* ville = AddTable(handler, kVille, "Ville", 8, {{3001, "Code", 0, 0, 8}});
  AddKey(ville, 3010, 0, true, {"Code"});
  Labelled(handler);
  handler.SetUserVersion(7);
}

}  // namespace reorg
