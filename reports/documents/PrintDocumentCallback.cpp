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
#include "dict/Piece.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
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

  if (type != TypePiece::kFactureAcompte) {
    if (!stock) {
      report.AddCondition("1", false);
      report.SetCondition("1", true);
      play(kSectionHeader);
    }
    pieces.SetKeyRangeLignes();
    const bool sidePrintable = type >= TypePiece::kDevis;
    for (long pos = lignes.GetFirst(); ok && pos >= 0; pos = lignes.GetNext()) {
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
    }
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
