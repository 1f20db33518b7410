#pragma once
// The code fields of the program, one class per table: each is a
// GEditCombo that its owner binds to its table with the init functions
// below (most add nothing but their type).
#include <cstdint>

#include "ui/controls/GEditCombo.h"

#define TRALON_EDIT_COMBO(name)                                         \
  class name : public GEditCombo {                                      \
   public:                                                              \
    name(int id, QWidget* parent) : GEditCombo(id, parent) {}           \
  };

TRALON_EDIT_COMBO(EEditAffaire)
TRALON_EDIT_COMBO(EEditArtMaster)
TRALON_EDIT_COMBO(EEditLibArtMaster)
TRALON_EDIT_COMBO(EEditBanque)
TRALON_EDIT_COMBO(EEditCollection)
TRALON_EDIT_COMBO(EEditLibCollection)
TRALON_EDIT_COMBO(EEditDepot)
TRALON_EDIT_COMBO(EEditDevises)
TRALON_EDIT_COMBO(EEditFraisPort)
TRALON_EDIT_COMBO(EEditGamme1)
TRALON_EDIT_COMBO(EEditGamme2)
TRALON_EDIT_COMBO(EEditGamme3)
TRALON_EDIT_COMBO(EEditLocal)
TRALON_EDIT_COMBO(EEditModeRegl)
TRALON_EDIT_COMBO(EEditNAF)
TRALON_EDIT_COMBO(EEditLibNaturesOffres)
TRALON_EDIT_COMBO(EEditNC8)
TRALON_EDIT_COMBO(EEditPays)
TRALON_EDIT_COMBO(EEditRemise)
TRALON_EDIT_COMBO(EEditLibTextes)
TRALON_EDIT_COMBO(EEditUnites)

#undef TRALON_EDIT_COMBO

// Article-supplier records, listed by default on variable 1104.
class EEditComboArtFourn : public GEditCombo {
 public:
  EEditComboArtFourn(int id, QWidget* parent);
};

// The customer of a document header: the customer list opened for it
// filters on the document type current when the combo was made.
class EEditComboClientPiece : public GEditCombo {
 public:
  // `documentType` the application's current document type.
  EEditComboClientPiece(int id, QWidget* parent, uint8_t documentType);
  uint8_t GetDocumentType() const { return m_documentType; }

 private:
  uint8_t m_documentType;
};

// Values of one variant axis: table 20002 (the default), 20009 or 20016.
class EEditGamme : public GEditCombo {
 public:
  EEditGamme(int id, QWidget* parent) : GEditCombo(id, parent) {}
  void SetAxisTable(uint32_t table) { m_axisTable = table; }
  uint32_t GetAxisTable() const { return m_axisTable; }
  // Binds the combo to its axis table on key 0, showing `variable`; the
  // second starts on the last value.
  bool InitCombo(uint32_t variable);
  bool InitComboAtLast(uint32_t variable);

 private:
  uint32_t m_axisTable = 20002;
};

// Binds `combo` to table `table` on key `key` alone, showing `variable`
// (the first field of that key when the table has no such variable). The
// AtLast form then selects the key's last record (none in an empty table).
// False when the table or its key does not exist.
bool InitComboOnKey(EEditCombo& combo, uint32_t table, int key, uint32_t variable, bool atLast);

// Pairs of init functions, first record / last record, per table and key.
#define TRALON_INIT_COMBO(name, table, key, variable)                                                       \
  inline bool name(EEditCombo& combo) { return InitComboOnKey(combo, table, key, variable, false); }       \
  inline bool name##AtLast(EEditCombo& combo) { return InitComboOnKey(combo, table, key, variable, true); }

TRALON_INIT_COMBO(InitComboAffaire, 16020, 0, 16028)
TRALON_INIT_COMBO(InitComboAffaireBySecondKey, 16020, 1, 16029)
TRALON_INIT_COMBO(InitComboArticle, 1116, 0, 1121)
TRALON_INIT_COMBO(InitComboArticleBySecondKey, 1116, 1, 1122)
TRALON_INIT_COMBO(InitComboArtMaster, 19744, 0, 19750)
TRALON_INIT_COMBO(InitComboArtMasterByKey2, 19744, 2, 21378)
TRALON_INIT_COMBO(InitComboBanque, 1161, 0, 1166)
TRALON_INIT_COMBO(InitComboBanqueBySecondKey, 1161, 1, 23611)
TRALON_INIT_COMBO(InitComboBaremeEcoMobilierBySecondKey, 28045, 1, 28052)
TRALON_INIT_COMBO(InitComboClient, 1190, 0, 1196)
TRALON_INIT_COMBO(InitComboClientBySecondKey, 1190, 1, 1197)
TRALON_INIT_COMBO(InitComboCollection, 20023, 0, 20029)
TRALON_INIT_COMBO(InitComboCollectionBySecondKey, 20023, 1, 20030)
TRALON_INIT_COMBO(InitComboCondLiv, 1338, 0, 1343)
TRALON_INIT_COMBO(InitComboCondLivBySecondKey, 1338, 1, 1344)
TRALON_INIT_COMBO(InitComboDEEEBySecondKey, 22613, 1, 22620)
TRALON_INIT_COMBO(InitComboDepot, 1362, 0, 1367)
TRALON_INIT_COMBO(InitComboDepotBySecondKey, 1362, 1, 1368)
TRALON_INIT_COMBO(InitComboDevises, 7392, 0, 7394)
TRALON_INIT_COMBO(InitComboDevisesBySecondKey, 7392, 1, 7395)
TRALON_INIT_COMBO(InitComboEcoMobilierByKey3, 27941, 3, 27947)
TRALON_INIT_COMBO(InitComboFamille, 1379, 0, 1384)
TRALON_INIT_COMBO(InitComboFamilleBySecondKey, 1379, 1, 1385)
TRALON_INIT_COMBO(InitComboFamCli, 4761, 0, 4771)
TRALON_INIT_COMBO(InitComboFamCliBySecondKey, 4761, 1, 4772)
TRALON_INIT_COMBO(InitComboFamilleFourn, 10059, 0, 10065)
TRALON_INIT_COMBO(InitComboFamilleFournBySecondKey, 10059, 1, 10066)
TRALON_INIT_COMBO(InitComboFideliteBySecondKey, 16573, 1, 16580)
TRALON_INIT_COMBO(InitComboFraisPort, 1522, 0, 1527)
TRALON_INIT_COMBO(InitComboFraisPortBySecondKey, 1522, 1, 1528)
TRALON_INIT_COMBO(InitComboFourn, 1427, 0, 1433)
TRALON_INIT_COMBO(InitComboFournBySecondKey, 1427, 1, 1434)
TRALON_INIT_COMBO(InitComboGamme1, 20002, 0, 21372)
TRALON_INIT_COMBO(InitComboGamme2, 20009, 0, 21364)
TRALON_INIT_COMBO(InitComboGamme3, 20016, 0, 21357)
TRALON_INIT_COMBO(InitComboGrilleTarifs, 16654, 0, 16660)
TRALON_INIT_COMBO(InitComboGrilleTarifsBySecondKey, 16654, 1, 16661)
TRALON_INIT_COMBO(InitComboLocal, 1878, 0, 1883)
TRALON_INIT_COMBO(InitComboLocalBySecondKey, 1878, 1, 1884)
TRALON_INIT_COMBO(InitComboModeRegl, 1902, 0, 1907)
TRALON_INIT_COMBO(InitComboModeReglBySecondKey, 1902, 1, 1908)
TRALON_INIT_COMBO(InitComboModeTrans, 9006, 0, 9012)
TRALON_INIT_COMBO(InitComboModeTransBySecondKey, 9006, 1, 9013)
TRALON_INIT_COMBO(InitComboNAF, 14086, 0, 14092)
TRALON_INIT_COMBO(InitComboNAFBySecondKey, 14086, 1, 14093)
TRALON_INIT_COMBO(InitComboNaturesOffresBySecondKey, 19410, 1, 19417)
TRALON_INIT_COMBO(InitComboNatureTrans, 9034, 0, 9040)
TRALON_INIT_COMBO(InitComboNatureTransBySecondKey, 9034, 1, 9041)
TRALON_INIT_COMBO(InitComboNC8, 15431, 0, 15437)
TRALON_INIT_COMBO(InitComboPaysBySecondKey, 1991, 1, 1997)
TRALON_INIT_COMBO(InitComboPromoBySecondKey, 15023, 1, 15030)
TRALON_INIT_COMBO(InitComboRemise, 2104, 0, 2109)
TRALON_INIT_COMBO(InitComboRemiseBySecondKey, 2104, 1, 2110)
TRALON_INIT_COMBO(InitComboRepresentant, 2118, 0, 2123)
TRALON_INIT_COMBO(InitComboRepresentantBySecondKey, 2118, 1, 2124)
TRALON_INIT_COMBO(InitComboTextesBySecondKey, 7933, 1, 7940)
TRALON_INIT_COMBO(InitComboUnite, 2132, 0, 2137)
TRALON_INIT_COMBO(InitComboUniteBySecondKey, 2132, 1, 2138)

#undef TRALON_INIT_COMBO

// The promotion range's code combos: both start without a record.
inline bool InitComboPromo(EEditCombo& combo) { return InitComboOnKey(combo, 15023, 0, 15029, false); }
inline bool InitComboPromoUpper(EEditCombo& combo) { return InitComboOnKey(combo, 15023, 0, 15029, false); }

// Representatives on key 2 whose flag byte (the key's first field) is 1:
// the byte is put in front of the typed code.
bool InitComboRepresentantFlagged(EEditCombo& combo);
bool InitComboRepresentantFlaggedAtLast(EEditCombo& combo);
