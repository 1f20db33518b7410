#pragma once
// The article sales history: the lines of the invoices (type 23), or of
// the delivery notes (type 22), then those of the tickets (type 24) of a
// period, on the walk of SPrintHistoLignes, for the model family
// "Articles!Historique". A ticket counts only when it was not transferred
// into an invoice: its sale is counted once, through the invoice. Each
// group's header (section 1) comes before its first line; 16 is the sort
// group total, 17 the depot total.
//
// With "Simples et Composants" a composed article gives the component
// lines under its lines (of the notes, the invoices and the tickets in the
// delivery-note mode), a package nothing, and a simple article its lines
// and the component lines of which it is the component.
//
// What the walk does not do yet: the register program's offered-articles
// mode and its seller break.
#include "reports/statistics/SPrintHistoLignes.h"

class SPrintHistoArticle : public SPrintHistoLignes {
 public:
  enum { sectionGroupe = 16, sectionTotalDepot = 17 };
  enum { kStringTitre = 6164, kStringTitreBons = 7412 };

  SPrintHistoArticle();

  static Chaine TitreOf(bool bonsLivraison);

  bool m_bonsLivraison = false;

 protected:
  std::vector<uint8_t> TypesLues() const override;
  // From the main type to the tickets: in the delivery-note mode the
  // component lines of invoices as well.
  std::vector<uint8_t> TypesComposes() const override;
  bool PieceComptee(const uint8_t* line) override;
  Sections SectionsHisto() const override { return {sectionGroupe, sectionTotalDepot, true}; }
  bool OptionBons() const override { return m_bonsLivraison; }
};

inline constexpr char kFamilleHistoVentes[] = "Articles!Historique";

class QWidget;

// "&Articles..." of "Historique des &ventes" (6160) and of "Historique des
// &bons de livraisons" (20784): the dialog, the rows, then the output
// chosen. Whether a report was run.
bool RunHistoArticle(QWidget* parent, bool bonsLivraison);
inline constexpr int kCommandHistoArticle = 6160;
inline constexpr int kCommandHistoBonsLivraisonArticle = 20784;
