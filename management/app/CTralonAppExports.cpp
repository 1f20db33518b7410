// The configurable exports of the menu "E&xports paramétrables": the
// records chosen on the selection page of the table's list report, handed
// to the export wizard, which writes the file.
#include <QDialog>
#include <QMainWindow>
#include <algorithm>
#include <cstring>

#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "data/ExportSource.h"
#include "management/app/CTralonApp.h"
#include "reports/framework/CExportPropSheet.h"
#include "reports/framework/COptionContact.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ExportWizard.h"

namespace {

constexpr unsigned kTitreExportContacts = 7265;  // "Export Contact"
// The engine setting the exports ask for.
constexpr int kSettingExports = 4;
// The contact's customer.
constexpr uint32_t kLienClient = 1003295;
// Key 0 of the contacts: the party kind, then the party's code.
constexpr int kCleContacts = 0;
constexpr int kLongueurCle = 1 + CContacts::kCodeTiersSize;

}  // namespace

bool CTralonApp::IsExportCommand(int id) {
  switch (id) {
    case ID_EXPORT_CONTACTS: case ID_EXPORT_CLIENTS: case ID_EXPORT_ARTICLES: case ID_EXPORT_FOURNISSEURS:
    case ID_EXPORT_ART_MASTER: case ID_EXPORT_GAMMES: case ID_EXPORT_FAMILLE_ARTICLE:
      return true;
    default:
      return false;
  }
}

bool CTralonApp::RunExportCommand(int id) {
  if (!IsExportCommand(id)) return false;
  if (!IsDossierOpen()) return true;
  switch (id) {
    case ID_EXPORT_CONTACTS: OnExportContacts(); break;
    case ID_EXPORT_CLIENTS: OnExportClients(); break;
    case ID_EXPORT_ARTICLES: OnExportArticles(); break;
    case ID_EXPORT_FOURNISSEURS: OnExportFournisseurs(); break;
    case ID_EXPORT_ART_MASTER: OnExportArtMaster(); break;
    case ID_EXPORT_GAMMES: OnExportGammes(); break;
    case ID_EXPORT_FAMILLE_ARTICLE: OnExportFamilleArticle(); break;
    default: break;
  }
  return true;
}

std::unique_ptr<CContacts> CTralonApp::PrepareExportContacts(const COptionContact& page) {
  auto contacts = std::make_unique<CContacts>();
  contacts->SetReadLinks(true);
  contacts->AddLink(kLienClient);
  // The linked customer is read without its contacts.
  if (auto* client = dynamic_cast<CClient*>(contacts->GetLinkedData(kLienClient))) client->LibererContacts();
  const int kind = page.GetKind();
  const GEditCombo* from = kind == COptionContact::kindCustomer   ? page.GetCustomerFrom()
                           : kind == COptionContact::kindSupplier ? page.GetSupplierFrom()
                                                                  : nullptr;
  const GEditCombo* to = kind == COptionContact::kindCustomer   ? page.GetCustomerTo()
                         : kind == COptionContact::kindSupplier ? page.GetSupplierTo()
                                                                : nullptr;
  const Chaine low = from ? COptionRanges::GetBound(from) : Chaine();
  if (!low.IsEmpty()) {
    const Chaine high = to ? COptionRanges::GetBound(to) : Chaine();
    char min[kLongueurCle] = {}, max[kLongueurCle] = {};
    min[0] = max[0] = static_cast<char>(kind);
    std::memcpy(min + 1, low.GetString(), static_cast<size_t>(std::min(low.GetLength(), CContacts::kCodeTiersSize)));
    std::memcpy(max + 1, high.GetString(), static_cast<size_t>(std::min(high.GetLength(), CContacts::kCodeTiersSize)));
    contacts->SetKeyRange(kCleContacts, min, kLongueurCle, max, kLongueurCle);
  } else {
    // The kind alone, as both bounds: only that kind's contacts.
    const char only = static_cast<char>(kind);
    contacts->SetKeyRange(kCleContacts, &only, 1, &only, 1);
  }
  if (const auto condition = page.GetCondition()) contacts->SetCondition(condition.get());
  return contacts;
}

void CTralonApp::OnExportContacts() {
  if (!CheckExportRight(ID_EXPORT_CONTACTS)) return;
  Chaine titre;
  titre.LoadString(kTitreExportContacts);
  ExportWizard wizard(titre, GetMainWnd());
  wizard.SetSetting(wizard.GetSetting() | kSettingExports);
  CExportPropSheet sheet(CContacts::kTableId, GetMainWnd());
  if (sheet.DoModal() != QDialog::Accepted || !sheet.GetContactPage()) return;
  std::unique_ptr<CContacts> contacts = PrepareExportContacts(*sheet.GetContactPage());
  ExportEData source(contacts.get());
  wizard.SetSourceTable(&source);
  wizard.DoModal();
}
