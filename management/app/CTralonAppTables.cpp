// The table factory of the application and the link to the accounting
// dossier of the company.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/app/CTralonApp.h"
#include "management/app/CUnite.h"
#include "business/company/CConnexions.h"
#include "business/company/CHistUser.h"
#include "business/company/CIDCaisse.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CBanque.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "business/parties/CStatut.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/AbtHisto.h"
#include "dict/AbtUsage.h"
#include "dict/AbtUsageLigne.h"
#include "dict/Adresses.h"
#include "dict/AdressesTemp.h"
#include "dict/Affaire.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtDepot.h"
#include "dict/ArtFourn.h"
#include "dict/ArtMaster.h"
#include "dict/ArtReappro.h"
#include "dict/Article.h"
#include "dict/Avoirs.h"
#include "dict/Banque.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/BonAchats.h"
#include "dict/CNC8.h"
#include "dict/CalendarEvents.h"
#include "dict/CalendarIndexes.h"
#include "dict/CalendarReccurencePatterns.h"
#include "dict/Client.h"
#include "dict/Codejal.h"
#include "dict/Collection.h"
#include "dict/CombiGammes.h"
#include "dict/Composant.h"
#include "dict/Compte.h"
#include "dict/CondLiv.h"
#include "dict/Connexions.h"
#include "dict/Contacts.h"
#include "dict/CouponArtFam.h"
#include "dict/CouponSupp.h"
#include "dict/Cumul.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/Depot.h"
#include "dict/DeptCom.h"
#include "dict/DescArt.h"
#include "dict/DetailsEtatDevis.h"
#include "dict/Devises.h"
#include "dict/Dossier.h"
#include "dict/EDEB.h"
#include "dict/EchLink.h"
#include "dict/EcoMobilier.h"
#include "dict/Ecriture.h"
#include "dict/EtatAffaire.h"
#include "dict/EventLog.h"
#include "dict/FPeriode.h"
#include "dict/FactPeriode.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fidelite.h"
#include "dict/Formule.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/GEcheance.h"
#include "dict/GTArtFam.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/GrilleTarifs.h"
#include "dict/Grilles.h"
#include "dict/HistAction.h"
#include "dict/HistDev.h"
#include "dict/HistReportCFClient.h"
#include "dict/HistUser.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/IDCaisse.h"
#include "dict/Images.h"
#include "dict/Infos.h"
#include "dict/JlEnvoiOxatis.h"
#include "dict/LDEB.h"
#include "dict/LiensPieces.h"
#include "dict/LigDesc.h"
#include "dict/LigGrilles.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Localisation.h"
#include "dict/Memos.h"
#include "dict/ModeRegl.h"
#include "dict/ModeTransport.h"
#include "dict/MvtCaisse.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/Objet.h"
#include "dict/Paiement.h"
#include "dict/Pays.h"
#include "dict/Piece.h"
#include "dict/PieceTxt.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Raccourcis.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/ReservArt.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatArt2.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "dict/Statut.h"
#include "dict/Strat.h"
#include "dict/TableauBord.h"
#include "dict/Textes.h"
#include "dict/TypeMvtCaisse.h"
#include "dict/Unite.h"
#include "dict/Villes.h"

namespace {

// Marks of the factory's tables.
enum : uint8_t {
  kAccounting = 1,  // its class only while the accounting dossier is linked
  kReadBlobs = 2,   // its blob fields are read with each record
};

struct FactoryEntry {
  uint32_t id;
  uint8_t marks;
  std::unique_ptr<GDataTable> (*make)();  // null: no class of its own yet
};

template <class T>
std::unique_ptr<GDataTable> Make() {
  return std::make_unique<T>();
}

// Every table with rules of its own, sorted by dictionary id. The tables
// whose classes come with their subsystems are listed with their marks and
// yield a plain GDataTable until then. Those given by number have no
// dictionary source yet.
constexpr FactoryEntry kFactory[] = {
    {dict::ArtDepot::kTableId, 0, nullptr},
    {dict::ArtFourn::kTableId, 0, nullptr},
    {dict::Article::kTableId, 0, nullptr},
    {dict::Banque::kTableId, 0, Make<CBanque>},
    {dict::Client::kTableId, 0, Make<CClient>},
    {dict::Composant::kTableId, 0, nullptr},
    {dict::CondLiv::kTableId, 0, nullptr},
    {dict::Depart::kTableId, 0, nullptr},
    {dict::Depot::kTableId, 0, nullptr},
    {dict::Famille::kTableId, 0, nullptr},
    {dict::Formule::kTableId, 0, nullptr},
    {dict::Fourn::kTableId, 0, Make<CFourn>},
    {dict::FraisPort::kTableId, 0, nullptr},
    {dict::Societe::kTableId, 0, nullptr},
    {dict::GEcheance::kTableId, 0, nullptr},
    {dict::Ligne::kTableId, 0, nullptr},
    {dict::Localisation::kTableId, 0, nullptr},
    {dict::Memos::kTableId, 0, nullptr},
    {dict::ModeRegl::kTableId, 0, nullptr},
    {dict::Paiement::kTableId, 0, nullptr},
    {dict::Pays::kTableId, 0, nullptr},
    {dict::Piece::kTableId, 0, nullptr},
    {dict::Remise::kTableId, 0, nullptr},
    {dict::Representant::kTableId, 0, nullptr},
    {dict::Unite::kTableId, 0, Make<CUnite>},
    {dict::Villes::kTableId, 0, nullptr},
    {dict::StatArt::kTableId, 0, nullptr},
    {dict::StatCli::kTableId, 0, nullptr},
    {dict::Infos::kTableId, 0, nullptr},
    {dict::FamCli::kTableId, 0, Make<CFamCli>},
    {dict::Devises::kTableId, 0, nullptr},
    {dict::StatFrn::kTableId, 0, nullptr},
    {dict::Textes::kTableId, kReadBlobs, nullptr},
    {dict::Images::kTableId, kReadBlobs, nullptr},
    {dict::PieceTxt::kTableId, 0, nullptr},
    {dict::FPeriode::kTableId, 0, Make<CFPeriode>},
    {dict::EDEB::kTableId, 0, nullptr},
    {dict::LDEB::kTableId, 0, nullptr},
    {dict::ModeTransport::kTableId, 0, nullptr},
    {dict::NatTrans::kTableId, 0, nullptr},
    {dict::TableauBord::kTableId, 0, nullptr},
    {dict::Grilles::kTableId, kAccounting, nullptr},
    {10033, kAccounting, nullptr},
    {dict::FamilleFourn::kTableId, 0, nullptr},
    {dict::LigGrilles::kTableId, kAccounting, nullptr},
    {dict::EchLink::kTableId, 0, nullptr},
    {dict::LigneComp::kTableId, 0, nullptr},
    {dict::StatFamArt::kTableId, 0, nullptr},
    {dict::StatFamCli::kTableId, 0, nullptr},
    {dict::StatFamFrn::kTableId, 0, nullptr},
    {dict::Compte::kTableId, kAccounting, nullptr},
    {dict::Cumul::kTableId, 0, nullptr},
    {dict::Codejal::kTableId, kAccounting, nullptr},
    {dict::Dossier::kTableId, 0, nullptr},
    {13763, 0, nullptr},
    {dict::DeptCom::kTableId, 0, nullptr},
    {dict::NAF::kTableId, 0, nullptr},
    {dict::DescArt::kTableId, 0, nullptr},
    {dict::Connexions::kTableId, 0, Make<CConnexions>},
    {dict::HistUser::kTableId, 0, Make<CHistUser>},
    {dict::HistDev::kTableId, 0, nullptr},
    {dict::JlEnvoiOxatis::kTableId, 0, nullptr},
    {dict::Contacts::kTableId, 0, Make<CContacts>},
    {dict::Promo::kTableId, 0, nullptr},
    {dict::PromItem::kTableId, 0, nullptr},
    {dict::LigDesc::kTableId, 0, nullptr},
    {dict::CalendarEvents::kTableId, 0, nullptr},
    {dict::CNC8::kTableId, 0, nullptr},
    {dict::Statut::kTableId, 0, Make<CStatut>},
    {dict::Strat::kTableId, 0, nullptr},
    {dict::Affaire::kTableId, 0, nullptr},
    {dict::HistAction::kTableId, 0, nullptr},
    {dict::EtatAffaire::kTableId, 0, nullptr},
    {dict::Objet::kTableId, 0, nullptr},
    {dict::Ecriture::kTableId, kAccounting, nullptr},
    {dict::Raccourcis::kTableId, 0, nullptr},
    {dict::TypeMvtCaisse::kTableId, 0, nullptr},
    {dict::Fidelite::kTableId, 0, nullptr},
    {dict::FactPeriode::kTableId, 0, Make<CFactPeriode>},
    {dict::GrilleTarifs::kTableId, 0, nullptr},
    {dict::GTArtFam::kTableId, 0, nullptr},
    {dict::MvtCaisse::kTableId, 0, nullptr},
    {dict::IDCaisse::kTableId, 0, Make<CIDCaisse>},
    {dict::BonAchats::kTableId, 0, Make<CBonAchats>},
    {dict::Avoirs::kTableId, 0, Make<CAvoirs>},
    {dict::NaturesOffres::kTableId, 0, nullptr},
    {dict::HistReportCFClient::kTableId, 0, nullptr},
    {dict::ArtMaster::kTableId, 0, nullptr},
    {dict::Gamme1::kTableId, 0, nullptr},
    {dict::Gamme2::kTableId, 0, nullptr},
    {dict::Gamme3::kTableId, 0, nullptr},
    {dict::Collection::kTableId, 0, nullptr},
    {dict::StatCollection::kTableId, 0, nullptr},
    {dict::CombiGammes::kTableId, 0, nullptr},
    {dict::ArbreRepartition::kTableId, 0, nullptr},
    {dict::StatArtMaster::kTableId, 0, nullptr},
    {dict::DEEE::kTableId, 0, nullptr},
    {dict::Adresses::kTableId, 0, Make<CAdresses>},
    {dict::AdressesTemp::kTableId, 0, nullptr},
    {23213, 0, nullptr},
    {dict::CalendarReccurencePatterns::kTableId, 0, nullptr},
    {dict::EventLog::kTableId, 0, nullptr},
    {dict::CalendarIndexes::kTableId, 0, nullptr},
    {dict::LiensPieces::kTableId, 0, nullptr},
    {dict::DetailsEtatDevis::kTableId, 0, nullptr},
    {dict::StatArt2::kTableId, 0, nullptr},
    {dict::ArtReappro::kTableId, 0, nullptr},
    {dict::AbtDesc::kTableId, 0, nullptr},
    {dict::AbtDescLigne::kTableId, 0, nullptr},
    {dict::AbtUsage::kTableId, 0, nullptr},
    {dict::AbtUsageLigne::kTableId, 0, nullptr},
    {dict::AbtHisto::kTableId, 0, nullptr},
    {dict::ReservArt::kTableId, 0, nullptr},
    {dict::CouponSupp::kTableId, 0, nullptr},
    {dict::CouponArtFam::kTableId, 0, nullptr},
    {dict::EcoMobilier::kTableId, 0, nullptr},
    {dict::BaremeEcoMobilier::kTableId, 0, nullptr},
    {dict::HistoTransfertsCompta::kTableId, 0, nullptr},
};
static_assert(std::is_sorted(std::begin(kFactory), std::end(kFactory),
                             [](const FactoryEntry& a, const FactoryEntry& b) { return a.id < b.id; }));

// The accounting dossier's tables, in the order they are checked.
constexpr uint32_t kAccountingTables[] = {dict::Compte::kTableId,  dict::Codejal::kTableId, 13763,
                                          dict::Ecriture::kTableId, dict::Dossier::kTableId, dict::Cumul::kTableId,
                                          dict::Grilles::kTableId,  10033,                   dict::LigGrilles::kTableId};

// The accounting software's dossiers, newest first.
const char* const kAccountingSoftware[] = {"Veduva", "RizoreZ"};
// "The accounting dossier %1 does not match: table %2."
constexpr unsigned kAccountingMismatch = 61240;

}  // namespace

std::unique_ptr<GDataTable> CTralonApp::AllocEData(uint32_t id) {
  if (id == 0) return nullptr;
  const FactoryEntry* entry = std::lower_bound(std::begin(kFactory), std::end(kFactory), id,
                                               [](const FactoryEntry& e, uint32_t value) { return e.id < value; });
  std::unique_ptr<GDataTable> table;
  if (entry != std::end(kFactory) && entry->id == id && entry->make &&
      (!(entry->marks & kAccounting) || m_accountingLink != 0))
    table = entry->make();
  if (!table) table = std::make_unique<GDataTable>(static_cast<int>(id));
  if (entry != std::end(kFactory) && entry->id == id && (entry->marks & kReadBlobs)) table->ReadBlobs(true);
  return table;
}

void CTralonApp::LinkAccountingDossier() {
  // The company record names its accounting dossier by identity; the list
  // of the accounting software's dossiers that would give its folder
  // (LinkAccountingFolder) does not exist on this machine, so the link
  // stays off.
  m_accountingLink = 0;
}

bool CTralonApp::LinkAccountingFolder(const EFolder& folder) {
  m_accountingLink = 0;
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || !schema->IsOpen()) return false;
  Chaine data;
  bool found = false;
  for (const char* software : kAccountingSoftware) {
    const int last = folder.GetLastExercice(software);
    if (last >= 0 && folder.GetExerciceDirPath(software, last, data)) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  schema->InsertPath(data, true);
  for (uint32_t id : kAccountingTables) {
    if (CheckAccountingTable(id)) continue;
    Chaine text;
    text.LoadString(kAccountingMismatch);
    Chaine table = std::to_string(id).c_str();
    if (DRubricTable* rubric = schema->GetRubric(static_cast<int>(id))) table = rubric->GetName();
    text.Replace("%1", folder.GetPath());
    text.Replace("%2", table);
    EAppServices::ShowTaskMessage(nullptr, text, kTaskButtonOk, Chaine(), kTaskIconWarning, 0);
    return false;
  }
  m_accountingLink = 1;
  return true;
}

bool CTralonApp::CheckAccountingTable(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DRubricTable* rubric = schema ? schema->GetRubric(static_cast<int>(id)) : nullptr;
  if (!rubric) return true;  // nothing to check
  for (const Chaine& folder : schema->GetDataPaths()) {
    const Chaine path = CombinePath(folder, ESchema::kDatabaseFile);
    if (!path.FileExists()) continue;
    std::unique_ptr<ESqliteDatabase> database = ESqliteDatabase::Open(path);
    if (!database || !database->TableExists(rubric->GetFileName())) continue;
    std::unique_ptr<EDbTable> table = database->OpenTable(rubric->GetFileName(), {}, false);
    const int length = table ? table->GetRecordLength() : -1;
    return length == 0 || length == rubric->GetRecordSize();
  }
  return false;
}

std::unique_ptr<GDataTable> CTralonApp::OpenAccountingTable(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DRubricTable* rubric = schema ? schema->GetRubric(static_cast<int>(id)) : nullptr;
  if (!rubric || m_accountingLink == 0) return nullptr;
  for (const Chaine& folder : schema->GetDataPaths()) {
    const Chaine path = CombinePath(folder, ESchema::kDatabaseFile);
    if (!path.FileExists()) continue;
    auto table = std::make_unique<GDataTable>(rubric, path, 0, false);
    if (table->IsError() == 0) return table;
  }
  return nullptr;
}
