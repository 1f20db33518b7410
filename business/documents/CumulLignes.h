#pragma once
// CumulLignes: the running sums that a document keeps beside its header
// while its lines are added, changed and removed, per VAT code and per
// second-tax (TPF) code. They are never stored: the document rebuilds them
// from its lines whenever it is recomputed, and its footer computations
// turn them into bases, taxes and totals.
#include <cstdint>

struct CumulLignes {
  static constexpr int kNbCodes = 10;

  // Per VAT code.
  double CumulTVA[kNbCodes] = {};
  double CumulTVASurTPF[kNbCodes] = {};
  double CumulHT[kNbCodes] = {};
  double CumulTPFSoumiseTVA[kNbCodes] = {};
  double CumulDEEE[kNbCodes] = {};
  double CumulTVADEEE[kNbCodes] = {};
  double CumulEcoMobilier[kNbCodes] = {};
  double CumulTVAEcoMobilier[kNbCodes] = {};
  double CumulHTHorsEscompte[kNbCodes] = {};
  double CumulHTNonRemisable[kNbCodes] = {};
  double CumulTTCNonRemisable[kNbCodes] = {};
  // Per TPF code.
  double CumulTPF[kNbCodes] = {};
  double CumulBaseTPF[kNbCodes] = {};
  double CumulTPFHorsEscompte[kNbCodes] = {};
  double CumulTPFNonRemisable[kNbCodes] = {};
  double CumulTPFNonRemisableTTC[kNbCodes] = {};
  // Whole document.
  double CumulTTCLignes = 0;     // tax-inclusive total of the lines
  double CumulEcartTPFPoids = 0;  // weight-based TPF lines: net amount - TPF base
  double CumulHTExclu = 0;       // net amount of the excluded lines

  void Raz() { *this = CumulLignes(); }
  bool operator==(const CumulLignes&) const = default;
};
