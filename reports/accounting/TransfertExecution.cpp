#include "reports/accounting/TransfertExecution.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "business/accounting/ParamIni.h"
#include "base/ELockFile.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "business/company/CTransfertTables.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/Societe.h"
#include "framework/quenti/ETextSink.h"
#include "reports/accounting/AccountingText.h"
#include "reports/accounting/ExportTransfert.h"
#include "reports/accounting/SPrintTransfert.h"

namespace transfert_execution {

namespace {

constexpr uint8_t kTypeAchat = 12, kTypeVente = 23;
constexpr unsigned kMotTransCpt = 4153;
constexpr unsigned kDuAu = 4887;  // "Du %s Au %s"
constexpr unsigned kEcrituresGenerees = 4942;  // "%d écritures générées"

void Dire(const Options& options, unsigned id) {
  const Chaine texte = TexteTransfert(id);
  if (options.modeExecution == 9) {
    if (options.journal) options.journal(texte);
    return;
  }
  EAppServices::ShowTaskMessage(options.parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

// Whether the open dossier has its linked accounting dossier: the link of
// its preferences and the dossier's record.
bool ExecDossierComptaLie() {
  EAppServices* app = EAppServices::Get();
  if (!app || !app->IsLienComptaActif()) return false;
  CDossier dossier;
  return dossier.IsError() == 0 && dossier.GetFirst() != -1;
}

// One work table's rows appended to `vers`, `lien` (when given) renumbering
// the entry each row points to at `offset`; false at the first refused.
template <class Table>
bool ExecCopierLignes(EDataTable* depuis, Table& vers, int taille, const std::map<int32_t, int32_t>* lien, int offset) {
  if (!depuis) return true;
  for (long p = depuis->GetFirst(0); p != -1; p = depuis->GetNext()) {
    auto* ligne = static_cast<uint8_t*>(vers.GetBuffer());
    std::memcpy(ligne, depuis->GetBuffer(), static_cast<size_t>(taille));
    if (lien) {
      const auto trouve = lien->find(RecordGet<int32_t>(ligne, offset));
      if (trouve == lien->end()) return false;
      RecordPut<int32_t>(ligne, offset, trouve->second);
    }
    if (vers.Insert() < 0) return false;
  }
  return true;
}

// The run's entries, due dates, payment pointing and (with analytics)
// analytic lines appended to the linked dossier's transfer tables, where
// the accounting product takes them; each entry gets the table's next id,
// and what points to it follows. Within the caller's transaction.
bool ExecLaisserDansDossierLie(SPrintTransfert& provider, bool analytique) {
  CTransfert ecritures;
  CTransEch echeances;
  CTransReg reglements;
  if (ecritures.IsError() || echeances.IsError() || reglements.IsError() || !provider.Ecritures()) return false;
  std::map<int32_t, int32_t> ids;
  CTransfert& source = *provider.Ecritures();
  for (long p = source.GetFirst(0); p != -1; p = source.GetNext()) {
    auto* entree = static_cast<uint8_t*>(ecritures.GetBuffer());
    std::memcpy(entree, source.GetBuffer(), dict::Transfert::kSize);
    const int32_t ancien = RecordGet<int32_t>(entree, dict::Transfert::ID.offset);
    RecordPut<int32_t>(entree, dict::Transfert::ID.offset, 0);
    if (ecritures.Insert() < 0) return false;
    ids[ancien] = RecordGet<int32_t>(static_cast<const uint8_t*>(ecritures.GetBuffer()), dict::Transfert::ID.offset);
  }
  if (!ExecCopierLignes(provider.Echeances(), echeances, dict::TransEch::kSize, &ids,
                        dict::TransEch::NumeroEcriture.offset) ||
      !ExecCopierLignes(provider.Reglements(), reglements, dict::TransReg::kSize, nullptr, 0))
    return false;
  if (!analytique) return true;
  CTransAna analytiques;
  return analytiques.IsError() == 0 && ExecCopierLignes(provider.Analytiques(), analytiques, dict::TransAna::kSize,
                                                        &ids, dict::TransAna::Entier0.offset);
}

}  // namespace

Chaine DossierDuTransfert() {
  EAppServices* app = EAppServices::Get();
  if (!app) return Chaine();
  // A dossier opened by its data folder alone (the tests' dossiers).
  if (app->GetDossierPath().IsEmpty()) return app->GetDossierFolder();
  const std::filesystem::path chemin(ToNativePath(app->GetDossierPath()));
  std::error_code erreur;
  if (std::filesystem::is_directory(chemin, erreur)) return app->GetDossierPath();
  return FromNativePath(chemin.parent_path().string());
}

Chaine TexteEvenement(const ParamTransfert& p, const Chaine& chemin) {
  Chaine texte;
  if (!chemin.IsEmpty()) texte += chemin + "\r\n";
  Chaine periode;
  periode.Format(TexteTransfert(kDuAu).GetString(), p.DateDebTransfert.DateToString().GetString(),
                 p.DateFinTransfert.DateToString().GetString());
  texte += periode + "\r\n";
  const struct {
    bool on;
    unsigned nom;
  } options[] = {{p.Ventes, 5742},          {p.Achats, 5059},           {p.PaiementsClients, 4936},
                 {p.PaiementsFourns, 4939}, {p.TicketCaisse, 5442},     {p.PaiementsCaisse, 5890},
                 {p.MvtCaisse, 5907},       {p.FacturesValidees, 27453}, {p.Analytique, 5716},
                 {p.Retransfert, 7461},     {p.CentralisationCaisse, 5781}, {p.CentralisationVtesComptoir, 7487},
                 {p.CentralisationReglements, 5873}};
  for (const auto& o : options)
    if (o.on) texte += TexteTransfert(o.nom) + " ";
  texte += "\r\n";
  return texte;
}

Resultat Transferer(SPrintTransfert& provider, const ParamTransfert& param, const Options& options) {
  Resultat resultat;
  EAppServices* app = EAppServices::Get();
  if (!app) return resultat;
  // The locks, held to the end of the run: seen by every station, on a
  // server dossier too.
  std::unique_ptr<CLockDossier> achat = TypeLockHeld(kTypeAchat);
  std::unique_ptr<CLockDossier> vente = achat ? TypeLockHeld(kTypeVente) : nullptr;
  if (!achat || !vente) {
    Dire(options, kSaisieEnCours);
    resultat.verrouille = true;
    return resultat;
  }
  auto transfert = std::make_unique<CLockDossier>(0, kMotTransCpt);
  if (!transfert->IsLocked()) {
    Dire(options, kTransfertEnCours);
    resultat.verrouille = true;
    return resultat;
  }
  const int type = options.modeExecution == 1 ? TypesTransfert::kFormatZelk : param.TypeTransfert;
  // Into the linked accounting dossier: the "Transfer" job, and type 2.
  const bool lie = options.modeExecution == 1 || type == TypesTransfert::kZelkComptabilite;
  if (lie && !ExecDossierComptaLie()) {
    Dire(options, kDossierComptaAbsent);
    return resultat;
  }
  if (!provider.Ecritures() && !provider.CreerTablesTravail()) return resultat;

  CTransfertComptable run(provider.TablesTravail(), provider.Historique().get());
  if (options.societe) run.SetSociete(options.societe);
  CTransfertComptable::Etat& etat = run.GetEtat();
  etat.modeExecution = options.modeExecution;
  etat.journal = options.journal;
  etat.fichierErreurs = options.fichierErreurs;
  etat.fichierExport = options.fichierExport;
  run.SetRetoursPasse(options.retours);
  resultat.passe = run.GenerateAccountingEntries(param, true, type);
  if (options.modeExecution != 9)
    AddEventToLog("CPT", TexteEvenement(param, options.fichierExport), Chaine(), options.modeExecution == 0);
  if (!resultat.passe) return resultat;
  if (lie) {
    // No file: the entries stay in the dossier's transfer tables, written
    // with the flags and the history or not at all.
    resultat.exporte = true;
    resultat.enregistre =
        run.EnregistrerTransfert(param, [&provider, &param] { return ExecLaisserDansDossierLie(provider, param.Analytique); });
    if (!resultat.enregistre) Dire(options, kDossierLieEchoue);
    etat.exportReussi = resultat.enregistre;
    return resultat;
  }

  ContexteTransfert contexte;
  contexte.debut = param.DebutExercice.IsValid() ? param.DebutExercice : param.DateDebTransfert;
  contexte.fin = param.FinExercice.IsValid() ? param.FinExercice : param.DateFinTransfert;
  contexte.provider = &provider;
  if (options.modeExecution == 9) contexte.journal = options.journal;
  resultat.exporte = ExportTransferTables(contexte, options.fichierExport, type, options.parent);
  if (!resultat.exporte) return resultat;
  resultat.enregistre = run.EnregistrerTransfert(param);
  if (!resultat.enregistre) {
    // Nothing flagged: the file would be transferred twice. It goes.
    unlink(ToNativePath(options.fichierExport).c_str());
    Dire(options, kEnregistrementEchoue);
  }
  etat.exportReussi = resultat.enregistre;
  // The batch's log counts the entries of a run that went through.
  if (resultat.enregistre && options.modeExecution == 9 && run.GetNbEcritures() != 0 && options.journal) {
    Chaine compte;
    compte.Format(TexteTransfert(kEcrituresGenerees).GetString(), run.GetNbEcritures());
    options.journal(compte);
  }
  return resultat;
}

int TransfertAutomatique(const Chaine& dossier) {
  const param_ini::Lecture lecture = param_ini::Lire(dossier);
  int sections = 0;
  for (const param_ini::Section& section : lecture.sections) {
    std::vector<Chaine> lignes;
    const Chaine prefixe = "[" + section.nom + "]";
    for (const Chaine& refus : lecture.refus)
      if (std::string(refus.GetString()).rfind(prefixe.GetString(), 0) == 0) lignes.push_back(refus);
    Options options;
    options.modeExecution = 9;
    options.journal = [&lignes](const Chaine& ligne) { lignes.push_back(ligne); };
    options.fichierExport = param_ini::Chemin(dossier, section.fichierResultat);
    options.fichierErreurs = param_ini::Chemin(dossier, section.fichierErreur);
    std::vector<uint8_t> societe(dict::Societe::kSize, 0);
    if (const uint8_t* courante = EAppServices::CurrentSocieteRecord())
      societe.assign(courante, courante + dict::Societe::kSize);
    param_ini::AppliquerJournaux(section, societe.data());
    options.societe = societe.data();
    if (options.fichierExport.IsEmpty()) {
      lignes.push_back(prefixe + " FichierResultat : aucun fichier résultat, rien n'est transféré");
    } else {
      SPrintTransfert provider;
      if (provider.CreerTablesTravail()) Transferer(provider, section.param, options);
      ++sections;
    }
    const Chaine log = param_ini::Chemin(dossier, section.fichierLog);
    if (log.IsEmpty()) continue;
    ETextSink sink;
    if (!sink.Open(log)) continue;
    for (const Chaine& ligne : lignes) sink.WriteLine(ligne.GetString());
    sink.Commit();
  }
  return sections;
}

}  // namespace transfert_execution
