#pragma once
// CFormule: the commission formulas of the sales representatives: on which
// articles a formula applies, on which basis it is measured, between which
// bounds, and what it pays; applied to each document line or, when global,
// once to each document. The calculation itself is CRepresentant's
// (CalcCommissionLigne, CalcCommissionPiece). User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"

class CFormule : public GDataTable {
 public:
  static constexpr int kTableId = 1412;
  static constexpr int kCodeRepresentant = 0;
  static constexpr int kCodeRepresentantSize = 7;
  static constexpr int kBaseCalcul = 7;
  static constexpr int kPortee = 8;
  static constexpr int kCodeArticle = 9;
  static constexpr int kCodeArticleSize = 17;
  static constexpr int kCodeFamille = 26;
  static constexpr int kCodeFamilleSize = 9;
  static constexpr int kMinimum = 35;
  static constexpr int kMaximum = 43;
  static constexpr int kModeCalcul = 51;
  static constexpr int kValeur = 52;
  static constexpr int kGlobale = 60;
  static constexpr int kCodeClassification = 61;
  static constexpr int kCodeClassificationSize = 8;
  static constexpr int kTailleRecord = 69;
  // Computed texts.
  static constexpr int kTextePortee = 69;
  static constexpr int kTexteBase = 325;
  static constexpr int kTexteCommission = 581;
  static constexpr int kTailleTexte = 256;
  static constexpr int kTexteFormule = 837;
  static constexpr int kTailleTexteFormule = 768;

  enum { baseQuantite = 1, baseMarge = 2, baseCA = 3, baseCAEncaisse = 4, baseCATTCEncaisse = 5 };
  enum { porteeTous = 1, porteeArticle = 2, porteeFamille = 3, porteeClassification = 4 };
  enum { modeMontant = 1, modePourcentageCA = 2, modePourcentageMarge = 3 };
  // The article classification table whose description names scope 4.
  static constexpr int kTableClassification = 19744;

  CFormule();

  // The fixed amounts shown converted at `taux` (the commission report).
  void SetConversion(bool convertir, double taux) {
    m_convertir = convertir;
    m_taux = taux;
  }
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }

  void InitBuffer() override;
  void CalcExtensions() override;
  // Key 0 restricted to the representative whose code starts `code`.
  void SetRangeRepresentant(const void* code);

 protected:
  CFormule(unsigned id, const char* path, int option1, int option2, bool option3);

 private:
  bool m_convertir = false;
  double m_taux = 0;
};

// The formulas the representative's record page edits before they are
// written, in a temporary file.
class CFormuleTemp : public CFormule {
 public:
  CFormuleTemp();
};
