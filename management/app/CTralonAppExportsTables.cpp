// The configurable exports of customers, suppliers, articles, article
// families, generic articles and variant axes: the records chosen on the
// selection sheet (or the axis dialog), handed to the export wizard.
#include <QDialog>
#include <QMainWindow>

#include "data/ExportSource.h"
#include "data/SystemHelpers.h"
#include "data/ui/DataUiText.h"
#include "business/catalogue/CGamme.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/maintenance/export/CExportGammes.h"
#include "management/maintenance/export/ExportsTables.h"
#include "reports/framework/CExportPropSheet.h"

namespace {

enum {
  kExportsTablesTitreArticles = 5139,      // "Export Articles"
  kExportsTablesTitreFournisseurs = 5140,  // "Export Fournisseur"
  kExportsTablesTitreClients = 5141,       // "Export Client"
  kExportsTablesTitreGammes = 6663,        // "Export des Gammes"
};
// The engine setting the exports ask for.
constexpr int kExportsTablesSetting = 4;

Chaine ExportsTablesTitre(uint32_t dicoId) {
  Chaine titre;
  switch (dicoId) {
    case CExportPropSheet::kClients: titre.LoadString(kExportsTablesTitreClients); break;
    case CExportPropSheet::kFournisseurs: titre.LoadString(kExportsTablesTitreFournisseurs); break;
    case CExportPropSheet::kArticles:
    case CExportPropSheet::kFamilles: titre.LoadString(kExportsTablesTitreArticles); break;
    // The generic articles' wizard is titled as their sheet.
    default: titre = CExportPropSheet::Caption(dicoId); break;
  }
  return titre;
}

int ExportsTablesCommand(uint32_t dicoId) {
  switch (dicoId) {
    case CExportPropSheet::kClients: return CTralonApp::ID_EXPORT_CLIENTS;
    case CExportPropSheet::kFournisseurs: return CTralonApp::ID_EXPORT_FOURNISSEURS;
    case CExportPropSheet::kArticles: return CTralonApp::ID_EXPORT_ARTICLES;
    case CExportPropSheet::kFamilles: return CTralonApp::ID_EXPORT_FAMILLE_ARTICLE;
    default: return CTralonApp::ID_EXPORT_ART_MASTER;
  }
}

}  // namespace

bool CTralonApp::CheckExportRight(int id) {
  if (EWistral::HasRight(id)) return true;
  ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
  return false;
}

void CTralonApp::OnExportClients() { RunExportTable(CExportPropSheet::kClients); }
void CTralonApp::OnExportFournisseurs() { RunExportTable(CExportPropSheet::kFournisseurs); }
void CTralonApp::OnExportArticles() { RunExportTable(CExportPropSheet::kArticles); }
void CTralonApp::OnExportFamilleArticle() { RunExportTable(CExportPropSheet::kFamilles); }
void CTralonApp::OnExportArtMaster() { RunExportTable(CExportPropSheet::kArticlesGeneriques); }

void CTralonApp::RunExportTable(uint32_t dicoId) {
  if (!CheckExportRight(ExportsTablesCommand(dicoId))) return;
  ExportWizardClient wizard(ExportsTablesTitre(dicoId), GetMainWnd());
  wizard.SetSetting(wizard.GetSetting() | kExportsTablesSetting);
  CExportPropSheet sheet(dicoId, GetMainWnd());
  if (sheet.DoModal() != QDialog::Accepted) return;
  std::unique_ptr<ExportTableSelection> selection;
  if (sheet.GetClientPage()) selection = ExportTableSelection::Clients(*sheet.GetClientPage());
  else if (sheet.GetFournisseurPage()) selection = ExportTableSelection::Fournisseurs(*sheet.GetFournisseurPage());
  else if (sheet.GetArticlePage()) selection = ExportTableSelection::Articles(*sheet.GetArticlePage());
  else if (sheet.GetFamillePage()) selection = ExportTableSelection::Familles(*sheet.GetFamillePage());
  else if (sheet.GetArticleMasterPage())
    selection = ExportTableSelection::ArticlesGeneriques(*sheet.GetArticleMasterPage());
  if (!selection) return;
  ExportEData source(selection->GetTable());
  wizard.SetSourceTable(&source);
  if (wizard.DoModal() != ExportWizard::ID_WIZFINISH || dicoId != CExportPropSheet::kClients) return;
  const ELogin2& login = GetELogin();
  const bool active = login.GetZelkLoginActive();
  AddEventToLog("CLI", ExportClientEventText(active, active ? login.GetCurrentUser() : Chaine(), wizard.GetDestination()),
                Chaine(), false);
}

void CTralonApp::OnExportGammes() {
  if (!CheckExportRight(ID_EXPORT_GAMMES)) return;
  Chaine titre;
  titre.LoadString(kExportsTablesTitreGammes);
  ExportWizard wizard(titre, GetMainWnd());
  wizard.SetSetting(wizard.GetSetting() | kExportsTablesSetting);
  CExportGammes dialog(GetMainWnd());
  if (dialog.exec() != QDialog::Accepted) return;
  std::unique_ptr<GDataTable> table = AllocEData(static_cast<uint32_t>(CGamme1::GetAcceleratorGamme(dialog.GetAxe())));
  if (!table) return;
  ExportTableSelection::SetGammeRange(*table, dialog.GetCodeDe(), dialog.GetCodeA());
  ExportEData source(table.get());
  wizard.SetSourceTable(&source);
  wizard.DoModal();
}
