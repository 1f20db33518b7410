// The batch jobs run on the open dossier.
#include <QMainWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "data/ui/DataUiText.h"
#include "dict/FactPeriode.h"
#include "dict/GEcheance.h"
#include "dict/LiensPieces.h"
#include "dict/Paiement.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CFatCloneExport.h"
#include "framework/quenti/EIniFile.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/GObjLib.h"
#include "management/app/preferences/CNewPreferences.h"

namespace {

// The string texts, beside the record texts of the library's other files.
using ::Texte;

constexpr char kRapportModeles[] = "LogModeleErrors.txt";
constexpr char kModelesIni[] = "Modeles.ini";

// The kinds of the print-model check and of the PDF export, in their
// order, with their place among the command line's kind switches and the
// word that begins their PDF files' names.
struct Sorte {
  uint8_t type;
  int commutateur;
  const char* mot;
};
constexpr Sorte kSortes[] = {
    {TypePiece::kFactureAcompte, 4, "FactureAcompte "}, {TypePiece::kDevis, 0, "Devis "},
    {TypePiece::kCommandeClient, 1, "CommandeClient "}, {TypePiece::kBonLivraison, 2, "BL "},
    {TypePiece::kFacture, 3, "Vente "},                 {TypePiece::kCommandeFournisseur, 5, "CommandeFourn "},
    {TypePiece::kBonReception, 6, "Reception "},        {TypePiece::kFactureFournisseur, 7, "Achat "},
};

// The kinds the command line's switches name (all of them without any)
// of which the dossier holds at least one document.
std::vector<const Sorte*> SortesPresentes(const GCommandLineInfo& info) {
  const bool toutes = std::none_of(std::begin(info.m_KindSwitches), std::end(info.m_KindSwitches),
                                   [](uint8_t on) { return on != 0; });
  std::vector<const Sorte*> sortes;
  CPiece pieces;
  for (const Sorte& sorte : kSortes) {
    if (!toutes && !info.m_KindSwitches[sorte.commutateur]) continue;
    pieces.SetKeyRange(dict::Piece::Key1.number, &sorte.type, 1, &sorte.type, 1);
    if (pieces.GetFirst(dict::Piece::Key1.number) >= 0) sortes.push_back(&sorte);
  }
  return sortes;
}

}  // namespace

int CTralonApp::AnalyserModeles() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return kModelesEnErreur;
  const Chaine folder = schema->GetPathFile();
  const Chaine rapport = CombinePath(folder, kRapportModeles);
  std::remove(rapport.GetString());

  GCommandLineInfo info;
  ParseCommandLine(info);
  if (m_objLib) m_objLib->Refresh();
  const ModelChoiceResolver resolver = GetModelChoiceResolver();
  const EIniFile modeles(CombinePath(folder, kModelesIni));

  std::vector<Chaine> erreurs;
  CPiece pieces;
  for (const Sorte* presente : SortesPresentes(info)) {
    const Sorte& sorte = *presente;
    pieces.SetKeyRange(dict::Piece::Key1.number, &sorte.type, 1, &sorte.type, 1);
    pieces.GetFirst(dict::Piece::Key1.number);
    pieces.SetKeyRange(dict::Piece::Key1.number, nullptr, 0, nullptr, 0);
    // The kind's name, as a new document of the kind is captioned without
    // its first word.
    Chaine nom = pieces.GetTitrePiece(true);
    const int blanc = nom.Find(" ");
    if (blanc >= 0) nom = nom.Mid(blanc + 1, nom.GetLength());
    const int variantes = sorte.type == TypePiece::kFactureAcompte ? 1 : 2;
    for (int ttc = 0; ttc < variantes; ++ttc) {
      SModelChoice choix;
      if (!resolver || !resolver(sorte.type, ttc != 0, choix)) continue;
      const Chaine modele = modeles.GetString(choix.family.GetString(), "Modele");
      bool enErreur = modele.IsEmpty();
      if (!enErreur && m_objLib) {
        const std::unique_ptr<std::vector<Chaine>> liste = m_objLib->GetListeModele(choix.family);
        enErreur = liste && !liste->empty() && std::find(liste->begin(), liste->end(), modele) == liste->end();
      }
      if (!enErreur) continue;
      Chaine texte = nom;
      if (variantes == 2) texte += ttc ? " TTC" : " HT";
      erreurs.push_back(texte);
    }
  }
  if (erreurs.empty()) return kModelesSansErreur;
  Chaine texte;
  texte.Format("[Errors]\r\nnbErrors=%d\r\n", static_cast<int>(erreurs.size()));
  for (size_t i = 0; i < erreurs.size(); ++i) {
    Chaine ligne;
    ligne.Format("Error%d=%s\r\n", static_cast<int>(i + 1), erreurs[i].GetString());
    texte += ligne;
  }
  // A report that cannot be written changes nothing of the status.
  texte.SaveToFile(rapport.GetString());
  return kModelesEnErreur;
}

// --- The export of the dossier (the job "QVExport") -------------------------

namespace {

namespace fs = std::filesystem;
namespace P = dict::Piece;

constexpr char kDossierTravail[] = "Extensions";
constexpr char kDossierPdf[] = "PDF";
constexpr char kJournal[] = "log.txt";
constexpr char kSuffixeCopie[] = ".qvexport";
constexpr char kDelai[] = "Sleep.qvexport";
constexpr unsigned kDossierRefuse = 65280;    // "Le dossier n'est pas vide : aucun PDF n'y est écrit"
constexpr unsigned kModeleManquant = 65281;   // "Modèle manquant"
constexpr unsigned kTitreExportPdf = 65282;   // "Exportation PDF en cours..."
constexpr unsigned kPdfNonEcrit = 65284;      // "PDF non écrit"
// A PDF is written under this prefix of its name, then renamed once whole.
constexpr char kPrefixePartiel[] = ".partiel-";
constexpr int kMoisRetenus = 24;

// A document's identity: kind, prefix and number, as key 0 holds them.
using Cle = std::array<uint8_t, CPiece::kTailleIdentite>;

Cle CleEn(const uint8_t* octets) {
  Cle cle{};
  std::memcpy(cle.data(), octets, cle.size());
  return cle;
}

Chaine PrefixeDe(const Cle& cle) {
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, cle.data() + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  Chaine texte(prefixe);
  texte.TrimLeftChars(" ");
  texte.TrimRightChars(" ");
  return texte;
}

int32_t NumeroDe(const Cle& cle) {
  int32_t numero = 0;
  std::memcpy(&numero, cle.data() + CPiece::kNumeroPiece, sizeof numero);
  return numero;
}

// The document's PDF file: the kind's word, the prefix and a blank when
// there is one, the number.
Chaine NomPdf(const Sorte& sorte, const Cle& cle) {
  Chaine nom(sorte.mot);
  const Chaine prefixe = PrefixeDe(cle);
  if (!prefixe.IsEmpty()) nom += prefixe + " ";
  Chaine numero;
  numero.Format("%d.pdf", static_cast<int>(NumeroDe(cle)));
  nom += numero;
  nom.MakeValidFileName(true);
  return nom;
}

bool Dans(const fs::path& dossier, const fs::path& parent) {
  auto d = dossier.begin();
  for (auto p = parent.begin(); p != parent.end(); ++p, ++d)
    if (d == dossier.end() || *d != *p) return false;
  return d != dossier.end();
}

// The output folder made ready: a folder inside the work folder loses the
// PDF files the export wrote there; any other one must be new or empty.
// False when it is refused or cannot be made.
bool PreparerDossierPdf(const fs::path& dossier, const fs::path& travail, CFatCloneLogFile* journal) {
  std::error_code erreur;
  const fs::path reel = fs::weakly_canonical(dossier, erreur);
  const fs::path base = fs::weakly_canonical(travail, erreur);
  if (fs::exists(fs::symlink_status(dossier, erreur))) {
    const bool interne = Dans(reel, base);
    if (!fs::is_directory(reel, erreur) || (!interne && !fs::is_empty(reel, erreur))) {
      if (journal) journal->Log(Texte(kDossierRefuse), Chaine(dossier.string().c_str()));
      return false;
    }
    if (interne)
      for (const fs::directory_entry& entree : fs::directory_iterator(reel, erreur)) {
        Chaine extension(entree.path().extension().string().c_str());
        if (entree.is_regular_file(erreur) && !entree.is_symlink(erreur) && extension.EqualsNoCase(".pdf"))
          fs::remove(entree.path(), erreur);
      }
  }
  fs::create_directories(reel, erreur);
  return fs::is_directory(reel, erreur);
}

// "Modeles.ini" of the data folder, put back as it was when the export
// ends: from its copy ".qvexport", or removed when there was none (the
// mark ".qvexport-aucun" says so while the export runs). What an export
// stopped before its end left is the file as the user left it: put back
// first (at the dossier's next opening or the next export), never
// overwritten.
class SauvegardeModeles {
 public:
  explicit SauvegardeModeles(const fs::path& fichier) : m_fichier(fichier) {
    std::error_code erreur;
    Remettre(m_fichier);
    m_existait = fs::exists(fs::symlink_status(m_fichier, erreur));
    m_copie = m_existait && Copier(m_fichier, Copie(m_fichier));
    m_marque = !m_existait && Marquer(Aucun(m_fichier));
  }
  ~SauvegardeModeles() {
    std::error_code erreur;
    if (m_copie || m_marque)
      Remettre(m_fichier);
    else if (!m_existait)
      fs::remove(m_fichier, erreur);
  }
  SauvegardeModeles(const SauvegardeModeles&) = delete;
  SauvegardeModeles& operator=(const SauvegardeModeles&) = delete;

  // Puts back the copy of `fichier` that an export left, then removes it;
  // or, when the export's mark says there was none, removes the file the
  // export made, then the mark.
  static void Remettre(const fs::path& fichier) {
    std::error_code erreur;
    if (fs::is_regular_file(fs::symlink_status(Copie(fichier), erreur))) {
      if (Copier(Copie(fichier), fichier)) fs::remove(Copie(fichier), erreur);
      return;
    }
    if (!fs::is_regular_file(fs::symlink_status(Aucun(fichier), erreur))) return;
    if (fs::is_regular_file(fs::symlink_status(fichier, erreur))) fs::remove(fichier, erreur);
    if (!fs::exists(fs::symlink_status(fichier, erreur))) fs::remove(Aucun(fichier), erreur);
  }

 private:
  static fs::path Copie(const fs::path& fichier) { return fs::path(fichier.string() + kSuffixeCopie); }
  static fs::path Aucun(const fs::path& fichier) { return fs::path(fichier.string() + kSuffixeCopie + "-aucun"); }
  // Copies whole or not at all: a stop in the middle leaves `vers` as it was.
  static bool Copier(const fs::path& de, const fs::path& vers) {
    std::error_code erreur;
    const fs::path partiel(vers.string() + ".tmp");
    if (!fs::copy_file(de, partiel, fs::copy_options::overwrite_existing, erreur)) return false;
    fs::rename(partiel, vers, erreur);
    if (erreur) fs::remove(partiel, erreur);
    return !erreur;
  }
  static bool Marquer(const fs::path& marque) {
    std::ofstream fichier(marque, std::ios::binary | std::ios::trunc);
    fichier.close();
    return static_cast<bool>(fichier);
  }
  fs::path m_fichier;
  bool m_existait = false;
  bool m_copie = false;
  bool m_marque = false;
};

// The groups of documents tied by their origin and their links: a group
// whose every document is complete (an invoice, or a document transformed
// further) has the status 1, any other -1.
class Groupes {
 public:
  Groupes() {
    CPiece pieces;
    std::vector<std::pair<Cle, Cle>> liens;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
      const uint8_t type = r[CPiece::kTypePiece];
      if (type == TypePiece::kTicketCaisse) continue;
      const Cle cle = CleEn(r);
      const Cle origine = CleEn(r + P::TypeTransfert.offset);
      const bool aOrigine = origine[0] != 0 && (!PrefixeDe(origine).IsEmpty() || NumeroDe(origine) != 0);
      const bool complet = type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur ||
                           (origine[0] != 0 && ((type != TypePiece::kCommandeClient &&
                                                 type != TypePiece::kCommandeFournisseur) ||
                                                r[P::ClosTicket.offset] != 0 || r[P::Cloture.offset] != 0));
      m_noeuds[cle] = complet;
      if (aOrigine) liens.emplace_back(cle, origine);
    }
    GDataTable table(dict::LiensPieces::kTableId);
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      liens.emplace_back(CleEn(r + dict::LiensPieces::TypePiece.offset),
                         CleEn(r + dict::LiensPieces::TransformedPiece.offset));
    }
    for (const auto& [a, b] : liens)
      if (m_noeuds.count(a) || m_noeuds.count(b)) Unir(a, b);
    for (const auto& [cle, complet] : m_noeuds) {
      auto [place, nouveau] = m_complets.emplace(Racine(cle), complet);
      if (!nouveau) place->second = place->second && complet;
    }
  }
  // 1, -1, or 0 for a document that is in no group.
  int Statut(const Cle& cle) {
    if (!m_noeuds.count(cle)) return 0;
    return m_complets[Racine(cle)] ? 1 : -1;
  }

 private:
  Cle Racine(const Cle& cle) {
    Cle courante = cle;
    for (auto p = m_parents.find(courante); p != m_parents.end() && p->second != courante;
         p = m_parents.find(courante))
      courante = p->second;
    return courante;
  }
  void Unir(const Cle& a, const Cle& b) {
    const Cle ra = Racine(a), rb = Racine(b);
    if (ra != rb) m_parents[std::max(ra, rb)] = std::min(ra, rb);
  }

  std::map<Cle, bool> m_noeuds;
  std::map<Cle, Cle> m_parents;
  std::map<Cle, bool> m_complets;
};

bool ModeleFacturation(const Cle& cle) {
  GDataTable periodes(dict::FactPeriode::kTableId);
  std::array<uint8_t, CPiece::kTailleIdentite + 1> valeur{};
  std::memcpy(valeur.data(), cle.data(), cle.size());
  for (uint8_t genre : {0, 1}) {
    valeur.back() = genre;
    if (periodes.GetEqual(3, valeur.data(), static_cast<int>(valeur.size())) >= 0) return true;
  }
  return false;
}

bool AcomptePaye(const uint8_t* r) {
  CPaiement paiements;
  const int32_t id = RecordGet<int32_t>(r, P::IdPaiementAcompte.offset);
  if (id != 0 && paiements.GetEqual(9, &id, sizeof id) >= 0) return true;
  std::array<uint8_t, CPiece::kTailleIdentite> valeur{};
  valeur[0] = 1;
  std::memcpy(valeur.data() + 1, r + CPiece::kPrefixePiece, CPiece::kTailleIdentite - 1);
  return paiements.GetEqual(17, valeur.data(), static_cast<int>(valeur.size())) >= 0;
}

// The documents that the payments of document `cle` reach: its
// down-payment invoices, else those that share the payment's due dates.
std::vector<Cle> PiecesLiees(const Cle& cle) {
  namespace Pa = dict::Paiement;
  namespace E = dict::GEcheance;
  std::vector<Cle> liees;
  CPaiement paiements;
  GDataTable echeances(dict::GEcheance::kTableId);
  paiements.SetKeyRange(13, cle.data(), static_cast<int>(cle.size()), cle.data(), static_cast<int>(cle.size()));
  for (long p = paiements.GetFirst(13); p >= 0; p = paiements.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (r[Pa::AvecFactureAcompte.offset] != 0) {
      Cle acompte{};
      acompte[0] = TypePiece::kFactureAcompte;
      std::memcpy(acompte.data() + 1, r + Pa::PrefixeAcompte.offset, CPiece::kTailleIdentite - 1);
      liees.push_back(acompte);
      continue;
    }
    std::array<uint8_t, E::Origine.width + E::CodeTiers.width + E::NumLettrage.width> valeur{};
    valeur[0] = r[Pa::Origine.offset];
    std::memcpy(valeur.data() + 1, r + Pa::CodeTiers.offset, E::CodeTiers.width);
    std::memcpy(valeur.data() + 1 + E::CodeTiers.width, r + Pa::NumLettrage.offset, E::NumLettrage.width);
    const int taille = static_cast<int>(valeur.size());
    echeances.SetKeyRange(3, valeur.data(), taille, valeur.data(), taille);
    for (long e = echeances.GetFirst(3); e >= 0; e = echeances.GetNext()) {
      const Cle autre = CleEn(static_cast<const uint8_t*>(echeances.GetBuffer()) + E::TypePiece.offset);
      if (autre != cle) liees.push_back(autre);
    }
  }
  return liees;
}

// The milliseconds to wait after each document: the decimal number that
// begins "Sleep.qvexport", at most a minute; 0 without the file.
int LireDelai(const Chaine& dossier) {
  constexpr long kDelaiMaximal = 60000;
  char texte[32] = {};
  std::FILE* fichier = std::fopen(CombinePath(dossier, kDelai).GetString(), "rb");
  if (!fichier) return 0;
  const size_t lus = std::fread(texte, 1, sizeof texte - 1, fichier);
  std::fclose(fichier);
  texte[lus] = 0;
  const long delai = std::strtol(texte, nullptr, 10);
  return static_cast<int>(std::clamp(delai, 0L, kDelaiMaximal));
}

}  // namespace

int CTralonApp::ExporterQV() {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return EFatClone::kError;
  const bool job = m_runMode == GCommandLineInfo::RUN_EXPORT;
  const Chaine travail = CombinePath(schema->GetPathFile(), kDossierTravail);
  std::error_code erreur;
  fs::create_directories(travail.GetString(), erreur);
  auto journal = std::make_shared<CFatCloneLogFile>(CombinePath(travail, kJournal), schema->GetDico());
  if (!EWistral::HasRight(kRightMaintenance)) {
    // A job says it in its log: it never waits for anyone.
    if (job)
      journal->Log(DataUiText(IDS_NO_RIGHT));
    else
      CheckMaintenanceRight();
    return EFatClone::kError;
  }
  auto progression = std::make_shared<CFatCloneProgress>();
  progression->Create(GetMainWnd());
  EDate limite;
  limite.Today();
  limite.SetNbMonths(-kMoisRetenus);
  Chaine dossierPdf = CombinePath(travail, kDossierPdf);
  CFatCloneExport copie(*this, travail);
  copie.AddClient(progression);
  copie.AddClient(journal);
  bool pdf = false, revendeur = false;
  if (job) {
    GCommandLineInfo info;
    ParseCommandLine(info);
    const Chaine& options = info.m_strExtra;
    Chaine majuscules = options;
    majuscules.MakeUpper();
    // A folder whose path holds "/pdf" is no second switch: the switch's
    // own "/PDF" counts when there is one.
    const int dernier = info.m_nPdfSwitch >= 0 ? info.m_nPdfSwitch : majuscules.ReverseFind("/PDF");
    pdf = dernier >= 0;
    revendeur = options.Find("/Reseller") >= 0;
    if (pdf) {
      const Chaine suite = options.MidFrom(dernier + 4);
      if (suite.GetLength() > 12) {
        EDate date;
        if (date.StringToDate(suite.Left(10)) && date.IsValid()) limite = date;
        Chaine dossier = suite.MidFrom(10);
        dossier.TrimLeftChars(" ");
        if (!dossier.IsEmpty()) dossierPdf = dossier;
      }
    }
    Chaine tables = pdf ? options.Left(dernier) : options;
    for (int i = 0; i < tables.GetLength(); ++i)
      if (tables[i] == ',' || tables[i] == '/' || tables[i] == ' ') tables.SetAt(i, ';');
    const PTableau<Chaine> noms = tables.Split(";");
    for (int i = 0; i < noms.GetSize(); ++i)
      if (!noms[i].IsEmpty() && !copie.AddTable(noms[i])) journal->Log(" does not exist => skipped", noms[i]);
  }
  copie.Run();
  int statut = copie.GetStatus().state;
  progression->DestroyWindow();
  if (pdf && statut == EFatClone::kCompleted && !ExportPieceQV_PDF(dossierPdf, limite, revendeur, journal.get()))
    statut = EFatClone::kError;
  return statut;
}

bool CTralonApp::ExportPieceQV_PDF(const Chaine& folder, const EDate& limit, bool reseller, CFatCloneLogFile* log) {
  ESchema* schema = ESchema::GetCurrent();
  const std::function<bool(long, const Chaine&)>& imprimer = GetCommandTargets().printPdf;
  if (!schema || !imprimer) return false;
  const Chaine donnees = schema->GetPathFile();
  if (!PreparerDossierPdf(folder.GetString(), CombinePath(donnees, kDossierTravail).GetString(), log)) return false;
  GCommandLineInfo info;
  ParseCommandLine(info);
  const std::vector<const Sorte*> sortes = SortesPresentes(info);
  const int delai = LireDelai(donnees);
  if (m_objLib) m_objLib->Refresh();
  const Chaine ini = CombinePath(donnees, kModelesIni);
  const SauvegardeModeles sauvegarde(ToNativePath(ini));

  // Every kind present needs its models; a family without a choice takes
  // the library's first model.
  const ModelChoiceResolver resolver = GetModelChoiceResolver();
  for (const Sorte* sorte : sortes) {
    const int variantes = sorte->type == TypePiece::kFactureAcompte ? 1 : 2;
    for (int ttc = 0; ttc < variantes; ++ttc) {
      SModelChoice choix;
      if (!resolver || !resolver(sorte->type, ttc != 0, choix)) continue;
      EIniFile modeles(ini);
      Chaine modele = modeles.GetString(choix.family.GetString(), "Modele");
      const std::unique_ptr<std::vector<Chaine>> liste =
          m_objLib ? m_objLib->GetListeModele(choix.family) : std::unique_ptr<std::vector<Chaine>>();
      if (liste && !liste->empty()) {
        if (std::find(liste->begin(), liste->end(), modele) == liste->end()) modele.Empty();
        if (modele.IsEmpty() &&
            modeles.WritePrivateProfileStringA(choix.family.GetString(), "Modele", liste->front().GetString()))
          modele = liste->front();
      }
      if (modele.IsEmpty()) {
        if (log) log->Log(Texte(kModeleManquant), choix.family);
        return false;
      }
    }
  }

  CProgressClient progression(Texte(kTitreExportPdf));
  progression.Create(GetMainWnd());
  progression.SetRange(0, 100);
  std::optional<Groupes> groupes;
  if (!reseller) groupes.emplace();
  std::set<long> exportes;
  CPiece pieces;
  // Prints the document at `position` (of kind `sorte`), then those its
  // payments reach, each once.
  auto imprimerAvecLiees = [&](long position, const Sorte& sorte) -> bool {
    std::vector<std::pair<long, const Sorte*>> aImprimer{{position, &sorte}};
    while (!aImprimer.empty()) {
      const auto [p, s] = aImprimer.back();
      aImprimer.pop_back();
      if (!pieces.RePosPiece(p)) continue;
      exportes.insert(p);
      const Cle cle = CleEn(static_cast<const uint8_t*>(pieces.GetBuffer()));
      progression.SetActionText(pieces.GetTitrePiece(false));
      // Under its own name once whole: a PDF cut short (a full disk) is
      // removed, and the job fails saying which.
      const Chaine nom = NomPdf(*s, cle);
      const Chaine partiel = CombinePath(folder, Chaine(kPrefixePartiel) + nom);
      std::error_code erreur;
      const bool ecrit = imprimer(p, partiel);
      if (ecrit) fs::rename(ToNativePath(partiel), ToNativePath(CombinePath(folder, nom)), erreur);
      if (!ecrit || erreur) {
        fs::remove(ToNativePath(partiel), erreur);
        if (log) log->Log(Texte(kPdfNonEcrit), nom);
        return false;
      }
      if (delai > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delai));
      for (const Cle& liee : PiecesLiees(cle)) {
        const long l = pieces.GetPiece(liee[0], PrefixeDe(liee).GetString(), NumeroDe(liee));
        const auto autre = std::find_if(std::begin(kSortes), std::end(kSortes),
                                        [&](const Sorte& k) { return k.type == liee[0]; });
        if (l >= 0 && autre != std::end(kSortes) && !exportes.count(l)) aImprimer.emplace_back(l, &*autre);
      }
    }
    return true;
  };
  for (size_t i = 0; i < sortes.size(); ++i) {
    const Sorte& sorte = *sortes[i];
    progression.SetPos(static_cast<int32_t>(100 * i / sortes.size()));
    // The kind's documents from the limit, read first: printing reads the
    // document table too.
    std::vector<std::pair<long, std::vector<uint8_t>>> documents;
    pieces.SetKeyRange(dict::Piece::Key1.number, &sorte.type, 1, &sorte.type, 1);
    for (long p = pieces.GetFirst(dict::Piece::Key1.number); p >= 0; p = pieces.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
      if (RecordGet<EDate>(r, CPiece::kDatePiece) >= limit) documents.emplace_back(p, std::vector<uint8_t>(r, r + P::kSize));
    }
    pieces.SetKeyRange(dict::Piece::Key1.number, nullptr, 0, nullptr, 0);
    for (const auto& [position, record] : documents) {
      const Cle cle = CleEn(record.data());
      bool imprime = false;
      if (!exportes.count(position)) {
        const int statut = groupes ? groupes->Statut(cle) : 0;
        const bool toujours = reseller || sorte.type == TypePiece::kFacture ||
                              sorte.type == TypePiece::kFactureFournisseur || statut == 0;
        if (toujours || statut == -1)
          imprime = sorte.type != TypePiece::kFactureAcompte || AcomptePaye(record.data());
      }
      if ((imprime || ModeleFacturation(cle)) && !imprimerAvecLiees(position, sorte)) {
        progression.DestroyWindow();
        return false;
      }
    }
  }
  progression.DestroyWindow();
  return true;
}

void CTralonApp::PutBackModelsOfStoppedExport(const Chaine& dataFolder) {
  SauvegardeModeles::Remettre(ToNativePath(CombinePath(dataFolder, kModelesIni)));
}
