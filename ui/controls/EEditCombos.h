#pragma once
// The code fields of the program, one class per table: each is a
// GEditCombo that its owner binds to its table with the init functions
// below (most add nothing but their type).
#include <cstdint>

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

TRALON_INIT_COMBO(InitComboAffaire, dict::Affaire::kTableId, 0, 16028)
TRALON_INIT_COMBO(InitComboAffaireBySecondKey, dict::Affaire::kTableId, 1, 16029)
TRALON_INIT_COMBO(InitComboArticle, dict::Article::kTableId, 0, 1121)
TRALON_INIT_COMBO(InitComboArticleBySecondKey, dict::Article::kTableId, 1, 1122)
TRALON_INIT_COMBO(InitComboArtMaster, dict::ArtMaster::kTableId, 0, 19750)
TRALON_INIT_COMBO(InitComboArtMasterByKey2, dict::ArtMaster::kTableId, 2, 21378)
TRALON_INIT_COMBO(InitComboBanque, dict::Banque::kTableId, 0, 1166)
TRALON_INIT_COMBO(InitComboBanqueBySecondKey, dict::Banque::kTableId, 1, 23611)
TRALON_INIT_COMBO(InitComboBaremeEcoMobilierBySecondKey, dict::BaremeEcoMobilier::kTableId, 1, 28052)
TRALON_INIT_COMBO(InitComboClient, dict::Client::kTableId, 0, 1196)
TRALON_INIT_COMBO(InitComboClientBySecondKey, dict::Client::kTableId, 1, 1197)
TRALON_INIT_COMBO(InitComboCollection, dict::Collection::kTableId, 0, 20029)
TRALON_INIT_COMBO(InitComboCollectionBySecondKey, dict::Collection::kTableId, 1, 20030)
TRALON_INIT_COMBO(InitComboCondLiv, dict::CondLiv::kTableId, 0, 1343)
TRALON_INIT_COMBO(InitComboCondLivBySecondKey, dict::CondLiv::kTableId, 1, 1344)
TRALON_INIT_COMBO(InitComboDEEEBySecondKey, dict::DEEE::kTableId, 1, 22620)
TRALON_INIT_COMBO(InitComboDepot, dict::Depot::kTableId, 0, 1367)
TRALON_INIT_COMBO(InitComboDepotBySecondKey, dict::Depot::kTableId, 1, 1368)
TRALON_INIT_COMBO(InitComboDevises, dict::Devises::kTableId, 0, 7394)
TRALON_INIT_COMBO(InitComboDevisesBySecondKey, dict::Devises::kTableId, 1, 7395)
TRALON_INIT_COMBO(InitComboEcoMobilierByKey3, dict::EcoMobilier::kTableId, 3, 27947)
TRALON_INIT_COMBO(InitComboFamille, dict::Famille::kTableId, 0, 1384)
TRALON_INIT_COMBO(InitComboFamilleBySecondKey, dict::Famille::kTableId, 1, 1385)
TRALON_INIT_COMBO(InitComboFamCli, dict::FamCli::kTableId, 0, 4771)
TRALON_INIT_COMBO(InitComboFamCliBySecondKey, dict::FamCli::kTableId, 1, 4772)
TRALON_INIT_COMBO(InitComboFamilleFourn, dict::FamilleFourn::kTableId, 0, 10065)
TRALON_INIT_COMBO(InitComboFamilleFournBySecondKey, dict::FamilleFourn::kTableId, 1, 10066)
TRALON_INIT_COMBO(InitComboFideliteBySecondKey, dict::Fidelite::kTableId, 1, 16580)
TRALON_INIT_COMBO(InitComboFraisPort, dict::FraisPort::kTableId, 0, 1527)
TRALON_INIT_COMBO(InitComboFraisPortBySecondKey, dict::FraisPort::kTableId, 1, 1528)
TRALON_INIT_COMBO(InitComboFourn, dict::Fourn::kTableId, 0, 1433)
TRALON_INIT_COMBO(InitComboFournBySecondKey, dict::Fourn::kTableId, 1, 1434)
TRALON_INIT_COMBO(InitComboGamme1, dict::Gamme1::kTableId, 0, 21372)
TRALON_INIT_COMBO(InitComboGamme2, dict::Gamme2::kTableId, 0, 21364)
TRALON_INIT_COMBO(InitComboGamme3, dict::Gamme3::kTableId, 0, 21357)
TRALON_INIT_COMBO(InitComboGrilleTarifs, dict::GrilleTarifs::kTableId, 0, 16660)
TRALON_INIT_COMBO(InitComboGrilleTarifsBySecondKey, dict::GrilleTarifs::kTableId, 1, 16661)
TRALON_INIT_COMBO(InitComboLocal, dict::Localisation::kTableId, 0, 1883)
TRALON_INIT_COMBO(InitComboLocalBySecondKey, dict::Localisation::kTableId, 1, 1884)
TRALON_INIT_COMBO(InitComboModeRegl, dict::ModeRegl::kTableId, 0, 1907)
TRALON_INIT_COMBO(InitComboModeReglBySecondKey, dict::ModeRegl::kTableId, 1, 1908)
TRALON_INIT_COMBO(InitComboModeTrans, dict::ModeTransport::kTableId, 0, 9012)
TRALON_INIT_COMBO(InitComboModeTransBySecondKey, dict::ModeTransport::kTableId, 1, 9013)
TRALON_INIT_COMBO(InitComboNAF, dict::NAF::kTableId, 0, 14092)
TRALON_INIT_COMBO(InitComboNAFBySecondKey, dict::NAF::kTableId, 1, 14093)
TRALON_INIT_COMBO(InitComboNaturesOffresBySecondKey, dict::NaturesOffres::kTableId, 1, 19417)
TRALON_INIT_COMBO(InitComboNatureTrans, dict::NatTrans::kTableId, 0, 9040)
TRALON_INIT_COMBO(InitComboNatureTransBySecondKey, dict::NatTrans::kTableId, 1, 9041)
TRALON_INIT_COMBO(InitComboNC8, dict::CNC8::kTableId, 0, 15437)
TRALON_INIT_COMBO(InitComboPaysBySecondKey, dict::Pays::kTableId, 1, 1997)
TRALON_INIT_COMBO(InitComboPromoBySecondKey, dict::Promo::kTableId, 1, 15030)
TRALON_INIT_COMBO(InitComboRemise, dict::Remise::kTableId, 0, 2109)
TRALON_INIT_COMBO(InitComboRemiseBySecondKey, dict::Remise::kTableId, 1, 2110)
TRALON_INIT_COMBO(InitComboRepresentant, dict::Representant::kTableId, 0, 2123)
TRALON_INIT_COMBO(InitComboRepresentantBySecondKey, dict::Representant::kTableId, 1, 2124)
TRALON_INIT_COMBO(InitComboTextesBySecondKey, dict::Textes::kTableId, 1, 7940)
TRALON_INIT_COMBO(InitComboUnite, dict::Unite::kTableId, 0, 2137)
TRALON_INIT_COMBO(InitComboUniteBySecondKey, dict::Unite::kTableId, 1, 2138)

#undef TRALON_INIT_COMBO

// The promotion range's code combos: both start without a record.
inline bool InitComboPromo(EEditCombo& combo) { return InitComboOnKey(combo, 15023, 0, 15029, false); }
inline bool InitComboPromoUpper(EEditCombo& combo) { return InitComboOnKey(combo, 15023, 0, 15029, false); }

// Representatives on key 2 whose flag byte (the key's first field) is 1:
// the byte is put in front of the typed code.
bool InitComboRepresentantFlagged(EEditCombo& combo);
bool InitComboRepresentantFlaggedAtLast(EEditCombo& combo);
