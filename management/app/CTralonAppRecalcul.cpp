// The data recalculation and the due-date repair from the menu and from
// the batch run "--recalcul".
#include <QDateTime>
#include <QMainWindow>
#include <filesystem>
#include <iostream>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "data/reorg/TralonLoader.h"
#include "data/ui/DataUiText.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERestrictedAccess.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "management/repair/RecalculateData.h"
#include "management/repair/RepairDueDates.h"

namespace {

enum : unsigned {
  kRecalculEvenement = 5108,   // "Recalcul des données"
  kRecalculQuestion = 6809,
  kRecalculLancer = 6819,
};
enum { kExitRecalcul = 7, kExitRecalculRefuse = 8 };

const char* const kRecalculTypeEvenement = "REC";
const char* const kReparationQuestion = "Contrôle des échéances...";

// A new archive of the dossier in the documents folder, named after it and
// the time: nothing of the user's is written over.
bool SauvegarderAvantRecalcul(const Chaine& chemin, Chaine& archive) {
  const Chaine dossier = ESaveEngine::DossierFolder(chemin);
  Chaine nom = dossier;
  nom.RemoveTrailingSeparator();
  archive = CombinePath(Chaine::GetDocumentsFolder(),
                        nom.GetFileName() + "_recalcul_" +
                            FromQString(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))) +
                            ".zip");
  std::error_code erreur;
  std::filesystem::create_directories(ToNativePath(Chaine::GetDocumentsFolder()), erreur);
  return ESaveEngine::Backup(dossier, archive, nullptr) == ESaveEngine::resultOk;
}

}  // namespace

bool CTralonApp::OnRecalculDonnees(bool avance) {
  const bool batch = m_runMode == GCommandLineInfo::RUN_RECALCUL;
  const auto finir = [&](bool ok, int code) {
    if (batch) EndBatchRun(code);
    return ok;
  };
  const auto dire = [&](const Chaine& texte, const Chaine& detail) {
    if (batch)
      std::cerr << ToQString(texte).toStdString() << (detail.IsEmpty() ? "" : " ") << ToQString(detail).toStdString()
                << std::endl;
    else
      ShowTaskMessage(nullptr, texte, kTaskButtonOk, detail, kTaskIconError, 0);
  };
  if (m_frontOffice || !IsDossierOpen()) return finir(false, kExitUnavailable);
  if (!EWistral::HasRight(kDroitRecalculDonnees)) {
    dire(DataUiText(IDS_NO_RIGHT), Chaine());
    return finir(false, kExitLogin);
  }
  TralonLoader* loader = GetDicoLoader();
  if (!loader || !loader->SetDBExclusive(true, false)) {
    dire(DataUiText(IDS_OPERATION_IMPOSSIBLE), Chaine("Le dossier est ouvert sur un autre poste."));
    return finir(false, kExitRecalculRefuse);
  }
  bool ok = false;
  int code = kExitRecalcul;
  [&] {
    if (!batch &&
        ShowTaskMessage(GetMainWnd(), avance ? Chaine(kReparationQuestion) : Texte(kRecalculQuestion),
                        kTaskButtonOk | kTaskButtonCancel, Texte(kRecalculLancer), kTaskIconInformation,
                        kTaskButtonCancel) != kIdOk)
      return;
    if (avance && !CanEnterRestrictedAccess(kCleSuppressionEcheances, 0, GetMainWnd())) return;
    Chaine archive;
    if (!SauvegarderAvantRecalcul(GetDossierPath(), archive)) {
      dire(Chaine("La sauvegarde du dossier avant le recalcul a échoué : rien n'a été modifié."), archive);
      return;
    }
    RecalculResultat recalcul;
    if (avance) {
      const ReparationResultat reparation = ReparerEcheancesFenetre(GetDossierFolder(), GetMainWnd());
      if (reparation.issue != ReparationResultat::issueFaite) {
        dire(reparation.message, Chaine());
        return;
      }
      if (!reparation.message.IsEmpty()) dire(reparation.message, Chaine());
      recalcul = reparation.recalcul;
    } else {
      recalcul = batch ? RecalculerDonnees(nullptr) : RecalculerDonneesFenetre(GetMainWnd());
    }
    if (recalcul.issue != RecalculResultat::issueFait) {
      dire(recalcul.message, Chaine());
      if (recalcul.issue == RecalculResultat::issueRefuse) code = kExitRecalculRefuse;
      return;
    }
    WriteRecalculSummary(recalcul.summary);
    Chaine evenement = Texte(kRecalculEvenement);
    if (avance) evenement += " 2";
    AddEventToLog(kRecalculTypeEvenement, evenement, Chaine(), false);
    if (batch)
      for (const Chaine& ligne : RecalculSummaryLines(recalcul.summary)) {
        Chaine texte = ligne;
        texte.TrimRightChars("\n");
        std::cout << ToQString(texte).toStdString() << "\n";
      }
    std::cout.flush();
    ok = true;
    code = 0;
  }();
  loader->SetDBExclusive(false, false);
  return finir(ok, code);
}
