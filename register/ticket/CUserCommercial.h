#pragma once
// The salespersons of the dossier as the users of the login: each
// salesperson (CRepresentant) is a CUserCommercial, the list of them a
// CUserListCommerciaux, looked up by code whatever its case. While the
// dossier has no salesperson, the user of the empty code is a
// CImplicitGuest with every right; while no active salesperson is marked
// administrator, every active one counts as administrator. Passwords are
// checked against their stored hash only. CContexteConnexion hands the list
// and the configuration to the login for as long as a dossier is open.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/IUser.h"

class CRegisterSettings;
class CRepresentant;

class CUserCommercial : public IUser, public virtual ECountedUnknown {
 public:
  // The longest password a salesperson may have.
  static constexpr int kLongueurMotDePasse = 20;
  // The context of the maintenance password.
  static constexpr const char* kContexteMaintenance = "LostAdminPassword";

  // The salesperson on which `table` stands, with his rights.
  explicit CUserCommercial(CRepresentant& table);

  Chaine GetCode() const override;
  bool IsActive() const override;
  bool IsAdministrator() const override;
  Chaine GetName() const override;
  bool CheckPassword(const char* password) override;
  bool HasRight(int32_t right) const override;
  // False, nothing stored, for a password longer than kLongueurMotDePasse
  // or when the salesperson cannot be updated; the password is kept hashed
  // only.
  bool SetPassword(const char* password) override;
  bool GetLoginUser(sZelkLoginUser* user) const override;

  // Whether the salesperson's own record marks him administrator.
  bool IsMarqueAdministrateur() const;
  void SetAdministrateurDefini(bool defini) { m_administrateurDefini = defini; }
  const uint8_t* Record() const { return m_record.data(); }

 private:
  ~CUserCommercial() override = default;
  void Relire(CRepresentant& table);

  std::vector<uint8_t> m_record;
  bool m_administrateurDefini = true;
  ERightsUser m_droits;
};

// The user of a dossier without salesperson.
class CImplicitGuest : public IUser, public virtual ECountedUnknown {
 public:
  static constexpr unsigned kNom = 7156;
  Chaine GetCode() const override { return Chaine(); }
  bool IsActive() const override { return true; }
  bool IsAdministrator() const override { return true; }
  Chaine GetName() const override;
  bool CheckPassword(const char* password) override;
  bool HasRight(int32_t) const override { return true; }
  bool SetPassword(const char*) override { return false; }
  bool GetLoginUser(sZelkLoginUser*) const override { return false; }

 private:
  ~CImplicitGuest() override = default;
};

class CUserListCommerciaux : public IUserList, public virtual ECountedUnknown {
 public:
  // Shown at each login while the dossier has no administrator.
  static constexpr unsigned kMsgSansAdministrateur = 62301;

  // `settings`: the register's settings file (may be null). Not owned.
  explicit CUserListCommerciaux(const CRegisterSettings* settings = nullptr) : m_settings(settings) {}

  bool IsLoginRequired() override;
  std::vector<Chaine> GetUserCodes() override;
  IUser* GetUser(const Chaine& code) override;
  bool FindUser(Chaine& code) override;
  bool GetAutoLoginUser(Chaine* code) override;

  // Reads every salesperson when the list is empty.
  void Load();
  // Lets every user go.
  void Clear();
  // True when the dossier has no salesperson or none active is marked
  // administrator (loads the list).
  bool IsSansAdministrateur();

 private:
  ~CUserListCommerciaux() override;
  // The user of `code`: its exact spelling first, else whatever its case.
  CUserCommercial* Trouver(const Chaine& code) const;

  const CRegisterSettings* m_settings;
  std::vector<CUserCommercial*> m_users;  // in the order of the codes, one reference each
  bool m_administrateur = false;
};

class CUsersConfig : public IZelkLoginConfig, public virtual ECountedUnknown {
 public:
  // The salesperson list of the program.
  static constexpr int kCommandeCommerciaux = 5597;
  bool ConfigureUsers(void* reserved, QWidget* parent) override;

 private:
  ~CUsersConfig() override = default;
};

// The salespersons given to the login while a dossier is open.
class CContexteConnexion {
 public:
  explicit CContexteConnexion(const CRegisterSettings* settings);
  ~CContexteConnexion();
  CContexteConnexion(const CContexteConnexion&) = delete;
  CContexteConnexion& operator=(const CContexteConnexion&) = delete;
  CUserListCommerciaux& Liste() { return *m_liste; }
  // The list of the open dossier; null when none is open.
  static CUserListCommerciaux* Courante();

 private:
  CUserListCommerciaux* m_liste;
  CUsersConfig* m_config;
};
