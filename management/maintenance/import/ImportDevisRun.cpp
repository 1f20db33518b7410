#include "management/maintenance/import/ImportDevisRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CArticleAuxImport.h"
#include "business/company/CSociete.h"
#include "business/company/CUnite.h"
#include "business/documents/CModeRegl.h"
#include "business/catalogue/CFamille.h"
#include "business/parties/CClient.h"
#include "business/parties/CClientImport.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/ErFieldLocal.h"
#include "data/ImportDestinationTable.h"
#include "data/ImportEngine.h"
#include "framework/fennick/CsvFormat.h"
#include "management/maintenance/import/ImportCommande.h"

namespace {

enum : unsigned {
  // "Import arrêté au fichier %s, rien n'en est gardé : %s"
  kImportDevisRunArret = 53360,
  // "le format d'import %s est absent ou n'est pas valide"
  kImportDevisRunFormat = 53361,
  // "%s, ligne %d : l'enregistrement corrigé n'a pas pu être écrit"
  kImportDevisRunEcriture = 53362,
};

constexpr const char* kImportDevisRunSociete = "SOCIETE";
constexpr const char* kImportDevisRunFichierContacts = "DevisTralon-Contacts";
constexpr const char* kImportDevisRunFichierFourn = "DevisTralon-Fournisseurs";
constexpr const char* kImportDevisRunFichierArticles = "DevisTralon-Articles";
constexpr const char* kImportDevisRunFormatCoef = "DevisTralon-ArticlesCoef";
// The width a customer family's code is read with.
constexpr int kImportDevisRunLargeurCode = 64;
// The column of a party file that holds the party's code.
constexpr const char* kImportDevisRunColonneCode = "Code";

std::string ImportDevisRunTexte(const uint8_t* record, int offset, int width) {
  const char* t = reinterpret_cast<const char*>(record + offset);
  return std::string(t, strnlen(t, static_cast<size_t>(width)));
}

void ImportDevisRunEcrire(uint8_t* record, int offset, int width, const std::string& text) {
  std::memset(record + offset, 0, static_cast<size_t>(width));
  std::memcpy(record + offset, text.data(), std::min(text.size(), static_cast<size_t>(width - 1)));
}

std::unique_ptr<GDataTable> ImportDevisRunTable(uint32_t id) {
  switch (id) {
    case ImportDevisFichiers::kFamCli: return std::make_unique<CFamCli>();
    case ImportDevisFichiers::kModeRegl: return std::make_unique<CModeRegl>();
    case ImportDevisFichiers::kUnite: return std::make_unique<CUnite>();
    case ImportDevisFichiers::kFamille: return std::make_unique<CFamille>();
    case ImportDevisFichiers::kContacts: return std::make_unique<CContacts>();
    case ImportDevisFichiers::kClients: return std::make_unique<CClient>();
    case ImportDevisFichiers::kFournisseurs: return std::make_unique<CFourn>();
    case ImportDevisFichiers::kArticles: return std::make_unique<CArticle>();
    default: return nullptr;
  }
}

// The options of a pass, as the article and party imports take them.
std::unique_ptr<EAuxImport> ImportDevisRunOptions(const ImportDevisEtape& etape) {
  switch (etape.table) {
    case ImportDevisFichiers::kContacts:
      // No criterion: every row makes a contact, never one of the dossier's.
      return std::make_unique<EContactAuxImport>();
    case ImportDevisFichiers::kClients: {
      auto options = std::make_unique<EClientAuxImport>();
      options->FormatExterne = true;
      return options;
    }
    case ImportDevisFichiers::kFournisseurs: return std::make_unique<CFournImport>();
    case ImportDevisFichiers::kArticles: {
      auto options = std::make_unique<CArticleAuxImport>();
      options->MajTarifs = 1;
      if (std::strcmp(etape.format, kImportDevisRunFormatCoef) == 0) {
        // Every tariff from the sale price and the coefficient.
        options->TarifChoisi = 0;
        options->ImportPxVenteHT = 1;
        options->ImportCoeff = 1;
        options->RecalculPxVente = 1;
        options->RecalculCoeff = 1;
      } else {
        options->TarifChoisi = 1;
        options->ImportPxAchat = 1;
      }
      return options;
    }
    default: return nullptr;
  }
}

bool ImportDevisRunVide(const Chaine& path) {
  struct stat st {};
  return ::stat(path.GetString(), &st) == 0 && st.st_size == 0;
}

}  // namespace

bool ImportDevisRun::Executer(const Progression& progression) {
  m_resume = ImportDevisResume();
  m_lus.clear();
  m_erreur.Empty();
  // The formats that come with the program, those the user changed kept.
  ImportDevisFormats::Installer();
  // The contacts file goes once the customers and suppliers are in: the
  // contacts' own rules keep a contact on its party only when the party
  // exists, and a party new to the dossier exists only after its pass.
  const ImportDevisEtape* contacts = nullptr;
  for (const ImportDevisEtape& etape : ImportDevisFichiers::Etapes()) {
    const bool fichierContacts = std::strcmp(etape.fichier, kImportDevisRunFichierContacts) == 0;
    if (fichierContacts && !contacts) {
      contacts = &etape;
      continue;
    }
    if (contacts && etape.table == ImportDevisFichiers::kArticles) {
      if (!Passe(*contacts, progression)) return false;
      contacts = nullptr;
    }
    if (!Passe(etape, progression)) return false;
  }
  return !contacts || Passe(*contacts, progression);
}

bool ImportDevisRun::Passe(const ImportDevisEtape& etape, const Progression& progression) {
  const Chaine path = ImportDevisFichiers::Trouver(m_dossier, etape.fichier);
  if (path.IsEmpty()) return true;
  bool connu = false;
  for (const Chaine& lu : m_lus) connu = connu || lu == path;
  if (!connu) m_lus.push_back(path);
  if (ImportDevisRunVide(path)) return true;

  const Chaine nomFichier = Chaine(etape.fichier) + ".csv";
  const bool coefficients = std::strcmp(etape.format, kImportDevisRunFormatCoef) == 0;
  const bool contactsDeTiers =
      etape.table == ImportDevisFichiers::kContacts && std::strcmp(etape.fichier, kImportDevisRunFichierContacts) != 0;
  const bool fournisseurs = std::strcmp(etape.fichier, kImportDevisRunFichierFourn) == 0;

  std::unique_ptr<GDataTable> table = ImportDevisRunTable(etape.table);
  std::unique_ptr<EAuxImport> options = ImportDevisRunOptions(etape);
  if (!table) return true;
  ImportEData destination(table.get());
  ImportEngine engine;
  ErFieldComposite& offerts = destination.GetFields(kImportBuildFlags);
  // A customer family's code is read whole, so that the family table
  // refuses a code too long rather than take it cut to its width.
  ErFieldComposite familles;
  if (etape.table == ImportDevisFichiers::kFamCli) {
    for (int i = 0; i < offerts.GetSize(); ++i) {
      const ErField& champ = offerts.GetAt(i);
      if (champ.GetAccelerator() != CFamCli::kVariableCode) {
        familles.AddField(ErFieldLocal(champ));
        continue;
      }
      ErFieldLocal large(champ.GetType(), kImportDevisRunLargeurCode, 0);
      large.SetFieldName(champ.GetFieldName());
      large.SetName(champ.GetName());
      large.SetAccelerator(champ.GetAccelerator());
      familles.AddField(large);
    }
  }
  engine.SetDestination(&destination, etape.table == ImportDevisFichiers::kFamCli ? &familles : &offerts);
  if (options) engine.SetInfos(options.get());

  auto arret = [&](const Chaine& raison) {
    engine.CancelImport();
    m_erreur.FormatId(kImportDevisRunArret, nomFichier.GetString(), raison.GetString());
    return false;
  };

  CsvFormat format;
  bool formatLu = format.Load(etape.format);
  if (formatLu && contactsDeTiers) {
    // Only the party's code, kept in the contact's name for the
    // correction of the row (the contacts' own hook clears the party code
    // of a party the dossier does not have yet).
    const CsvColumn* code = nullptr;
    for (const CsvColumn& c : format.columns)
      if (c.field == kImportDevisRunColonneCode) code = &c;
    formatLu = code != nullptr;
    if (code) {
      const CsvColumn colonne{code->column, Chaine("NomContact")};
      format.columns = {colonne};
    }
  }
  if (!formatLu || !engine.SetFormat(format)) {
    Chaine raison;
    raison.FormatId(kImportDevisRunFormat, etape.format);
    m_erreur.FormatId(kImportDevisRunArret, nomFichier.GetString(), raison.GetString());
    return false;
  }
  engine.SetSource(Chaine("File#") + path);

  // A customer's or supplier's second block as the dossier had it.
  const bool clients = etape.table == ImportDevisFichiers::kClients;
  const bool tiers = clients || etape.table == ImportDevisFichiers::kFournisseurs;
  const int premier = clients ? CClient::kAdrFacturation : CFourn::kAdrCommande;
  const int second = clients ? CClient::kAdrLivraison : CFourn::kAdrEnlevement;
  const int tailleBloc = second - premier;
  const int tailleTexte = clients ? CClient::kAdresseTexteSize : CFourn::kTailleAdresseTexte;
  const int tailleCode = clients ? dict::Client::Code.width : CFourn::kTailleCode;
  std::map<std::string, std::vector<uint8_t>> avant;
  if (tiers) {
    GDataTable lecture(etape.table);
    for (long pos = lecture.GetNextPhysical(-1); pos >= 0; pos = lecture.GetNextPhysical(pos)) {
      const auto* r = static_cast<const uint8_t*>(lecture.GetBuffer());
      avant[ImportDevisRunTexte(r, 0, tailleCode)].assign(r + second, r + second + tailleBloc);
    }
  }
  double taux[CSociete::kNbTaux] = {};
  if (etape.table == ImportDevisFichiers::kArticles && !coefficients) {
    const EAppServices* app = EAppServices::Get();
    const EDataTable* societe = app ? app->GetSociete() : nullptr;
    for (int i = 0; i < CSociete::kNbTaux; ++i) taux[i] = CSociete::GetTaux(societe ? societe->GetBuffer() : nullptr, 0, i);
  }
  std::unique_ptr<GDataTable> parties;
  std::unique_ptr<CArtFourn> prixFourn;

  const long avantPasse = table->GetNbDatas(true);
  if (!engine.InitImport())
    return arret(engine.GetLogLines().empty() ? Chaine() : engine.GetLogLines().back());
  if (engine.GetStopLine() != 0) return arret(engine.GetLogLines().back());
  if (progression) progression(nomFichier, coefficients ? 100 : 0);

  int lignes = 0;
  while (!engine.IsFinished()) {
    if (coefficients) {
      const size_t journal = engine.GetLogLines().size();
      if (!engine.DoImport(0, 500) || engine.GetLogLines().size() > journal)
        return arret(engine.GetLogLines().empty() ? Chaine() : engine.GetLogLines().back());
      if (progression) progression(nomFichier, 100 + engine.GetSourcePercentage());
      continue;
    }
    const size_t journal = engine.GetLogLines().size();
    const int32_t inseresAvant = options ? options->nbInserted() : 0;
    if (!engine.DoImport(1, 0)) return arret(engine.GetLogLines().empty() ? Chaine() : engine.GetLogLines().back());
    if (engine.GetLogLines().size() > journal) {
      // A customer family the table refuses (its code too long) is told
      // in the summary; any other fault stops the run.
      if (etape.table == ImportDevisFichiers::kFamCli && engine.GetStopLine() == 0) {
        m_resume.RejeterFamille();
        continue;
      }
      return arret(engine.GetLogLines().back());
    }
    auto* r = static_cast<uint8_t*>(table->GetBuffer());
    const long courant = table->GetCurrent();
    Chaine ligneFichier;
    ligneFichier.FormatId(kImportDevisRunEcriture, nomFichier.GetString(), engine.GetRecordsRead() + (format.header ? 1 : 0));
    if (contactsDeTiers) {
      const std::string code = ImportDevisRunTexte(r, CContacts::kNomContact, CContacts::kCodeTiersSize);
      const uint32_t id = fournisseurs ? ImportDevisFichiers::kFournisseurs : ImportDevisFichiers::kClients;
      if (!parties) parties = std::make_unique<GDataTable>(id);
      char cle[CContacts::kCodeTiersSize] = {};
      std::memcpy(cle, code.data(), std::min(code.size(), sizeof cle - 1));
      const bool partieConnue = code.empty() || parties->GetEqual(0, cle, sizeof cle) >= 0;
      const bool cree = options && options->nbInserted() > inseresAvant;
      if (partieConnue) {
        // A party the dossier has keeps its contacts: the contact this row
        // made goes.
        if (cree && !table->GDataTable::DeleteOne(courant)) return arret(ligneFichier);
      } else {
        r[CContacts::kTypeTiers] = fournisseurs ? 2 : 0;
        ImportDevisRunEcrire(r, CContacts::kCodeTiers, CContacts::kCodeTiersSize, code);
        ImportDevisRunEcrire(r, CContacts::kNomContact, CContacts::kNomContactSize, kImportDevisRunSociete);
        r[CContacts::kPrincipalFacturation] = 1;
        r[CContacts::kPrincipalLivraison] = 1;
        if (table->Update(courant) < 0) return arret(ligneFichier);
      }
    } else if (tiers) {
      const auto trouve = avant.find(ImportDevisRunTexte(r, 0, tailleCode));
      ImportDevisRegles::Adresses(r, premier, second, tailleBloc, tailleTexte,
                                  trouve == avant.end() ? nullptr : trouve->second.data());
      if (table->Update(courant) < 0) return arret(ligneFichier);
    } else if (etape.table == ImportDevisFichiers::kArticles) {
      double tauxLigne = 0;
      std::memcpy(&tauxLigne, r + dict::Article::TauxTVARang.offset, sizeof tauxLigne);
      const int code = ImportDevisRegles::CodeTva(taux, CSociete::kNbTaux, tauxLigne);
      if (code >= 0) r[dict::Article::CodeTVA0.offset] = static_cast<uint8_t>(code);
      const double zero = 0;
      std::memcpy(r + dict::Article::TauxTVARang.offset, &zero, sizeof zero);
      for (int i = 1; i < 5; ++i) {
        std::memcpy(r + CArticle::kPxVenteHT + 8 * i, &zero, sizeof zero);
        std::memcpy(r + CArticle::kCoeff + 8 * i, &zero, sizeof zero);
      }
      if (table->Update(courant) < 0) return arret(ligneFichier);
      const std::string fourn = ImportDevisRunTexte(r, CArticle::kCodeFourn, CArticle::kCodeFournSize);
      if (!fourn.empty()) {
        if (!prixFourn) prixFourn = std::make_unique<CArtFourn>();
        uint8_t cle[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
        std::memcpy(cle, r, CArtFourn::kCodeArticleSize);
        ImportDevisRunEcrire(cle, CArtFourn::kCodeArticleSize, CArtFourn::kCodeFournisseurSize, fourn);
        const bool existe = prixFourn->GetEqual(0, cle, sizeof cle) >= 0;
        if (!existe) prixFourn->InitBuffer();
        auto* p = static_cast<uint8_t*>(prixFourn->GetBuffer());
        std::memcpy(p + CArtFourn::kCodeArticle, cle, sizeof cle);
        const std::string reference = ImportDevisRunTexte(r, CArticle::kRefFourn, CArtFourn::kRefFournisseurSize);
        if (!existe || !reference.empty())
          ImportDevisRunEcrire(p, CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize, reference);
        p[CArtFourn::kPrincipal] = 1;
        std::memcpy(p + CArtFourn::kPrixAchat, r + CArticle::kPxRevient, sizeof(double));
        if ((existe ? prixFourn->GDataTable::Update(-1) : prixFourn->GDataTable::Insert()) < 0)
          return arret(ligneFichier);
      }
    }
    ++lignes;
    if (progression) progression(nomFichier, engine.GetSourcePercentage());
  }
  if (!engine.EndImport()) return arret(engine.GetLogLines().empty() ? Chaine() : engine.GetLogLines().back());
  if (lignes > 0) {
    const long crees = table->GetNbDatas(true) - avantPasse;
    m_resume.Ajouter(ImportDevisFichiers::CleResume(etape.fichier, etape.table), static_cast<int>(crees),
                     lignes - static_cast<int>(crees));
  }
  return true;
}
