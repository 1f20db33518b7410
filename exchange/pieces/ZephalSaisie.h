#pragma once
// ZephalSaisie: the document element of the exchanged sales documents
// ("Pieces.xml"): one "Piece", the header of a sales document, with the
// records that travel with it: its lines ("Lignes"), each with its
// component lines ("SubLines"), its description ("LigDescs") and its
// promotion ("Promos"); its text ("PieceTxts"), its shipping cost
// ("FraisPorts") and its payments ("Paiements"). Each element class leaves
// out the fields that stay at the sender (the table of ids in its source).
//
// The header writes its type as "Type" and the countries of its two
// addresses by name ("TiersAdresse1CodePa", "TiersAdresse2CodePa"), since
// the country ids are the sender's own; reading takes them back, a country
// name this dossier does not know giving the id -1. One thread at a time.
#include <cstdint>
#include <span>
#include <string>

#include "base/Chaine.h"
#include "exchange/ZephalDoc.h"
#include "exchange/ZephalRubricElement.h"

class CPays;
class DDicoHandler;

// A record of a document, over its table's rubric.
class CZephalPieceRecord : public ZephalRubricElement {
 public:
  // The text of the record's variable-length field `variable` (which its
  // buffer holds only as a handle), written as that field's element;
  // nothing for an empty text.
  void WriteTexte(uint32_t variable, const std::string& texte);
  // The text WriteTexte wrote (Windows-1252), cut to `limite` bytes;
  // empty when the element has none.
  std::string ReadTexte(uint32_t variable, size_t limite) const;

 protected:
  explicit CZephalPieceRecord(std::span<const uint32_t> excluded = {}) {
    for (const uint32_t id : excluded) AddExcludedField(id);
  }
};

class CZephalSubLine : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "SubLine";
  static constexpr const char* kCollection = "SubLines";
  CZephalSubLine();
};

class CZephalLigDesc : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "LigDesc";
  static constexpr const char* kCollection = "LigDescs";
  CZephalLigDesc();
};

// Every field of the promotion goes.
class CZephalPromo : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "Promo";
  static constexpr const char* kCollection = "Promos";
};

class CZephalLine : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "Ligne";
  static constexpr const char* kCollection = "Lignes";
  CZephalLine();
  ~CZephalLine() override;

  CZephalSubLine* AddSubLine();
  CZephalPromo* AddPromo();
  CZephalLigDesc* AddLigDesc();
  int GetSubLineCount() const { return GetChildCount(CZephalSubLine::kElement); }
  int GetPromoCount() const { return GetChildCount(CZephalPromo::kElement); }
  int GetLigDescCount() const { return GetChildCount(CZephalLigDesc::kElement); }
  CZephalSubLine* GetSubLine(int index) const;
  CZephalPromo* GetPromo(int index) const;
  CZephalLigDesc* GetLigDesc(int index) const;
};

class CZephalPieceTxt : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "PieceTxt";
  static constexpr const char* kCollection = "PieceTxts";
  CZephalPieceTxt();
};

// Every field of the shipping cost goes.
class CZephalFraisPort : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "FraisPort";
  static constexpr const char* kCollection = "FraisPorts";
};

class CZephalPaiement : public CZephalPieceRecord {
 public:
  static constexpr const char* kElement = "Paiement";
  static constexpr const char* kCollection = "Paiements";
  CZephalPaiement();
};

class ZephalSaisie : public ZephalDoc {
 public:
  static constexpr const char* kElement = "Piece";
  static constexpr const char* kCollection = "Pieces";
  static constexpr const char* kRoot = "Zelk_Zephal";
  static constexpr const char* kType = "Type";
  static constexpr const char* kPays1 = "TiersAdresse1CodePa";
  static constexpr const char* kPays2 = "TiersAdresse2CodePa";

  // `dictionary`: as ZephalDoc's. `pays`: the countries table the header's
  // look-ups use (null: one of its own, opened at the first one); it must
  // outlive the element.
  explicit ZephalSaisie(const DDicoHandler* dictionary = nullptr, CPays* pays = nullptr);
  ~ZephalSaisie() override;

  // The header `record` into the element: its fields, then "Type" and the
  // two countries by name (empty for a country this dossier does not
  // have).
  void WriteRecord(const void* record, int size) override;
  // The element into the header `record`: the fields it carries, the type,
  // and each country's id by its name (-1 when none has that name; the
  // id kept when the element carries no country).
  void ReadRecord(void* record, int size) override;

  CZephalLine* AddLigne();
  CZephalPieceTxt* AddPieceTxt();
  CZephalFraisPort* AddFraisPort();
  CZephalPaiement* AddPaiement();
  int GetLigneCount() const { return GetChildCount(CZephalLine::kElement); }
  int GetPieceTxtCount() const { return GetChildCount(CZephalPieceTxt::kElement); }
  int GetFraisPortCount() const { return GetChildCount(CZephalFraisPort::kElement); }
  int GetPaiementCount() const { return GetChildCount(CZephalPaiement::kElement); }
  CZephalLine* GetLigne(int index) const;
  CZephalPieceTxt* GetPieceTxt(int index) const;
  CZephalFraisPort* GetFraisPort(int index) const;
  CZephalPaiement* GetPaiement(int index) const;

  // The country name of address 1 or 2 as the element carries it; empty
  // for any other number.
  Chaine GetNomPays(int adresse) const;

  // The ids of the fields each class leaves out, for the tests.
  static std::span<const uint32_t> ExcludedHeader();
  static std::span<const uint32_t> ExcludedLine();
  static std::span<const uint32_t> ExcludedSubLine();
  static std::span<const uint32_t> ExcludedLigDesc();
  static std::span<const uint32_t> ExcludedPieceTxt();
  static std::span<const uint32_t> ExcludedPaiement();

 private:
  CPays& Pays();
  Chaine NomPays(const uint8_t* record, int offset);

  CPays* m_pays;
  CPays* m_ownPays = nullptr;
};
