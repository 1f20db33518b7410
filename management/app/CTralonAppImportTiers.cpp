// The imports of the menu "&Imports paramétrables" for the parties, the
// postcodes, the eco-tax scales, the article families and the variant
// axes: each checks its own right (its command number), takes the
// dossier's data in exclusive use (a refusal is told), runs
// its wizard on the table and gives the dossier back, whatever the outcome.
#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "base/StringText.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CVilles.h"
#include "business/parties/CClient.h"
#include "business/parties/CClientImport.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/ImportDestinationTable.h"
#include "data/reorg/TralonLoader.h"
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/maintenance/import/ImportClient.h"
#include "management/maintenance/import/ImportCommande.h"
#include "management/maintenance/import/ImportContact.h"
#include "management/maintenance/import/ImportDEEE.h"
#include "management/maintenance/import/ImportEcoMobilier.h"
#include "management/maintenance/import/ImportFamilles.h"
#include "management/maintenance/import/ImportFournisseur.h"
#include "management/maintenance/import/ImportGammes.h"
#include "management/maintenance/import/ImportVilles.h"

namespace {

enum : unsigned {
  kImportTiersTitreClient = 5135,
  kImportTiersTitreFourn = 5134,
  kImportTiersTitreContact = 7266,
  kImportTiersTitreVilles = 5130,
  kImportTiersTitreEcoCodes = 7448,
  kImportTiersTitreEcoBaremes = 7449,
  kImportTiersTitreFamilles = 7205,
  kImportTiersTitreGammes = 6660,
  // "La gamme choisie n'est pas décrite dans le dictionnaire du dossier."
  kImportTiersGammeAbsente = 61393,
};

// The engine setting of the party imports.
constexpr int kImportTiersSetting = 4;

// The extra columns of the customer and supplier imports: caption, the
// field that gives their kind and width (none: free text).
struct ImportTiersColonne {
  unsigned caption;
  uint32_t rubrique;
};
constexpr ImportTiersColonne kImportTiersColonnesClient[] = {
    {5336, 1199}, {5335, 1199}, {5338, 1204}, {5337, 1204}, {5343, 0}, {5347, 1206}, {5348, 1201}};
constexpr ImportTiersColonne kImportTiersColonnesFourn[] = {
    {5340, 1436}, {5339, 1436}, {5342, 1441}, {5341, 1441}, {5343, 0}, {5349, 1443}, {5350, 1438}};

template <size_t N>
void ImportTiersAjouterColonnes(ImportWizard& wizard, const ImportTiersColonne (&colonnes)[N]) {
  for (const ImportTiersColonne& c : colonnes) wizard.AddUserField(Texte(c.caption), c.rubrique, 0, -1);
}

}  // namespace

bool CTralonApp::IsImportTiersCommand(int id) {
  switch (id) {
    case ID_IMPORT_CLIENTS:
    case ID_IMPORT_FOURNISSEURS:
    case ID_IMPORT_CONTACTS:
    case ID_IMPORT_VILLES:
    case ID_IMPORT_DEEE:
    case ID_IMPORT_ECOMOBILIER_CODES:
    case ID_IMPORT_ECOMOBILIER_BAREMES:
    case ID_IMPORT_FAMILLES:
    case ID_IMPORT_GAMMES:
      return true;
    default:
      return false;
  }
}

bool CTralonApp::RunImportTiersCommand(int id) {
  if (!IsImportTiersCommand(id)) return false;
  if (m_frontOffice || !IsDossierOpen()) return true;
  if (!EWistral::HasRight(id)) {
    ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return true;
  }
  // Someone else works on the dossier: told, nothing more.
  ImportExclusif exclusif(GetDicoLoader(), GetMainWnd());
  if (!exclusif.IsHeld()) return true;
  switch (id) {
    case ID_IMPORT_CLIENTS: OnImportClient(); break;
    case ID_IMPORT_FOURNISSEURS: OnImportFournisseur(); break;
    case ID_IMPORT_CONTACTS: OnImportContact(); break;
    case ID_IMPORT_VILLES: OnImportVilles(); break;
    case ID_IMPORT_DEEE: OnImportDEEE(); break;
    case ID_IMPORT_ECOMOBILIER_CODES:
    case ID_IMPORT_ECOMOBILIER_BAREMES: OnImportEcoMobilier(id == ID_IMPORT_ECOMOBILIER_BAREMES); break;
    case ID_IMPORT_FAMILLES: OnImportFamilleArticle(); break;
    case ID_IMPORT_GAMMES: OnImportGammes(); break;
    default: break;
  }
  return true;
}

void CTralonApp::OnImportClient() {
  CClient table;
  ImportEData destination(&table);
  ImportClient wizard(Texte(kImportTiersTitreClient), GetMainWnd());
  EClientAuxImport options;
  auto* page = new PImpClient;
  wizard.SetSetting(kImportTiersSetting);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(page, true);
  ImportTiersAjouterColonnes(wizard, kImportTiersColonnesClient);
  wizard.DoModal();
}

void CTralonApp::OnImportFournisseur() {
  CFourn table;
  ImportEData destination(&table);
  ImportFournisseur wizard(Texte(kImportTiersTitreFourn), GetMainWnd());
  CFournImport options;
  wizard.SetSetting(kImportTiersSetting);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpFournisseur, true);
  ImportTiersAjouterColonnes(wizard, kImportTiersColonnesFourn);
  wizard.DoModal();
}

void CTralonApp::OnImportContact() {
  CContacts table;
  ImportEData destination(&table);
  ImportContact wizard(Texte(kImportTiersTitreContact), GetMainWnd());
  EContactAuxImport options;
  wizard.SetSetting(kImportTiersSetting);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpContact, true);
  wizard.DoModal();
}

void CTralonApp::OnImportVilles() {
  CVilles table;
  ImportEData destination(&table);
  ImportVilles wizard(Texte(kImportTiersTitreVilles), GetMainWnd());
  EVillesAuxImport options;
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpVilles, true);
  wizard.DoModal();
}

void CTralonApp::OnImportDEEE() {
  CDEEE table;
  ImportEData destination(&table);
  ImportDEEE wizard(Texte(ImportDEEE::IDS_TITRE), GetMainWnd());
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.DoModal();
}

void CTralonApp::OnImportEcoMobilier(bool baremes) {
  std::unique_ptr<GDataTable> table;
  if (baremes)
    table = std::make_unique<CBaremeEcoMobilier>();
  else
    table = std::make_unique<CEcoMobilier>();
  ImportEData destination(table.get());
  ImportEcoMobilier wizard(Texte(baremes ? kImportTiersTitreEcoBaremes : kImportTiersTitreEcoCodes), GetMainWnd());
  EEcoMobilierAuxImport options;
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new CImportEcoMobilier, true);
  wizard.DoModal();
}

void CTralonApp::OnImportFamilleArticle() {
  CFamille table;
  ImportEData destination(&table);
  ImportFamilleArticle wizard(Texte(kImportTiersTitreFamilles), GetMainWnd());
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.DoModal();
}

void CTralonApp::OnImportGammes() {
  CImportGammes choix;
  if (choix.exec() != QDialog::Accepted) return;
  const uint32_t id = ImportGammes::TableAxe(choix.m_nGamme);
  std::unique_ptr<GDataTable> table = id ? AllocEData(id) : nullptr;
  if (!table) {
    ShowTaskMessage(nullptr, Texte(kImportTiersGammeAbsente), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  ImportEData destination(table.get());
  ImportGammes wizard(Texte(kImportTiersTitreGammes), GetMainWnd(), choix.m_nGamme);
  wizard.SetDestination(&destination, kImportBuildFlags);
  wizard.DoModal();
}
