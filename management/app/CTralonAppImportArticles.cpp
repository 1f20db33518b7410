// The configurable imports of the catalogue: articles, generic articles
// and supplier catalogues, each through the import wizard on its table.
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CArticleAuxImport.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/ImportDestinationTable.h"
#include "data/SystemHelpers.h"
#include "data/ui/DataUiText.h"
#include "data/reorg/TralonLoader.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/maintenance/import/ImportArtMaster.h"
#include "management/maintenance/import/ImportArticle.h"
#include "management/maintenance/import/ImportCommande.h"
#include "management/maintenance/import/PImpCatalogueFournisseur.h"

namespace {

enum : unsigned {
  kImpAppTitreArticles = 53301,   // "Import Articles"
  kImpAppTitreArtMaster = 53302,  // "Import Codes Articles Collectifs"
  kImpAppTitreCatalogue = 53303,  // "Import Catalogue Fournisseur"
};

// The event of an article import.
constexpr const char* kImpAppEvenementArticles = "ART";

}  // namespace

// Whether the user may run the import of that command; told when not.
static bool ImpAppDroit(int command) {
  if (EWistral::HasRight(command)) return true;
  EAppServices::ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

void CTralonApp::OnImportArticle() {
  if (m_frontOffice || !IsDossierOpen() || !ImpAppDroit(ID_IMPORT_ARTICLES)) return;
  ImportExclusif exclusif(GetDicoLoader(), GetMainWnd());
  if (!exclusif.IsHeld()) return;
  CArticle articles;
  ImportEData destination(&articles);
  CArticleAuxImport options;
  ImportArticle wizard(Texte(kImpAppTitreArticles), GetMainWnd());
  wizard.Prepare(&destination, &options);
  wizard.DoModal();
  const Chaine event = ImportArticle::EventText(wizard.GetSourceFileName(), options.nbInserted(), options.nbUpdated());
  if (!event.IsEmpty()) AddEventToLog(kImpAppEvenementArticles, event, Chaine(), false);
}

void CTralonApp::OnImportArtMaster() {
  if (m_frontOffice || !IsDossierOpen() || !ImpAppDroit(ID_IMPORT_ARTMASTER)) return;
  ImportExclusif exclusif(GetDicoLoader(), GetMainWnd());
  if (!exclusif.IsHeld()) return;
  CArtMaster generiques;
  ImportEData destination(&generiques);
  ImportArtMaster wizard(Texte(kImpAppTitreArtMaster), GetMainWnd());
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.DoModal();
}

void CTralonApp::OnImportCatalogueFournisseur() {
  if (m_frontOffice || !IsDossierOpen() || !ImpAppDroit(ID_IMPORT_CATALOGUE_FOURN)) return;
  ImportExclusif exclusif(GetDicoLoader(), GetMainWnd());
  if (!exclusif.IsHeld()) return;
  CArtFourn paires;
  ImportEData destination(&paires);
  CArtFournImport options;
  ImportWizard wizard(Texte(kImpAppTitreCatalogue), GetMainWnd());
  wizard.SetSetting(4);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpCatalogueFournisseur(&options), true);
  wizard.DoModal();
}
