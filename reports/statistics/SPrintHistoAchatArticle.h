#pragma once
// The article purchase history: article by article, the lines of the
// supplier invoices (type 12) or of the receipt notes (type 11) of a
// period, with totals per article, family, sort group, depot and currency.
//
// Two stages. Fill walks the articles of the criteria and, for each, its
// lines by index 5 (type, line kind, article, date), writing one row per
// line into a work table whose key is built at run time: [currency]
// [depot] sort field [depot] article, date, type, prefix, number, group,
// position. The callback then reads the work table in key order and plays
// the sections of the model family "Articles!HistoAchats":
//   0 depot header, 1 currency header (after a change of currency without
//   a document since the last family total), 2 / 3 a line (3 for an
//   article flagged "hors stock"), 4 / 5 article total, 6 / 7 family total
//   (7 for a flagged family), 9 grand total of a currency block, 10 sort
//   group total, 11 depot total.
// Totals are line records added with CLigne::CumulerLigne, shown in the
// line table's buffer while their section plays. The report only reads:
// component lines left under a simple article stay as they are (the
// documents' maintenance repairs them).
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

class CCreateTemporaryRubric;
class EDataTable;

class SPrintHistoAchatArticle : public SPrintOption {
 public:
  enum {
    sectionDepot = 0, sectionDevise = 1, sectionLigne = 2, sectionLigneMarquee = 3, sectionArticle = 4,
    sectionArticleMarque = 5, sectionFamille = 6, sectionFamilleMarquee = 7, sectionTotal = 9, sectionGroupe = 10,
    sectionTotalDepot = 11
  };
  enum { kStringTitre = 4868, kStringTitreBons = 7414, kStringAucun = 62877, kStringPreparation = 5542 };

  SPrintHistoAchatArticle();
  ~SPrintHistoAchatArticle() override;

  // The title of the kind of documents.
  static Chaine TitreOf(bool bonsReception);

  EDate m_debut, m_fin;
  bool m_bonsReception = false;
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
  // The company's currency, the block's in the local-currency mode.
  Chaine m_deviseSociete;

  uint8_t TypePieces() const;
  // Whether a purchase line passes the currency and depot bounds (the
  // line's currency must exist when a currency bound is set).
  bool IsLineInFilter(const uint8_t* line) const;

  // Fills the work table; false when it could not be made or the user
  // cancelled (nothing kept then). `cancel` is told each article (code,
  // designation) and answers whether to stop.
  using CancelCheck = std::function<bool(const Chaine& article, const Chaine& designation)>;
  bool Fill(const CancelCheck& cancel = {});
  // The work table (null before Fill) and the number of its rows.
  EDataTable* GetWorkTable() const;
  long RowCount() const { return m_rows; }

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  std::unique_ptr<CCreateTemporaryRubric> m_work;
  long m_rows = 0;
  std::vector<uint8_t> m_options;
  // The names of the currencies met by the line filter (none: unknown).
  mutable std::map<std::string, std::optional<Chaine>> m_nomsDevises;
};

inline constexpr char kFamilleHistoAchats[] = "Articles!HistoAchats";

// "&Articles..." of "Histori&que des achats" (20087) and of "Historique
// des bons de réceptions" (20786): the dialog, the rows, then the output
// chosen. Whether a report was run.
bool RunHistoAchatArticle(QWidget* parent, bool bonsReception);
inline constexpr int kCommandHistoAchatArticle = 20087;
inline constexpr int kCommandHistoBonsReceptionArticle = 20786;
