// The record windows of the back office and the list windows of its
// tables.
#include <QComboBox>
#include <QTimer>

#include "data/GDataTable.h"
#include "data/reorg/TralonLoader.h"
#include "dict/AbtDesc.h"
#include "dict/Affaire.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/ModeRegl.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Collection.h"
#include "dict/CondLiv.h"
#include "dict/CouponSupp.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Fourn.h"
#include "dict/Remise.h"
#include "dict/Gamme3.h"
#include "dict/Gamme2.h"
#include "dict/Gamme1.h"
#include "dict/FraisPort.h"
#include "dict/Pays.h"
#include "dict/Representant.h"
#include "dict/Unite.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/EcoMobilier.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Villes.h"
#include "dict/Fidelite.h"
#include "dict/Adresses.h"
#include "dict/Contacts.h"
#include "dict/CNC8.h"
#include "dict/Localisation.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/Textes.h"
#include "dict/TypeMvtCaisse.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonApp.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"
#include "management/recordviews/CAbtDescView.h"
#include "management/recordviews/CAdresseView.h"
#include "management/recordviews/CContactView.h"
#include "management/recordviews/CAffaireView.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CBanqueView.h"
#include "management/recordviews/CModeReglView.h"
#include "management/recordviews/CFournView.h"
#include "management/recordviews/CRecopieFormuleDlg.h"
#include "management/recordviews/CRepresentantView.h"
#include "management/recordviews/CPaysView.h"
#include "management/recordviews/CUniteView.h"
#include "management/recordviews/CCodeLibelleView.h"
#include "management/recordviews/CLocalisationView.h"
#include "management/recordviews/CTexteRtfView.h"
#include "management/recordviews/CTypeMvtCaisseView.h"
#include "management/recordviews/CFraisPortView.h"
#include "management/recordviews/CGammeView.h"
#include "management/recordviews/CRemisesView.h"
#include "management/recordviews/CGrilleTarifsView.h"
#include "management/recordviews/CPromoView.h"
#include "dict/Promo.h"
#include "dict/GrilleTarifs.h"
#include "management/recordviews/CCollectionView.h"
#include "management/variants/CArbreView.h"
#include "management/variants/CArtMasterView.h"
#include "management/recordviews/CClientView.h"
#include "management/recordviews/CCondLivView.h"
#include "management/recordviews/CConsultMvtView.h"
#include "management/recordviews/CConsulteCptaView.h"
#include "management/recordviews/CCouponSuppView.h"
#include "management/recordviews/CDepotView.h"
#include "management/recordviews/CDevisesView.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "management/recordviews/CCPView.h"
#include "management/recordviews/CDEEEView.h"
#include "management/recordviews/CDepartView.h"
#include "management/recordviews/CEcoMobilierView.h"
#include "management/referenceviews/CFamCliView.h"
#include "management/periodic/CFacturesPeriodiquesView.h"
#include "management/referenceviews/CFamilleFournView.h"
#include "management/referenceviews/CConversionUnitePoids.h"
#include "management/referenceviews/CFamilleView.h"
#include "management/referenceviews/CModifParams.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "management/statpages/CStatistiquesTiers.h"
#include "management/app/CPhoneButtonAction.h"
#include "management/app/prices/CMAJTarifsView.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "management/recordviews/CFideliteView.h"
#include "management/recordviews/CHistoriqueView.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersMDIChildWnd.h"

namespace {

// The articles' list command that opens the order lines of the article.
constexpr int kHistoriqueCommandes = 20156;
constexpr int kFacturesPeriodiquesClient = 20259, kFacturesPeriodiquesFamille = 20260;
// The contacts of the suppliers.
constexpr int kContactsFournisseurs = 20186;

struct TableCommand {
  int command;
  uint32_t table;
  bool setupCheck;
};

// The commands that open the list of a table.
constexpr TableCommand kTableCommands[] = {
    {5579, 1190, true},   {5585, 2145, false},  {5586, 1349, false},  {5587, 1991, false},  {5588, 1902, true},
    {5589, 1522, false},  {5592, 1379, false},  {5595, 1427, true},   {5596, 1116, true},   {5597, 2118, true},
    {5601, 1161, true},   {6166, 4761, false},  {6189, 7933, false},  {6225, 7392, false},  {6289, 10059, false},
    {6428, 14979, false}, {20010, 2104, true},  {20028, 1878, false}, {20029, 1338, false}, {20042, 2132, false},
    {20076, 9006, false}, {20077, 9034, false}, {20130, 14086, false}, {20152, 14565, false}, {20153, 14631, false},
    {20186, 14979, false}, {20191, 15023, false}, {20208, 15431, false}, {20215, 16020, false}, {20217, 16094, false},
    {20224, 16128, false}, {20266, 16654, false}, {20275, 16559, false}, {20323, 16967, false}, {20346, 17982, false},
    {20377, 19410, false}, {20383, 19744, true},  {20408, 20023, false}, {20410, 20002, false}, {20411, 20009, false},
    {20412, 20016, false}, {20421, 21606, false}, {20462, 22613, false}, {20468, 22765, false}, {20520, 1362, false},
    {20579, 24520, false}, {20745, 27017, true},  {20775, 27505, false}, {20793, 27941, false}, {20796, 28045, false},
    {20277, 16573, false}, {20782, 27635, false},
};

const TableCommand* FindTableCommand(int id) {
  for (const TableCommand& command : kTableCommands)
    if (command.command == id) return &command;
  return nullptr;
}

}  // namespace

CFichiersDocTemplate* CTralonApp::GetFichiersTemplate() {
  if (!m_fichiersTemplate && m_mainFrame) {
    // Every table's default view is its list.
    m_fichiersTemplate = new CFichiersDocTemplate(CFichiersDocTemplate::IDR_FICHES, m_mainFrame->GetMdiArea(),
                                                  [this](uint32_t id) { return AllocEData(id); },
                                                  [] { return new CBrowseViewTralon; });
    m_docManager->AddDocTemplate(m_fichiersTemplate);
    // The tables that have a record window of their own.
    // The article and family windows change the weight unit under the
    // exclusive use of the database; the price update window shows the
    // prices converted to the new unit; the family windows carry their
    // changes to the members through the update dialogs.
    const auto exclusif = [this](bool on) { return GetDicoLoader() && GetDicoLoader()->SetDBExclusive(on, false); };
    CConversionUnitePoids::SetFenetre([this](std::unique_ptr<CPreparationMAJTarifs> preparation) {
      if (m_mainFrame) CMAJTarifsView::Ouvrir(std::move(preparation), m_mainFrame->GetMdiArea());
    });
    InstallModifParams();
    InstallPhoneButtonAction();
    CBrowseViewTralon::RegisterRecordView(dict::Article::kTableId, [exclusif] {
      auto* view = new CArticleView;
      view->SetStatistiquesPropres(std::make_unique<CStatistiquesArticle>());
      view->SetExclusif(exclusif);
      return view;
    });
    CBrowseViewTralon::RegisterRecordView(dict::Depot::kTableId,
                                          [this] { return new CDepotView([this] { MAJQuantitesArticles(*this); }); });
    CBrowseViewTralon::RegisterRecordView(dict::Devises::kTableId, [] { return new CDevisesView; });
    CBrowseViewTralon::RegisterRecordView(dict::Banque::kTableId, [] { return new CBanqueView; });
    CBrowseViewTralon::RegisterRecordView(dict::ModeRegl::kTableId, [] { return new CModeReglView; });
    CBrowseViewTralon::RegisterRecordView(dict::Fourn::kTableId, [] { return new CFournView; });
    // The register program has a salesperson window of its own.
    if (!IsFrontOffice())
      CBrowseViewTralon::RegisterRecordView(dict::Representant::kTableId, [] { return new CRepresentantView; });
    CBrowseViewTralon::RegisterRecordView(dict::Pays::kTableId, [] { return new CPaysView; });
    CBrowseViewTralon::RegisterRecordView(dict::Unite::kTableId, [] { return new CUniteView; });
    CBrowseViewTralon::RegisterRecordView(dict::FraisPort::kTableId, [] { return new CFraisPortView; });
    CBrowseViewTralon::RegisterRecordView(dict::Remise::kTableId, [] { return new CRemisesView; });
    CBrowseViewTralon::RegisterRecordView(dict::GrilleTarifs::kTableId, [] { return new CGrilleTarifsView; });
    CBrowseViewTralon::RegisterRecordView(dict::Promo::kTableId, [] { return new CPromoView; });
    for (uint32_t axe : {dict::Gamme1::kTableId, dict::Gamme2::kTableId, dict::Gamme3::kTableId})
      CBrowseViewTralon::RegisterRecordView(axe, [] { return new CGammeView; });
    CBrowseViewTralon::RegisterRecordView(dict::CondLiv::kTableId, [] { return new CCondLivView; });
    CBrowseViewTralon::RegisterRecordView(dict::CouponSupp::kTableId, [] { return new CCouponSuppView; });
    CBrowseViewTralon::RegisterRecordView(dict::AbtDesc::kTableId, [] { return new CAbtDescView; });
    CBrowseViewTralon::RegisterRecordView(dict::Affaire::kTableId, [] { return new CAffaireView; });
    CBrowseViewTralon::RegisterRecordView(dict::Collection::kTableId, [] { return new CCollectionView; });
    CBrowseViewTralon::RegisterRecordView(dict::ArbreRepartition::kTableId, [] { return new CArbreView; });
    CBrowseViewTralon::RegisterRecordView(dict::ArtMaster::kTableId, [] { return new CArtMasterView; });
    CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdHistory, dict::Article::kTableId,
                                            [] { return new CConsultMvtView; });
    CBrowseViewTralon::RegisterConsultation(kHistoriqueCommandes, dict::Article::kTableId,
                                            [] { return new CConsultCmdeView; });
    CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdHistory, dict::Client::kTableId,
                                            [] { return new CHistoriqueView; });
    // The periodic-invoicing schedule of the highlighted customer or
    // customer family.
    CBrowseViewTralon::RegisterConsultation(kFacturesPeriodiquesClient, dict::Client::kTableId,
                                            [] { return new CFacturesPeriodiquesView; });
    CBrowseViewTralon::RegisterConsultation(kFacturesPeriodiquesFamille, dict::FamCli::kTableId,
                                            [] { return new CFacturesPeriodiquesView; });
    // A customer history left open with the customer list opens with it.
    CBrowseViewTralon::RegisterCompanionView<CHistoriqueView>(dict::Client::kTableId, CHistoriqueView::IDD);
    // The purchase history of the highlighted supplier.
    CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdHistory, dict::Fourn::kTableId,
                                            [] { return new CHistoriqueFourn; });
    CBrowseViewTralon::RegisterCompanionView<CHistoriqueFourn>(dict::Fourn::kTableId, CHistoriqueFourn::IDD);
    for (uint32_t table : {dict::Client::kTableId, dict::Fourn::kTableId})
      CBrowseViewTralon::RegisterConsultation(CBrowseGridMethodTralon::kCmdComptaConsult, table,
                                              [] { return new CConsulteCptaView; });
    // The model family of a document type and tax mode, which the print
    // model pages of customers and customer families offer.
    const auto familleModeles = [](int type, bool ttc) {
      SModelChoice choice;
      const ModelChoiceResolver resolver = GetModelChoiceResolver();
      return resolver && resolver(type, ttc, choice) ? choice.family : Chaine();
    };
    CBrowseViewTralon::RegisterRecordView(dict::Client::kTableId, [this, familleModeles] {
      auto* view = new CClientView(std::make_unique<CObjLibModels>(GetObjLib()), familleModeles);
      view->SetStatistiquesPropres(std::make_unique<CStatistiquesClient>());
      return view;
    });
    CBrowseViewTralon::RegisterRecordView(dict::Famille::kTableId, [exclusif] {
      return new CFamilleView(exclusif);
    });
    CBrowseViewTralon::RegisterRecordView(dict::FamCli::kTableId, [this, familleModeles] {
      auto* view = new CFamCliView;
      view->SetStatistiquesPropres(std::make_unique<CStatistiquesFamille>(true));
      view->SetModeles(std::make_unique<CObjLibModels>(GetObjLib()), familleModeles);
      return view;
    });
    CBrowseViewTralon::RegisterRecordView(dict::FamilleFourn::kTableId, [] {
      auto* view = new CFamilleFournView;
      view->SetStatistiquesPropres(std::make_unique<CStatistiquesFamille>(false));
      return view;
    });
    CBrowseViewTralon::RegisterRecordView(dict::Villes::kTableId, [] { return new CCPView; });
    CBrowseViewTralon::RegisterRecordView(dict::Depart::kTableId, [] { return new CDepartView; });
    CBrowseViewTralon::RegisterRecordView(dict::DEEE::kTableId, [] { return new CDEEEView; });
    CBrowseViewTralon::RegisterRecordView(dict::EcoMobilier::kTableId, [] { return new CEcoMobilierView; });
    CBrowseViewTralon::RegisterRecordView(dict::BaremeEcoMobilier::kTableId, [] { return new CBaremeEcoMobilierView; });
    CBrowseViewTralon::RegisterRecordView(dict::Fidelite::kTableId, [] { return new CFideliteView; });
    CBrowseViewTralon::RegisterRecordView(dict::Adresses::kTableId, [] { return new CAdresseView; });
    CBrowseViewTralon::RegisterRecordView(dict::Contacts::kTableId, [] { return new CContactView; });
    // The small reference tables; the register program carries the offer
    // natures (and the countries above).
    CBrowseViewTralon::RegisterRecordView(dict::Localisation::kTableId, [] { return new CLocalisationView; });
    CBrowseViewTralon::RegisterRecordView(dict::NAF::kTableId, [] { return new CNAFView; });
    CBrowseViewTralon::RegisterRecordView(dict::CNC8::kTableId, [] { return new CNC8View; });
    CBrowseViewTralon::RegisterRecordView(dict::NatTrans::kTableId, [] { return new CNatureTransactionView; });
    CBrowseViewTralon::RegisterRecordView(dict::ModeTransport::kTableId, [] { return new CModeTransportView; });
    CBrowseViewTralon::RegisterRecordView(dict::NaturesOffres::kTableId, [] { return new CNaturesOffresView; });
    CBrowseViewTralon::RegisterRecordView(dict::Textes::kTableId, [] { return new CTextesStdView; });
    CBrowseViewTralon::RegisterRecordView(dict::TypeMvtCaisse::kTableId, [] { return new CTypeMvtCaisseView; });
    // The commands a list hands on run once the list's own is over.
    CBrowseViewTralon::SetApplicationCommand([this](int id) {
      QTimer::singleShot(0, m_mainFrame.get(), [this, id] {
        if (IsDossierOpen()) ExecuteCommand(id);
      });
    });
    // The representatives' list copies commission formulas.
    CBrowseViewTralon::SetFormulaCopy([](const std::vector<long>& positions, QWidget* list) {
      CRecopieFormuleDlg::RecopierListe(positions, list);
    });
    // The customer a list hands to the next new document.
    CBrowseViewTralon::SetPendingCustomer(
        [this](std::vector<uint8_t> record) { m_preselectedCustomer = std::move(record); });
  }
  return m_fichiersTemplate;
}

CFichiersDoc* CTralonApp::OpenTableWindow(uint32_t id) {
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  const DDicoBase* item = dico ? dico->GetItem(id) : nullptr;
  CFichiersDocTemplate* docTemplate = GetFichiersTemplate();
  if (!item || item->GetKind() != DDicoBase::kindTable || !docTemplate) return nullptr;
  // One list per table: an open one comes to the front.
  for (const auto& document : docTemplate->GetDocuments())
    if (!document->IsFiche() && document->GetTable() && document->GetTable()->GetRubric() &&
        document->GetTable()->GetRubric()->GetAccelerator() == id && !document->GetViews().empty())
      if (auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(document->GetViews().front()->parentWidget())) {
        if (frame->isMinimized()) frame->showNormal();
        docTemplate->ActivateFrame(frame);
        return document.get();
      }
  return docTemplate->OpenDocumentFile(item->GetDDFName());
}

bool CTralonApp::IsTableCommand(int id) { return FindTableCommand(id) != nullptr; }

bool CTralonApp::RunTableCommand(int id) {
  const TableCommand* command = FindTableCommand(id);
  if (!command || !IsDossierOpen()) return false;
  if (command->setupCheck && !CheckDossierSetup()) return true;
  // The contacts and addresses lists show those of the customers, or of the
  // suppliers.
  if (command->table == dict::Contacts::kTableId || command->table == dict::Adresses::kTableId)
    m_contactsListKind = id == kContactsFournisseurs ? 2 : 0;
  if (m_targets->openTable) {
    m_targets->openTable(command->table);
    return true;
  }
  CFichiersDoc* list = OpenTableWindow(command->table);
  // The contacts list shows those of the kind of party asked.
  if (list && command->table == dict::Contacts::kTableId && !list->GetViews().empty())
    if (auto* view = dynamic_cast<CBrowseView*>(list->GetViews().front()); view && view->GetMethod())
      if (QComboBox* kinds = view->GetMethod()->GetAnotherCombo())
        if (const int index = kinds->findData(m_contactsListKind); index >= 0) kinds->setCurrentIndex(index);
  return true;
}
