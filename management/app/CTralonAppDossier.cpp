// The opening of a dossier's tables, its password, the messages of a
// failed opening and the one-shot upgrades of its data.
#include <QInputDialog>
#include <QMainWindow>
#include <QLineEdit>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/StringText.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "data/EFilters.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/quenti/EIniFile.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/EDicoLoader.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/InternalModeSettings.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/QuentiFiles.h"
#include "management/app/CDossierAcces.h"
#include "management/app/CTralonApp.h"

#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/company/CConnexions.h"
#include "business/company/CDevises.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CCalendarIndexes.h"
#include "business/parties/CStatut.h"
#include "dict/AbtDesc.h"
#include "dict/AbtDescLigne.h"
#include "dict/AbtHisto.h"
#include "dict/AbtUsage.h"
#include "dict/AbtUsageLigne.h"
#include "dict/Adresses.h"
#include "dict/Affaire.h"
#include "dict/AnalytiquesCompta.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtDepot.h"
#include "dict/ArtFourn.h"
#include "dict/ArtInventaire.h"
#include "dict/ArtMaster.h"
#include "dict/ArtReappro.h"
#include "dict/Article.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Avoirs.h"
#include "dict/Banque.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/BonAchats.h"
#include "dict/CNC8.h"
#include "dict/CalendarEvents.h"
#include "dict/CalendarIndexes.h"
#include "dict/CalendarReccurencePatterns.h"
#include "dict/Client.h"
#include "dict/Collection.h"
#include "dict/Composant.h"
#include "dict/CondLiv.h"
#include "dict/Connexions.h"
#include "dict/Contacts.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/Depot.h"
#include "dict/DepotUser.h"
#include "dict/DeptCom.h"
#include "dict/DescArt.h"
#include "dict/Devises.h"
#include "dict/EDEB.h"
#include "dict/EchLink.h"
#include "dict/EcheancesCompta.h"
#include "dict/EcoMobilier.h"
#include "dict/EcrituresCompta.h"
#include "dict/EtatAffaire.h"
#include "dict/EventLog.h"
#include "dict/FAlerte.h"
#include "dict/FPeriode.h"
#include "dict/FactPeriode.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Fidelite.h"
#include "dict/FideliteExclureAbt.h"
#include "dict/FideliteExclureCqCadeau.h"
#include "dict/FideliteExclurePromo.h"
#include "dict/FideliteExclureRemiseLigne.h"
#include "dict/Formule.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/GEcheance.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/HistAction.h"
#include "dict/HistDev.h"
#include "dict/HistFid.h"
#include "dict/HistReportCFClient.h"
#include "dict/HistUser.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/IDCaisse.h"
#include "dict/ISVStock.h"
#include "dict/Images.h"
#include "dict/JlEnvoiCaisse.h"
#include "dict/JlEnvoiOxatis.h"
#include "dict/LDEB.h"
#include "dict/LiensPieces.h"
#include "dict/LigDesc.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Localisation.h"
#include "dict/Lock.h"
#include "dict/LockRecord.h"
#include "dict/MAJArt.h"
#include "dict/Memos.h"
#include "dict/ModeRegl.h"
#include "dict/ModeTransport.h"
#include "dict/MvtCaisse.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/NumTemp.h"
#include "dict/Objet.h"
#include "dict/Paiement.h"
#include "dict/PaiementID.h"
#include "dict/Pays.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/PieceTxt.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Raccourcis.h"
#include "dict/ReglementsCompta.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "dict/Representant.h"
#include "dict/ReservArt.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatCollection.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "dict/StatParTarif.h"
#include "dict/Statut.h"
#include "dict/Strat.h"
#include "dict/TableauBord.h"
#include "dict/Textes.h"
#include "dict/TypeMvtCaisse.h"
#include "dict/Unite.h"
#include "dict/Villes.h"
#include "management/app/TralonSchema.h"
#include "ui/CProgressBar.h"

namespace {

enum {
  kInitialisation = 5769,
  kFileNotFound = 5771,
  kCannotOpenDatabase = 4608,
  kPasswordPrompt = 64388,
  kTableNotOpened = 61241,
  kWrongDossierPassword = 61242,
  kNoDossierPassword = 61243,
  kDamagedDossierPassword = 61217,
  kLostUsers = 61218,
};

// Wrong passwords typed before an opening is refused.
constexpr int kPasswordTries = 3;

// The progress bar's share of the status bar and its range.
constexpr int kProgressPercent = 100;
constexpr int kProgressUpper = 139;

// The dossier's tables, opened in this order: in the dossier's database,
// then the temporary copies, then the common files and the saved filters.
// Those given by number have no dictionary source yet.
constexpr uint32_t kDossierTables[] = {
    dict::CalendarEvents::kTableId,
    dict::CalendarReccurencePatterns::kTableId,
    dict::CalendarIndexes::kTableId,
    dict::ArtDepot::kTableId,
    dict::ArtFourn::kTableId,
    dict::Article::kTableId,
    dict::Banque::kTableId,
    dict::EchLink::kTableId,
    dict::AbtDesc::kTableId,
    dict::AbtDescLigne::kTableId,
    dict::AbtUsage::kTableId,
    dict::AbtUsageLigne::kTableId,
    dict::AbtHisto::kTableId,
    dict::DEEE::kTableId,
    dict::EcoMobilier::kTableId,
    dict::BaremeEcoMobilier::kTableId,
    dict::RemiseGrille::kTableId,
    dict::ArtReappro::kTableId,
    dict::ArtMaster::kTableId,
    16014,
    dict::Affaire::kTableId,
    dict::Connexions::kTableId,
    dict::Collection::kTableId,
    dict::ArbreRepartition::kTableId,
    dict::EtatAffaire::kTableId,
    dict::EventLog::kTableId,
    dict::Fidelite::kTableId,
    dict::Fourn::kTableId,
    dict::FPeriode::kTableId,
    dict::HistUser::kTableId,
    dict::HistAction::kTableId,
    dict::JlEnvoiOxatis::kTableId,
    dict::LigneComp::kTableId,
    dict::Localisation::kTableId,
    dict::Objet::kTableId,
    dict::PromItem::kTableId,
    dict::Promo::kTableId,
    dict::StatFrn::kTableId,
    dict::StatFamFrn::kTableId,
    dict::Paiement::kTableId,
    dict::PaiementID::kTableId,
    dict::NAF::kTableId,
    dict::CNC8::kTableId,
    dict::EDEB::kTableId,
    dict::LDEB::kTableId,
    dict::ModeTransport::kTableId,
    dict::NatTrans::kTableId,
    dict::CondLiv::kTableId,
    dict::Client::kTableId,
    dict::Composant::kTableId,
    dict::Contacts::kTableId,
    dict::DescArt::kTableId,
    dict::Depart::kTableId,
    dict::Depot::kTableId,
    dict::DeptCom::kTableId,
    dict::Famille::kTableId,
    dict::FamCli::kTableId,
    dict::Formule::kTableId,
    dict::FraisPort::kTableId,
    dict::FactPeriode::kTableId,
    dict::GEcheance::kTableId,
    dict::GTArtFam::kTableId,
    dict::GrilleTarifs::kTableId,
    dict::Images::kTableId,
    dict::PieceTxt::kTableId,
    dict::LiensPieces::kTableId,
    dict::Ligne::kTableId,
    dict::LigDesc::kTableId,
    dict::Lock::kTableId,
    dict::LockRecord::kTableId,
    dict::Memos::kTableId,
    dict::ModeRegl::kTableId,
    dict::Pays::kTableId,
    dict::Piece::kTableId,
    dict::PieceID::kTableId,
    dict::Raccourcis::kTableId,
    2079,
    dict::Remise::kTableId,
    dict::Representant::kTableId,
    dict::StatArt::kTableId,
    dict::StatArtMaster::kTableId,
    dict::StatCli::kTableId,
    dict::StatFamArt::kTableId,
    dict::StatFamCli::kTableId,
    dict::StatCollection::kTableId,
    dict::Adresses::kTableId,
    dict::Strat::kTableId,
    dict::FAlerte::kTableId,
    dict::StatEch::kTableId,
    dict::ArtInventaire::kTableId,
    23213,
    dict::Statut::kTableId,
    dict::Strat::kTableId,
    dict::ISVStock::kTableId,
    dict::TableauBord::kTableId,
    dict::Textes::kTableId,
    dict::Avoirs::kTableId,
    dict::BonAchats::kTableId,
    dict::HistReportCFClient::kTableId,
    dict::IDCaisse::kTableId,
    dict::TypeMvtCaisse::kTableId,
    dict::MvtCaisse::kTableId,
    dict::NaturesOffres::kTableId,
    dict::JlEnvoiCaisse::kTableId,
    dict::StatParTarif::kTableId,
    dict::FideliteExclurePromo::kTableId,
    dict::FideliteExclureAbt::kTableId,
    dict::FideliteExclureRemiseLigne::kTableId,
    dict::FideliteExclureCqCadeau::kTableId,
    dict::HistFid::kTableId,
    dict::Unite::kTableId,
    dict::Villes::kTableId,
    dict::DepotUser::kTableId,
    dict::AnalytiquesCompta::kTableId,
    dict::ArticleOffertFideli::kTableId,
    dict::EcheancesCompta::kTableId,
    dict::EcrituresCompta::kTableId,
    dict::HistoTransfertsCompta::kTableId,
    dict::ReglementsCompta::kTableId,
    dict::ReservArt::kTableId,
};
constexpr uint32_t kTemporaryCopies[] = {dict::Ligne::kTableId,     dict::Piece::kTableId,    dict::Paiement::kTableId,
                                         dict::GEcheance::kTableId, dict::NumTemp::kTableId,  dict::Composant::kTableId,
                                         dict::Formule::kTableId,   dict::ArtFourn::kTableId, dict::LigneComp::kTableId,
                                         dict::MAJArt::kTableId,    dict::DeptCom::kTableId,  dict::Contacts::kTableId};
constexpr uint32_t kCommonTables[] = {dict::Devises::kTableId, dict::HistDev::kTableId};

// The company record and its upgrade markers.
constexpr int kSocieteId = dict::Societe::kTableId;
constexpr int kUpgradeCounter = dict::Societe::CompteurPalierPassage.offset;  // 16 bits, 0 to 8
constexpr int kCounterSteps = 8;

constexpr int kAlways = -1;

struct UpgradeMarker {
  int offset;     // the marker's byte in the company record
  uint8_t value;  // what it becomes
  int step;       // the step it stands for (0: none)
  enum When { afterStep, afterSuccess, beforeStep } when;
};

// The markers in the order their steps run.
const UpgradeMarker kUpgrades[] = {
    {dict::Societe::RecalculStatsArticles.offset, 1, CTralonApp::upgradeRecalculStatsArticles,
     UpgradeMarker::afterStep},
    {dict::Societe::InsererComposants.offset, 1, CTralonApp::upgradeInsererComposants, UpgradeMarker::afterSuccess},
    {dict::Societe::RelierPaiementsEcheances.offset, 1, CTralonApp::upgradeRelierPaiementsEcheances,
     UpgradeMarker::afterStep},
    {dict::Societe::ReconstruireLiensEcheancier.offset, 1, CTralonApp::upgradeReconstruireLiensEcheancier,
     UpgradeMarker::afterStep},
    {dict::Societe::PassageMarqueurPassage.offset, 1, CTralonApp::upgradeMiseANiveau81, UpgradeMarker::afterStep},
    {dict::Societe::MAJTempsAlertes.offset, 1, CTralonApp::upgradeMAJTempsAlertes, UpgradeMarker::afterStep},
    {dict::Societe::MiseANiveauV10.offset, 1, CTralonApp::upgradeMiseANiveauV10, UpgradeMarker::afterStep},
    {kAlways, 0, 0, UpgradeMarker::afterStep},  // the default customer statuses
    {dict::Societe::AppliquerStrategieStatuts.offset, 1, CTralonApp::upgradeStrategieStatutsEtDevises,
     UpgradeMarker::afterStep},
    {dict::Societe::RoundedTauxTVAMarqueur.offset, 1, CTralonApp::upgradeArrondiTauxTVA, UpgradeMarker::afterStep},
    {dict::Societe::MiseANiveauV14.offset, 1, CTralonApp::upgradeMiseANiveauV14, UpgradeMarker::afterStep},
};
const UpgradeMarker kLateUpgrades[] = {
    {dict::Societe::MiseANiveauComptesClients.offset, 2, CTralonApp::upgradeMiseANiveauComptesClients,
     UpgradeMarker::beforeStep},
    {dict::Societe::ModeGenerationNumeroCompte.offset, 2, 0, UpgradeMarker::afterStep},
};

void SayTralonAppDossier(const Chaine& text, int icon = EAppServices::kTaskIconError) {
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), icon, 0);
}

}  // namespace

bool CTralonApp::MayReadDossier(const Chaine& path) {
  CFolder folder;
  Chaine dataFolder;
  if (!folder.IsValidFolder(path, 0xFFFF)) return false;
  folder.Open(path);
  if (!folder.GetFiscalYearFolder(dataFolder, 0)) return false;
  const CDossierAcces access(path, dataFolder);
  return !access.IsDamaged() && !access.HasLostUsers() && !access.HasPassword();
}

bool CTralonApp::CheckDossierAccess(const Chaine& path, const CDossierAcces& access) {
  const auto refuse = [&](unsigned text) {
    Chaine message = Texte(text);
    message.Replace("%1", path);
    SayTralonAppDossier(message);
    m_openFailureSaid = true;
    return false;
  };
  if (access.IsDamaged()) return refuse(kDamagedDossierPassword);
  if (!m_frontOffice && access.HasLostUsers()) return refuse(kLostUsers);
  if (!access.HasPassword() || (!m_unlockedDossier.IsEmpty() && m_unlockedDossier == path)) return true;
  if (m_runMode != 0) {
    // A job never waits for an answer: the password comes with it.
    std::string password;
    bool given = false;
    const char* text = std::getenv("TRALON_DOSSIER_PASSWORD");
    const char* file = std::getenv("TRALON_DOSSIER_PASSWORD_FILE");
    if (text && *text) {
      password = text;
      given = true;
    } else if (file && *file) {
      given = ReadOwnSecret(FromNativePath(file), password);
    }
    if (!given) {
      m_nExitCode = kExitLogin;
      return refuse(kNoDossierPassword);
    }
    const bool right = access.CheckPassword(password.c_str());
    explicit_bzero(password.data(), password.size());
    if (!right) {
      m_nExitCode = kExitLogin;
      return refuse(kWrongDossierPassword);
    }
    m_unlockedDossier = path;
    return true;
  }
  // On screen the user has three tries; the prompt names the dossier and,
  // after a wrong one, says so.
  Chaine wrong = Texte(kWrongDossierPassword);
  wrong.Replace("%1", path);
  for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
    if (m_terminationRequested) return false;  // nobody is left to answer
    QInputDialog dialog(GetMainWnd());
    dialog.setObjectName("dlgDossierPassword");
    dialog.setWindowTitle(ToQString(GetAppTitle()));
    Chaine label = attempt ? wrong + "\n\n" : path + "\n\n";
    label += Texte(kPasswordPrompt);
    dialog.setLabelText(ToQString(label));
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted) {
      m_openFailureSaid = true;  // the user chose not to open it
      return false;
    }
    std::string password = dialog.textValue().toStdString();
    dialog.setTextValue(QString());
    const bool right = access.CheckPassword(password.c_str());
    explicit_bzero(password.data(), password.size());
    if (right) {
      m_unlockedDossier = path;
      return true;
    }
  }
  return refuse(kWrongDossierPassword);
}

void CTralonApp::ReportSchemaError(int code, const Chaine& dataFolder, const Chaine& reason) {
  struct Message {
    int code;
    unsigned text;
    int icon;
  };
  static const Message kMessages[] = {
      {-5, 2701, kTaskIconError},  {-6, 2702, kTaskIconError},  {-7, 2703, kTaskIconError},
      {-8, 2704, kTaskIconInformation}, {-9, 2705, kTaskIconError}, {-10, 2706, kTaskIconError},
      {-12, 2707, kTaskIconError}, {-13, 2708, kTaskIconError}, {-14, 2709, kTaskIconError},
      {-15, 2710, kTaskIconError}, {-18, 7334, kTaskIconError}};
  if (code == 0 || code == -2 || code == -3 || code == -17) return;
  if (code == dlDicoNotFound) {
    Chaine text;
    text.Format(Texte(kFileNotFound).GetString(), CombinePath(dataFolder, ESchema::kDictionaryFile).GetString());
    SayTralonAppDossier(text);
    return;
  }
  for (const Message& message : kMessages)
    if (message.code == code) {
      // Why the engine could not open it: the server's or libpq's words.
      if (code == dlDatabaseError && !reason.IsEmpty()) {
        SayTralonAppDossier(Texte(message.text) + "\n\n" + reason, message.icon);
        return;
      }
      SayTralonAppDossier(Texte(message.text), message.icon);
      return;
    }
  Chaine reference;
  reference.Format(" (référence %d)", code);
  SayTralonAppDossier(Texte(kCannotOpenDatabase) + reference);
}

bool CTralonApp::OpenTableFile(uint32_t id, CProgressBar* progress, int kind) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  const bool forCountry = item && item->IsForCurrentCountry();
  if (!item || item->GetKind() != DDicoBase::kindTable || !forCountry) {
    // Nothing to open, unless an item that is no table stands in the list.
    if (item && item->GetKind() != DDicoBase::kindTable && forCountry) return false;
    if (progress) progress->StepIt();
    return true;
  }
  auto* rubric = static_cast<DRubricTable*>(item);
  bool opened;
  if (kind == ESchema::pathTempCopy) {
    // A trial copy under a name of its own: the copies named after their
    // tables are shared by the user's programs, which must not take one
    // another's.
    const Chaine path = schema->GetPathFile(rubric, Chaine(), ESchema::pathTempFile);
    GDataTable copy(id, path.GetString(), -1, 0, false);
    opened = !path.IsEmpty() && copy.IsError() == 0;
  } else {
    // Every other table lies in the dossier's database, made when missing.
    EDbDatabase* database = schema->GetDatabase();
    const bool existed = database && database->TableExists(rubric->GetFileName());
    GDataTable table(static_cast<int>(id));
    opened = table.IsError() == 0;
    // The DEEE scales shipped with the program fill their table when it was
    // just made.
    if (opened && !existed && id == CDEEE::kTableId && !m_frontOffice) ImporterBaremesDEEE(GetModuleDirectory());
  }
  if (!opened) {
    Chaine message = Texte(kTableNotOpened);
    message.Replace("%1", rubric->GetName());
    SayTralonAppDossier(message);
    return false;
  }
  if (progress) progress->StepIt();
  return true;
}

bool CTralonApp::InitDossierTables(const EFolder&) {
  m_filters.reset();
  m_filters = std::make_unique<EFilters>();
  CProgressBar progress(Texte(kInitialisation), kProgressPercent, kProgressUpper);
  bool ok = true;
  for (uint32_t id : kDossierTables)
    if (ok) ok = OpenTableFile(id, &progress, ESchema::pathDefault);
  for (uint32_t id : kTemporaryCopies)
    if (ok) ok = OpenTableFile(id, &progress, ESchema::pathTempCopy);
  for (uint32_t id : kCommonTables)
    if (ok) ok = OpenTableFile(id, &progress, ESchema::pathCommon);
  if (ok) ok = OpenTableFile(EFilters::kDicoId, &progress, ESchema::pathFilters);
  return ok;
}

bool CTralonApp::IsUpgradeStepBuilt(int step) const {
  // The register program runs only the kind of supplier contacts and the
  // previous-year turnover.
  if (m_frontOffice) return step == upgradeMAJTypesTiersContacts || step == upgradeMAJCAN1;
  switch (step) {
    case upgradeRecalculStatsArticles:
    case upgradeInsererComposants:
    case upgradeMAJTempsAlertes:
    case upgradeMiseANiveauComptesClients:
    case upgradeMiseANiveauV14:
    case upgradeRelierPaiementsEcheances:
    case upgradeReconstruireLiensEcheancier:
    case upgradeMiseANiveau81:
    case upgradeMiseANiveauV10:
    case upgradeStrategieStatutsEtDevises:
    case upgradeCorrectionV9:
    case upgradeMAJTypesTiersContacts:
    case upgradeMAJCAN1:
    case upgradeMAJReapproMultiDepot:
    case upgradeVerifierDatesLivraison:
    case upgradeCounterFirst + 0:  // MiseANiveau1401
    case upgradeCounterFirst + 1:  // MiseANiveau1403
    case upgradeCounterFirst + 2:  // MiseAJourTickets1404
    case upgradeCounterFirst + 3:  // MAJQuantitesArticles
    case upgradeCounterFirst + 4:  // MiseAJourV16
    case upgradeCounterFirst + 5:  // ImporterBaremesEcoMobilier
    case upgradeCounterFirst + 6:  // MAJStatsClientsEcheances
    case upgradeCounterFirst + 7:  // AjouterNouveauxTauxTVA
      return true;
    default:
      return false;
  }
}

bool CTralonApp::RunUpgradeStep(int step) {
  switch (step) {
    case upgradeRecalculStatsArticles:
      RecalculStatsArticles();
      return true;
    case upgradeInsererComposants:
      return InsererComposants();
    case upgradeMAJTempsAlertes:
      MAJTempsAlertes();
      return true;
    case upgradeMiseANiveauComptesClients:
      MiseANiveauComptesClients();
      return true;
    case upgradeMiseANiveauV14:
      MiseANiveauV14();
      return true;
    case upgradeRelierPaiementsEcheances:
      RelierPaiementsEcheances();
      return true;
    case upgradeReconstruireLiensEcheancier:
      ReconstruireLiensEcheancier();
      return true;
    case upgradeMiseANiveau81:
      MiseANiveau81();
      return true;
    case upgradeMiseANiveauV10:
      MiseANiveauV10();
      return true;
    case upgradeStrategieStatutsEtDevises:
      CopierFichiersDevises();
      // The classification asks the user: once the step is committed.
      m_upgradeMessages.push_back([this] { AppliquerStrategieStatuts(); });
      return true;
    case upgradeCorrectionV9:
      CorrectionV9();
      return true;
    case upgradeMAJTypesTiersContacts:
      MAJTypesTiersContacts();
      return true;
    case upgradeMAJCAN1:
      MAJCAN1();
      return true;
    case upgradeMAJReapproMultiDepot:
      MAJReapproMultiDepot();
      return true;
    case upgradeVerifierDatesLivraison:
      VerifierDatesLivraison();
      return true;
    case upgradeCounterFirst + 0:
      MiseANiveau1401();
      return true;
    case upgradeCounterFirst + 1:
      MiseANiveau1403();
      return true;
    case upgradeCounterFirst + 2:
      MiseAJourTickets1404();
      return true;
    case upgradeCounterFirst + 3:
      MAJQuantitesArticles(*this);
      return true;
    case upgradeCounterFirst + 4:
      MiseAJourV16();
      return true;
    case upgradeCounterFirst + 5:
      return ImporterBaremesEcoMobilier(GetModuleDirectory());
    case upgradeCounterFirst + 6:
      MAJStatsClientsEcheances();
      return true;
    case upgradeCounterFirst + 7:
      AjouterNouveauxTauxTVA();
      return true;
    default:
      return false;
  }
}

bool CTralonApp::RunUpgradeInTransaction(GDataTable& company, int step,
                                         const std::function<bool(char* record, bool done)>& mark) {
  // The step and its marker in one transaction: a step stopped half-way (the
  // program ended, an error) leaves neither its changes nor its marker, and
  // runs again from its start at the next opening.
  m_upgradeMessages.clear();
  if (!company.StartTransaction()) return false;
  bool done = false;
  try {
    done = step == 0 || RunUpgradeStep(step);
  } catch (...) {
    company.AbortTransaction();
    m_upgradeMessages.clear();
    throw;
  }
  bool written = company.GetFirst(dict::Societe::Key0.number) >= 0;
  if (written && mark(static_cast<char*>(company.GetBuffer()), done)) written = company.Update() >= 0;
  if (!written) {
    company.AbortTransaction();
    m_upgradeMessages.clear();
    return false;
  }
  if (!company.CloseTransaction()) {
    m_upgradeMessages.clear();
    return false;
  }
  auto messages = std::move(m_upgradeMessages);
  m_upgradeMessages.clear();
  for (const auto& message : messages) message();
  return done;
}

void CTralonApp::RunDataUpgrades() {
  m_classificationProposee = false;
  GDataTable company(kSocieteId);
  if (company.IsError() != 0 || company.GetFirst(dict::Societe::Key0.number) < 0) return;  // no company record yet
  const auto record = [&] { return static_cast<char*>(company.GetBuffer()); };
  bool stopped = false;  // a step could not be committed: the later ones wait
  const auto run = [&](const UpgradeMarker& marker) {
    if (stopped) return;
    if (marker.offset == kAlways) return InsertDefaultStatuses();
    if (company.GetFirst(dict::Societe::Key0.number) < 0 || record()[marker.offset] != 0) return;
    // A dossier is marked upgraded only by a step that exists.
    if (marker.step != 0 && !IsUpgradeStepBuilt(marker.step)) return;
    RunUpgradeInTransaction(company, marker.step, [&](char* stored, bool done) {
      if (marker.when == UpgradeMarker::afterSuccess && !done) return false;
      stored[marker.offset] = static_cast<char>(marker.value);
      return true;
    });
    company.GetFirst(dict::Societe::Key0.number);
    if (record()[marker.offset] == 0 && marker.when != UpgradeMarker::afterSuccess) stopped = true;
  };
  for (const UpgradeMarker& marker : kUpgrades) run(marker);
  while (!stopped && company.GetFirst(dict::Societe::Key0.number) >= 0) {
    uint16_t counter = 0;
    std::memcpy(&counter, record() + kUpgradeCounter, sizeof counter);
    if (counter >= kCounterSteps || !IsUpgradeStepBuilt(upgradeCounterFirst + counter)) break;
    // A step that failed is not counted: it runs again at the next
    // opening, the later ones waiting.
    RunUpgradeInTransaction(company, upgradeCounterFirst + counter, [&](char* stored, bool done) {
      if (!done) return false;
      const uint16_t next = counter + 1;
      std::memcpy(stored + kUpgradeCounter, &next, sizeof next);
      return true;
    });
    uint16_t now = counter;
    if (company.GetFirst(dict::Societe::Key0.number) >= 0) std::memcpy(&now, record() + kUpgradeCounter, sizeof now);
    if (now == counter) stopped = true;
  }
  for (const UpgradeMarker& marker : kLateUpgrades) run(marker);
}

void CTralonApp::InsertDefaultStatuses() {
  // Those the dossier has keep their labels.
  CStatut statuses;
  if (statuses.IsError() == 0) statuses.CreerStatutsStandard();
}

bool CTralonApp::OpenSociete() {
  // A partial dictionary without the company table (a tool's) opens
  // without a company record.
  if (!ESchema::GetCurrent()->GetRubric(CSociete::kTableId)) return true;
  m_societe = std::make_unique<CSociete>();
  SetSociete(m_societe.get());
  if (m_societe->IsError() == 0 && m_societe->InitSociete() >= 0) return true;
  SetSociete(nullptr);
  m_societe.reset();
  return false;
}

bool CTralonApp::OpenDossierTables(const Chaine& path) {
  // The dossier's decimals, before anything is calculated.
  ReloadPrecisions();
  if (!OpenSociete()) return false;
  // The caches the dossier's windows and rules read.
  ESchema* const schema = ESchema::GetCurrent();
  if (schema->GetRubric(CPays::kTableId)) CPays::ChargerCache();
  if (schema->GetRubric(CDevises::kTableId)) CDevises::ChargerCache();
  if (schema->GetRubric(CDepot::kTableId)) CDepot().ChargerCache();
  // Told now rather than at the first document; the dossier opens all the
  // same.
  if (m_societe && schema->GetRubric(CDepot::kTableId)) CheckDossierSetup();
  RememberLastDossier(path);
  if (!InitDossierTables(EFolder(path))) return false;
  // Again once every table is open: the derived settings read them.
  if (m_societe && m_societe->InitSociete() < 0) return false;
  LinkAccountingDossier();
  RunDataUpgrades();
  // A step asked for by a setting: the setting is cleared once the step is
  // committed.
  const auto askedFor = [&](ERegValue setting, int step) {
    if (setting.Get(0u) == 0 || !IsUpgradeStepBuilt(step)) return;
    GDataTable company(kSocieteId);
    if (company.IsError() == 0 && company.GetFirst(dict::Societe::Key0.number) >= 0 &&
        RunUpgradeInTransaction(company, step, [](char*, bool) { return false; }))
      setting.Set(0u);
  };
  // A correction asked for on this machine runs once.
  askedFor(ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "Correction des v9"), upgradeCorrectionV9);
  // The delivery dates of lines, once: the dossier's parameter is written
  // after the step is committed (the step changes nothing run again).
  if (IsUpgradeStepBuilt(upgradeVerifierDatesLivraison)) {
    EFolder folder(path);
    EIniFile* params = folder.OpenFolderParams();
    GDataTable company(kSocieteId);
    if (params && params->GetString("Maj", "DateLiv", "0").ToInt() == 0 && company.IsError() == 0 &&
        company.GetFirst(dict::Societe::Key0.number) >= 0 &&
        RunUpgradeInTransaction(company, upgradeVerifierDatesLivraison, [](char*, bool) { return false; }))
      params->WritePrivateProfileStringA("Maj", "DateLiv", "1");
    folder.CloseFolderParams();
  }
  askedFor(ERegValue(ERegKey("Settings"), "TypeTiers Fourn"), upgradeMAJTypesTiersContacts);
  SInternalModeSettings modes;
  if (ReadInternalModeSettings(modes).internalMode)
    askedFor(ERegValue(ERegKey("Settings"), "MAJ CA N-1"), upgradeMAJCAN1);
  // The reorder quantities of the default depot, once, with their marker.
  if (m_societe && IsUpgradeStepBuilt(upgradeMAJReapproMultiDepot)) {
    GDataTable company(kSocieteId);
    if (company.IsError() == 0 && company.GetFirst(dict::Societe::Key0.number) >= 0 &&
        static_cast<const uint8_t*>(company.GetBuffer())[dict::Societe::MAJReapproMultiDepot.offset] == 0)
      RunUpgradeInTransaction(company, upgradeMAJReapproMultiDepot, [](char* stored, bool) {
        stored[dict::Societe::MAJReapproMultiDepot.offset] = 1;
        return true;
      });
  }
  // An agenda whose day index is missing (its table copied or restored
  // alone) gets it back; a failed rebuild leaves the index as it was.
  if (schema->GetRubric(CCalendarEvents::kTableId) && schema->GetRubric(CCalendarIndexes::kTableId)) {
    CCalendarEvents events;
    if (events.GetFirst() >= 0 && CCalendarIndexes().GetFirst() < 0) events.ReconstruireIndex();
  }
  // This workstation's connection; the register program counts none.
  if (!m_frontOffice && schema->GetRubric(CConnexions::kTableId)) CConnexions().Connecter();
  // The dossier the next start opens.
  ERegValue(ERegKey("Settings"), "LastDoc").Set(path);
  return true;
}
