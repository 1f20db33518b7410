#pragma once
// CExportBO2FO: the register export document "BO2FO.xml", the reference
// data the back office sends one register: under the root "BO2FO" a header
// (BO2FOHeader: the register it is meant for and the company settings the
// register shares), then the records by kind, each kind in its collection:
// customers with their contact, articles with their components, payment
// modes, storage locations, banks, article families with their memo,
// customer families, promotions with their items, discount codes, price
// grids with their lines, sales representatives and loyalty programmes
// (CBO2FOElements.h).
//
// The back office writes it in one pass (output mode): the header first,
// then each record as it is added, the records of one kind one after the
// other, then EndDocument. The register reads it whole (input mode, at
// construction): the header (ReadRecord), then each kind's records
// (GetChildCount, GetChild, and each element's ReadRecord). One thread at
// a time.
#include <cstdint>

#include "base/Chaine.h"
#include "exchange/ZephalGenDoc.h"
#include "exchange/bo2fo/CBO2FOElements.h"

class DDicoHandler;
class EInetIStream;
class EInetOStream;

// The header of the document.
struct BO2FOHeader {
  static constexpr int kTaxes = 10;
  // An entry of the company's tax tables: the rate (a double, its first
  // bytes), then its flag byte; the rest is not used here.
  static constexpr int kTailleTaxe = 73;
  static constexpr int kCivilites = 16;
  static constexpr int kIntitulesTarif = 5;
  static constexpr int kTailleTitre = 21;   // 20 characters and the zero
  static constexpr int kTailleDevise = 9;   // 8 characters and the zero

  // The register: its number, its name and its workstation key.
  Chaine numeroCaisse;
  Chaine libelleCaisse;
  Chaine cleStation;
  // The dictionary precisions of amounts, prices and quantities.
  uint8_t decimalesMontant = 0;
  uint8_t decimalesPrix = 0;
  uint8_t decimalesQuantite = 0;
  // The VAT rates, each with its overseas flag; the parafiscal taxes, each
  // with its flag telling that the rate is an amount per kilogram.
  uint8_t tva[kTaxes][kTailleTaxe] = {};
  uint8_t tpf[kTaxes][kTailleTaxe] = {};
  // The party's discount comes before the article's; the register empties
  // the items of the promotions, and the lines of the price grids, it
  // receives before it writes theirs.
  uint8_t prioriteRemiseTiers = 0;
  uint8_t resetPromo = 0;
  uint8_t resetTarif = 0;
  char civilites[kCivilites][kTailleTitre] = {};
  char intitulesTarif[kIntitulesTarif][kTailleTitre] = {};
  // The company's currency code.
  char devise[kTailleDevise] = {};

  static double GetTaux(const uint8_t* entree);
  static bool GetDrapeau(const uint8_t* entree);
  static void SetTaxe(uint8_t* entree, double taux, bool drapeau);

  bool operator==(const BO2FOHeader&) const = default;
};

class CExportBO2FO : public ZephalGenDoc {
 public:
  // Output mode: starts the document on `stream`, which must outlive it.
  explicit CExportBO2FO(EInetOStream& stream, const DDicoHandler* dictionary = nullptr);
  // Input mode: reads the whole of `stream` at once. A stream that held no
  // document leaves it without root and without records (GetElement null,
  // the read's error in GetLastError); its header is then unusable.
  explicit CExportBO2FO(EInetIStream& stream, const DDicoHandler* dictionary = nullptr);
  ~CExportBO2FO() override;

  // Output mode: the header, once, before any record; nothing in input
  // mode.
  void WriteRecord(const BO2FOHeader& header);
  // Input mode: the header the document carries into `header`, the entries
  // and texts it does not carry keeping the values `header` held. An entry
  // whose "idx" is no place of its table is ignored; a text longer than its
  // field is cut to it. False, `header` unchanged, when the header cannot
  // be used: no document, a number of decimals missing or beyond the
  // dictionary's (0 to 5), no currency code.
  bool ReadRecord(BO2FOHeader& header) const;
  // The same with a BO2FOHeader given as a record of its size; any other
  // size is ignored.
  void WriteRecord(const void* record, int size) override;
  void ReadRecord(void* record, int size) override;

  // The top-level records, one kind at a time (output mode: after the
  // header, each record's fields written before its children are added).
  CBO2FOClient* AddClient();
  CBO2FOArticle* AddArticle();
  CBO2FOReglement* AddReglement();
  CBO2FORayon* AddRayon();
  CBO2FOBanque* AddBanque();
  CBO2FOFamArt* AddFamArt();
  CBO2FOFamCli* AddFamCli();
  CBO2FOPromo* AddPromo();
  CBO2FORemise* AddRemise();
  CBO2FOGrilleTarif* AddTarif();
  CBO2FOVendeur* AddVendeur();
  CBO2FOFidelite* AddFidelite();
  void RemoveClients();
  void RemoveArticles();
  void RemoveReglements();
  void RemoveRayons();
  void RemoveBanques();
  void RemoveFamArts();
  void RemoveFamClis();
  void RemovePromos();
  void RemoveRemises();
  void RemoveTarifs();
  void RemoveVendeurs();
  void RemoveFidelites();

 private:
  void RegisterKinds();
};
