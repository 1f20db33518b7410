// The exchange between installations seen from the application: the check
// of the exchange mailbox asked for by the user, the register export
// (wizard and batch runs), and the program's sound events.
#include <QMainWindow>
#include <sodium.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "base/StringText.h"
#include "management/app/CAppCommandTargets.h"
#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "exchange/GZephalManager.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "exchange/ui/CListeMailsImportDlg.h"
#include "exchange/ui/CReceptionPiecesXML.h"
#include "exchange/ui/CWizEnvoiCommandes.h"
#include "exchange/ui/CWizExportBO2FO.h"
#include "framework/embrel/ESound.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "management/periodic/CChangerDateFactPerDlg.h"

namespace {

// "TQALERTE,Alerte saisie déportée,notify.wav": the event played when
// documents or data from another installation wait.
constexpr unsigned kSonAlerte = 6388;
// "Paramètre incorrect : %1", a batch run's parameter it cannot take.
constexpr unsigned kParametre = 63191;
// Exit codes of the batch runs of the register export.
enum { kExitParametre = 5, kExitExport = 6 };

void Say(const Chaine& text) {
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

bool Refuse(const Chaine& parametre) {
  Chaine text = Texte(kParametre);
  text.Replace("%1", parametre);
  Say(text);
  return false;
}

// A range "from:to" (either side may be empty).
bool Plage(const Chaine& value, Chaine& de, Chaine& a) {
  const int colon = value.FindChar(':');
  if (colon < 0) return false;
  de = value.Left(colon);
  a = value.Mid(colon + 1, value.GetLength());
  return true;
}

// The choices of "--b2f-export": "caisse=001", "sections=" a comma list
// of clients, articles, commerciaux, reglements, banques, fidelites,
// promotions; "clients=", "famillesclients=", "articles=",
// "famillesarticles=" a range "from:to"; "options=" a comma list of
// forcer, sansimages, razpromotions, raztarifs; "fichier=" the archive.
bool ChoixLigne(const std::vector<Chaine>& params, SExportBO2FOChoix& choix) {
  for (const Chaine& param : params) {
    const int equal = param.FindChar('=');
    const Chaine name = param.Left(equal), value = param.Mid(equal + 1, param.GetLength());
    if (name.EqualsNoCase("caisse")) {
      choix.caisse = value;
    } else if (name.EqualsNoCase("fichier")) {
      choix.fichier = value;
    } else if (name.EqualsNoCase("sections") || name.EqualsNoCase("options")) {
      const PTableau<Chaine> words = value.SplitChar(',');
      for (int i = 0; i < words.GetSize(); ++i) {
        const Chaine& w = words[i];
        bool* flag = w.EqualsNoCase("clients")         ? &choix.clients
                     : w.EqualsNoCase("articles")      ? &choix.articles
                     : w.EqualsNoCase("commerciaux")   ? &choix.commerciaux
                     : w.EqualsNoCase("reglements")    ? &choix.reglements
                     : w.EqualsNoCase("banques")       ? &choix.banques
                     : w.EqualsNoCase("fidelites")     ? &choix.fidelites
                     : w.EqualsNoCase("promotions")    ? &choix.promotions
                     : w.EqualsNoCase("forcer")        ? &choix.forcer
                     : w.EqualsNoCase("sansimages")    ? &choix.sansImages
                     : w.EqualsNoCase("razpromotions") ? &choix.resetPromotions
                     : w.EqualsNoCase("raztarifs")     ? &choix.resetTarifs
                                                       : nullptr;
        if (!flag) return Refuse(param);
        *flag = true;
      }
    } else if (name.EqualsNoCase("clients")) {
      if (!Plage(value, choix.clientDe, choix.clientA)) return Refuse(param);
      choix.plageClients = true;
    } else if (name.EqualsNoCase("famillesclients")) {
      if (!Plage(value, choix.famCliDe, choix.famCliA)) return Refuse(param);
      choix.plageFamillesClients = true;
    } else if (name.EqualsNoCase("articles")) {
      if (!Plage(value, choix.articleDe, choix.articleA)) return Refuse(param);
      choix.plageArticles = true;
    } else if (name.EqualsNoCase("famillesarticles")) {
      if (!Plage(value, choix.familleDe, choix.familleA)) return Refuse(param);
      choix.plageFamillesArticles = true;
    } else {
      return Refuse(param);
    }
  }
  if (choix.caisse.IsEmpty()) return Refuse("caisse");
  if (choix.fichier.IsEmpty()) return Refuse("fichier");
  return true;
}

// "--b2f-key caisse=001": the key on the first line of the standard input
// (an empty line removes it), never on the command line, where every user
// of the machine would see it.
int CleLigne(const std::vector<Chaine>& params) {
  Chaine caisse;
  for (const Chaine& param : params) {
    const int equal = param.FindChar('=');
    if (!param.Left(equal).EqualsNoCase("caisse")) return Refuse(param), kExitParametre;
    caisse = param.Mid(equal + 1, param.GetLength());
  }
  if (caisse.IsEmpty()) return Refuse("caisse"), kExitParametre;
  std::string cle;
  std::getline(std::cin, cle);
  if (!cle.empty() && cle.back() == '\r') cle.pop_back();
  const bool ok = CSynchroCaisse::SetCle(caisse, cle);
  sodium_memzero(cle.data(), cle.size());
  return ok ? 0 : kExitExport;
}

}  // namespace

void CTralonApp::OnImportPiecesFromMails() {
  if (IsDossierOpen()) GetZephalManager().StartWatch(true);
}

namespace {

// The reception's ends in the program: the documents created shown by
// the document editor's list, the imports counted in the usage log.
ReceptionPieces ReceptionApp(CTralonApp& app) {
  ReceptionPieces reception;
  reception.stats = &app.GetStatsLog();
  reception.nouvelleDate = [](QWidget* parent, EDate& date) {
    CChangerDateFactPerDlg dialog(parent);
    if (dialog.DoModal() != QDialog::Accepted) return false;
    date = dialog.m_date;
    return true;
  };
  if (app.GetCommandTargets().generatedDocuments)
    reception.generees = [&app](QWidget*, const Chaine& titre, const std::vector<long>& positions) {
      app.GetCommandTargets().generatedDocuments(app, titre, positions);
    };
  return reception;
}

}  // namespace

void CTralonApp::OnImportPiecesXml() {
  if (m_frontOffice || !IsDossierOpen() || m_runMode != GCommandLineInfo::RUN_INTERACTIVE) return;
  CReceptionPiecesXML::Commande(GetMainWnd(), ReceptionApp(*this));
}

void CTralonApp::OnReceptionPiecesMessages() {
  if (m_frontOffice || !IsDossierOpen()) return;
  CListeMailsImportDlg::ImporterMessages(GetZephalManager(), GetMainWnd(), ReceptionApp(*this));
}

void CTralonApp::OnExportBO2FO() {
  const bool batch = m_runMode == GCommandLineInfo::RUN_B2F_EXPORT || m_runMode == GCommandLineInfo::RUN_B2F_KEY;
  if (m_frontOffice || !IsDossierOpen()) {
    if (batch) EndBatchRun(kExitUnavailable);
    return;
  }
  if (!EWistral::HasRight(ID_EXPORT_BO2FO)) {
    Say(DataUiText(IDS_NO_RIGHT));
    if (batch) EndBatchRun(kExitLogin);
    return;
  }
  if (batch) {
    GCommandLineInfo info;
    ParseCommandLine(info);
    if (m_runMode == GCommandLineInfo::RUN_B2F_KEY) {
      EndBatchRun(CleLigne(info.m_b2fParams));
      return;
    }
    SExportBO2FOChoix choix;
    if (!ChoixLigne(info.m_b2fParams, choix)) {
      EndBatchRun(kExitParametre);
      return;
    }
    const CSynchroCaisse::Resultat result = CSynchroCaisse().ExportToRegisters(choix, nullptr, nullptr);
    EndBatchRun(result == CSynchroCaisse::exportFait ? 0 : kExitExport);
    return;
  }
  if (m_runMode != GCommandLineInfo::RUN_INTERACTIVE) return;
  CWizExportBO2FO wizard(GetMainWnd());
  wizard.exec();
  if (wizard.IsFinished()) CSynchroCaisse().ExportToRegisters(wizard.Choix(), &GetZephalManager(), GetMainWnd());
}

void CTralonApp::OnEnvoiPieces() {
  if (m_frontOffice || !IsDossierOpen() || m_runMode != GCommandLineInfo::RUN_INTERACTIVE) return;
  CWizEnvoiCommandes::Commande(&GetZephalManager(), &GetStatsLog(), GetMainWnd());
}

void CTralonApp::OnImportBO2FO() {
  if (m_runMode != GCommandLineInfo::RUN_B2F_IMPORT) return;
  if (!IsDossierOpen()) {
    EndBatchRun(kExitUnavailable);
    return;
  }
  if (!EWistral::HasRight(ID_IMPORT_BO2FO)) {
    Say(DataUiText(IDS_NO_RIGHT));
    EndBatchRun(kExitLogin);
    return;
  }
  GCommandLineInfo info;
  ParseCommandLine(info);
  Chaine fichier;
  for (const Chaine& param : info.m_b2fParams) {
    const int equal = param.FindChar('=');
    if (!param.Left(equal).EqualsNoCase("fichier")) {
      Refuse(param);
      EndBatchRun(kExitParametre);
      return;
    }
    fichier = param.Mid(equal + 1, param.GetLength());
  }
  if (fichier.IsEmpty()) {
    Refuse("fichier");
    EndBatchRun(kExitParametre);
    return;
  }
  EndBatchRun(CSynchroCaisse().ImportHeadOfficeData(fichier, nullptr) ? 0 : kExitExport);
}

void CTralonApp::InitSounds() {
  // The event's name, its label and its file, separated by commas.
  const PTableau<Chaine> parts = Texte(kSonAlerte).SplitChar(',');
  if (parts.GetSize() == 3) ESound::RegisterEvent(parts[0], parts[1], parts[2]);
}
