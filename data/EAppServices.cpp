#include "data/EAppServices.h"

#include <filesystem>

#include "base/ELockFile.h"
#include "base/NativePath.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {
EAppServices* g_services = nullptr;
EMessageRecorder* g_recorder = nullptr;

const char* TypeLockWord(uint8_t type) {
  switch (type) {
    case 9: return "Ecart";
    case 10: return "ComFrn";
    case 11: return "BR";
    case 12: return "Achat";
    case 13: return "Entrees";
    case 20: return "Devis";
    case 21: return "ComCli";
    case 22: return "BL";
    case 23: return "Vente";
    case 24: return "Caisse";
    case 25: return "Sorties";
    case 26: return "OF";
    case 27: return "TransferInterDepot";
    default: return nullptr;
  }
}

}  // namespace

EAppServices* EAppServices::Get() { return g_services; }
void EAppServices::Register(EAppServices* services) { g_services = services; }

const EAppServices::Decimals& EAppServices::CurrentDecimals() {
  static const Decimals defaults;
  return g_services ? g_services->m_decimals : defaults;
}

const uint8_t* EAppServices::CurrentSocieteRecord() {
  if (!g_services || !g_services->m_societe) return nullptr;
  return static_cast<const uint8_t*>(g_services->m_societe->GetBuffer());
}

Chaine EAppServices::GetDossierFolder() const {
  if (const ESchema* schema = ESchema::GetCurrent(); schema && schema->IsOpen()) return schema->GetPathFile();
  if (m_dossierPath.IsEmpty()) return Chaine();
  std::error_code error;
  const std::filesystem::path path(m_dossierPath.GetString());
  if (std::filesystem::is_directory(ToNativePath(m_dossierPath), error)) return m_dossierPath;
  return Chaine(path.parent_path().string().c_str());
}

int EAppServices::OpenWithDesktop(const Chaine&) { return 31; }

Chaine EAppServices::TypeLockName(uint8_t type, uint32_t stringId) {
  Chaine word;
  if (type == 0) {
    if (stringId == 0) return Chaine();
    word.LoadString(stringId);
  } else if (const char* name = TypeLockWord(type)) {
    word = name;
  }
  // The word becomes a file name: nothing that could leave the folder.
  if (word.IsEmpty() || word.FindChar('/') >= 0 || word == "." || word == "..") return Chaine();
  return word + ".lck";
}

std::unique_ptr<ELockFile> EAppServices::OpenTypeLockFile(uint8_t type, uint32_t stringId) const {
  const Chaine name = TypeLockName(type, stringId);
  if (name.IsEmpty()) return nullptr;
  const Chaine folder = GetDossierFolder();
  if (folder.IsEmpty()) return nullptr;
  return ELockFile::Open(folder + "/" + name);
}

bool EAppServices::TellConnectionLost(QWidget* parent) {
  constexpr unsigned kConnexionPerdue = 65290;    // "La connexion au serveur du dossier est perdue."
  constexpr unsigned kTravailConserve = 65291;    // "Le travail en cours est conservé..."
  static bool telling = false;
  ESchema* schema = ESchema::GetCurrent();
  EDbDatabase* database = schema ? schema->GetDatabase() : nullptr;
  std::string reason;
  if (telling || !database || !database->TakeConnectionLost(reason)) return false;
  telling = true;
  Chaine text, kept;
  text.LoadString(kConnexionPerdue);
  kept.LoadString(kTravailConserve);
  ShowTaskMessage(parent, text, kTaskButtonOk, Chaine(reason.c_str()) + "\n\n" + kept, kTaskIconWarning, 0);
  telling = false;
  return true;
}

int EAppServices::ShowTaskMessage(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content,
                                  int icon, int defaultButton) {
  // What fails because the server went away says so first, once.
  TellConnectionLost(parent);
  if (g_recorder || !g_services) {
    ERecordedMessage message;
    message.instruction = content.IsEmpty() ? Chaine() : instruction;
    message.content = content.IsEmpty() ? instruction : content;
    message.buttons = buttons;
    message.icon = icon;
    message.defaultButton = defaultButton;
    if (g_recorder) return g_recorder->Record(message);
    return EMessageRecorder::DefaultAnswer(buttons, defaultButton);
  }
  return g_services->TaskMessageBox(parent, instruction, buttons, content, icon, defaultButton);
}

EMessageRecorder::EMessageRecorder() : m_previous(g_recorder) { g_recorder = this; }
EMessageRecorder::~EMessageRecorder() { g_recorder = m_previous; }

EMessageRecorder* EMessageRecorder::Active() { return g_recorder; }

int EMessageRecorder::Record(const ERecordedMessage& message) {
  m_messages.push_back(message);
  if (m_next < m_answers.size()) return m_answers[m_next++];
  return DefaultAnswer(message.buttons, message.defaultButton);
}

int EMessageRecorder::DefaultAnswer(int buttons, int defaultButton) {
  if (defaultButton == EAppServices::kTaskButtonNo) return EAppServices::kIdNo;
  if (defaultButton == EAppServices::kTaskButtonCancel) return EAppServices::kIdCancel;
  if (buttons & EAppServices::kTaskButtonOk) return EAppServices::kIdOk;
  if (buttons & EAppServices::kTaskButtonYes) return EAppServices::kIdYes;
  if (buttons & EAppServices::kTaskButtonNo) return EAppServices::kIdNo;
  if (buttons & EAppServices::kTaskButtonCancel) return EAppServices::kIdCancel;
  return EAppServices::kIdOk;
}

bool EAppServices::IsDossierVide() {
  constexpr unsigned kClientDivers = 6840;
  // In each table's order of key 0.
  for (uint32_t id : {dict::Piece::kTableId, dict::Article::kTableId, dict::Fourn::kTableId}) {
    EDataTable table(static_cast<int>(id), nullptr);
    if (table.GetFirst(0) >= 0) return false;
  }
  EDataTable clients(dict::Client::kTableId, nullptr);
  if (clients.GetFirst(dict::Client::Key0.number) < 0) return false;
  Chaine divers;
  divers.LoadString(kClientDivers);
  const char* record = static_cast<const char*>(clients.GetBuffer());
  return Chaine(record + dict::Client::Code.offset, dict::Client::Code.width, true) == divers &&
         clients.GetNext() < 0;
}

bool EAppServices::CurrentRecalculEnCours() {
  const EAppServices* app = Get();
  return app && app->IsRecalculEnCours();
}

bool EAppServices::CurrentColonneRefFournisseur() {
  const EAppServices* app = Get();
  return app && app->IsColonneRefFournisseur();
}

bool EAppServices::CurrentMajDonneesEnCours() {
  const EAppServices* app = Get();
  return app && app->IsMajDonneesEnCours();
}
