#pragma once
// The code fields of the program, one class per table: each is a
// GEditCombo that its owner binds to its table with the init functions
// below (most add nothing but their type).
#include <cstdint>

#include "base/Chaine.h"

#include "dict/Affaire.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Banque.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/CNC8.h"
#include "dict/Client.h"
#include "dict/Collection.h"
#include "dict/CondLiv.h"
#include "dict/DEEE.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/EcoMobilier.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fidelite.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/GrilleTarifs.h"
#include "dict/Localisation.h"
#include "dict/ModeRegl.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/Pays.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/Textes.h"
#include "dict/Unite.h"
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
TRALON_EDIT_COMBO(EEditLibFidelites)
TRALON_EDIT_COMBO(EEditNC8)
TRALON_EDIT_COMBO(EEditPays)
TRALON_EDIT_COMBO(EEditRemise)
TRALON_EDIT_COMBO(EEditLibTextes)
TRALON_EDIT_COMBO(EEditUnites)

#undef TRALON_EDIT_COMBO

// Article-supplier records, listed by default on the supplier's reference.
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

// Values of one variant axis: table Gamme1 (the default), Gamme2 or Gamme3.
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
  uint32_t m_axisTable = dict::Gamme1::kTableId;
};

// Binds `combo` to table `table` on key `key` alone, showing `variable`
// (the first field of that key when the table has no such variable). The
// AtLast form then selects the key's last record (none in an empty table).
// False when the table or its key does not exist.
bool InitComboOnKey(EEditCombo& combo, uint32_t table, int key, uint32_t variable, bool atLast);

// Pairs of init functions, first record / last record, per table (its
// dictionary name) and key number.
#define TRALON_INIT_COMBO(name, table, key, variable)                                                   \
  inline bool name(EEditCombo& combo) {                                                                 \
    return InitComboOnKey(combo, dict::table::kTableId, dict::table::Key##key.number, variable, false); \
  }                                                                                                     \
  inline bool name##AtLast(EEditCombo& combo) {                                                         \
    return InitComboOnKey(combo, dict::table::kTableId, dict::table::Key##key.number, variable, true);  \
  }

TRALON_INIT_COMBO(InitComboAffaire, Affaire, 0, 16028)
TRALON_INIT_COMBO(InitComboAffaireBySecondKey, Affaire, 1, 16029)
TRALON_INIT_COMBO(InitComboArticle, Article, 0, 1121)
TRALON_INIT_COMBO(InitComboArticleBySecondKey, Article, 1, 1122)
TRALON_INIT_COMBO(InitComboArtMaster, ArtMaster, 0, 19750)
TRALON_INIT_COMBO(InitComboArtMasterByKey2, ArtMaster, 2, 21378)
TRALON_INIT_COMBO(InitComboBanque, Banque, 0, 1166)
TRALON_INIT_COMBO(InitComboBanqueBySecondKey, Banque, 1, 23611)
TRALON_INIT_COMBO(InitComboBaremeEcoMobilierBySecondKey, BaremeEcoMobilier, 1, 28052)
TRALON_INIT_COMBO(InitComboClient, Client, 0, 1196)
TRALON_INIT_COMBO(InitComboClientBySecondKey, Client, 1, 1197)
TRALON_INIT_COMBO(InitComboCollection, Collection, 0, 20029)
TRALON_INIT_COMBO(InitComboCollectionBySecondKey, Collection, 1, 20030)
TRALON_INIT_COMBO(InitComboCondLiv, CondLiv, 0, 1343)
TRALON_INIT_COMBO(InitComboCondLivBySecondKey, CondLiv, 1, 1344)
TRALON_INIT_COMBO(InitComboDEEEBySecondKey, DEEE, 1, 22620)
TRALON_INIT_COMBO(InitComboDepot, Depot, 0, 1367)
TRALON_INIT_COMBO(InitComboDepotBySecondKey, Depot, 1, 1368)
TRALON_INIT_COMBO(InitComboDevises, Devises, 0, 7394)
TRALON_INIT_COMBO(InitComboDevisesBySecondKey, Devises, 1, 7395)
TRALON_INIT_COMBO(InitComboEcoMobilierByKey3, EcoMobilier, 3, 27947)
TRALON_INIT_COMBO(InitComboFamille, Famille, 0, 1384)
TRALON_INIT_COMBO(InitComboFamilleBySecondKey, Famille, 1, 1385)
TRALON_INIT_COMBO(InitComboFamCli, FamCli, 0, 4771)
TRALON_INIT_COMBO(InitComboFamCliBySecondKey, FamCli, 1, 4772)
TRALON_INIT_COMBO(InitComboFamilleFourn, FamilleFourn, 0, 10065)
TRALON_INIT_COMBO(InitComboFamilleFournBySecondKey, FamilleFourn, 1, 10066)
TRALON_INIT_COMBO(InitComboFideliteBySecondKey, Fidelite, 1, 16580)
TRALON_INIT_COMBO(InitComboFraisPort, FraisPort, 0, 1527)
TRALON_INIT_COMBO(InitComboFraisPortBySecondKey, FraisPort, 1, 1528)
TRALON_INIT_COMBO(InitComboFourn, Fourn, 0, 1433)
TRALON_INIT_COMBO(InitComboFournBySecondKey, Fourn, 1, 1434)
TRALON_INIT_COMBO(InitComboGamme1, Gamme1, 0, 21372)
TRALON_INIT_COMBO(InitComboGamme2, Gamme2, 0, 21364)
TRALON_INIT_COMBO(InitComboGamme3, Gamme3, 0, 21357)
TRALON_INIT_COMBO(InitComboGrilleTarifs, GrilleTarifs, 0, 16660)
TRALON_INIT_COMBO(InitComboGrilleTarifsBySecondKey, GrilleTarifs, 1, 16661)
TRALON_INIT_COMBO(InitComboLocal, Localisation, 0, 1883)
TRALON_INIT_COMBO(InitComboLocalBySecondKey, Localisation, 1, 1884)
TRALON_INIT_COMBO(InitComboModeRegl, ModeRegl, 0, 1907)
TRALON_INIT_COMBO(InitComboModeReglBySecondKey, ModeRegl, 1, 1908)
TRALON_INIT_COMBO(InitComboModeTrans, ModeTransport, 0, 9012)
TRALON_INIT_COMBO(InitComboModeTransBySecondKey, ModeTransport, 1, 9013)
TRALON_INIT_COMBO(InitComboNAF, NAF, 0, 14092)
TRALON_INIT_COMBO(InitComboNAFBySecondKey, NAF, 1, 14093)
TRALON_INIT_COMBO(InitComboNaturesOffresBySecondKey, NaturesOffres, 1, 19417)
TRALON_INIT_COMBO(InitComboNatureTrans, NatTrans, 0, 9040)
TRALON_INIT_COMBO(InitComboNatureTransBySecondKey, NatTrans, 1, 9041)
TRALON_INIT_COMBO(InitComboNC8, CNC8, 0, 15437)
TRALON_INIT_COMBO(InitComboPaysBySecondKey, Pays, 1, 1997)
TRALON_INIT_COMBO(InitComboPromoBySecondKey, Promo, 1, 15030)
TRALON_INIT_COMBO(InitComboRemise, Remise, 0, 2109)
TRALON_INIT_COMBO(InitComboRemiseBySecondKey, Remise, 1, 2110)
TRALON_INIT_COMBO(InitComboRepresentant, Representant, 0, 2123)
TRALON_INIT_COMBO(InitComboRepresentantBySecondKey, Representant, 1, 2124)
TRALON_INIT_COMBO(InitComboTextesBySecondKey, Textes, 1, 7940)
TRALON_INIT_COMBO(InitComboUnite, Unite, 0, 2137)
TRALON_INIT_COMBO(InitComboUniteBySecondKey, Unite, 1, 2138)

#undef TRALON_INIT_COMBO

// The promotion range's code combos: both start without a record.
inline bool InitComboPromo(EEditCombo& combo) {
  return InitComboOnKey(combo, dict::Promo::kTableId, dict::Promo::Key0.number, dict::Promo::CodePromo.id, false);
}
inline bool InitComboPromoUpper(EEditCombo& combo) { return InitComboPromo(combo); }

// Representatives on key 2 whose flag byte (the key's first field) is 1:
// the byte is put in front of the typed code.
bool InitComboRepresentantFlagged(EEditCombo& combo);
bool InitComboRepresentantFlaggedAtLast(EEditCombo& combo);

// The name of the customer, or with `familles` of the customer family,
// whose code `combo` (bound by InitComboClient or InitComboFamCli) shows;
// empty when the code is empty or names none.
Chaine NomClientOuFamille(EEditCombo& combo, bool familles);
