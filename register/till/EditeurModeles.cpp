#include "register/till/EditeurModeles.h"

#include <QCoreApplication>
#include <QProcess>

#include "data/EAppServices.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/qt/QtText.h"

namespace {

constexpr unsigned kLancementImpossible = 64875;
constexpr const char* kProgramme = "plemora";
constexpr const char* kFamilleTicket = "Pieces de vente!Ticket de caisse";

}  // namespace

Chaine ProgrammeEditeurModeles(const Chaine& dossierProgramme) {
  Chaine dossier = dossierProgramme.IsEmpty() ? FromQString(QCoreApplication::applicationDirPath()) : dossierProgramme;
  if (!dossier.IsEmpty() && dossier[dossier.GetLength() - 1] != '/') dossier += "/";
  return dossier + kProgramme;
}

QStringList ArgumentsEditeurModeles(const LancementEditeur& l) {
  QStringList arguments;
  const struct {
    const char* option;
    const Chaine& dossier;
  } dossiers[] = {{"-ModelesSys", l.DossierSysteme}, {"-ModelesSha", l.DossierPartage}, {"-ModelesLeg", l.DossierAncien}};
  for (const auto& d : dossiers)
    if (!d.dossier.IsEmpty()) arguments << QString::fromLatin1(d.option) << ToQString(d.dossier);
  arguments << QStringLiteral("-Dico") << ToQString(l.Dictionnaire);
  if (!l.Pays.IsEmpty()) arguments << QStringLiteral("-Country") << ToQString(l.Pays);
  for (const Chaine& macro : l.Macros) arguments << QStringLiteral("-Macro") << ToQString(macro);
  if (!l.Famille.IsEmpty() && !l.Modele.IsEmpty()) {
    const Chaine famille = l.Famille.CompareNoCase(kFamilleTicket) == 0 ? Chaine("Ticket") : l.Famille;
    arguments << ToQString(famille + "@" + l.Modele);
  }
  return arguments;
}

bool LancerEditeurModeles(const LancementEditeur& lancement, QWidget* parent, const Chaine& dossierProgramme) {
  const Chaine programme = ProgrammeEditeurModeles(dossierProgramme);
  QProcess processus;
  processus.setProgram(ToQString(programme));
  processus.setArguments(ArgumentsEditeurModeles(lancement));
  if (processus.startDetached()) return true;
  Chaine format;
  format.LoadString(kLancementImpossible);
  const QString texte = ToQString(format).arg(ToQString(programme), processus.errorString());
  EAppServices::ShowTaskMessage(parent, FromQString(texte), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconWarning, 0);
  return false;
}

bool EditerModeleTicket(const Chaine& dictionnaire, const Chaine& pays, const Chaine& famille, const Chaine& modele,
                        QWidget* parent) {
  LancementEditeur lancement;
  lancement.Dictionnaire = dictionnaire;
  lancement.Famille = famille;
  lancement.Modele = modele;
  lancement.DossierSysteme = SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates);
  lancement.DossierPartage = SpecialZelkPath::Get(SpecialZelkPath::kSharedTemplates);
  lancement.DossierAncien = SpecialZelkPath::Get(SpecialZelkPath::kLegacyTemplates);
  lancement.Pays = pays;
  return LancerEditeurModeles(lancement, parent);
}
