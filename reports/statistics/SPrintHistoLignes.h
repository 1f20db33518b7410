#pragma once
// The walk the article histories share, sales and purchases: article by
// article, the document lines of a period, with totals per article,
// family, sort group, depot and currency.
//
// Two stages. Fill walks the articles of the criteria and, for each, its
// lines of each type the history reads by index 5 (type, line kind,
// article, date), keeps those whose document counts, and writes one row
// per line into a work table whose key is built at run time: [currency]
// [depot] sort field [depot] article, date, type, prefix, number, group,
// position. The callback then reads the work table in key order and plays
// the sections: 0 depot header, 1 header (of a group before its first
// line where the history has one; after a change of currency without a
// document since the last family total), 2 / 3 a line (3 for an article
// flagged "hors stock"), 10 / 11 a component line (with "Simples et
// Composants"), 4 / 5 article total, 6 / 7 family total (7 for a
// flagged family), 9 grand total of a currency block, then the sort group
// total and the depot total at the numbers of the history. Totals are line
// records added with CLigne::CumulerLigne, shown in the line table's
// buffer while their section plays; the options are shown under the
// structure "HistoArticles". The histories only read: component lines
// left under a simple article stay as they are (the documents'
// maintenance repairs them).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class CCreateTemporaryRubric;
class TReportTralon;
class EDataTable;

class SPrintHistoLignes : public SPrintOption {
 public:
  enum {
    sectionDepot = 0, sectionEnTete = 1, sectionLigne = 2, sectionLigneMarquee = 3, sectionArticle = 4,
    sectionArticleMarque = 5, sectionFamille = 6, sectionFamilleMarquee = 7, sectionTotal = 9,
    sectionComposant = 10, sectionComposantMarque = 11
  };
  enum { kStringAucun = 62877, kStringPreparation = 5542 };

  ~SPrintHistoLignes() override;

  EDate m_debut, m_fin;
  bool m_detail = true;  // false: "Ne pas imprimer le détail..."
  CArticle::Selection m_selection;
  // The article field the rows are sorted by (the article code by default)
  // and its description, which heads the sort groups.
  uint32_t m_champTri = 0;
  Chaine m_descriptionTri;
  // Currency names; an empty bound leaves its end open.
  Chaine m_deviseDe, m_deviseA;
  bool m_filtreDepot = false;
  Chaine m_depotDe, m_depotA;
  // The documents of one register only (its number's prefix; empty: all)
  // and the register's name for the models.
  Chaine m_prefixeCaisse, m_nomCaisse;
  // The company's currency, the block's in the local-currency mode.
  Chaine m_deviseSociete;
  // "Simples et Composants": a composed article gives the component lines
  // under its lines rather than its lines, and a simple one also the
  // component lines of which it is the component.
  bool m_composants = false;
  // The reps page was shown: the line's rep must exist, lie within the
  // code and name bounds (an empty "to" leaves its end open), be in the
  // page's state (CRepresentant::etatTous: any) and pass its saved filter.
  bool m_repsActifs = false;
  Chaine m_repCodeDe, m_repCodeA, m_repNomDe, m_repNomA;
  int16_t m_repEtat = 2;
  std::shared_ptr<CCondition> m_repCondition;
  // The lowest and highest code of the currencies of the currencies
  // page's range (the customer order by currency code reads them).
  Chaine m_deviseCodeDe, m_deviseCodeA;
  // The rows grouped by the line's seller, inside the depot: each seller
  // opens with its header and closes with its total, at the numbers of the
  // history (a history without them has no seller break).
  bool m_ruptureVendeur = false;

  // Whether a line passes the currency, depot and register bounds (the
  // line's currency must exist when a currency bound is set).
  bool IsLineInFilter(const uint8_t* line) const;
  // The same bounds on a component line.
  bool IsComponentLineInFilter(const uint8_t* component) const;

  // Fills the work table; false when it could not be made or the user
  // cancelled (nothing kept then). `cancel` is told each article (code,
  // designation) and answers whether to stop.
  using CancelCheck = std::function<bool(const Chaine& article, const Chaine& designation)>;
  virtual bool Fill(const CancelCheck& cancel = {});
  // The work table (null before Fill) and the number of its rows.
  EDataTable* GetWorkTable() const;
  long RowCount() const { return m_rows; }

  static int Callback(SReport* handle);

 protected:
  // The numbers of the sections that differ from one history to the
  // other, and whether a group's header comes before its first line.
  struct Sections {
    int groupe;
    int totalDepot;
    bool enTeteLignes;
    int vendeur = -1, totalVendeur = -1;
  };
  explicit SPrintHistoLignes(const char* famille);
  // The document types read, in order.
  virtual std::vector<uint8_t> TypesLues() const = 0;
  // The types whose component lines a composed article gives.
  virtual std::vector<uint8_t> TypesComposes() const { return TypesLues(); }
  // Whether the document of the line in `line` counts.
  virtual bool PieceComptee(const uint8_t*) { return true; }
  // Whether the document line in `line` gives a row, beside the bounds.
  virtual bool LigneHistoRetenue(const uint8_t*) { return true; }
  // Before the first section: the history's own tables registered.
  virtual void DebutHisto() {}
  // After the grand total of the last block, before the report ends: the
  // history's own closing sections; 0 when one failed.
  virtual int JouerFinHisto(TReportTralon&, EDataTable& /*lignes*/) { return 1; }
  // Told each document line totalled (in the buffer of `lignes`).
  virtual void LigneHistoCumulee(const uint8_t*) {}
  // Whether the seller `code` passes the reps page: it exists and lies
  // within the bounds (an empty code passes when `videRetenu`).
  bool VendeurRetenu(const uint8_t* code, bool videRetenu) const;
  virtual Sections SectionsHisto() const = 0;
  // The options' "Bons": notes rather than invoices.
  virtual bool OptionBons() const = 0;
  virtual int Play(SReport* handle);
  // The options block under "HistoArticles" and the "Infos" rubrics of
  // the run; the block stays the provider's while the report plays.
  uint8_t* AddHistoOptions();
  // Whether the line (or component line) in `line` of a ticket counts:
  // its ticket exists and was not transferred into an invoice. Other
  // documents count.
  bool TicketNonRepris(const uint8_t* line);
  // A ticket header read by the walk (`piece`, a document header of any
  // type): TicketNonRepris of its lines answers without reading it again.
  void TicketLu(const uint8_t* piece);

  // Each representative judged once a fill: whether its lines are kept.
  mutable std::map<std::string, bool> m_vendeursRetenus;

 private:
  bool InBounds(const Chaine& devise, const Chaine& depot, const Chaine& prefixe) const;
  std::unique_ptr<CCreateTemporaryRubric> m_work;
  long m_rows = 0;
  std::vector<uint8_t> m_options;
  // The names of the currencies met by the line filter (none: unknown).
  mutable std::map<std::string, std::optional<Chaine>> m_nomsDevises;
  // The last ticket read by TicketNonRepris: its identity and whether it
  // counts.
  std::vector<uint8_t> m_ticket;
  bool m_ticketCompte = false;
  // The headers TicketNonRepris reads, as stored (only their transfer
  // type is looked at), open for the provider's life.
  std::unique_ptr<EDataTable> m_tickets;
};

class QWidget;

// The end of a history's command, once its dialog chose an output: the
// rows prepared under a progress window that can cancel, then the run
// named `titre`, which takes the provider. False, the provider deleted,
// when the preparation was cancelled or its work table could not be made.
bool RunHistoLignes(SPrintHistoLignes* provider, QWidget* parent, const Chaine& titre);
