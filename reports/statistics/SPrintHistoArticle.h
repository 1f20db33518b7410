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
// At the register (m_caisse) only the tickets are read. Its
// offered-articles mode (m_offerts, model family "Articles!Historique des
// articles offerts") keeps the lines offered (not those of a
// subscription), can break by seller (18 the seller's header, 19 the
// seller's total) and can end with the summary by offer nature (20, one
// per nature, after the grand total); the reps page bounds the sellers (a
// line without seller passes).
#include <map>
#include <memory>

#include "reports/statistics/SPrintHistoLignes.h"

class SPrintHistoArticle : public SPrintHistoLignes {
 public:
  enum { sectionGroupe = 16, sectionTotalDepot = 17, sectionVendeur = 18, sectionTotalVendeur = 19,
         sectionNatureOffre = 20 };
  enum { kStringTitre = 6164, kStringTitreBons = 7412, kStringTitreOfferts = 7018 };

  explicit SPrintHistoArticle(bool offerts = false);
  ~SPrintHistoArticle() override;

  static Chaine TitreOf(bool bonsLivraison, bool offerts = false);

  bool m_bonsLivraison = false;
  // The register's history: tickets only.
  bool m_caisse = false;
  // The offered articles (at the register), and their summary by offer
  // nature.
  const bool m_offerts;
  bool m_recapNatures = false;

 protected:
  std::vector<uint8_t> TypesLues() const override;
  // From the main type to the tickets: in the delivery-note mode the
  // component lines of invoices as well.
  std::vector<uint8_t> TypesComposes() const override;
  bool PieceComptee(const uint8_t* line) override;
  Sections SectionsHisto() const override {
    return {sectionGroupe, sectionTotalDepot, true, m_offerts ? sectionVendeur : -1,
            m_offerts ? sectionTotalVendeur : -1};
  }
  bool OptionBons() const override { return m_bonsLivraison; }
  bool LigneHistoRetenue(const uint8_t* line) override;
  void LigneHistoCumulee(const uint8_t* line) override;
  void DebutHisto() override;
  int JouerFinHisto(TReportTralon& report, EDataTable& lignes) override;

 private:
  // The totals of the summary by offer nature, by nature.
  std::map<int32_t, std::vector<uint8_t>> m_natures;
  std::unique_ptr<EDataTable> m_tableNatures;
};

inline constexpr char kFamilleHistoVentes[] = "Articles!Historique";
inline constexpr char kFamilleHistoOfferts[] = "Articles!Historique des articles offerts";

class QWidget;

// "&Articles..." of "Historique des &ventes" (6160) and of "Historique des
// &bons de livraisons" (20784): the dialog, the rows, then the output
// chosen. At the register (`caisse`) its tickets only, and "Articles
// &offerts..." (20583, `offerts`). Whether a report was run.
bool RunHistoArticle(QWidget* parent, bool bonsLivraison, bool caisse = false, bool offerts = false);
inline constexpr int kCommandHistoArticle = 6160;
inline constexpr int kCommandHistoBonsLivraisonArticle = 20784;
inline constexpr int kCommandHistoArticlesOfferts = 20583;
