// The report call-back of one document: reads the document of the run,
// registers what a document model may print and plays the model's
// sections: header, lines by kind, components, footer and payments.
#include "reports/documents/PrintDocuments.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CDevises.h"
#include "business/company/CMemos.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "base/StringText.h"
#include "reports/documents/SPrintPiece.h"

namespace {

// The longest amount in words the document record keeps.
constexpr int kMaxAmountInWords = dict::Piece::MontantEnLettres.width - 1;

Chaine Field(const uint8_t* record, int offset, int width) { return Reglements::Texte(record, offset, width); }

void Register(EDataTable& table, SPrintBase& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

size_t StructureSize(const char* name) {
  ESchema* schema = ESchema::GetCurrent();
  DDico* dico = schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
  DRubricTable* rubric = dico ? dico->FindRubric(name) : nullptr;
  return rubric ? static_cast<size_t>(std::max(rubric->GetRecordSize(), 0)) : 0;
}

// False when the article exists and may not be printed on that side.
bool IsPrintable(const uint8_t* article, bool sales) {
  return article[sales ? dict::Article::NonImprimableVentes.offset : dict::Article::NonImprimableAchats.offset] == 0;
}

// The supplier price a line shows: on sales documents the article's main
// supplier, else its first one; on purchase documents the line's supplier.
// Cleared when there is none.
void SupplierPrice(CArtFourn& prices, const Chaine& article, bool sales, const uint8_t* line) {
  uint8_t key[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
  std::memcpy(key, article.GetString(), std::min<size_t>(article.GetLength(), CArtFourn::kCodeArticleSize));
  long found = -1;
  if (article.IsEmpty()) {
    prices.InitBuffer();
    return;
  }
  if (sales) {
    uint8_t main[CArtFourn::kCodeArticleSize + 1] = {};
    std::memcpy(main, key, CArtFourn::kCodeArticleSize);
    main[CArtFourn::kCodeArticleSize] = 1;
    found = prices.GetEqual(2, main, sizeof main);
    if (found < 0) {
      found = prices.GetGreaterEqual(0, key, CArtFourn::kCodeArticleSize);
      if (found >= 0 && std::memcmp(prices.GetBuffer(), key, CArtFourn::kCodeArticleSize) != 0) found = -1;
    }
  } else {
    const Chaine supplier = Field(line, CLigne::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
    std::memcpy(key + CArtFourn::kCodeArticleSize, supplier.GetString(),
                std::min<size_t>(supplier.GetLength(), CArtFourn::kCodeFournisseurSize));
    found = prices.GetEqual(0, key, sizeof key);
  }
  if (found < 0) prices.InitBuffer();
}

// --- sorted stock documents ------------------------------------------------------------------

constexpr unsigned kStringSousTotalStock = 4834;  // "Sous-total %s %s"
constexpr int kSectionDepotHeaderStock = 18;

bool IsSortedStock(const SPrintPiece& run) { return run.m_lineOrder.apply || run.m_lineOrder.byDepot; }

// One line of a sorted stock document: what it is ordered by, and where
// it lies.
struct StockLine {
  std::string depot, criterion, article, family, location;
  int32_t group = 0;
  double position = 0;
  long record = -1;
};

std::string StockText(const uint8_t* record, int offset, int width) {
  const auto* p = reinterpret_cast<const char*>(record + offset);
  return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

// The lines of the document in `pieces`' buffer, in the order `order`
// asks: by depot (when asked), by the criterion of the article chosen,
// by article code (with a sort), then as entered.
std::vector<StockLine> SortStockLines(CPiece& pieces, const SPrintPiece::LineOrder& order) {
  namespace A = dict::Article;
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  CArticle articles;
  articles.SetReadLinks(false);
  std::vector<StockLine> lines;
  for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
    const auto* line = static_cast<const uint8_t*>(lignes.GetBuffer());
    StockLine l;
    l.record = p;
    l.depot = StockText(line, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
    l.article = StockText(line, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    l.group = RecordGet<int32_t>(line, CLigne::kGroupe);
    l.position = RecordGet<double>(line, CLigne::kPosition);
    std::vector<char> code(static_cast<size_t>(CLigne::kTailleCodeArticle), 0);
    std::memcpy(code.data(), l.article.data(), std::min(l.article.size(), code.size() - 1));
    const bool found = !l.article.empty() && articles.GetEqual(0, code.data(), static_cast<int>(code.size())) >= 0;
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    if (found) {
      l.family = StockText(a, A::CodeFam.offset, A::CodeFam.width);
      l.location = StockText(a, A::CodeClassement.offset, A::CodeClassement.width);
    }
    if (order.apply) {
      if (order.byDesignation)
        l.criterion = found ? StockText(a, A::Designation.offset, A::Designation.width)
                            : StockText(line, CLigne::kDesignation, CLigne::kTailleDesignation);
      else if (order.byFamily)
        l.criterion = l.family;
      else if (order.byLocation)
        l.criterion = l.location;
      else if (order.byBarcode && found)
        l.criterion = StockText(a, A::CodeSecondaire.offset, A::CodeSecondaire.width);
    }
    lines.push_back(std::move(l));
  }
  std::stable_sort(lines.begin(), lines.end(), [&](const StockLine& x, const StockLine& y) {
    if (order.byDepot && x.depot != y.depot) return x.depot < y.depot;
    if (order.apply) {
      if (x.criterion != y.criterion) return x.criterion < y.criterion;
      if (x.article != y.article) return x.article < y.article;
    }
    if (x.group != y.group) return x.group < y.group;
    return x.position < y.position;
  });
  return lines;
}

// Plays the lines of a sorted stock document (`playLine` for each, the
// line in the table's buffer): the depot header (18) before each depot's
// lines when grouped by depot, the sub-total (4) of each family or
// location group when asked, on a line record that holds the group's sums
// and "Sous-total" with the group's code and name. `play` plays a section.
template <class Play, class PlayLine>
void PlaySortedStockLines(CPiece& pieces, CDepot& depots, const SPrintPiece::LineOrder& order, const bool& ok,
                          const Play& play, const PlayLine& playLine) {
  const std::vector<StockLine> lines = SortStockLines(pieces, order);
  CLigne& lignes = *pieces.GetLignes();
  const bool byFamily = order.apply && order.byFamily && order.subtotalFamily;
  const bool byLocation = order.apply && order.byLocation && order.subtotalLocation;
  CFamille familles;
  familles.SetReadLinks(false);
  EDataTable locations(dict::Localisation::kTableId, nullptr);
  std::vector<uint8_t> sums(static_cast<size_t>(lignes.GetSizeBuffer()), 0);
  auto depotHeader = [&](const std::string& code) {
    char key[CDepot::kCodeSize] = {};
    std::memcpy(key, code.data(), std::min(code.size(), sizeof key - 1));
    if (depots.GetEqual(0, key, sizeof key) < 0) depots.InitBuffer();
    play(kSectionDepotHeaderStock);
  };
  auto subtotal = [&](const StockLine& last) {
    const std::string& code = byFamily ? last.family : last.location;
    std::vector<char> key(static_cast<size_t>(byFamily ? dict::Famille::Code.width : dict::Localisation::Code.width), 0);
    std::memcpy(key.data(), code.data(), std::min(code.size(), key.size() - 1));
    std::string name;
    bool quantities = true;
    if (byFamily) {
      if (!code.empty() && familles.GetEqual(0, key.data(), static_cast<int>(key.size())) >= 0) {
        const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
        name = StockText(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width);
        // A family whose quantities are not totalled: no quantity in its
        // sub-total.
        quantities = f[dict::Famille::QteTotalFam.offset] != 0;
      }
    } else if (!code.empty() && locations.GetEqual(0, key.data(), static_cast<int>(key.size())) >= 0) {
      name = StockText(static_cast<const uint8_t*>(locations.GetBuffer()), dict::Localisation::Libelle.offset,
                       dict::Localisation::Libelle.width);
    }
    auto* buffer = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(buffer, sums.data(), sums.size());
    buffer[CLigne::kTypeLigne] = CLigne::kLigneSousTotal;
    if (!quantities)
      for (int offset : {CLigne::kQuantite, CLigne::kQteSaisie}) RecordPut<double>(buffer, offset, 0.0);
    if (!quantities) RecordPut<float>(buffer, CLigne::kNbColis, 0.0f);
    Chaine text;
    text.Format(Texte(kStringSousTotalStock).GetString(), code.c_str(), name.c_str());
    RecordPutText(buffer, CLigne::kDesignation, CLigne::kTailleDesignation, text.GetString());
    std::fill(sums.begin(), sums.end(), 0);
    play(kSectionSubtotal);
  };
  const StockLine* previous = nullptr;
  for (const StockLine& line : lines) {
    if (!ok) return;
    const bool depotChanges = order.byDepot && (!previous || line.depot != previous->depot);
    if (previous && (byFamily || byLocation)) {
      const bool groupChanges = byFamily ? line.family != previous->family : line.location != previous->location;
      if (groupChanges || depotChanges) subtotal(*previous);
    }
    if (ok && depotChanges) depotHeader(line.depot);
    if (!ok || lignes.RePos(line.record) < 0) continue;
    if (byFamily || byLocation) CLigne::CumulerLigne(sums.data(), static_cast<const uint8_t*>(lignes.GetBuffer()), true);
    playLine(line.record);
    previous = &line;
  }
  if (ok && previous && (byFamily || byLocation) && RecordGet<double>(sums.data(), CLigne::kQuantite) != 0)
    subtotal(*previous);
}

}  // namespace

int PrintDocumentCallback(SReport* handle) {
  auto* run = static_cast<SPrintPiece*>(handle->pProvider);
  TReportTralon report(handle);
  CPiece& pieces = run->Pieces();
  CLigne& lignes = *pieces.GetLignes();
  CLigneComp& composants = *pieces.GetLignesComp();
  CModeRegl modes;
  CArticle articles;
  CComposant nomenclature;
  CMemos memos;
  CImages images;
  CPieceTxt textes;
  CAbtUsage abonnements;
  CAbtUsageLigne lignesAbonnement;
  CFourn fournisseurs;
  CArtFourn tarifsFournisseur;
  CBonAchats bonsAchat;
  CDepot depots;
  CPaiement paiements;

  run->AddOptionsRubric(nullptr, 0);
  if (run->m_position < 0 || !pieces.RePosPiece(run->m_position)) return 0;
  auto* header = static_cast<uint8_t*>(pieces.GetBuffer());
  const int type = header[CPiece::kTypePiece];
  const bool sales = type >= TypePiece::kFactureAcompte;
  const bool stock = IsStockDocument(type);
  const bool euro = run->m_options.euro != 0;
  // The title the models print ("Facture n° ...", or the credit note's).
  pieces.GetTitrePiece(false);

  if (report.IsUsingField("PieceTxt.Texte") && textes.GetPieceTxt(header) < 0) textes.InitBuffer();
  run->AddInfosRubrics();
  for (EDataTable* table : std::initializer_list<EDataTable*>{
           &pieces, &lignes, &modes, &articles, &nomenclature, &memos, &images, &textes, &abonnements,
           &lignesAbonnement, &fournisseurs, &tarifsFournisseur, &bonsAchat, &composants, &paiements, &depots})
    Register(*table, *run);
  // The model family's own record, empty, for the models that name it.
  const uint8_t none = 0;
  run->AddOptionsRubric(&none, 0);
  // The print options as the models read them, in a record of the
  // structure's size.
  const char* structure = sales ? "Pieces de Vente" : "Pieces d'achat";
  std::vector<uint8_t> options(std::max<size_t>(sizeof(SPrintPiece::Options), StructureSize(structure)), 0);
  std::memcpy(options.data(), &run->m_options, sizeof(SPrintPiece::Options));
  AddRubricToReport(structure, options.data(), run->GetEngineParams());

  const bool withPictures = report.IsUsingField("Images.Image");
  const bool withMemos = report.IsUsingField("Memos.Texte");
  const Chaine party = Field(header, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (!sales && fournisseurs.GetEqual(0, party.GetString(), CFourn::kTailleCode) < 0) fournisseurs.InitBuffer();
  if (withPictures && images.Find(sales ? CImages::imageClient : CImages::imageFournisseur, party) < 0)
    images.InitBuffer();
  if (withMemos && memos.Find(sales ? CMemos::memoClient : CMemos::memoFournisseur, party.GetString()) < 0)
    memos.InitBuffer();

  if (const char* code = reinterpret_cast<const char*>(header + CPiece::kCodeReglementTicket); code[0])
    modes.GetEqual(0, code, CPiece::kTailleCodeReglement);
  if (!stock) {
    // Totals in the print currency, with the due dates and payments.
    pieces.PreparerImpression(euro);
    pieces.CalcTotalReglements(nullptr, false);
  }
  // The total in words, in the currency it is printed in; an unknown
  // currency leaves the text as it was.
  {
    const Chaine currency = euro ? Reglements::DeviseSociete()
                                 : Field(header, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
    CDevises devises;
    Chaine words;
    if (Reglements::MontantEnLettres(devises, currency, RecordGet<double>(header, dict::Piece::NetAPayer.offset),
                                     Reglements::Decimales(), words))
      RecordPutText(header, dict::Piece::MontantEnLettres.offset, kMaxAmountInWords + 1,
                    words.Left(kMaxAmountInWords).GetString());
  }

  if (!report.Start()) return 1;
  bool ok = true;
  auto play = [&](int section) {
    if (ok && !report.Play(section)) ok = false;
    return ok;
  };

  // One line as its kind plays it; `pos` its record position, the line
  // in the table's buffer.
  const bool sidePrintable = type >= TypePiece::kDevis;
  auto playLine = [&](long pos) {
    auto* line = static_cast<uint8_t*>(lignes.GetBuffer());
    const int32_t subscription = RecordGet<int32_t>(line, CLigne::kNumAbonnement);
    const bool inSubscription = subscription != 0 && abonnements.GetEqualId(subscription) >= 0;
    switch (line[CLigne::kTypeLigne]) {
      case CLigne::kLigneArticle: {
        double tva[10], tpf[10];
        std::memcpy(tva, header + CPiece::kTauxTVA, sizeof tva);
        std::memcpy(tpf, header + CPiece::kTauxTPF, sizeof tpf);
        lignes.GetCalcul().CalcLigneDevise(tva, tpf, RecordGet<double>(header, CPiece::kTauxDevise), euro);
        articles.InitBuffer();
        const Chaine code = Field(line, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
        const bool found = !code.IsEmpty() && articles.GetEqual(0, line + CLigne::kCodeArticle, CLigne::kTailleCodeArticle) >= 0;
        const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
        if (found && !stock && !IsPrintable(article, sidePrintable)) break;
        SupplierPrice(tarifsFournisseur, code, sales, line);
        const bool alternative =
            found && type >= TypePiece::kFactureFournisseur && article[dict::Article::LigneAlternative.offset] != 0;
        if (inSubscription) {
          play(kSectionSubscriptionArticle);
        } else if (alternative) {
          play(kSectionAlternativeLine);
        } else {
          play(kSectionArticleLine);
          if (ok && line[CLigne::kLibelle]) play(kSectionLineText);
        }
        if (sales) {
          const std::vector<uint8_t> key(line, line + CLigne::kTailleCle);
          for (long c = composants.GetFirstComposant(key.data()); ok && c >= 0; c = composants.GetNext()) {
            const auto* component = static_cast<const uint8_t*>(composants.GetBuffer());
            CArticle article2;
            if (component[CLigneComp::kCodeArticle] &&
                article2.GetEqual(0, component + CLigneComp::kCodeArticle, CLigne::kTailleCodeArticle) >= 0 &&
                !IsPrintable(static_cast<const uint8_t*>(article2.GetBuffer()), true))
              continue;
            play(kSectionComponent);
          }
        } else if (found) {
          // A composed article's components, as they would be taken.
          const double quantity = RecordGet<double>(line, CLigne::kQuantite);
          nomenclature.SetRangeCompose(code);
          for (long c = nomenclature.GetFirst(); ok && c >= 0; c = nomenclature.GetNext()) {
            const auto* component = static_cast<const uint8_t*>(nomenclature.GetBuffer());
            CArticle article2;
            const bool known = article2.GetEqual(0, component + CComposant::kCodeComposant, CComposant::kCodeSize) >= 0;
            const auto* a2 = static_cast<const uint8_t*>(article2.GetBuffer());
            if (known && !IsPrintable(a2, false)) continue;
            composants.InitBuffer();
            auto* target = static_cast<uint8_t*>(composants.GetBuffer());
            RecordPutText(target, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle,
                          Field(component, CComposant::kCodeComposant, CComposant::kCodeSize).GetString());
            if (known)
              RecordPutText(target, CLigneComp::kDesignation, CLigneComp::kTailleDesignation,
                            Field(a2, dict::Article::Designation.offset, dict::Article::Designation.width).GetString());
            RecordPut<double>(target, CLigneComp::kQuantite,
                              quantity * RecordGet<double>(component, CComposant::kQuantite));
            play(kSectionComponent);
          }
        }
        if (found && withPictures && images.Find(CImages::imageArticle, code) >= 0) play(kSectionPicture);
        if (found && withMemos && memos.Find(CMemos::memoArticle, code.GetString()) >= 0) play(kSectionMemo);
        // Back on the line for what follows.
        lignes.RePos(pos);
        break;
      }
      case CLigne::kLigneTexte:
        play(inSubscription ? kSectionSubscriptionComment : kSectionComment);
        break;
      case CLigne::kLigneSousTotal:
        play(kSectionSubtotal);
        break;
      case CLigne::kLigneAbonnement:
        if (!inSubscription) break;
        play(kSectionSubscription);
        lignesAbonnement.SetRangeAbonnement(subscription);
        for (long l = lignesAbonnement.GetFirst(); ok && l >= 0; l = lignesAbonnement.GetNext())
          play(kSectionSubscriptionLine);
        break;
      default:
        break;
    }
  };

  if (type != TypePiece::kFactureAcompte && stock && IsSortedStock(*run)) {
    // A sorted stock document: its lines in the order chosen, the group
    // sub-totals and depot headers; no header, footer nor payments.
    PlaySortedStockLines(pieces, depots, run->m_lineOrder, ok, play, playLine);
  } else if (type != TypePiece::kFactureAcompte) {
    if (!stock) {
      report.AddCondition("1", false);
      report.SetCondition("1", true);
      play(kSectionHeader);
    }
    pieces.SetKeyRangeLignes();
    for (long pos = lignes.GetFirst(); ok && pos >= 0; pos = lignes.GetNext()) playLine(pos);
    if (!stock) report.DelCondition("1");
    // Stock documents have the footer of the stock and purchase models, whatever
    // their type number.
    if (ok) play(sales && !stock ? kSectionSalesFooter : kSectionOtherFooter);
    if (ok && !stock) {
      paiements.SetKeyRange(13, header, CPiece::kTailleIdentite, nullptr, 0);
      report.AddCondition("15", false);
      report.SetCondition("15", true);
      long p = paiements.GetFirst();
      if (p >= 0) {
        play(kSectionPaymentsBefore);
        // Each payment row names its own mode; the document's comes back
        // after them.
        const std::vector<uint8_t> mode(static_cast<const uint8_t*>(modes.GetBuffer()),
                                        static_cast<const uint8_t*>(modes.GetBuffer()) + modes.GetSizeBuffer());
        for (; ok && p >= 0; p = paiements.GetNext()) {
          const auto* payment = static_cast<const uint8_t*>(paiements.GetBuffer());
          char code[CPaiement::kTailleCodeModeRegl] = {};
          std::memcpy(code, payment + CPaiement::kCodeModeRegl, sizeof code - 1);
          if (!code[0] || modes.GetEqual(0, code, sizeof code) < 0) modes.InitBuffer();
          play(kSectionPayment);
        }
        std::memcpy(modes.GetBuffer(), mode.data(), mode.size());
        play(kSectionPaymentsAfter);
      }
      report.DelCondition("15");
    }
  }
  if (!ok) return 1;
  return report.End() ? 0 : 1;
}
