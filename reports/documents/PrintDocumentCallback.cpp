// The report call-back of one document: reads the document of the run,
// registers what a document model may print and plays the model's
// sections: header, lines by kind, components, footer and payments.
#include "reports/documents/PrintDocuments.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "reports/documents/SPrintPiece.h"

namespace {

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

}  // namespace

int PrintDocumentCallback(SReport* handle) {
  auto* run = static_cast<SPrintPiece*>(handle->pProvider);
  TReportTralon report(handle);
  CPiece& pieces = run->Pieces();
  CLigne& lignes = *pieces.GetLignes();
  CLigneComp& composants = *pieces.GetLignesComp();
  CModeRegl modes;
  CArticle articles;
  CDepot depots;
  CPaiement paiements;

  run->AddOptionsRubric(nullptr, 0);
  if (run->m_position < 0 || !pieces.RePosPiece(run->m_position)) return 0;
  auto* header = static_cast<uint8_t*>(pieces.GetBuffer());
  const int type = header[CPiece::kTypePiece];
  const bool sales = type >= TypePiece::kFactureAcompte;
  const bool stock = IsStockDocument(type);

  run->AddInfosRubrics();
  for (EDataTable* table : std::initializer_list<EDataTable*>{&pieces, &lignes, &modes, &articles, &composants,
                                                              &paiements, &depots})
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

  if (const char* code = reinterpret_cast<const char*>(header + CPiece::kCodeReglementTicket); code[0])
    modes.GetEqual(0, code, CPiece::kTailleCodeReglement);
  if (!stock) {
    pieces.RecalcPiece(run->m_options.euro != 0);
    pieces.CalcTotalReglements(nullptr, false);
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
    for (long pos = lignes.GetFirst(); ok && pos >= 0; pos = lignes.GetNext()) {
      auto* line = static_cast<uint8_t*>(lignes.GetBuffer());
      switch (line[CLigne::kTypeLigne]) {
        case CLigne::kLigneArticle: {
          articles.InitBuffer();
          const bool found =
              line[CLigne::kCodeArticle] && articles.GetEqual(0, line + CLigne::kCodeArticle, CLigne::kTailleCodeArticle) >= 0;
          const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
          if (found && !stock && !IsPrintable(article, type >= TypePiece::kDevis)) break;
          const bool alternative =
              found && type >= TypePiece::kFactureFournisseur && article[dict::Article::LigneAlternative.offset] != 0;
          if (alternative) {
            play(kSectionAlternativeLine);
          } else {
            play(kSectionArticleLine);
            if (ok && line[CLigne::kLibelle]) play(kSectionLineText);
          }
          if (!sales) break;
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
          // Back on the line for what follows.
          lignes.RePos(pos);
          break;
        }
        case CLigne::kLigneTexte:
          play(kSectionComment);
          break;
        case CLigne::kLigneSousTotal:
          play(kSectionSubtotal);
          break;
        case CLigne::kLigneAbonnement:
          play(kSectionSubscription);
          break;
        default:
          break;
      }
    }
    if (!stock) report.DelCondition("1");
    if (ok) play(sales ? kSectionSalesFooter : kSectionOtherFooter);
    if (ok && !stock) {
      paiements.SetKeyRange(13, header, CPiece::kTailleIdentite, nullptr, 0);
      report.AddCondition("15", false);
      report.SetCondition("15", true);
      long p = paiements.GetFirst();
      if (p >= 0) {
        play(kSectionPaymentsBefore);
        for (; ok && p >= 0; p = paiements.GetNext()) play(kSectionPayment);
        play(kSectionPaymentsAfter);
      }
      report.DelCondition("15");
    }
  }
  if (!ok) return 1;
  return report.End() ? 0 : 1;
}
