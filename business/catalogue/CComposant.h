#pragma once
// CComposant: the components of the composed articles (kits, menus,
// packages), one record per component line: the component article, its
// quantity in one composed article, and the share of each of the composed
// article's five tariffs that it carries. Also derives a composed
// article's purchase price or sale prices from its components. Changes are
// noted for the registers. User-interface thread.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Composant.h"

class CArticle;

class CComposant : public GDataTable {
 public:
  static constexpr int kTableId = dict::Composant::kTableId;
  static constexpr int kTailleRecord = dict::Composant::kSize;
  static constexpr int kGroupe = dict::Composant::Groupe.offset;     // int32
  static constexpr int kPosition = dict::Composant::Position.offset;   // double
  static constexpr int kCodeCompose = dict::Composant::CodeCompose.offset;
  static constexpr int kCodeComposant = dict::Composant::CodeComposant.offset;
  static constexpr int kCodeSize = dict::Composant::CodeComposant.width;
  static constexpr int kQuantite = dict::Composant::Quantite.offset;
  static constexpr int kPourcVentilation = dict::Composant::PourcVentilation0.offset;      // + 8i
  static constexpr int kMontantVentilation = dict::Composant::MontantVentilation0.offset;  // + 8i
  static constexpr int kNbTarifs = 5;

  CComposant();
  ~CComposant() override;

  // The record of the composed article being edited (null: none); its
  // components' amounts then follow its prices.
  void SetCompose(const uint8_t* compose) { m_compose = compose; }
  void SetRangeCompose(const Chaine& compose);
  // The composed articles that use `composant`.
  void SetRangeComposant(const Chaine& composant);
  // The definition of `composant` in the composed article `compose` in
  // the buffer; false when it has none (the range is left on `compose`).
  bool ChercherDefinition(const Chaine& compose, const Chaine& composant);

  void CalcExtensions() override;
  // Notes the change for the registers, then the framework's update.
  long Update(long position = -1) override;

  // The amounts of the component in the buffer from its shares of the
  // composed article's prices.
  void CalcVentilation();
  // Derives the prices of `compose` (an article record, changed in place,
  // not saved) from its components: the purchase price (`achat`), the HT
  // or the TTC sale prices of every tariff (`tarif` 0) or of tariff 1-5.
  // `modifie` tells that the component `edite` (its record before the
  // change) was changed; in HT mode the amounts follow the new quantity,
  // and both are cleared. False, prices kept, when the components give
  // nothing.
  bool CalcPrixCompose(uint8_t* compose, bool achat, bool ht, bool ttc, int tarif, bool& modifie, uint8_t* edite);

 protected:
  struct Temporaire {};
  explicit CComposant(Temporaire);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  CArticle& Articles();
  // Reads the component's article into Articles(): false when it is gone.
  bool LireArticle(const uint8_t* composant);

  const uint8_t* m_compose = nullptr;
  std::unique_ptr<CArticle> m_articles;
};

// The components being edited with their composed article, in a
// temporary file.
class CComposantTemp : public CComposant {
 public:
  CComposantTemp() : CComposant(Temporaire{}) {}
};
