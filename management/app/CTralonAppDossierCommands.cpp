// The commands that create, open, close or put back a whole dossier: the
// new-dossier wizard, the opening of a dossier file, the closing, and the
// reset of reference tables from the program's model data.
#include <QDate>
#include <QFileDialog>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>
#include <random>

#include "base/StringText.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "business/company/CInfos.h"
#include "business/company/CNewFileWizard.h"
#include "data/CFolder.h"
#include "data/CModelData.h"
#include "data/reorg/TralonLoader.h"
#include "data/ui/DataUiText.h"
#include "dict/CNC8.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/Infos.h"
#include "dict/NAF.h"
#include "dict/Pays.h"
#include "dict/Villes.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/EPasswordHash.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/app/DossierProblems.h"

namespace fs = std::filesystem;

namespace {

enum {
  kImpossibleTralonAppDossierCommands = 6553,
  kImportEnCours = 5850,
  kCreationImpossible = 5692,
  kConfirmer = 5654,
  kFinSupport = 61260,
  kResetRefuse = 61261,
  kResetEchoue = 61262,
  kDossierFilter = 61263,
};

// The password text the identity record of the wizard carries.
constexpr int kPassword = dict::Infos::CCryptPassword.offset;
constexpr int kPasswordSize = dict::Infos::CCryptPassword.width;

// Usage event of a new dossier.
constexpr int kEventNewDossier = -9;
// The versions a new dossier is made with.
constexpr uint16_t kVersionA = 5;
constexpr uint16_t kVersionB = 0;

int SayTralonAppDossierCommands(const Chaine& instruction, int buttons, const Chaine& content, int icon, int defaultButton = 0) {
  return EAppServices::ShowTaskMessage(nullptr, instruction, buttons, content, icon, defaultButton);
}

// The wait cursor while it lives.
class WaitCursor {
 public:
  explicit WaitCursor(CTralonApp& app) : m_app(app) { m_app.DoWaitCursor(1); }
  ~WaitCursor() { m_app.DoWaitCursor(-1); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CTralonApp& m_app;
};

struct ResetCommand {
  int command;
  std::vector<int> tables;  // in this order
  unsigned done;            // the message of a reset made
};

const ResetCommand kResets[] = {
    {CTralonApp::ID_RESET_VILLES, {dict::Villes::kTableId, dict::Depart::kTableId, dict::Pays::kTableId}, 6585},
    {CTralonApp::ID_RESET_NAF, {dict::NAF::kTableId}, 6586},
    {CTralonApp::ID_RESET_DEEE, {dict::DEEE::kTableId}, 6698},
    {CTralonApp::ID_RESET_NC8, {dict::CNC8::kTableId}, 6891},
};

// A folder beside `folder`, on the same file system, that does not exist.
Chaine StagingFolder(const Chaine& folder) {
  std::random_device random;
  for (;;) {
    Chaine candidate;
    candidate.Format("%s.new-%08x", folder.GetString(), static_cast<unsigned>(random()));
    std::error_code error;
    if (!fs::exists(ToNativePath(candidate), error)) return candidate;
  }
}

// Writes the identity record of the new dossier, keeping `hash` as its
// password (empty: none) and no password text.
bool WriteInfos(const Chaine& dataFolder, const std::vector<uint8_t>& infos, const std::string& hash) {
  DDicoHandler dico;
  ESchema schema;
  if (!dico.Load(CombinePath(dataFolder, ESchema::kDictionaryFile)) || !schema.Open(&dico, dataFolder, true))
    return false;
  // The model's identity table is empty: the wizard's record is its one.
  CInfos table(&schema);
  if (table.IsError() != 0) return false;
  table.InitBuffer();
  auto* record = static_cast<uint8_t*>(table.GetBuffer());
  const size_t size = std::min(infos.size(), static_cast<size_t>(table.GetSizeBuffer()));
  std::copy_n(infos.begin(), size, record);
  std::fill_n(record + kPassword, kPasswordSize, 0);
  CInfos::SetMotDePasse(record, hash);
  return table.Insert() >= 0;
}

}  // namespace

bool CTralonApp::ConfirmObsoleteVersion(bool replaced) {
  if (m_runMode != 0 || replaced) return true;
  // Only a release whose support has an end warns, from that day on: this
  // one has none, so that a new dossier of a fresh install is made unasked.
  if (!m_endOfSupport.isValid() || QDate::currentDate() < m_endOfSupport) return true;
  return SayTralonAppDossierCommands(Texte(kFinSupport), kTaskButtonOk | kTaskButtonCancel, Chaine(), kTaskIconWarning) == kIdOk;
}

bool CTralonApp::CloseDossier() {
  if (!SaveAllModified() || !ConfirmBackupOnClose()) return false;
  CloseDossierForWelcome();
  return true;
}

void CTralonApp::OnNewDossier() {
  if (m_importEnCours) {
    SayTralonAppDossierCommands(Texte(kImpossibleTralonAppDossierCommands), kTaskButtonOk, Texte(kImportEnCours), kTaskIconInformation);
    return;
  }
  if (!SaveAllModified() || !ConfirmObsoleteVersion(false)) return;
  CNewFileWizard wizard(GetMainWnd());
  if (wizard.exec() != QDialog::Accepted) return;
  CreateNewDossier(wizard.GetDossierFolderPath(), wizard.GetFolderName(), wizard.GetInfos());
}

Chaine CTralonApp::CreateNewDossier(const Chaine& folder, const Chaine& name, std::vector<uint8_t>& infos) {
  WaitCursor wait(*this);
  // A folder that takes no new file is said as such, not as a full disk.
  Chaine parent = folder;
  parent.RemoveTrailingSeparator();
  parent = parent.GetDirectory();
  if (const Chaine problem = FolderWriteProblem(parent); !problem.IsEmpty()) {
    SayTralonAppDossierCommands(problem, kTaskButtonOk, Chaine(), kTaskIconError);
    return Chaine();
  }
  // The password goes into the parameter file and into the identity
  // record as one hash only; its text is wiped as soon as it is hashed.
  char password[kPasswordSize + 1] = {};
  if (infos.size() >= kPassword + kPasswordSize) {
    std::copy_n(infos.begin() + kPassword, kPasswordSize, password);
    WipePassword(infos.data() + kPassword, kPasswordSize);
  }
  std::string hash;
  bool made = !*password || HashPassword(password, hash);
  WipePassword(password, sizeof password);
  // The dossier is made whole beside its place, then moved there: a failure
  // leaves nothing behind, and the dossier open meanwhile stays open.
  const Chaine staging = StagingFolder(folder);
  const Chaine data = CombinePath(staging, GetDefaultFolderName());
  CFolder dossier;
  made = made && dossier.Create(staging, name, kVersionA, kVersionB, Chaine()) &&
         CModelData::CopyTo(CModelData::GetFolder(), data) && WriteInfos(data, infos, hash) &&
         EFolder(dossier.GetPath()).SetPasswordHash(hash);
  std::error_code error;
  if (made) {
    fs::rename(ToNativePath(staging), ToNativePath(folder), error);
    made = !error;
  }
  if (!made) {
    fs::remove_all(ToNativePath(staging), error);
    SayTralonAppDossierCommands(Texte(kCreationImpossible), kTaskButtonOk, Chaine(), kTaskIconError);
    return Chaine();
  }
  m_statsLog.Log(kEventNewDossier);
  const Chaine path = EFolder::MakeIniPath(folder, name);
  // The creator knows the password: the new dossier opens without asking.
  m_unlockedDossier = path;
  if (IsDossierOpen()) CloseDossierForWelcome();
  OpenDossier(path.GetString());
  return path;
}

void CTralonApp::OnOpenDossierFile() {
  if (m_importEnCours) {
    SayTralonAppDossierCommands(Texte(kImportEnCours), kTaskButtonOk, Chaine(), kTaskIconError);
    return;
  }
  const QString chosen = QFileDialog::getOpenFileName(GetMainWnd(), QString(), ToQString(SpecialZelkPath::Get(6)),
                                                      ToQString(Texte(kDossierFilter)));
  if (!chosen.isEmpty()) OpenDossierFile(FromQString(chosen));
}

bool CTralonApp::OpenDossierFile(const Chaine& path) {
  // Anything but a dossier of this program is passed over in silence.
  if (EIniFile(path).GetString("General", "Key").IsEmpty()) return false;
  CFolder folder;
  if (!folder.IsValidFolder(path, 0xFFFF)) return false;
  folder.Open(path);
  Chaine data;
  if (!folder.GetFiscalYearFolder(data, 0)) return false;
  if (IsDossierOpen() && !CloseDossier()) return false;
  // Rights are those of a user of this dossier, never of the one open before.
  if (!LoginToDossier(path)) return false;
  if (OpenDossier(path.GetString())) return true;
  if (m_openFailureSaid) return false;
  if (const Chaine problem = DossierProblem(path); !problem.IsEmpty())
    SayTralonAppDossierCommands(problem, kTaskButtonOk, Chaine(), kTaskIconError);
  return false;
}

void CTralonApp::OnResetReferenceTables(int command) {
  const ResetCommand* reset = nullptr;
  for (const ResetCommand& r : kResets)
    if (r.command == command) reset = &r;
  if (!reset || !IsDossierOpen()) return;
  if (!EWistral::HasRight(kRightMaintenance)) {
    SayTralonAppDossierCommands(DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError);
    return;
  }
  if (SayTralonAppDossierCommands(Texte(kConfirmer), kTaskButtonYes | kTaskButtonNo, Chaine(), kTaskIconInformation, kTaskButtonNo) != kIdYes)
    return;
  // Nobody else may work on the dossier meanwhile.
  TralonLoader* loader = GetDicoLoader();
  if (!loader || !loader->SetExclusive(true)) {
    SayTralonAppDossierCommands(Texte(kImpossibleTralonAppDossierCommands), kTaskButtonOk, Texte(kResetRefuse), kTaskIconError);
    return;
  }
  loader->SetExclusive(false);
  // Unsaved changes are asked about before the dossier closes.
  if (!SaveAllModified()) return;
  const Chaine path = GetDossierPath();
  const Chaine data = GetDossierFolder();
  Chaine error;
  CModelData::Result result;
  {
    WaitCursor wait(*this);
    CloseDossierForWelcome();
    result = CModelData::ReplaceTables(data, CModelData::GetFolder(), reset->tables, &error);
  }
  if (result == CModelData::replaced) {
    SayTralonAppDossierCommands(Texte(reset->done), kTaskButtonOk, Chaine(), kTaskIconInformation);
  } else if (result == CModelData::inUse) {
    SayTralonAppDossierCommands(Texte(kImpossibleTralonAppDossierCommands), kTaskButtonOk, Texte(kResetRefuse), kTaskIconError);
  } else {
    Chaine text = Texte(kResetEchoue);
    text.Replace("%1", error);
    SayTralonAppDossierCommands(Texte(kImpossibleTralonAppDossierCommands), kTaskButtonOk, text, kTaskIconError);
  }
  OpenDossier(path.GetString());
}
