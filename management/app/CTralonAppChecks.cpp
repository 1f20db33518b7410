// The checks of accounting account numbers and journal codes, the same in
// every window that takes them.
#include <cstring>

#include "data/GDataTable.h"
#include "base/AsciiChars.h"
#include "dict/Compte.h"
#include "dict/Dossier.h"
#include "management/app/CTralonApp.h"

namespace {

enum {
  kJournalMissing = 7031,
  kJournalWrong = 7253,
  kAccountMissing = 7030,
  kAccountNotDigits = 7238,
  kAccountTooLong = 27253,
  kAccountRoot = 27254,
  kAccountRootConfirm = 7277,
};

// The chart of accounts' mark of a root account (1).
constexpr int kCompteRoot = dict::Compte::ListeJamais.offset;

Chaine Formatted(unsigned id, const Chaine& value) {
  Chaine format;
  format.LoadString(id);
  Chaine text;
  text.Format(format.GetString(), value.GetString());
  return text;
}

bool IsAsciiAlnum(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int32_t ReadInt32(const GDataTable& table, int offset) {
  int32_t value = 0;
  if (table.GetBuffer() && table.GetSizeBuffer() >= offset + static_cast<int>(sizeof value))
    std::memcpy(&value, static_cast<const char*>(table.GetBuffer()) + offset, sizeof value);
  return value;
}

}  // namespace

bool CTralonApp::CheckCodeJournal(const Chaine& code, bool required, Chaine* error) {
  Chaine message;
  if (code.IsEmpty()) {
    if (!required) return true;
    message.LoadString(kJournalMissing);
  } else {
    const char* text = code.GetString();
    for (int i = 0; text[i]; ++i) {
      if (IsAsciiAlnum(text[i]) || (i > 0 && (text[i] == ' ' || text[i] == '.'))) continue;
      message = Formatted(kJournalWrong, code);
      break;
    }
    if (message.IsEmpty()) return true;
  }
  if (error)
    *error = message;
  else
    EAppServices::ShowTaskMessage(nullptr, message, kTaskButtonOk, Chaine(), kTaskIconError, 0);
  return false;
}

bool CTralonApp::CheckNumeroCompte(const Chaine& number, bool secondLength, bool required, bool shortRoot,
                                   const Chaine& label, GDataTable* dossier, GDataTable* accounts, Chaine* error,
                                   uint8_t* acceptedRoot) {
  Chaine suffix = ".";
  if (!label.IsEmpty()) suffix.Format(" (%s).", label.GetString());
  Chaine message;
  bool root = false;
  const char* text = number.GetString();
  const int length = number.GetLength();
  if (length == 0) {
    if (!required) return true;
    message.LoadString(kAccountMissing);
  } else if (!IsAsciiDigit(text[0]) || (!IsAsciiDigit(text[1]) && !(shortRoot && length == 1))) {
    message = Formatted(kAccountNotDigits, number);
  } else if (m_accountingLink != 0) {
    std::unique_ptr<GDataTable> ownDossier;
    if (!dossier) {
      ownDossier = OpenAccountingTable(dict::Dossier::kTableId);
      if (ownDossier && ownDossier->GetFirst(0) >= 0) dossier = ownDossier.get();
    }
    if (dossier) {
      const int32_t setting = ReadInt32(
          *dossier, (secondLength ? dict::Dossier::ParamLongueurCompte2 : dict::Dossier::ParamLongueurCompte).offset);
      if (length > setting + 6) {
        message = Formatted(kAccountTooLong, number);
      } else if (!shortRoot) {
        std::unique_ptr<GDataTable> ownAccounts;
        if (!accounts) {
          ownAccounts = OpenAccountingTable(dict::Compte::kTableId);
          accounts = ownAccounts.get();
        }
        char key[dict::Compte::NumeroCompte.width];
        number.CopyToBuffer(key, sizeof key);
        if (accounts && accounts->GetEqual(dict::Compte::Key0.number, key, sizeof key) >= 0 &&
            ReadInt32(*accounts, kCompteRoot) == 1) {
          message = Formatted(kAccountRoot, number);
          root = true;
        }
      }
    }
  }
  if (message.IsEmpty()) return true;
  message += suffix;
  if (error) {
    *error = message;
    return false;
  }
  if (root && acceptedRoot) {
    if (*acceptedRoot) return true;
    Chaine confirm;
    confirm.LoadString(kAccountRootConfirm);
    if (EAppServices::ShowTaskMessage(nullptr, message + confirm, kTaskButtonOk | kTaskButtonCancel, Chaine(),
                                      kTaskIconError, 0) == kIdOk) {
      *acceptedRoot = 1;
      return true;
    }
    return false;
  }
  EAppServices::ShowTaskMessage(nullptr, message, kTaskButtonCancel, Chaine(), kTaskIconError, 0);
  return false;
}
