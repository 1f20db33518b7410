#pragma once
// CRemise: the discount scales. A discount code names five thresholds on
// quantity or turnover with, for sales, one discount per threshold and per
// sale tariff, and for purchases its own five thresholds and discounts.
// CRemiseGrille's rows replace the sales discounts of a scale for the
// documents priced with a given price grid. The line calculator gives a
// line the discount of the last threshold its quantity or amount reaches.
// User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"

class CRemise : public GDataTable {
 public:
  static constexpr int kTableId = dict::Remise::kTableId;
  static constexpr int kCodeRemise = dict::Remise::CodeRemise.offset;
  static constexpr int kCodeRemiseSize = dict::Remise::CodeRemise.width;
  static constexpr int kBaseVente = dict::Remise::BaseVente.offset;
  static constexpr int kSeuilVente = dict::Remise::SeuilVente0.offset;  // + 8s
  static constexpr int kTauxVente = dict::Remise::TauxVente.offset;   // + 40t + 8s
  static constexpr int kBaseAchat = dict::Remise::BaseAchat.offset;
  static constexpr int kSeuilAchat = dict::Remise::SeuilAchat5.offset;  // + 8s
  static constexpr int kTauxAchat = dict::Remise::TauxAchat5.offset;    // + 8s
  static constexpr int kTypeRemiseVente = dict::Remise::TypeRemiseVente.offset;
  static constexpr int kTypeRemiseAchat = dict::Remise::TypeRemiseAchat.offset;
  static constexpr int kLibBaseVente = dict::Remise::LibBaseVente.offset;
  static constexpr int kLibBaseAchat = dict::Remise::LibBaseAchat.offset;
  static constexpr int kLibBaseSize = dict::Remise::LibBaseVente.width;
  static constexpr int kNbSeuils = 5;
  enum { baseQuantite = 0, baseCA = 1 };
  static constexpr unsigned kTexteCA = 5219, kTexteQuantite = 5220;
  static constexpr int kJournal = 5;

  CRemise() : GDataTable(kTableId) {}
  // A copy of the record `source` under `code` with its price-grid lines, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  // Percentages for sales and purchases.
  void InitBuffer() override;
  void CalcExtensions() override;
  // The scale with its grid rows, in one transaction; the result of the
  // scale's own deletion.
  bool DeleteOne(long position = -1) override;
  // Notes the change for the registers, then the framework's update.
  long Update(long position = -1) override;

  // The discount the scale in the buffer gives a line of `quantite` and
  // `montant` (its amount): for a sale (`vente`) with the rates of sale
  // tariff `tarif` (0-4), or those of `grille` (a discount grid row) when
  // given; for a purchase with the purchase rates. Each non-zero threshold
  // reached gives its discount, so the last one reached wins; `taux`
  // converts the turnover thresholds (0: none). False when none is reached
  // or the basis is unknown.
  bool CalcRemise(bool vente, int tarif, const uint8_t* grille, double quantite, double montant, double taux,
                  double& valeur, bool& pourcentage) const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};

class CRemiseGrille : public GDataTable {
 public:
  static constexpr int kTableId = dict::RemiseGrille::kTableId;
  static constexpr int kCodeRemise = dict::RemiseGrille::CodeRemise.offset;
  static constexpr int kCodeGrille = dict::RemiseGrille::CodeGrille.offset;
  static constexpr int kCodeGrilleSize = dict::RemiseGrille::CodeGrille.width;
  static constexpr int kTauxGrille = dict::RemiseGrille::TauxGrille5.offset;  // + 8s
  static constexpr int kTypeRemiseGrille = dict::RemiseGrille::TypeRemiseGrille.offset;
  static constexpr int kCleSize = 12;

  CRemiseGrille() : GDataTable(kTableId) {}

  // The rows of the scale `remise` (a scale record).
  void SelectRemise(const uint8_t* remise);
  // Reads the row of a discount code and a price grid: false when none.
  bool Chercher(const Chaine& remise, const Chaine& grille);

 protected:
  struct Temporaire {};
  explicit CRemiseGrille(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}
};

// The rows being edited with a scale, in a temporary file.
class CRemiseGrilleTemp : public CRemiseGrille {
 public:
  CRemiseGrilleTemp() : CRemiseGrille(Temporaire{}) {}
};
