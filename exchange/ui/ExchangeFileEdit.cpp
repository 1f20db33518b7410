#include "exchange/ui/ExchangeFileEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace exchange_file_edit {
enum : unsigned { kRemplacer = 63190 };  // "Le fichier %s existe déjà. Voulez-vous le remplacer ?"
}  // namespace exchange_file_edit

bool ExchangeFileEdit::ChooseTarget(QWidget* parent, Chaine& path) const {
  const QString typed = GetEdit()->text().trimmed();
  const QFileInfo info(typed);
  if (typed.isEmpty() || info.fileName().isEmpty() || info.isDir() || !info.absoluteDir().exists()) return false;
  if (info.exists() && QFileInfo(m_chosen) != info) {
    Chaine question;
    question.Format(::Texte(exchange_file_edit::kRemplacer).GetString(), FromQString(typed).GetString());
    if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdNo) !=
        EAppServices::kIdYes)
      return false;
  }
  path = FromQString(info.absoluteFilePath());
  return true;
}
