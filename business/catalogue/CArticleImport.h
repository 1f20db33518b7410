#pragma once
// EArticleAuxImport: the options of an import of articles, read by the
// article table's conversion of each imported row, and what the import
// created besides the articles. The memo of an article belongs to the
// company tables: the options class of the application stores it.
#include <cstdint>

#include "base/Chaine.h"
#include "data/EAuxImport.h"

class EArticleAuxImport : public EAuxImport {
 public:
  ~EArticleAuxImport() override;

  // Generate the code of a new article from its designation.
  uint8_t CodeAuto = 0;
  // The import updates the prices of existing articles.
  uint8_t MajTarifs = 0;
  // Family of a new article that the row leaves without one (empty: none).
  Chaine CodeFamilleDefaut;
  // What the price update recomputes.
  uint8_t RecalculPxVente = 0, RecalculPxAchat = 0, RecalculCoeff = 0;
  // 0: the five tariffs; 1 to 5: only that tariff.
  uint8_t TarifChoisi = 0;
  // Which price the rows carry.
  uint8_t ImportPxVenteHT = 0, ImportPxVenteTTC = 0, ImportPxAchat = 0, ImportCoeff = 0;
  // Copy the purchase price into the main supplier's price record.
  uint8_t RecopiePxAchatFournPrincipal = 0;
  // Leave zero coefficients at zero (instead of 1).
  uint8_t SansCoeffParDefaut = 0;
  // Eco-furniture organisation of the codes of the rows; -1 none.
  int32_t OrganismeEcoMobilier = -1;

  // Records the import created besides the articles.
  int32_t nbFournisseursCrees = 0;
  int32_t nbValeursGammeCrees = 0;
  int32_t nbGeneriquesCrees = 0;
  int32_t nbMemos = 0;
  int32_t nbTextes = 0;
  // "n fournisseur(s), n valeur(s) de gamme, n article(s) générique(s)
  // créé(s)" for the import's report.
  Chaine RapportCreations() const;

  // Stores the RTF text as the article memo of `code`: its position, or -1.
  virtual long EnregistrerMemo(const Chaine& code, const Chaine& rtf) = 0;
};
