#pragma once
// The article purchase history: the lines of the supplier invoices (type
// 12) or of the receipt notes (type 11) of a period, never a ticket, on
// the walk of SPrintHistoLignes, for the model family
// "Articles!HistoAchats": section 1 only after a change of currency
// without a document since the last family total, 10 the sort group
// total, 11 the depot total.
#include "reports/statistics/SPrintHistoLignes.h"

class QWidget;

class SPrintHistoAchatArticle : public SPrintHistoLignes {
 public:
  enum { sectionDevise = sectionEnTete, sectionGroupe = 10, sectionTotalDepot = 11 };
  enum { kStringTitre = 4868, kStringTitreBons = 7414 };

  SPrintHistoAchatArticle();

  // The title of the kind of documents.
  static Chaine TitreOf(bool bonsReception);

  bool m_bonsReception = false;

  uint8_t TypePieces() const;

 protected:
  std::vector<uint8_t> TypesLues() const override { return {TypePieces()}; }
  Sections SectionsHisto() const override { return {sectionGroupe, sectionTotalDepot, false}; }
  bool OptionBons() const override { return m_bonsReception; }
};

inline constexpr char kFamilleHistoAchats[] = "Articles!HistoAchats";

// "&Articles..." of "Histori&que des achats" (20087) and of "Historique
// des bons de réceptions" (20786): the dialog, the rows, then the output
// chosen. Whether a report was run.
bool RunHistoAchatArticle(QWidget* parent, bool bonsReception);
inline constexpr int kCommandHistoAchatArticle = 20087;
inline constexpr int kCommandHistoBonsReceptionArticle = 20786;
