#pragma once
// The users the login works with, whatever keeps them: the back office's
// users file (EUserListFile) or the register's salespersons. The login asks
// a list (IUserList) for its users (IUser) and a configuration object
// (IZelkLoginConfig) for the management of the users. Every object is
// reference counted (ECountedUnknown): a user handed out by a list carries
// one reference for the caller. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "base/EUnknown.h"

class QWidget;

// What a user tells the login about himself. No password is ever in it.
#pragma pack(push, 1)
struct sZelkLoginUser {
  uint8_t entete[4];      // the login's own
  char code[32];
  char texte36[20];
  char nom[64];           // display name
  char texte120[32];
  char texte152[32];
  char texte184[32];
  char texte216[128];
  uint8_t fin;
};
#pragma pack(pop)
static_assert(sizeof(sZelkLoginUser) == 345);

class IUser : public virtual EUnknown {
 public:
  virtual Chaine GetCode() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsAdministrator() const = 0;
  virtual Chaine GetName() const = 0;
  virtual bool CheckPassword(const char* password) = 0;
  virtual bool HasRight(int32_t right) const = 0;
  // False, nothing stored, when the password cannot be kept.
  virtual bool SetPassword(const char* password) = 0;
  virtual bool GetLoginUser(sZelkLoginUser* user) const = 0;
};

class IUserList : public virtual EUnknown {
 public:
  virtual bool IsLoginRequired() = 0;
  virtual std::vector<Chaine> GetUserCodes() = 0;
  // The user of `code` with one reference for the caller; null when none.
  virtual IUser* GetUser(const Chaine& code) = 0;
  // True when `code` names a user; `code` then takes the user's own
  // spelling.
  virtual bool FindUser(Chaine& code) = 0;
  virtual int Reserved(int, void*) { return 0; }
  // True when the user may come in without being asked: `code`, when
  // given, receives the user's code.
  virtual bool GetAutoLoginUser(Chaine* code) = 0;
};

class IZelkLoginConfig : public virtual EUnknown {
 public:
  // Opens the management of the users over `parent`.
  virtual bool ConfigureUsers(void* reserved, QWidget* parent) = 0;
  virtual bool Reserved(void*, void*, void*) { return false; }
};
