// The table factory of the application and the link to the accounting
// dossier of the company.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/EDbEngine.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "management/app/AccountingFolders.h"
#include "management/app/CTralonApp.h"
#include "business/company/CUnite.h"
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
#include "dict/Postes.h"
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
};

// Every table with rules of its own, sorted by dictionary id. Each class
// registers itself for its id where it is defined (TRALON_TABLE_CLASS); an
// id whose class has not registered yields a plain GDataTable. Those given
// by number have no dictionary source yet.
constexpr FactoryEntry kFactory[] = {
    {dict::ArtDepot::kTableId, 0},
    {dict::ArtFourn::kTableId, 0},
    {dict::Article::kTableId, 0},
    {dict::Banque::kTableId, 0},
    {dict::Client::kTableId, 0},
    {dict::Composant::kTableId, 0},
    {dict::CondLiv::kTableId, 0},
    {dict::Depart::kTableId, 0},
    {dict::Depot::kTableId, 0},
    {dict::Famille::kTableId, 0},
    {dict::Formule::kTableId, 0},
    {dict::Fourn::kTableId, 0},
    {dict::FraisPort::kTableId, 0},
    {dict::Societe::kTableId, 0},
    {dict::GEcheance::kTableId, 0},
    {dict::Ligne::kTableId, 0},
    {dict::Localisation::kTableId, 0},
    {dict::Memos::kTableId, 0},
    {dict::ModeRegl::kTableId, 0},
    {dict::Paiement::kTableId, 0},
    {dict::Pays::kTableId, 0},
    {dict::Piece::kTableId, 0},
    {dict::Remise::kTableId, 0},
    {dict::Representant::kTableId, 0},
    {dict::Unite::kTableId, 0},
    {dict::Villes::kTableId, 0},
    {dict::StatArt::kTableId, 0},
    {dict::StatCli::kTableId, 0},
    {dict::Infos::kTableId, 0},
    {dict::FamCli::kTableId, 0},
    {dict::Devises::kTableId, 0},
    {dict::StatFrn::kTableId, 0},
    {dict::Textes::kTableId, kReadBlobs},
    {dict::Images::kTableId, kReadBlobs},
    {dict::PieceTxt::kTableId, 0},
    {dict::FPeriode::kTableId, 0},
    {dict::EDEB::kTableId, 0},
    {dict::LDEB::kTableId, 0},
    {dict::ModeTransport::kTableId, 0},
    {dict::NatTrans::kTableId, 0},
    {dict::TableauBord::kTableId, 0},
    {dict::Grilles::kTableId, kAccounting},
    {dict::Postes::kTableId, kAccounting},
    {dict::FamilleFourn::kTableId, 0},
    {dict::LigGrilles::kTableId, kAccounting},
    {dict::EchLink::kTableId, 0},
    {dict::LigneComp::kTableId, 0},
    {dict::StatFamArt::kTableId, 0},
    {dict::StatFamCli::kTableId, 0},
    {dict::StatFamFrn::kTableId, 0},
    {dict::Compte::kTableId, kAccounting},
    {dict::Cumul::kTableId, 0},
    {dict::Codejal::kTableId, kAccounting},
    {dict::Dossier::kTableId, 0},
    {13763, 0},
    {dict::DeptCom::kTableId, 0},
    {dict::NAF::kTableId, 0},
    {dict::DescArt::kTableId, 0},
    {dict::Connexions::kTableId, 0},
    {dict::HistUser::kTableId, 0},
    {dict::HistDev::kTableId, 0},
    {dict::JlEnvoiOxatis::kTableId, 0},
    {dict::Contacts::kTableId, 0},
    {dict::Promo::kTableId, 0},
    {dict::PromItem::kTableId, 0},
    {dict::LigDesc::kTableId, 0},
    {dict::CalendarEvents::kTableId, 0},
    {dict::CNC8::kTableId, 0},
    {dict::Statut::kTableId, 0},
    {dict::Strat::kTableId, 0},
    {dict::Affaire::kTableId, 0},
    {dict::HistAction::kTableId, 0},
    {dict::EtatAffaire::kTableId, 0},
    {dict::Objet::kTableId, 0},
    {dict::Ecriture::kTableId, kAccounting},
    {dict::Raccourcis::kTableId, 0},
    {dict::TypeMvtCaisse::kTableId, 0},
    {dict::Fidelite::kTableId, 0},
    {dict::FactPeriode::kTableId, 0},
    {dict::GrilleTarifs::kTableId, 0},
    {dict::GTArtFam::kTableId, 0},
    {dict::MvtCaisse::kTableId, 0},
    {dict::IDCaisse::kTableId, 0},
    {dict::BonAchats::kTableId, 0},
    {dict::Avoirs::kTableId, 0},
    {dict::NaturesOffres::kTableId, 0},
    {dict::HistReportCFClient::kTableId, 0},
    {dict::ArtMaster::kTableId, 0},
    {dict::Gamme1::kTableId, 0},
    {dict::Gamme2::kTableId, 0},
    {dict::Gamme3::kTableId, 0},
    {dict::Collection::kTableId, 0},
    {dict::StatCollection::kTableId, 0},
    {dict::CombiGammes::kTableId, 0},
    {dict::ArbreRepartition::kTableId, 0},
    {dict::StatArtMaster::kTableId, 0},
    {dict::DEEE::kTableId, 0},
    {dict::Adresses::kTableId, 0},
    {dict::AdressesTemp::kTableId, 0},
    {23213, 0},
    {dict::CalendarReccurencePatterns::kTableId, 0},
    {dict::EventLog::kTableId, 0},
    {dict::CalendarIndexes::kTableId, 0},
    {dict::LiensPieces::kTableId, 0},
    {dict::DetailsEtatDevis::kTableId, 0},
    {dict::StatArt2::kTableId, 0},
    {dict::ArtReappro::kTableId, 0},
    {dict::AbtDesc::kTableId, 0},
    {dict::AbtDescLigne::kTableId, 0},
    {dict::AbtUsage::kTableId, 0},
    {dict::AbtUsageLigne::kTableId, 0},
    {dict::AbtHisto::kTableId, 0},
    {dict::ReservArt::kTableId, 0},
    {dict::CouponSupp::kTableId, 0},
    {dict::CouponArtFam::kTableId, 0},
    {dict::EcoMobilier::kTableId, 0},
    {dict::BaremeEcoMobilier::kTableId, 0},
    {dict::HistoTransfertsCompta::kTableId, 0},
};
static_assert(std::is_sorted(std::begin(kFactory), std::end(kFactory),
                             [](const FactoryEntry& a, const FactoryEntry& b) { return a.id < b.id; }));

// The accounting dossier's tables, in the order they are checked.
constexpr uint32_t kAccountingTables[] = {dict::Compte::kTableId,  dict::Codejal::kTableId, 13763,
                                          dict::Ecriture::kTableId, dict::Dossier::kTableId, dict::Cumul::kTableId,
                                          dict::Grilles::kTableId,  dict::Postes::kTableId,   dict::LigGrilles::kTableId};

// The accounting software's dossiers, newest first.
const char* const kAccountingSoftware[] = {"Veduva", "RizoreZ"};
// "The accounting dossier %1 does not match: table %2."
constexpr unsigned kAccountingMismatch = 61240;

}  // namespace

TRALON_TABLE_CLASS_ID(CUnite, CUnite::kDicoId);

std::unique_ptr<GDataTable> CTralonApp::AllocEData(uint32_t id) {
  if (id == 0) return nullptr;
  const FactoryEntry* entry = std::lower_bound(std::begin(kFactory), std::end(kFactory), id,
                                               [](const FactoryEntry& e, uint32_t value) { return e.id < value; });
  std::unique_ptr<GDataTable> table;
  if (entry != std::end(kFactory) && entry->id == id && (!(entry->marks & kAccounting) || m_accountingLink != 0)) {
    if (GTableClasses::Maker make = GTableClasses::Find(id)) table = make();
  }
  if (!table) table = std::make_unique<GDataTable>(static_cast<int>(id));
  if (entry != std::end(kFactory) && entry->id == id && (entry->marks & kReadBlobs)) table->ReadBlobs(true);
  return table;
}

void CTralonApp::LinkAccountingDossier() {
  m_accountingLink = 0;
  const uint8_t* record = EAppServices::CurrentSocieteRecord();
  const uint64_t key = record ? RecordGet<uint64_t>(record, dict::Societe::CleBitDossierCompta.offset) : 0;
  if (key != 0)
    for (const Chaine& path : GetAccountingFolders()) {
      const EFolder folder(path);
      if (folder.GetZelkKey() == key) {
        LinkAccountingFolder(folder);
        return;
      }
    }
  ESchema* schema = ESchema::GetCurrent();
  if (schema && !m_accountingPath.IsEmpty()) schema->RemovePath(m_accountingPath);
  m_accountingPath = Chaine();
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
  // The dossier linked before is no longer searched.
  if (!m_accountingPath.IsEmpty() && m_accountingPath != data) schema->RemovePath(m_accountingPath);
  schema->InsertPath(data, true);
  m_accountingPath = data;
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
    if (!path.FileExists() && !ESchema::IsServerFolder(folder)) continue;
    // Through the folder's engine: a dossier on a server is read there.
    Chaine why;
    std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(folder, false, why);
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
    if (!path.FileExists() && !ESchema::IsServerFolder(folder)) continue;
    auto table = std::make_unique<GDataTable>(rubric, path, 0, false);
    if (table->IsError() == 0) return table;
  }
  return nullptr;
}
