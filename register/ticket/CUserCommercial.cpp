#include "register/ticket/CUserCommercial.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CRepresentant.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/quenti/EPasswordHash.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EMaintenance.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/TicketRecord.h"
#include "trace/Vistrel.h"

namespace {

namespace R = dict::Representant;

constexpr int kWmCommand = 0x0111;
// A text the login is handed unchanged, inside the phone field's width.
constexpr int kTexte512 = 512;
constexpr int kTailleTexte512 = 32;
constexpr uint16_t kTraceConnexion = 1;

// The record text copied over the field's whole width, zero-padded.
void CopierChamp(char* destination, size_t taille, const uint8_t* r, int offset, int largeur) {
  std::memset(destination, 0, taille);
  std::memcpy(destination, r + offset, strnlen(reinterpret_cast<const char*>(r + offset),
                                                std::min(taille, static_cast<size_t>(largeur))));
}

bool LireRepresentant(CRepresentant& table, const Chaine& code) {
  char cle[CRepresentant::kCodeSize] = {};
  std::memcpy(cle, code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), sizeof cle - 1));
  return table.GetEqual(0, cle, sizeof cle) >= 0;
}

bool Maintenance(const char* password, const Chaine& code) {
  if (!IsValidMaintenancePassword(password, CUserCommercial::kContexteMaintenance)) return false;
  Vistrel trace("CUserCommercial::CheckPassword", kTraceConnexion);
  trace.Print(Chaine("Mot de passe de maintenance utilisé pour le vendeur '") + code + "'");
  return true;
}

CUserListCommerciaux* g_courante = nullptr;

}  // namespace

// --- CUserCommercial --------------------------------------------------------------

CUserCommercial::CUserCommercial(CRepresentant& table) { Relire(table); }

void CUserCommercial::Relire(CRepresentant& table) {
  const uint8_t* r = table.Record();
  m_record.assign(r, r + R::kSize);
  table.LireDroits(m_droits);
}

Chaine CUserCommercial::GetCode() const { return Texte(Record(), CRepresentant::kCode, CRepresentant::kCodeSize); }

bool CUserCommercial::IsActive() const {
  return Record()[CRepresentant::kAccesInterdit] == 0 &&
         RecordGet<int16_t>(Record(), CRepresentant::kEtat) == CRepresentant::etatActif;
}

bool CUserCommercial::IsMarqueAdministrateur() const { return Record()[R::Administrator.offset] != 0; }

bool CUserCommercial::IsAdministrator() const {
  return IsActive() && (IsMarqueAdministrateur() || !m_administrateurDefini);
}

Chaine CUserCommercial::GetName() const {
  const Chaine prenom = Texte(Record(), CRepresentant::kPrenom, CRepresentant::kPrenomSize);
  const Chaine nom = Texte(Record(), CRepresentant::kNom, CRepresentant::kNomSize);
  if (prenom.IsEmpty() || nom.IsEmpty()) return prenom + nom;
  return prenom + " " + nom;
}

bool CUserCommercial::CheckPassword(const char* password) {
  const char* typed = password ? password : "";
  if (CRepresentant::HasMotDePasseCaisse(Record())) {
    if (CRepresentant::VerifierMotDePasseCaisse(Record(), typed)) return true;
  } else if (*typed == 0) {
    return true;
  }
  return IsAdministrator() && Maintenance(typed, GetCode());
}

bool CUserCommercial::HasRight(int32_t right) const { return IsAdministrator() || m_droits.HasRight(right); }

bool CUserCommercial::SetPassword(const char* password) {
  const char* nouveau = password ? password : "";
  if (std::strlen(nouveau) > static_cast<size_t>(kLongueurMotDePasse)) return false;
  CRepresentant table;
  if (!LireRepresentant(table, GetCode())) return false;
  uint8_t* r = table.Record();
  if (*nouveau == 0) {
    table.EffacerMotDePasseCaisse();
  } else {
    std::memset(r + CRepresentant::kMotDePasseCaisse, 0, CRepresentant::kMotDePasseSize);
    std::memcpy(r + CRepresentant::kMotDePasseCaisse, nouveau, std::strlen(nouveau));
  }
  const bool ecrit = table.Update() >= 0;
  // The clear text never stays in a buffer.
  WipePassword(r + CRepresentant::kMotDePasseCaisse, CRepresentant::kMotDePasseSize);
  if (!ecrit) return false;
  Relire(table);
  return true;
}

bool CUserCommercial::GetLoginUser(sZelkLoginUser* user) const {
  if (!user) return false;
  const uint8_t* r = Record();
  GetCode().CopyToBuffer(user->code, sizeof user->code);
  GetName().CopyToBuffer(user->nom, sizeof user->nom);
  CopierChamp(user->texte36, sizeof user->texte36, r, R::RemisInchangeWistral.offset, R::RemisInchangeWistral.width);
  CopierChamp(user->texte120, sizeof user->texte120, r, R::RemisInchangeWistral2.offset,
              R::RemisInchangeWistral2.width);
  CopierChamp(user->texte152, sizeof user->texte152, r, R::NumeroTel.offset, R::NumeroTel.width);
  CopierChamp(user->texte184, sizeof user->texte184, r, kTexte512, kTailleTexte512);
  CopierChamp(user->texte216, sizeof user->texte216, r, R::Mail.offset, R::Mail.width);
  user->fin = 0;
  return true;
}

// --- CImplicitGuest ---------------------------------------------------------------

Chaine CImplicitGuest::GetName() const { return Chaine(kNom, nullptr); }

bool CImplicitGuest::CheckPassword(const char* password) {
  if (!password || *password == 0) return true;
  return Maintenance(password, Chaine());
}

// --- CUserListCommerciaux ---------------------------------------------------------

CUserListCommerciaux::~CUserListCommerciaux() {
  Clear();
  if (g_courante == this) g_courante = nullptr;
}

bool CUserListCommerciaux::IsLoginRequired() {
  return m_settings && m_settings->IsOpen() &&
         m_settings->GetNumber(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture) != 0;
}

void CUserListCommerciaux::Load() {
  if (!m_users.empty()) return;
  CRepresentant table;
  bool administrateur = false;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
    auto* user = new CUserCommercial(table);
    administrateur = administrateur || (user->IsActive() && user->IsMarqueAdministrateur());
    m_users.push_back(user);
  }
  std::stable_sort(m_users.begin(), m_users.end(), [](const CUserCommercial* a, const CUserCommercial* b) {
    return a->GetCode().CompareNoCase(b->GetCode()) < 0;
  });
  m_administrateur = administrateur;
  for (CUserCommercial* user : m_users) user->SetAdministrateurDefini(administrateur);
}

void CUserListCommerciaux::Clear() {
  for (CUserCommercial* user : m_users) user->Release();
  m_users.clear();
  m_administrateur = false;
}

bool CUserListCommerciaux::IsSansAdministrateur() {
  Load();
  return !m_administrateur;
}

CUserCommercial* CUserListCommerciaux::Trouver(const Chaine& code) const {
  for (CUserCommercial* user : m_users)
    if (user->GetCode() == code) return user;
  for (CUserCommercial* user : m_users)
    if (user->GetCode().EqualsNoCase(code)) return user;
  return nullptr;
}

std::vector<Chaine> CUserListCommerciaux::GetUserCodes() {
  Load();
  std::vector<Chaine> codes;
  for (const CUserCommercial* user : m_users) codes.push_back(user->GetCode());
  return codes;
}

IUser* CUserListCommerciaux::GetUser(const Chaine& code) {
  Load();
  if (CUserCommercial* user = Trouver(code)) {
    user->AddRef();
    return user;
  }
  if (m_users.empty() && code.IsEmpty()) return new CImplicitGuest;
  return nullptr;
}

bool CUserListCommerciaux::FindUser(Chaine& code) {
  Load();
  if (m_users.empty() && code.IsEmpty()) return true;
  const CUserCommercial* user = Trouver(code);
  if (!user) return false;
  code = user->GetCode();
  return true;
}

bool CUserListCommerciaux::GetAutoLoginUser(Chaine* code) {
  Load();
  if (m_users.empty()) {
    if (code) code->Empty();
    return true;
  }
  if (m_users.size() > 1 || !m_users.front()->CheckPassword("")) return false;
  if (code) *code = m_users.front()->GetCode();
  return true;
}

// --- CUsersConfig -----------------------------------------------------------------

bool CUsersConfig::ConfigureUsers(void*, QWidget* parent) {
  QWidget* cible = parent ? parent : QApplication::activeWindow();
  if (!cible)
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (qobject_cast<QMainWindow*>(fenetre)) cible = fenetre;
  if (cible) SendWindowMessage(cible, kWmCommand, kCommandeCommerciaux, 0);
  return true;
}

// --- CContexteConnexion -----------------------------------------------------------

CContexteConnexion::CContexteConnexion(const CRegisterSettings* settings)
    : m_liste(new CUserListCommerciaux(settings)), m_config(new CUsersConfig) {
  ELogin2& login = GetELogin();
  login.SetZelkLoginSupport(true, false);
  login.StartZelkLoginContext(m_liste, m_config, Chaine());
  g_courante = m_liste;
}

CContexteConnexion::~CContexteConnexion() {
  ELogin2& login = GetELogin();
  login.EndZelkLoginContext();
  login.SetZelkLoginSupport(false, false);
  if (g_courante == m_liste) g_courante = nullptr;
  m_liste->Release();
  m_config->Release();
}

CUserListCommerciaux* CContexteConnexion::Courante() { return g_courante; }
