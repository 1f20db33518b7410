#pragma once
// The record elements of the register export document (CExportBO2FO): one
// class per kind of record the back office sends a register, each a
// record element over its table's rubric that leaves out the fields that
// stay at the back office (the table of ids in its own source file). A
// record's own records (a customer's contact, an article's components...)
// are its children: added after its fields are written, each pointer valid
// until the next child is added (ZephalGenElement.h).
#include <cstdint>
#include <span>

#include "exchange/ZephalGenRubricElement.h"

class CBO2FOElement : public ZephalGenRubricElement {
 protected:
  explicit CBO2FOElement(std::span<const uint32_t> excluded = {}) { AddExcludedFields(excluded); }
};

// A customer's contact, directly under its customer.
class CBO2FOContact : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Contact";
  static constexpr const char* kCollection = "";
  CBO2FOContact();
};

class CBO2FOClient : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Client";
  static constexpr const char* kCollection = "Clients";
  CBO2FOClient();
  ~CBO2FOClient() override;
  CBO2FOContact* AddContact();
  void RemoveContacts();
};

// A component of an article, in the article's "Composants".
class CBO2FOComposant : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Composant";
  static constexpr const char* kCollection = "Composants";
  CBO2FOComposant();
};

class CBO2FOArticle : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Article";
  static constexpr const char* kCollection = "Articles";
  CBO2FOArticle();
  ~CBO2FOArticle() override;
  CBO2FOComposant* AddComposant();
  void RemoveComposants();
};

class CBO2FOReglement : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Reglement";
  static constexpr const char* kCollection = "Reglements";
  CBO2FOReglement();
};

// A storage location: every field goes.
class CBO2FORayon : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Rayon";
  static constexpr const char* kCollection = "Rayons";
};

class CBO2FOBanque : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Banque";
  static constexpr const char* kCollection = "Banques";
  CBO2FOBanque();
};

// The memo of an article family, directly under its family.
class CBO2FOMemo : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Memo";
  static constexpr const char* kCollection = "";
  CBO2FOMemo();
};

class CBO2FOFamArt : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "FamArt";
  static constexpr const char* kCollection = "FamArts";
  CBO2FOFamArt();
  ~CBO2FOFamArt() override;
  CBO2FOMemo* AddMemo();
  void RemoveMemos();
};

class CBO2FOFamCli : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "FamCli";
  static constexpr const char* kCollection = "FamClis";
  CBO2FOFamCli();
};

// An item of a promotion, in the promotion's "PromoItems": every field
// goes.
class CBO2FOPromoItem : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "PromoItem";
  static constexpr const char* kCollection = "PromoItems";
};

class CBO2FOPromo : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Promo";
  static constexpr const char* kCollection = "Promos";
  CBO2FOPromo();
  ~CBO2FOPromo() override;
  CBO2FOPromoItem* AddPromoItem();
  void RemovePromoItems();
};

class CBO2FORemise : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Remise";
  static constexpr const char* kCollection = "Remises";
  CBO2FORemise();
};

// A line of a price grid (an article's or a family's price), in the grid's
// "GTFamArts".
class CBO2FOGTFamArt : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "GTFamArt";
  static constexpr const char* kCollection = "GTFamArts";
  CBO2FOGTFamArt();
};

// A price grid: every field goes.
class CBO2FOGrilleTarif : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Tarif";
  static constexpr const char* kCollection = "Tarifs";
  ~CBO2FOGrilleTarif() override;
  CBO2FOGTFamArt* AddGTFamArt();
  void RemoveGTFamArts();
};

class CBO2FOVendeur : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Vendeur";
  static constexpr const char* kCollection = "Vendeurs";
  CBO2FOVendeur();
};

class CBO2FOFidelite : public CBO2FOElement {
 public:
  static constexpr const char* kElement = "Fidelite";
  static constexpr const char* kCollection = "Fidelites";
  CBO2FOFidelite();
};
