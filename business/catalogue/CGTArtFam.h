#pragma once
// CGTArtFam: the entries of the price grids, each for one article or for a
// whole article family: prices excluding and including tax with a VAT code
// (or the article's own prices), and a discount from a quantity or
// turnover threshold. The document-line calculator finds the entry of a
// line with FindTarif; the article entry wins over the family's. Each
// entry read carries its grid in the embedded grid table. User-interface
// thread.
#include <cstdint>

#include "base/Chaine.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "data/GDataTable.h"
#include "dict/GTArtFam.h"

class ListeChoix;

class CGTArtFam : public GDataTable {
 public:
  static constexpr int kTableId = dict::GTArtFam::kTableId;
  static constexpr int kCodeGrille = dict::GTArtFam::CodeGrille.offset;
  static constexpr int kCodeGrilleSize = dict::GTArtFam::CodeGrille.width;
  static constexpr int kTypeLigne = dict::GTArtFam::TypeLigne.offset;
  static constexpr int kCode = dict::GTArtFam::Code.offset;
  static constexpr int kCodeSize = dict::GTArtFam::Code.width;
  static constexpr int kBaseSeuil = dict::GTArtFam::BaseSeuil.offset;
  static constexpr int kPrixHT = dict::GTArtFam::PrixHT.offset;
  static constexpr int kCodeTVA = dict::GTArtFam::CodeTVA.offset;
  static constexpr int kSeuil = dict::GTArtFam::Seuil.offset;
  static constexpr int kRemise = dict::GTArtFam::Remise.offset;  // float
  static constexpr int kPrixArticle = dict::GTArtFam::PrixArticle.offset;
  static constexpr int kTypeRemise = dict::GTArtFam::TypeRemise.offset;
  static constexpr int kPrixTTC = dict::GTArtFam::PrixTTC.offset;
  static constexpr int kPrixHTDevise = dict::GTArtFam::PrixHTDevise.offset;
  static constexpr int kPrixTTCDevise = dict::GTArtFam::PrixTTCDevise.offset;
  static constexpr int kLibBaseSeuil = dict::GTArtFam::LibBaseSeuil.offset;
  static constexpr int kLibBaseSeuilSize = dict::GTArtFam::LibBaseSeuil.width;
  static constexpr int kCleSize = 25;
  enum { ligneArticle = 0, ligneFamille = 1 };
  enum { seuilQuantite = 0, seuilCA = 1 };
  static constexpr unsigned kTexteQuantite = 5959, kTexteCA = 5960;
  static constexpr int kJournal = 15;

  CGTArtFam() : GDataTable(kTableId) {}

  // The computed fields, the TTC price, the rounding of the price the grid
  // is entered in, the threshold basis text.
  void CalcExtensions() override;
  // Notes the change for the registers, then the framework's update.
  long Update(long position = -1) override;

  void SelectArticles(const Chaine& grille);
  void SelectFamilles(const Chaine& grille);
  // The prices from each other at the VAT rate of CodeTVA (a code above 9
  // is reset to 0 first).
  void CalcPrixTTC();
  void CalcPrixHT();
  // Rounds PrixTTC (ttc) or PrixHT to the price decimals.
  void ArrondirPrixGrille(bool ttc);
  // The converted prices at `taux`; nothing with a rate of 0.
  void ConvertirPrixGrille(double taux);
  // The entry of `article` (an article record) in `grille`, else that of
  // its family, as the current record with its prices converted at `taux`;
  // false when neither exists.
  bool FindTarif(const Chaine& grille, const uint8_t* article, double taux);
  // The discount the entry in the buffer gives a line of `quantite` and
  // `montant` (the line's amount): false when its threshold is 0 or not
  // reached or its basis unknown; else the value and whether it is a
  // percentage. `taux` converts a turnover threshold (0: none).
  bool RemiseAtteinte(double quantite, double montant, double taux, double& valeur, bool& pourcentage) const;

  // "Quantité" (0) and "C.A." (1).
  static void RemplirComboBaseSeuil(ListeChoix* combo);

  CGrilleTarifs& Grille() { return m_grille; }
  bool IsTemp() const { return m_temp; }

 protected:
  struct Temporaire {};
  explicit CGTArtFam(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false), m_temp(true) {}

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  void Selection(const Chaine& grille, uint8_t type);
  double TauxTVA();

  CGrilleTarifs m_grille;
  bool m_temp = false;
};

// The entries of a grid being edited, in a temporary file; the view puts
// the grid it edits into Grille().
class CGTArtFamTemp : public CGTArtFam {
 public:
  CGTArtFamTemp() : CGTArtFam(Temporaire{}) {}
};
