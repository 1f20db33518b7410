#include "reports/documents/DeclarationEcoMobilier.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/EcoMobilier.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/PlandorRun.h"
#include "framework/qt/DesktopOpen.h"
#include "reports/documents/DocumentsText.h"
#include "reports/documents/EcoParticipationExport.h"

namespace {

namespace E = dict::EcoMobilier;
namespace L = dict::Ligne;
namespace LC = dict::LigneComp;

constexpr unsigned kExportTermine = 47916;  // "Export vers %s terminé :\n %d ligne(s) écrite(s)"
constexpr unsigned kExportEchoue = 47921;   // "L'export vers %s a échoué :\n %s"

// A text bound of the criteria (not zero-terminated when full).
Chaine Borne(const char* bound, int size) { return Chaine(bound, size, true); }

bool DansBorneEco(const Chaine& value, const Chaine& de, const Chaine& a) {
  return (de.IsEmpty() || value.Compare(de) >= 0) && (a.IsEmpty() || value.Compare(a) <= 0);
}

Chaine TexteDeclaration(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

// The sums of an eco record, or of one of its invoiced articles.
void Ajouter(uint8_t* record, double unites, double tonnes) {
  RecordPut<double>(record, E::NbUnites.offset, RecordGet<double>(record, E::NbUnites.offset) + unites);
  RecordPut<double>(record, E::Tonnage.offset, RecordGet<double>(record, E::Tonnage.offset) + tonnes);
}

}  // namespace

bool CDeclarationEcoMobilierPrint::IsInFilter() {
  const auto* c = static_cast<const SCriteresEcoMobilier*>(GetFilter());
  if (!c) return true;
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!DansBorneEco(TexteDeclaration(r, E::CodeEcoMobilier), Borne(c->codeDe, sizeof c->codeDe),
                    Borne(c->codeA, sizeof c->codeA)))
    return false;
  if (!DansBorneEco(TexteDeclaration(r, E::CodeBareme), Borne(c->baremeDe, sizeof c->baremeDe),
                    Borne(c->baremeA, sizeof c->baremeA)))
    return false;
  return c->organisme == SPrintDeclarationEcoMobilier::kOrganismeTous || r[E::Organisme.offset] == c->organisme;
}

SPrintDeclarationEcoMobilier::SPrintDeclarationEcoMobilier() : m_table(std::make_unique<CDeclarationEcoMobilierPrint>()) {
  m_tableId = E::kTableId;
  m_criteres.organisme = kOrganismeTous;
  SetModelFamily(kModele);
}

SPrintDeclarationEcoMobilier::~SPrintDeclarationEcoMobilier() = default;

bool PlayDeclarationEcoMobilier(SReport* handle, SPrintDeclarationEcoMobilier& provider) {
  CDeclarationEcoMobilierPrint& eco = provider.Table();
  eco.SetFilter(&provider.m_criteres, 0);
  std::unique_ptr<TReportTralon> report;
  const int layout = provider.m_criteres.organisme == eco_export::kEcoMobilier ? eco_export::kEcoMobilier
                                                                                : eco_export::kValdelia;
  Chaine text;
  int lignes = 0;
  if (handle) {
    report = std::make_unique<TReportTralon>(handle);
    provider.AddOptionsRubric(&provider.m_criteres, sizeof provider.m_criteres);
    provider.AddInfosRubrics();
    AddRubricToReport(eco.GetRubric()->GetName(), eco.GetBuffer(), provider.GetEngineParams());
  } else {
    text = eco_export::EnTete(layout);
    text += "\r\n";
  }
  auto annule = [&] { return report && report->IsCanceled(); };

  // The codes in the range of key 3, else in the order chosen.
  if (provider.m_rangeCodes) {
    eco.SetKeyRange(SPrintDeclarationEcoMobilier::kCleCode, provider.m_criteres.codeDe, sizeof provider.m_criteres.codeDe,
                    provider.m_criteres.codeA, sizeof provider.m_criteres.codeA);
  } else {
    eco.SetKeyRange(provider.m_cleTri, nullptr, 0, nullptr, 0);
  }

  GDataTable lignesTable(L::kTableId), composants(LC::kTableId), articles(dict::Article::kTableId);
  for (GDataTable* table : {&lignesTable, &composants, &articles}) table->SetReadLinks(false);
  const EDate debut = provider.m_criteres.debut, fin = provider.m_criteres.fin;
  bool continuer = true, echec = false;
  const int taille = dict::EcoMobilier::kSize;
  for (long pos = eco.GetFirst(); pos >= 0 && continuer && !annule(); pos = eco.GetNext()) {
    auto* record = static_cast<uint8_t*>(eco.GetBuffer());
    RecordPut<double>(record, E::NbUnites.offset, 0);
    RecordPut<double>(record, E::Tonnage.offset, 0);
    const std::vector<uint8_t> lu(record, record + taille);
    // The invoiced articles, by byte order of their codes.
    std::map<std::string, std::vector<uint8_t>> parArticle;
    auto element = [&](const Chaine& code) -> uint8_t* {
      auto [it, nouveau] = parArticle.try_emplace(std::string(code.GetString(), code.GetLength()), lu);
      return it->second.data();
    };
    const uint8_t organisme = record[E::Organisme.offset];
    for (uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
      // Key 16 of the lines: eco code, organisation, type, date.
      uint8_t de[L::Key16.length] = {}, a[L::Key16.length] = {};
      for (uint8_t* cle : {de, a}) {
        std::memcpy(cle, record + E::CodeEcoMobilier.offset, E::CodeEcoMobilier.width);
        cle[L::CodeEcoMobilier.width] = organisme;
        cle[L::CodeEcoMobilier.width + 1] = type;
      }
      RecordPut<EDate>(de, L::CodeEcoMobilier.width + 2, debut);
      RecordPut<EDate>(a, L::CodeEcoMobilier.width + 2, fin);
      lignesTable.SetKeyRange(16, de, sizeof de, a, sizeof a);
      for (long l = lignesTable.GetFirst(16); l >= 0; l = lignesTable.GetNext()) {
        const auto* ligne = static_cast<const uint8_t*>(lignesTable.GetBuffer());
        const Chaine article = TexteDeclaration(ligne, L::CodeArticle);
        const double quantite = RecordGet<double>(ligne, L::Quantite.offset);
        const double tonnes = ArticlePriceCalculator::ConvertPoidsEnKg(RecordGet<double>(ligne, L::PoidsTotal.offset),
                                                                      ligne[L::UnitePoids.offset]) /
                              1000;
        Ajouter(element(article), quantite, tonnes);
        Ajouter(record, quantite, tonnes);
      }
      // Key 7 of the component lines: organisation, eco code, type, date;
      // a component counts under its own article.
      uint8_t cde[LC::Key7.length] = {}, ca[LC::Key7.length] = {};
      for (uint8_t* cle : {cde, ca}) {
        cle[0] = organisme;
        std::memcpy(cle + 1, record + E::CodeEcoMobilier.offset, E::CodeEcoMobilier.width);
        cle[1 + LC::CodeEcoMobilier.width] = type;
      }
      RecordPut<EDate>(cde, 2 + LC::CodeEcoMobilier.width, debut);
      RecordPut<EDate>(ca, 2 + LC::CodeEcoMobilier.width, fin);
      composants.SetKeyRange(7, cde, sizeof cde, ca, sizeof ca);
      for (long c = composants.GetFirst(7); c >= 0; c = composants.GetNext()) {
        const auto* comp = static_cast<const uint8_t*>(composants.GetBuffer());
        const Chaine article = TexteDeclaration(comp, LC::CodeArticle);
        const double quantite = RecordGet<double>(comp, LC::Quantite.offset);
        const double tonnes =
            ArticlePriceCalculator::ConvertPoidsEnKg(RecordGet<float>(comp, LC::PoidsUnite.offset) * quantite,
                                                     comp[LC::UnitePoids.offset]) /
            1000;
        Ajouter(element(article), quantite, tonnes);
        Ajouter(record, quantite, tonnes);
      }
    }
    lignesTable.SetKeyRange(16, nullptr, 0, nullptr, 0);
    composants.SetKeyRange(7, nullptr, 0, nullptr, 0);
    record = static_cast<uint8_t*>(eco.GetBuffer());
    if (RecordGet<double>(record, E::NbUnites.offset) == 0 && RecordGet<double>(record, E::Tonnage.offset) == 0) continue;

    const std::vector<uint8_t> total(record, record + taille);
    auto sortir = [&](const Chaine& article, const uint8_t* sums) {
      if (report) {
        std::memcpy(eco.GetBuffer(), sums, static_cast<size_t>(taille));
        if (!report->StartAndPlay(SPrintDeclarationEcoMobilier::sectionDetail)) {
          continuer = false;
          echec = true;
        }
        return;
      }
      ++lignes;
      if (layout == eco_export::kEcoMobilier)
        eco_export::AddLigneEcoMobilier(article, sums, text);
      else
        eco_export::AddLigneValdelia(sums, text);
    };
    if (provider.m_detail) {
      for (const auto& [code, sums] : parArticle) {
        if (!continuer) break;
        sortir(Chaine(code.data(), static_cast<int>(code.size())), sums.data());
      }
    } else {
      sortir(Chaine(), total.data());
    }
  }
  eco.SetFilter(nullptr, 0);

  if (report) {
    const bool annuleRun = report->IsCanceled();
    if (!annuleRun && report->IsStarted()) report->End();
    return echec || annuleRun;
  }
  provider.m_lignes = lignes;
  Chaine raison;
  provider.m_ecrit = eco_export::EcrireFichier(provider.m_chemin, text, raison);
  if (provider.m_ecrit) {
    provider.m_message.Format(TexteDocuments(kExportTermine).GetString(), provider.m_chemin.GetString(), lignes);
  } else {
    provider.m_message.Format(TexteDocuments(kExportEchoue).GetString(), provider.m_chemin.GetString(),
                              raison.GetString());
  }
  return !provider.m_ecrit;
}

int DeclarationEcoMobilierCallback(SReport* handle) {
  return PlayDeclarationEcoMobilier(handle, *static_cast<SPrintDeclarationEcoMobilier*>(handle->pProvider)) ? 1 : 0;
}

void FinishExportEcoMobilier(SPrintDeclarationEcoMobilier& provider, QWidget* parent) {
  if (provider.m_ecrit && provider.m_ouvrir && DesktopOpen(provider.m_chemin, "open") > 32) return;
  EAppServices::ShowTaskMessage(parent, provider.m_message, EAppServices::kTaskButtonOk, Chaine(),
                                provider.m_ecrit ? EAppServices::kTaskIconInformation : EAppServices::kTaskIconError,
                                0);
}
