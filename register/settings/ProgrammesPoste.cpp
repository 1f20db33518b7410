#include "register/settings/ProgrammesPoste.h"

#include <QDir>
#include <QFileInfo>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace programmes_poste {

namespace {

ERegValue ValeurProgramme(Lien lien) {
  return ERegValue(ERegKey(Chaine("Caisse\\Programmes"), EREG_ROOT_PROGRAM_MACHINE),
                   Chaine(lien == Lien::kBalance ? "Balance" : "CashDro"));
}

}  // namespace

Chaine Get(Lien lien) { return ValeurProgramme(lien).Get(Chaine()); }

bool PeutModifier() { return EWistral::IsCurrentUserAdmin(); }

bool Set(Lien lien, const Chaine& chemin) {
  if (!PeutModifier()) return false;
  const QString texte = ToQString(chemin).trimmed();
  ERegValue valeur = ValeurProgramme(lien);
  if (texte.isEmpty()) return valeur.Delete();
  return valeur.Set(FromQString(texte));
}

bool Acceptable(const QString& chemin) {
  if (chemin.isEmpty() || !QDir::isAbsolutePath(chemin)) return false;
  const QFileInfo info(chemin);
  // A link is followed to the file it names: that file is what runs.
  const QFileInfo cible(info.isSymLink() ? info.canonicalFilePath() : chemin);
  if (!cible.exists() || !cible.isFile() || !cible.isExecutable()) return false;
  return !(cible.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

QString Executable(Lien lien) {
  const QString chemin = ToQString(Get(lien)).trimmed();
  return Acceptable(chemin) ? chemin : QString();
}

}  // namespace programmes_poste
