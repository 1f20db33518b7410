#pragma once
// CFormule: the commission formulas of the sales representatives: on which
// articles a formula applies, on which basis it is measured, between which
// bounds, and what it pays; applied to each document line or, when global,
// once to each document. The calculation itself is CRepresentant's
// (CalcCommissionLigne, CalcCommissionPiece). User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Formule.h"

class CFormule : public GDataTable {
 public:
  static constexpr int kTableId = dict::Formule::kTableId;
  static constexpr int kCodeRepresentant = dict::Formule::CodeRepresentant.offset;
  static constexpr int kCodeRepresentantSize = dict::Formule::CodeRepresentant.width;
  static constexpr int kBaseCalcul = dict::Formule::BaseCalcul.offset;
  static constexpr int kPortee = dict::Formule::Portee.offset;
  static constexpr int kCodeArticle = dict::Formule::CodeArticle.offset;
  static constexpr int kCodeArticleSize = dict::Formule::CodeArticle.width;
  static constexpr int kCodeFamille = dict::Formule::CodeFamille.offset;
  static constexpr int kCodeFamilleSize = dict::Formule::CodeFamille.width;
  static constexpr int kMinimum = dict::Formule::Minimum.offset;
  static constexpr int kMaximum = dict::Formule::Maximum.offset;
  static constexpr int kModeCalcul = dict::Formule::ModeCalcul.offset;
  static constexpr int kValeur = dict::Formule::Valeur.offset;
  static constexpr int kGlobale = dict::Formule::Globale.offset;
  static constexpr int kCodeClassification = dict::Formule::CodeClassification.offset;
  static constexpr int kCodeClassificationSize = dict::Formule::CodeClassification.width;
  static constexpr int kTailleRecord = dict::Formule::CodeClassification.End();
  // Computed texts.
  static constexpr int kTextePortee = dict::Formule::TextePortee.offset;
  static constexpr int kTexteBase = dict::Formule::TexteBase.offset;
  static constexpr int kTexteCommission = dict::Formule::TexteCommission.offset;
  static constexpr int kTailleTexte = dict::Formule::TextePortee.width;
  static constexpr int kTexteFormule = dict::Formule::TexteFormule.offset;
  static constexpr int kTailleTexteFormule = dict::Formule::TexteFormule.width;

  enum { baseQuantite = 1, baseMarge = 2, baseCA = 3, baseCAEncaisse = 4, baseCATTCEncaisse = 5 };
  enum { porteeTous = 1, porteeArticle = 2, porteeFamille = 3, porteeClassification = 4 };
  enum { modeMontant = 1, modePourcentageCA = 2, modePourcentageMarge = 3 };
  // The article classification table whose description names scope 4.
  static constexpr int kTableClassification = dict::ArtMaster::kTableId;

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
