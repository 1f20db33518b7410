#include "business/company/CheckNumeroCompte.h"

#include <cctype>

#include "data/EAppServices.h"

namespace {
enum : unsigned { kCompteObligatoire = 7030, kCompteDeuxChiffres = 7238 };
}  // namespace

bool CheckNumeroCompte(QWidget* parent, const Chaine& account, bool required, const Chaine& context) {
  Chaine message;
  if (account.IsEmpty()) {
    if (!required) return true;
    message.LoadString(kCompteObligatoire);
  } else if (account.GetLength() < 2 || !std::isdigit(static_cast<unsigned char>(account[0])) ||
             !std::isdigit(static_cast<unsigned char>(account[1]))) {
    message.FormatId(kCompteDeuxChiffres, account.GetString());
  } else {
    return true;
  }
  Chaine suffix;
  if (context.IsEmpty())
    suffix = ".";
  else
    suffix.Format(" (%s).", context.GetString());
  message += suffix;
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonCancel, Chaine(), EAppServices::kTaskIconError,
                                0);
  return false;
}
