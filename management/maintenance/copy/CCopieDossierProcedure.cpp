// The run of the dossier copy: the reference tables, the documents, the
// payments, the declarations and the history that the options ask for,
// then the purge of the records the copy brought that nothing uses, in
// one transaction of the open dossier; the event "RAD" either way.
#include <QApplication>
#include <cstring>
#include <set>
#include <string>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "data/EFiltersAchat.h"
#include "data/GTableClasses.h"
#include "data/SystemHelpers.h"
#include "business/catalogue/CGamme.h"
#include "dict/AbtDesc.h"
#include "dict/FactPeriode.h"
#include "dict/Objet.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/AbtDescLigne.h"
#include "dict/AbtHisto.h"
#include "dict/AbtUsage.h"
#include "dict/AbtUsageLigne.h"
#include "dict/Adresses.h"
#include "dict/ArtFourn.h"
#include "dict/ArtLie.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/Contacts.h"
#include "dict/DEEE.h"
#include "dict/DescArt.h"
#include "dict/Depot.h"
#include "dict/DeptCom.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Formule.h"
#include "dict/Fourn.h"
#include "dict/HistReportCFClient.h"
#include "dict/Images.h"
#include "dict/Memos.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ESchema.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"
#include "ui/controls/EStepCtrl.h"

namespace {

enum : unsigned {
  kCopieProcCodeBarre = 64743,  // "Le code barre : %s de l'article : %s est déjà affecté à l'article %s...\nCopie impossible !"
  kCopieProcEchec = 64746,      // "La copie s'est arrêtée à l'étape « %s » : %s"
  kCopieProcFiche = 64747,      // "la fiche %s n'a pas pu être écrite."
  kCopieProcJournalEchec = 64748,  // "Copie abandonnée, le dossier est resté tel qu'il était : %s"
};

constexpr const char* kCopieProcEvenement = "RAD";
constexpr const char* kCopieProcLigne = "\r\n";

// The target table of dictionary id `id`: the program's class when it has
// one, else a plain table of the open dossier.
std::unique_ptr<GDataTable> CopieProcCible(uint32_t id) {
  if (GTableClasses::Maker make = GTableClasses::Find(id)) return make();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

bool CopieProcTableConnue(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  return item && item->GetKind() == DDicoBase::kindTable;
}

std::string CopieProcCode(const uint8_t* r, const DFieldLayout& f) {
  return std::string(reinterpret_cast<const char*>(r + f.offset), strnlen(reinterpret_cast<const char*>(r + f.offset), static_cast<size_t>(f.width)));
}

void CopieProcVider(uint8_t* r, const DFieldLayout& f) { std::memset(r + f.offset, 0, static_cast<size_t>(f.width)); }

// Drops the text from the last "," of `liste` to its end, the list being
// what follows its first `debut` bytes; a list with nothing in it stays.
void CopieProcSansSeparateur(Chaine& liste, size_t debut = 0) {
  const std::string s = liste.GetString();
  const size_t virgule = s.rfind(',');
  if (virgule != std::string::npos && virgule >= debut) liste = Chaine(s.substr(0, virgule).c_str());
}

// The value of key `cle` of `table` for the record at `r`: its segments
// side by side, as GetEqual takes it; its first `n` bytes (0: all).
std::string CopieProcValeurCle(const EDataTable& table, int cle, const uint8_t* r, int n = 0) {
  std::string valeur;
  const DKey* key = table.GetKeyDesc(cle);
  if (!key) return std::string(reinterpret_cast<const char*>(r), static_cast<size_t>(n));
  EKeyCodec::ExtractKey(*key, r, valeur);
  if (n > 0 && static_cast<size_t>(n) < valeur.size()) valeur.resize(static_cast<size_t>(n));
  return valeur;
}

// The company record's fields that stay the open dossier's whatever the
// copy brings: its number, its counters and numbering, its link to the
// accounting dossier, the axes and the currency the source was checked
// against, the marks of its upgrades.
bool CopieProcChampPropre(const char* nom) {
  static const char* const kPrefixes[] = {"Num", "Compteur", "Prefixe", "Numero", "CleBit", "MiseANiveau", "NbGammes",
                                          "LgGamme", "CodeDevise", "ChgtNum", "Marqueur"};
  const std::string n = nom;
  for (const char* p : kPrefixes)
    if (n.rfind(p, 0) == 0) return true;
  return n.find("Compteur") != std::string::npos;
}

std::vector<uint8_t> CopieProcCleMemo(const std::string& code, int32_t genre);
std::vector<uint8_t> CopieProcCleImage(const std::string& code, uint8_t genre);
std::vector<uint8_t> CopieProcCleDescription(const std::string& code, uint8_t genre);

}  // namespace

// One table copied by key, with its counter and what changes in it.
struct CCopieDossierDlg::RegleTable {
  uint32_t id;
  const char* titre;
  int cle;  // bytes of key 0 taken from the record (0: the whole key)
  CopieEntier compteur;
  bool classe;  // the class's own insert
  std::function<void(uint8_t*)> changer;
  CopiePurge purge = kNbCopiePurges;  // the kind whose records it brings, for the purge
  DFieldLayout code{};                // the code those records are known by
  // What a record brings along once written (`s`: the source record).
  std::function<bool(const uint8_t* s)> apres = {};
};

std::vector<Chaine> CCopieDossierDlg::TitresEtapes() {
  static const char* const kTitres[] = {
      "Préférences", "Taxes", "Clients", "Articles", "Fournisseurs", "Codes Postaux", "Modes de règlement", "Banques",
      "Familles d'articles", "Familles de clients", "Familles de fournisseurs", "Commerciaux", "Codes Unités",
      "Codes Remises", "Frais de Port", "Codes Localisations", "Filtres", "Textes Standards", "Pièces de ventes",
      "Pièces d'achats", "Pièces de stock", "Paiements Clients", "Paiements Fournisseurs", "D.E.B.",
      "Relation Client", "Tables Paramètres de la D.E.B.", "Promotions", "Grilles de tarifs", "Codes Affaires",
      "Objets", "Facturation périodique", "Contacts autres", "Classifications client", "Dépôts", nullptr, "Gammes",
      "Combinaison de gammes", "Fiches Articles non utilisées", "Fiches Clients non utilisées",
      "Fiches Fournisseurs non utilisées", "Fiches Commerciaux non utilisées",
      "Fiches Familles d'articles non utilisées", "Fiches Familles Clients non utilisées",
      "Fiches Familles Fournisseurs non utilisées"};
  std::vector<Chaine> titres;
  for (const char* t : kTitres) {
    if (t) {
      titres.emplace_back(t);
      continue;
    }
    // The collections' table is named by its own header.
    ESchema* schema = ESchema::GetCurrent();
    DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(20023) : nullptr;
    titres.push_back(item ? item->GetHeader() : Chaine("Collections"));
  }
  return titres;
}

bool CCopieDossierDlg::Refus(const Chaine& quoi) {
  if (m_echec.IsEmpty()) m_echec.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopieProcEchec, m_etapeCourante, quoi);
  return false;
}

bool CCopieDossierDlg::RecopierDossier() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_echec.Empty();
  m_journal.Empty();
  for (auto& codes : m_apportes) codes.clear();
  if (m_etapes) {
    m_etapes->Init(true);
    Chaine liste;
    for (const Chaine& t : TitresEtapes()) liste += t + Chaine("|");
    m_etapes->SetSteps(liste, false);
  }
  // The counters of a copy that goes back say nothing was copied.
  CopieDossierOptions avant = m_options;
  GDataTable transaction(CSociete::kTableId);
  bool ok = transaction.StartTransaction();
  if (!ok) Refus(Chaine("la transaction n'a pas pu commencer."));
  ok = ok && Etapes();
  if (ok && !transaction.CloseTransaction()) ok = Refus(Chaine("la transaction n'a pas pu être validée."));
  if (m_filtresAchat && m_filtresAchat->IsInTransaction()) {
    if (ok && !m_filtresAchat->CloseTransaction()) ok = Refus(Chaine("les filtres d'achats n'ont pas pu être écrits."));
    if (!ok && m_filtresAchat->IsInTransaction()) m_filtresAchat->AbortTransaction();
  }
  m_filtresAchat.reset();
  if (!ok) {
    if (transaction.IsInTransaction()) transaction.AbortTransaction();
    for (int i = 0; i < kNbCopieEntiers; ++i) {
      const auto e = static_cast<CopieEntier>(i);
      if (CopieDossierOptions::NomEntier(e)[2] == 'n') m_options[e] = avant[e];
    }
    m_options.m_tabCorrespondances = avant.m_tabCorrespondances;
    Chaine texte;
    texte.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopieProcJournalEchec, m_echec);
    m_journal = Chaine("Recopie du dossier :") + m_options.m_strDossierSource + Chaine(kCopieProcLigne) + texte;
  }
  AddEventToLog(kCopieProcEvenement, m_journal, Chaine(), false);
  QApplication::restoreOverrideCursor();
  return ok;
}

bool CCopieDossierDlg::Etapes() {
  const CopieDossierOptions& o = m_options;
  if ((o[bTauxTVA] || o[bPreferences]) && !CopierSociete()) return false;
  if (o[bClients] && !CopierClients()) return false;
  if (o[bArticles] && !CopierArticles()) return false;
  if (o[bFournisseurs] && !CopierFournisseurs()) return false;

  namespace FC = dict::FamCli;
  const bool grilles = o[bGrillesTarifs] != 0;
  const std::vector<RegleTable> simples = {
      {2145, "Codes Postaux", 12, nCodesPostaux, false, {}},
      {1349, "Codes Postaux", 6, nDepartements, false, {}},
      {1991, "Codes Postaux", 2, nPays, true, {}},
      {1902, "Modes de règlement", 7, nModesReglement, false, {}},
      {1161, "Banques", 7, nBanques, false, {}},
      {dict::Famille::kTableId, "Familles d'articles", 9, nFamillesArticles, false,
       [&o](uint8_t* r) {
         namespace FA = dict::Famille;
         if (!o[bTauxTVA])
           for (const DFieldLayout& f : {FA::CodeTVA0, FA::CodeTVA1, FA::CodeTVA2, FA::CodeTVA3, FA::CodeTVA4, FA::CodeTPF,
                                         FA::TVAAchat})
             CopieProcVider(r, f);
         if (!o[bFournisseurs]) CopieProcVider(r, FA::CodeFournisseur);
       },
       purgeFamillesArticles, dict::Famille::Code,
       [this](const uint8_t* s) {
         const std::string code = CopieProcCode(s, dict::Famille::Code);
         return CopierSiAbsent(dict::DescArt::kTableId, CopieProcCleDescription(code, 4).data(), dict::DescArt::Key0.length) &&
                CopierSiAbsent(dict::DescArt::kTableId, CopieProcCleDescription(code, 3).data(), dict::DescArt::Key0.length) &&
                CopierSiAbsent(dict::Images::kTableId, CopieProcCleImage(code, 11).data(), dict::Images::Key0.length);
       }},
      {FC::kTableId, "Familles de clients", 7, nFamillesClients, false,
       [grilles](uint8_t* r) {
         if (!grilles) CopieProcVider(r, FC::CodeGrilleTarifs);
       },
       purgeFamillesClients, FC::Code},
      {dict::FamilleFourn::kTableId, "Familles de fournisseurs", 7, nFamillesFourn, false, {}, purgeFamillesFourn,
       dict::FamilleFourn::Code},
      {dict::Representant::kTableId, "Commerciaux", 7, nCommerciaux, false, {}, purgeCommerciaux,
       dict::Representant::Code,
       [this](const uint8_t* s) {
         const uint8_t* code = s + dict::Representant::Code.offset;
         return CopierDependants(dict::Formule::kTableId, 0, 0, dict::Representant::Code.width, code, false) &&
                CopierSiAbsent(dict::Memos::kTableId, CopieProcCleMemo(CopieProcCode(s, dict::Representant::Code), 2).data(),
                               dict::Memos::Key0.length) &&
                CopierDependants(dict::DeptCom::kTableId, 0, 0, dict::Representant::Code.width, code, false);
       }},
      {2132, "Codes Unités", 5, nUnites, false, {}},
      {dict::Remise::kTableId, "Codes Remises", 5, nCodesRemises, false, {}, kNbCopiePurges, {},
       [this, grilles](const uint8_t* s) {
         return !grilles || CopierDependants(dict::RemiseGrille::kTableId, 0, 0, dict::Remise::CodeRemise.width,
                                             s + dict::Remise::CodeRemise.offset, false);
       }},
      {1522, "Frais de Port", 7, nFraisPort, false, {}},
      {1878, "Codes Localisations", 7, nLocalisations, false, {}},
      {7933, "Textes Standards", 4, nTextes, false, {}},
  };
  const CopieEntier options[] = {bCodesPostaux, bCodesPostaux, bCodesPostaux, bModesReglement, bBanques,
                                 bFamillesArticles, bFamillesClients, bFamillesFourn, bCommerciaux, bUnites,
                                 bCodesRemises, bFraisPort, bLocalisations, bTextes};
  for (size_t i = 0; i < simples.size(); ++i) {
    // The filters come before the standard texts.
    if (simples[i].id == 7933 && o[bFiltres] && !CopierFiltres()) return false;
    if (o[options[i]] && !CopierTable(simples[i])) return false;
  }

  if (!CopierPiecesGroupes()) return false;

  m_journal += Chaine("Données récupérées du dossier :") + Chaine(kCopieProcLigne);
  const size_t debutListe = static_cast<size_t>(m_journal.GetLength());
  // Steps after the documents, in their order; each adds its title to the
  // log once.
  Chaine dernier;
  const auto table = [this, &dernier](const RegleTable& regle) {
    const Chaine titre = regle.titre[0] ? Chaine(regle.titre) : TitresEtapes()[34];
    if (!(titre == dernier)) m_journal += titre + Chaine(", ");
    dernier = titre;
    return CopierTable(regle);
  };
  if (o[bTablesDEB] && (!table({9034, "Tables Paramètres de la D.E.B.", 2, nNaturesTransaction, false, {}}) ||
                        !table({9006, "Tables Paramètres de la D.E.B.", 4, nModesTransport, false, {}}) ||
                        !table({1338, "Tables Paramètres de la D.E.B.", 5, nConditionsLivraison, false, {}})))
    return false;
  if (o[bPromotions] && !table({15023, "Promotions", 11, nPromotions, false, {}, kNbCopiePurges, {},
                                [this](const uint8_t* s) {
                                  return CopierDependants(15037, 0, 0, 11, s, false);
                                }}))
    return false;
  if (o[bGrillesTarifs] && !table({16654, "Grilles de tarifs", 7, nGrillesTarifs, false, {}, kNbCopiePurges, {},
                                   [this](const uint8_t* s) {
                                     return CopierDependants(16666, 0, 0, 7, s, false);
                                   }}))
    return false;
  if (o[bCodesAffaires] && !table({16020, "Codes Affaires", 7, nCodesAffaires, false, {}})) return false;
  if (o[bLibellesObjets]) {
    m_journal += Chaine("Objets, ");
    if (!CopierObjets()) return false;
  }
  if (o[bClients] || o[bFamillesClients]) {
    m_journal += Chaine("Factures périodiques, ");
    if (!CopierFactPeriodiques()) return false;
  }
  if (o[bContactsAutres]) {
    m_journal += Chaine("Contacts autres, ");
    if (!CopierContactsAutres()) return false;
  }
  if (o[bClassification]) {
    if (!table({15832, "Classifications client", 2, nClassifications, false, {}}) ||
        !table({15824, "Classifications client", 2, nStatuts, false, {}}))
      return false;
    // The two settings of the customers' classification come with it.
    if (std::unique_ptr<EDataTable> source = OuvrirSource(CSociete::kTableId)) {
      CSociete societe;
      for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
        const long position = societe.GetFirst(0);
        if (position < 0) continue;
        const auto* sr = static_cast<const uint8_t*>(source->GetBuffer());
        auto* r = static_cast<uint8_t*>(societe.GetBuffer());
        r[dict::Societe::ModeStatutClient.offset] = sr[dict::Societe::ModeStatutClient.offset];
        r[dict::Societe::Option8.offset] = sr[dict::Societe::Option8.offset];
        if (societe.Update(position) < 0) return Refus(Chaine("la fiche société n'a pas pu être écrite."));
      }
    }
  }
  if (o[bDepots]) {
    m_journal += Chaine("Dépôts, ");
    if (!CopierDepots()) return false;
  }
  if (o[bFidelite] && !table({16573, "Fidélités Clients", 2, nFidelite, false, {}})) return false;
  if (o[bAbonnements] && !CopierAbonnementsDesc()) return false;
  if (o[bCollections] && !table({20023, "", 7, nCollections, false, {}})) return false;
  if (o[bGammes]) {
    m_journal += Chaine("Gammes, ");
    if (!CopierGammes()) return false;
  }
  if (o[bBaremesDEEE]) {
    m_journal += Chaine("Barèmes DEEE, ");
    if (!CopierBaremesDEEE()) return false;
  }
  CopieProcSansSeparateur(m_journal, debutListe);
  m_journal += Chaine(kCopieProcLigne) + Chaine("Suppression des fiches non utilisées :") + Chaine(kCopieProcLigne);
  return Purger();
}

bool CCopieDossierDlg::CopierPiecesGroupes() {
  const CopieDossierOptions& o = m_options;
  m_journal = Chaine("Recopie du dossier :") + o.m_strDossierSource + Chaine(kCopieProcLigne);
  const bool pieces = (o[bPiecesVentes] || o[bPiecesAchats] || o[bPiecesStock]) && OuvrirSourcesPieces();
  struct Groupe {
    CopieEntier option;
    const char* titre;
    const EDate CopieDossierOptions::*debut;
    const EDate CopieDossierOptions::*fin;
    std::vector<std::tuple<CopieEntier, uint8_t, const char*>> types;
  };
  const Groupe groupes[] = {
      {bPiecesVentes, "Pièces de ventes", &CopieDossierOptions::m_dateDebutVentes,
       &CopieDossierOptions::m_dateFinVentes,
       {{bDevis, TypePiece::kDevis, "Devis"}, {bCommandesCli, TypePiece::kCommandeClient, "Commande Client"},
        {bBonsLivraison, TypePiece::kBonLivraison, "Bons de Livraison"}, {bFacturesCli, TypePiece::kFacture, "Facture"},
        {bTickets, TypePiece::kTicketCaisse, "Ticket de Caisse"}}},
      {bPiecesAchats, "Pièces d'achats", &CopieDossierOptions::m_dateDebutAchats,
       &CopieDossierOptions::m_dateFinAchats,
       {{bCommandesFrn, TypePiece::kCommandeFournisseur, "Commande Fournisseur"},
        {bBonsReception, TypePiece::kBonReception, "Bons de réception"},
        {bFacturesFrn, TypePiece::kFactureFournisseur, "Facture"}}},
      {bPiecesStock, "Pièces de stock", &CopieDossierOptions::m_dateDebutStock, &CopieDossierOptions::m_dateFinStock,
       {{bEntrees, TypePiece::kEntreeStock, "Entrée de stock"}, {bInventaires, TypePiece::kInventaire, "Inventaire"},
        {bSorties, TypePiece::kSortieStock, "Sortie de Stock"}, {bOrdresFab, TypePiece::kOrdreFabrication, "Ordre de Fabrication"},
        {bTransferts, TypePiece::kTransfertDepots, nullptr}}},
  };
  for (const Groupe& g : groupes) {
    bool un = false;
    for (const auto& t : g.types) un = un || o[std::get<0>(t)];
    if (!pieces || !o[g.option] || !un) continue;
    m_etapeCourante = Chaine(g.titre);
    ShowProgress(false, 100);
    if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
    m_journal += Chaine(g.titre) + Chaine(" du ") + (o.*g.debut).DateToString(EDate::formatFull) + Chaine(" au ") + (o.*g.fin).DateToString(EDate::formatFull) +
                 Chaine(kCopieProcLigne);
    Chaine noms;
    for (const auto& [option, type, nom] : g.types) {
      if (!o[option]) continue;
      if (nom) noms += Chaine(nom) + Chaine(", ");
      if (!CopierPiecesType(type)) return Refus(GetErreur());
    }
    CopieProcSansSeparateur(noms);
    m_journal += noms + Chaine(kCopieProcLigne);
    if (m_etapes) m_etapes->Step();
  }
  struct Suivante {
    CopieEntier option;
    const char* titre;
    const EDate CopieDossierOptions::*debut;
    const EDate CopieDossierOptions::*fin;
    std::function<bool()> copier;
  };
  const Suivante suivantes[] = {
      {bPaiementsCli, "Paiements Clients", &CopieDossierOptions::m_dateDebutPaiementsCli,
       &CopieDossierOptions::m_dateFinPaiementsCli, [this] { return CopierPaiements(0); }},
      {bPaiementsFrn, "Paiements Fournisseurs", &CopieDossierOptions::m_dateDebutPaiementsFrn,
       &CopieDossierOptions::m_dateFinPaiementsFrn, [this] { return CopierPaiements(2); }},
      {bDEB, "D.E.B.", &CopieDossierOptions::m_dateDebutDEB, &CopieDossierOptions::m_dateFinDEB,
       [this] { return CopierDEB(); }},
      {bRelationClient, "Relation Client", &CopieDossierOptions::m_dateDebutRelationClient,
       &CopieDossierOptions::m_dateFinRelationClient, [this] { return CopierRelationClient(); }},
  };
  for (const Suivante& s : suivantes) {
    if (!o[s.option]) continue;
    m_etapeCourante = Chaine(s.titre);
    m_journal += Chaine(s.titre) + Chaine(" du ") + (o.*s.debut).DateToString(EDate::formatFull) + Chaine(" au ") + (o.*s.fin).DateToString(EDate::formatFull) +
                 Chaine(kCopieProcLigne);
    // Each of these refuses what it could not write whole; within the
    // copy's one transaction that refusal stops the whole copy.
    if (!s.copier()) return Refus(GetErreur());
  }
  return true;
}

bool CCopieDossierDlg::CopierSociete() {
  namespace S = dict::Societe;
  m_etapeCourante = Chaine(m_options[bTauxTVA] ? "Taxes" : "Préférences");
  if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
  std::unique_ptr<EDataTable> source = OuvrirSource(CSociete::kTableId);
  if (!source) return true;
  CSociete cible;
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    const long position = cible.GetFirst(0);
    if (position < 0) continue;
    std::vector<uint8_t> avant(static_cast<const uint8_t*>(cible.GetBuffer()),
                               static_cast<const uint8_t*>(cible.GetBuffer()) + CSociete::kRecordSize);
    const auto* src = static_cast<const uint8_t*>(source->GetBuffer());
    auto* r = static_cast<uint8_t*>(cible.GetBuffer());
    const int taxes = S::TableTVA.width * S::TableTVA.repeat;
    if (m_options[bPreferences]) {
      CopierEnregistrement(*source, cible);
      // Taxes, counters and numbering stay the open dossier's unless the
      // taxes are copied: field by field from the dictionary.
      const DRubricTable* rubrique = cible.GetRubric();
      for (int i = 0; i < rubrique->GetChildCount(); ++i) {
        const DDicoBase* item = rubrique->GetChild(i);
        if (item->GetKind() < 12 || item->GetKind() > 21 || !CopieProcChampPropre(item->GetName().GetString()))
          continue;
        const auto* v = static_cast<const DVariable*>(item);
        const int offset = v->GetOffset();
        const int largeur = v->GetSize() * v->GetRepetitions();
        if (offset >= 0 && largeur > 0 && offset + largeur <= CSociete::kRecordSize)
          std::memcpy(r + offset, avant.data() + offset, static_cast<size_t>(largeur));
      }
      std::memcpy(r + S::TableTVA.offset, avant.data() + S::TableTVA.offset, static_cast<size_t>(taxes));
      std::memcpy(r + S::TauxTPF.offset, avant.data() + S::TauxTPF.offset, static_cast<size_t>(taxes));
    }
    if (m_options[bTauxTVA]) {
      std::memcpy(r + S::TableTVA.offset, src + S::TableTVA.offset, static_cast<size_t>(taxes));
      std::memcpy(r + S::TauxTPF.offset, src + S::TauxTPF.offset, static_cast<size_t>(taxes));
    }
    if (cible.Update(position) < 0) return Refus(Chaine("la fiche société n'a pas pu être écrite."));
    if (m_options[bTauxTVA]) ++m_options[nTauxTaxes];
    if (m_options[bPreferences]) ++m_options[nPreferences];
  }
  if (m_etapes) {
    if (m_options[bTauxTVA] && m_options[bPreferences]) m_etapes->SetCurrent(Chaine("Préférences"));
    m_etapes->Step();
  }
  return true;
}

std::unique_ptr<EDataTable> CCopieDossierDlg::DebutEtape(const Chaine& titre, uint32_t id) {
  m_etapeCourante = titre;
  if (m_etapes) m_etapes->SetCurrent(titre);
  return CopieProcTableConnue(id) ? OuvrirSource(id) : nullptr;
}

bool CCopieDossierDlg::CopierSiAbsent(uint32_t id, const void* cle, int n) {
  std::unique_ptr<EDataTable> source = OuvrirSource(id);
  if (!source || source->GetEqual(0, cle, n) < 0) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(id);
  if (cible->GetEqual(0, cle, n) >= 0) return true;
  CopierEnregistrement(*source, *cible);
  if (cible->EDataTable::Insert() < 0) return Refus(Chaine("un texte ou une image n'a pas pu être écrit."));
  return true;
}

bool CCopieDossierDlg::CopierDependants(uint32_t id, int cle, int offset, int largeur, const void* parent, bool classe,
                                        int cleUnique, const std::function<void(uint8_t*)>& changer) {
  std::unique_ptr<EDataTable> source = OuvrirSource(id);
  if (!source) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(id);
  std::unique_ptr<GDataTable> existe = cleUnique >= 0 ? CopieProcCible(id) : nullptr;
  for (long p = source->GetGreaterEqual(cle, parent, largeur); p >= 0; p = source->GetNext()) {
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    if (std::memcmp(s + offset, parent, static_cast<size_t>(largeur)) != 0) break;
    CopierEnregistrement(*source, *cible);
    auto* r = static_cast<uint8_t*>(cible->GetBuffer());
    if (changer) changer(r);
    if (existe && existe->GetEqual(cleUnique, r, 0) >= 0) continue;
    if ((classe ? cible->Insert() : cible->EDataTable::Insert()) < 0) {
      Chaine quoi;
      quoi.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopieProcFiche, cible->GetRubric()->GetHeader());
      return Refus(quoi);
    }
  }
  return true;
}

bool CCopieDossierDlg::CopierTable(const RegleTable& regle) {
  const bool connue = CopieProcTableConnue(regle.id);
  std::unique_ptr<EDataTable> source = DebutEtape(regle.titre[0] ? Chaine(regle.titre) : TitresEtapes()[34], regle.id);
  if (!connue) return true;
  if (source) {
    ShowProgress(true, static_cast<int32_t>(source->GetNbDatas(false)));
    StepIt();
    std::unique_ptr<GDataTable> cible = CopieProcCible(regle.id);
    GDataTable existe(static_cast<int>(regle.id));
    for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
      StepIt();
      CopierEnregistrement(*source, *cible);
      auto* r = static_cast<uint8_t*>(cible->GetBuffer());
      const std::string cle = CopieProcValeurCle(existe, 0, r, regle.cle);
      if (existe.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0) continue;
      if (regle.changer) regle.changer(r);
      if ((regle.classe ? cible->Insert() : cible->EDataTable::Insert()) < 0) {
        Chaine quoi;
        quoi.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopieProcFiche, cible->GetRubric()->GetHeader());
        return Refus(quoi);
      }
      if (regle.purge != kNbCopiePurges) m_apportes[regle.purge].push_back(CopieProcCode(r, regle.code));
      if (regle.apres && !regle.apres(static_cast<const uint8_t*>(source->GetBuffer()))) return false;
      ++m_options[regle.compteur];
    }
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

namespace {

// The key of an owner's memo (code, kind), image (code, kind) or
// description (kind, code).
std::vector<uint8_t> CopieProcCleMemo(const std::string& code, int32_t genre) {
  std::vector<uint8_t> cle(dict::Memos::CodeProprietaire.width + 4, 0);
  std::memcpy(cle.data(), code.data(), std::min(code.size(), static_cast<size_t>(dict::Memos::CodeProprietaire.width - 1)));
  std::memcpy(cle.data() + dict::Memos::CodeProprietaire.width, &genre, 4);
  return cle;
}

std::vector<uint8_t> CopieProcCleImage(const std::string& code, uint8_t genre) {
  std::vector<uint8_t> cle(dict::Images::Code.width + 1, 0);
  std::memcpy(cle.data(), code.data(), std::min(code.size(), static_cast<size_t>(dict::Images::Code.width - 1)));
  cle[dict::Images::Code.width] = genre;
  return cle;
}

std::vector<uint8_t> CopieProcCleDescription(const std::string& code, uint8_t genre) {
  std::vector<uint8_t> cle(1 + dict::DescArt::Code.width, 0);
  cle[0] = genre;
  std::memcpy(cle.data() + 1, code.data(), std::min(code.size(), static_cast<size_t>(dict::DescArt::Code.width - 1)));
  return cle;
}

}  // namespace

bool CCopieDossierDlg::CopierClients() {
  namespace C = dict::Client;
  m_etapeCourante = Chaine("Clients");
  if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
  for (uint32_t id : {static_cast<uint32_t>(C::kTableId), static_cast<uint32_t>(dict::Memos::kTableId),
                      static_cast<uint32_t>(dict::Images::kTableId), static_cast<uint32_t>(dict::Contacts::kTableId)})
    if (!CopieProcTableConnue(id)) return true;
  // Every table a customer brings must be there in the source.
  for (uint32_t id : {static_cast<uint32_t>(dict::Adresses::kTableId), static_cast<uint32_t>(dict::HistReportCFClient::kTableId),
                      static_cast<uint32_t>(dict::AbtUsage::kTableId), static_cast<uint32_t>(dict::AbtUsageLigne::kTableId),
                      static_cast<uint32_t>(dict::Memos::kTableId), static_cast<uint32_t>(dict::Images::kTableId),
                      static_cast<uint32_t>(dict::Contacts::kTableId)})
    if (!OuvrirSource(id)) {
      if (m_etapes) m_etapes->Step();
      return true;
    }
  std::unique_ptr<EDataTable> source = OuvrirSource(C::kTableId);
  if (!source) {
    if (m_etapes) m_etapes->Step();
    return true;
  }
  const CopieDossierOptions& o = m_options;
  CSociete societe;
  const bool fidelite = societe.GetFirst(0) >= 0 && static_cast<const uint8_t*>(societe.GetBuffer())[CSociete::kFideliteActive] != 0;
  ShowProgress(true, static_cast<int32_t>(source->GetNbDatas(false)));
  StepIt();
  CClient cible;
  GDataTable existe(C::kTableId);
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    if (existe.GetEqual(0, s + C::Code.offset, C::Code.width) >= 0) continue;
    CopierEnregistrement(*source, cible);
    cible.RazCumuls();
    auto* r = static_cast<uint8_t*>(cible.GetBuffer());
    for (const DFieldLayout& f : {C::Points, C::Passages, C::MontantFidelite, C::BasePoints, C::BasePassages})
      CopieProcVider(r, f);
    if (!fidelite) {
      CopieProcVider(r, C::Fidelite);
      cible.RazFidelite(true);
    }
    CopieProcVider(r, C::HeureModification);
    if (!o[bGrillesTarifs]) CopieProcVider(r, C::CodeGrilleTarifs);
    if (!o[bCommerciaux]) CopieProcVider(r, C::CodeRepresentant);
    if (!o[bModesReglement]) CopieProcVider(r, C::CodeModeRegl);
    if (!o[bFamillesClients]) CopieProcVider(r, C::CodeFamille);
    if (!o[bFraisPort]) std::memset(r + C::CodeCoutPort.offset, 0, 4);
    // The billing and delivery blocks are the customer's addresses: they
    // travel with it.
    const std::string code = CopieProcCode(r, C::Code);
    if (cible.Insert() < 0) return Refus(Chaine("le client ") + Chaine(code.c_str()) + Chaine(" n'a pas pu être écrit."));
    m_apportes[purgeClients].push_back(code);
    uint8_t tiers[1 + C::Code.width] = {CAdresses::tiersClient};
    std::memcpy(tiers + 1, s + C::Code.offset, C::Code.width);
    if (!CopierDependants(dict::Contacts::kTableId, 0, 0, 1 + C::Code.width, tiers, true) ||
        !CopierDependants(dict::Adresses::kTableId, 2, 0, 1 + C::Code.width, tiers, false, 2) ||
        !CopierSiAbsent(dict::Memos::kTableId, CopieProcCleMemo(code, 0).data(), dict::Memos::Key0.length) ||
        !CopierSiAbsent(dict::Images::kTableId, CopieProcCleImage(code, 0).data(), dict::Images::Key0.length))
      return false;
    if (o[bFidelite] && !CopierDependants(dict::HistReportCFClient::kTableId, 0, 0, C::Code.width, s + C::Code.offset, false))
      return false;
    if (o[bAbonnements]) {
      namespace U = dict::AbtUsage;
      std::unique_ptr<EDataTable> abonnements = OuvrirSource(U::kTableId);
      GDataTable abtCible(U::kTableId);
      CAbtHisto histo;
      for (long a = abonnements->GetGreaterEqual(2, s + C::Code.offset, C::Code.width); a >= 0; a = abonnements->GetNext()) {
        const auto* sa = static_cast<const uint8_t*>(abonnements->GetBuffer());
        if (std::memcmp(sa + U::CodeClient.offset, s + C::Code.offset, C::Code.width) != 0) break;
        if (societe.GetFirst(0) < 0) return Refus(Chaine("la fiche société ne peut pas être lue."));
        const int32_t numero = societe.GetNumeroAbtUsage();
        int32_t ancien = 0;
        std::memcpy(&ancien, sa + U::NumAbonnement.offset, 4);
        CopierEnregistrement(*abonnements, abtCible);
        auto* ra = static_cast<uint8_t*>(abtCible.GetBuffer());
        CopieProcVider(ra, U::PrefixePiece);
        CopieProcVider(ra, U::NumeroPiece);
        std::memcpy(ra + U::NumAbonnement.offset, &numero, 4);
        if (abtCible.EDataTable::Insert() < 0)
          return Refus(Chaine("un abonnement du client ") + Chaine(code.c_str()) + Chaine(" n'a pas pu être écrit."));
        societe.SetNumeroAbtUsage(numero + 1);
        if (societe.Update() < 0) return Refus(Chaine("la fiche société n'a pas pu être écrite."));
        if (ancien >= 0 && ancien < 10000000) {
          if (m_options.m_tabCorrespondances.size() <= static_cast<size_t>(ancien))
            m_options.m_tabCorrespondances.resize(static_cast<size_t>(ancien) + 1, -1);
          m_options.m_tabCorrespondances[static_cast<size_t>(ancien)] = numero;
        }
        if (!CopierDependants(dict::AbtUsageLigne::kTableId, 0, 0, 4, &ancien, false, -1,
                              [numero](uint8_t* l) { std::memcpy(l + dict::AbtUsageLigne::NumAbonnement.offset, &numero, 4); }))
          return false;
        namespace H = dict::AbtHisto;
        histo.InitBuffer();
        auto* h = static_cast<uint8_t*>(histo.GetBuffer());
        h[H::Creation.offset] = 1;
        std::memset(h, 0, 9);
        std::memcpy(h + H::NumAbonnement.offset, &numero, 4);
        CopieProcVider(h, H::IdLigne);
        std::memcpy(h + H::CodeClient.offset, s + C::Code.offset, H::CodeClient.width);
        std::memcpy(h + H::Libelle.offset, ra + U::Libelle.offset, H::Libelle.width);
        std::memcpy(h + H::CodeAbtDesc.offset, ra + U::CodeAbtDesc.offset, H::CodeAbtDesc.width);
        std::memcpy(h + H::NbPassages.offset, ra + U::NbPassagesRestants.offset, 2);
        std::memcpy(h + H::DatePiece.offset, ra + U::DateDebut.offset, 4);
        std::strncpy(reinterpret_cast<char*>(h + H::TitrePiece.offset), "Copie de dossier", H::TitrePiece.width - 1);
        if (histo.EDataTable::Insert() < 0) return Refus(Chaine("l'historique d'un abonnement n'a pas pu être écrit."));
        ++m_options[nAbonnementsClients];
      }
    }
    ++m_options[nClients];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierArticles() {
  namespace A = dict::Article;
  m_etapeCourante = Chaine("Articles");
  if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
  const uint32_t tables[] = {A::kTableId, dict::Composant::kTableId, dict::ArtFourn::kTableId, dict::Memos::kTableId,
                             dict::DescArt::kTableId, dict::Images::kTableId, dict::ArtMaster::kTableId,
                             dict::ArtLie::kTableId};
  for (uint32_t id : tables)
    if (!CopieProcTableConnue(id) || !OuvrirSource(id)) {
      if (m_etapes) m_etapes->Step();
      return true;
    }
  const CopieDossierOptions& o = m_options;
  std::unique_ptr<EDataTable> source = OuvrirSource(A::kTableId);
  ShowProgress(true, static_cast<int32_t>(source->GetNbDatas(false)));
  StepIt();
  CArticle cible;
  GDataTable existe(A::kTableId);
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    const bool gammes = s[A::CodeGamme1.offset] || s[A::CodeGamme2.offset] || s[A::CodeGamme3.offset];
    if ((gammes && !o[bGammes]) || existe.GetEqual(0, s + A::CodeArt.offset, A::CodeArt.width) >= 0) continue;
    CopierEnregistrement(*source, cible);
    cible.RAZStatsStock();
    auto* r = static_cast<uint8_t*>(cible.GetBuffer());
    CopieProcVider(r, A::DateModification);
    CopieProcVider(r, A::HeureModification);
    if (!o[bFamillesArticles]) CopieProcVider(r, A::CodeFam);
    if (!o[bCodesRemises]) CopieProcVider(r, A::CodeOption1);
    if (!o[bUnites]) CopieProcVider(r, A::UniteVente);
    if (!o[bLocalisations]) CopieProcVider(r, A::CodeClassement);
    if (!o[bCollections]) CopieProcVider(r, A::CodeCollection);
    if (!o[bTauxTVA]) {
      for (const DFieldLayout& f : {A::CodeTVA0, A::CodeTVA1, A::CodeTVA2, A::CodeTVA3, A::CodeTVA4, A::CodeTPF, A::TVAAchat})
        CopieProcVider(r, f);
    }
    if (!o[bFournisseurs]) {
      CopieProcVider(r, A::CodeFourn);
      CopieProcVider(r, A::RefFourn);
    }
    if (!o[bInventaires]) {
      // The last inventory: its date, prefix and number.
      CopieProcVider(r, A::DateInventaire);
      std::memset(r + A::PrefixeInventaire.offset, 0, 8);
    }
    const std::string code = CopieProcCode(r, A::CodeArt);
    // A barcode names one article: one that another article of the open
    // dossier holds already stops the copy, told by name.
    GDataTable codeBarre(A::kTableId);
    if (s[A::CodeSecondaire.offset] &&
        codeBarre.GetEqual(A::Key5.number, s + A::CodeSecondaire.offset, A::CodeSecondaire.width) >= 0) {
      Chaine texte;
      texte.FormatIdFrom(FindResourceModule("maintenance_copy"), kCopieProcCodeBarre,
                         Chaine(CopieProcCode(s, A::CodeSecondaire).c_str()), Chaine(code.c_str()),
                         Chaine(CopieProcCode(static_cast<const uint8_t*>(codeBarre.GetBuffer()), A::CodeArt).c_str()));
      return Refus(texte);
    }
    if (cible.Insert() < 0) return Refus(Chaine("l'article ") + Chaine(code.c_str()) + Chaine(" n'a pas pu être écrit."));
    m_apportes[purgeArticles].push_back(code);
    const uint8_t* c = s + A::CodeArt.offset;
    if (!CopierDependants(dict::ArtLie::kTableId, 0, dict::ArtLie::CodeArt.offset, A::CodeArt.width, c, false) ||
        (s[A::TypeArt.offset] &&
         !CopierDependants(dict::Composant::kTableId, 0, dict::Composant::CodeCompose.offset, A::CodeArt.width, c, false)) ||
        (o[bFournisseurs] &&
         !CopierDependants(dict::ArtFourn::kTableId, 0, dict::ArtFourn::CodeArticle.offset, A::CodeArt.width, c, false)) ||
        !CopierSiAbsent(dict::Memos::kTableId, CopieProcCleMemo(code, 4).data(), dict::Memos::Key0.length))
      return false;
    for (uint8_t genre : {0, 2})
      if (!CopierSiAbsent(dict::DescArt::kTableId, CopieProcCleDescription(code, genre).data(), dict::DescArt::Key0.length))
        return false;
    for (uint8_t genre : {4, 5, 10})
      if (!CopierSiAbsent(dict::Images::kTableId, CopieProcCleImage(code, genre).data(), dict::Images::Key0.length))
        return false;
    if (s[A::CodeArtMaster.offset]) {
      std::unique_ptr<EDataTable> maitres = OuvrirSource(dict::ArtMaster::kTableId);
      std::unique_ptr<GDataTable> maitre = CopieProcCible(dict::ArtMaster::kTableId);
      GDataTable maitreExiste(dict::ArtMaster::kTableId);
      if (maitres->GetEqual(0, s + A::CodeArtMaster.offset, A::CodeArtMaster.width) >= 0 &&
          maitreExiste.GetEqual(0, s + A::CodeArtMaster.offset, A::CodeArtMaster.width) < 0) {
        CopierEnregistrement(*maitres, *maitre);
        if (maitre->Insert() < 0) return Refus(Chaine("l'article générique de l'article ") + Chaine(code.c_str()) +
                                               Chaine(" n'a pas pu être écrit."));
      }
    }
    ++m_options[nArticles];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierFournisseurs() {
  namespace F = dict::Fourn;
  m_etapeCourante = Chaine("Fournisseurs");
  if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
  for (uint32_t id : {static_cast<uint32_t>(F::kTableId), static_cast<uint32_t>(dict::Memos::kTableId),
                      static_cast<uint32_t>(dict::Images::kTableId), static_cast<uint32_t>(dict::Contacts::kTableId),
                      static_cast<uint32_t>(dict::Adresses::kTableId)})
    if (!CopieProcTableConnue(id) || !OuvrirSource(id)) {
      if (m_etapes) m_etapes->Step();
      return true;
    }
  std::unique_ptr<EDataTable> source = OuvrirSource(F::kTableId);
  ShowProgress(true, static_cast<int32_t>(source->GetNbDatas(false)));
  StepIt();
  CFourn cible;
  GDataTable existe(F::kTableId);
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    if (existe.GetEqual(0, s + F::Code.offset, F::Code.width) >= 0) continue;
    CopierEnregistrement(*source, cible);
    auto* r = static_cast<uint8_t*>(cible.GetBuffer());
    CopieProcVider(r, F::DateModifDernier);
    CopieProcVider(r, F::HeureModifDernier);
    if (!m_options[bFamillesFourn]) CopieProcVider(r, F::CodeFamille);
    const std::string code = CopieProcCode(r, F::Code);
    if (cible.Insert() < 0) return Refus(Chaine("le fournisseur ") + Chaine(code.c_str()) + Chaine(" n'a pas pu être écrit."));
    m_apportes[purgeFournisseurs].push_back(code);
    uint8_t tiers[1 + F::Code.width] = {CAdresses::tiersFournisseur};
    std::memcpy(tiers + 1, s + F::Code.offset, F::Code.width);
    if (!CopierSiAbsent(dict::Memos::kTableId, CopieProcCleMemo(code, 1).data(), dict::Memos::Key0.length) ||
        !CopierDependants(dict::Contacts::kTableId, 0, 0, 1 + F::Code.width, tiers, true) ||
        !CopierDependants(dict::Adresses::kTableId, 2, 0, 1 + F::Code.width, tiers, false, 2) ||
        !CopierSiAbsent(dict::Images::kTableId, CopieProcCleImage(code, 1).data(), dict::Images::Key0.length))
      return false;
    ++m_options[nFournisseurs];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierDepots() {
  namespace D = dict::Depot;
  const bool inventaires = m_options[bInventaires] != 0;
  bool principal = false;
  {
    CDepot depots;
    principal = depots.GetFirstDepotPrincipal() >= 0;
  }
  RegleTable regle{D::kTableId, "Dépôts", 5, nDepots, true, [principal, inventaires](uint8_t* r) {
                     if (principal) r[D::DepotPrincipal.offset] = 0;
                     if (!inventaires)
                       for (const DFieldLayout& f :
                            {D::DateDernierInventaire, D::PrefixeDernierInventaire, D::NumeroDernierInventaire,
                             D::DernierInventaireValide, D::DateDernierInventaireValide, D::DateDernierInventaireComplet,
                             D::DateInventaireCompletEnCours})
                         CopieProcVider(r, f);
                   }};
  return CopierTable(regle);
}

bool CCopieDossierDlg::CopierAbonnementsDesc() {
  namespace AD = dict::AbtDesc;
  const Chaine titre = CopieProcTableConnue(AD::kTableId) ? ESchema::GetCurrent()->GetDico()->GetItem(AD::kTableId)->GetHeader()
                                                          : Chaine("Abonnements");
  m_journal += titre + Chaine(", ");
  m_etapeCourante = titre;
  if (m_etapes) m_etapes->SetCurrent(titre);
  if (!CopieProcTableConnue(AD::kTableId) || !CopieProcTableConnue(dict::AbtDescLigne::kTableId)) return true;
  std::unique_ptr<EDataTable> source = OuvrirSource(AD::kTableId);
  if (!source || !OuvrirSource(dict::AbtDescLigne::kTableId)) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(AD::kTableId);
  GDataTable existe(AD::kTableId);
  ShowProgress(true, static_cast<int32_t>(source->GetNbDatas(false)));
  StepIt();
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    // A description the open dossier has already stays as it is.
    if (existe.GetEqual(0, s + AD::CodeAbtDesc.offset, AD::CodeAbtDesc.width) >= 0) continue;
    CopierEnregistrement(*source, *cible);
    if (cible->EDataTable::Insert() < 0)
      return Refus(Chaine("l'abonnement ") + Chaine(CopieProcCode(s, AD::CodeAbtDesc).c_str()) + Chaine(" n'a pas pu être écrit."));
    if (!CopierDependants(dict::AbtDescLigne::kTableId, 0, dict::AbtDescLigne::CodeAbtDesc.offset, AD::CodeAbtDesc.width,
                          s + AD::CodeAbtDesc.offset, false))
      return false;
    ++m_options[nAbonnements];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierBaremesDEEE() {
  namespace E = dict::DEEE;
  std::unique_ptr<EDataTable> source = DebutEtape(Chaine("Barèmes DEEE"), E::kTableId);
  if (!source) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(E::kTableId);
  GDataTable existe(E::kTableId);
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    const long position = existe.GetEqual(0, source->GetBuffer(), E::Code.width);
    CopierEnregistrement(*source, *cible);
    // The scales are the one table whose records the source replaces.
    const long ecrit = position >= 0 ? cible->EDataTable::Update(position) : cible->EDataTable::Insert();
    if (ecrit < 0) return Refus(Chaine("un barème DEEE n'a pas pu être écrit."));
    ++m_options[nBaremesDEEE];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierObjets() {
  constexpr uint32_t kObjets = dict::Objet::kTableId;
  std::unique_ptr<EDataTable> source = DebutEtape(Chaine("Objets"), kObjets);
  if (!source) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(kObjets);
  GDataTable existe(kObjets);
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    CopierEnregistrement(*source, *cible);
    auto* r = static_cast<uint8_t*>(cible->GetBuffer());
    // Known by its kind of action and its text; numbered by the table.
    const std::string cle = CopieProcValeurCle(existe, 2, r);
    if (existe.GetEqual(2, cle.data(), static_cast<int>(cle.size())) >= 0) continue;
    std::memset(r, 0, 2);
    if (cible->EDataTable::Insert() < 0) return Refus(Chaine("un objet n'a pas pu être écrit."));
    ++m_options[nLibellesObjets];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierFactPeriodiques() {
  constexpr uint32_t kFactPeriode = dict::FactPeriode::kTableId;
  std::unique_ptr<EDataTable> source = DebutEtape(Chaine("Factures périodiques"), kFactPeriode);
  if (!source) return true;
  std::unique_ptr<GDataTable> cible = CopieProcCible(kFactPeriode);
  GDataTable existe(kFactPeriode);
  GDataTable modeles(CPiece::kTableId);
  CClient clients;
  for (long p = source->GetFirst(0); p >= 0; p = source->GetNext()) {
    StepIt();
    CopierEnregistrement(*source, *cible);
    auto* r = static_cast<uint8_t*>(cible->GetBuffer());
    const std::string cle = CopieProcValeurCle(existe, 0, r);
    if (existe.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0) continue;
    // Only with its model document, which the documents' steps may have
    // brought.
    if (modeles.GetEqual(0, r + 40, CPiece::kTailleIdentite) < 0) continue;
    if (cible->Insert() < 0) return Refus(Chaine("un réglage de facturation périodique n'a pas pu être écrit."));
    if (r[0] == 0) {
      const long position = clients.GetEqual(0, r + 1, dict::Client::Code.width);
      if (position >= 0 && static_cast<const uint8_t*>(clients.GetBuffer())[CClient::kAvecFactPeriodique] == 0) {
        if (clients.Lock(position, false) < 0) return Refus(Chaine("un client est en cours de modification ailleurs."));
        static_cast<uint8_t*>(clients.GetBuffer())[CClient::kAvecFactPeriodique] = 1;
        const bool ecrit = clients.Update(position) >= 0;
        clients.Unlock();
        if (!ecrit) return Refus(Chaine("un client n'a pas pu être marqué en facturation périodique."));
      }
    }
    ++m_options[nFactPeriodiques];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierContactsAutres() {
  namespace K = dict::Contacts;
  std::unique_ptr<EDataTable> source = DebutEtape(Chaine("Contacts autres"), K::kTableId);
  if (!source) return true;
  CContacts cible;
  GDataTable existe(K::kTableId);
  const uint8_t autre = 3;
  // What tells two contacts apart: all but their party and the time of
  // their last change.
  constexpr size_t kDebut = K::Civilite.offset, kTaille = K::DateModification.offset - K::Civilite.offset;
  for (long p = source->GetGreaterEqual(0, &autre, 1); p >= 0; p = source->GetNext()) {
    const auto* s = static_cast<const uint8_t*>(source->GetBuffer());
    if (s[K::TypeTiers.offset] != autre) break;
    StepIt();
    bool present = false;
    const std::string nom = CopieProcValeurCle(existe, 6, s);
    for (long e = existe.GetEqual(6, nom.data(), static_cast<int>(nom.size())); e >= 0 && !present; e = existe.GetNext()) {
      const auto* t = static_cast<const uint8_t*>(existe.GetBuffer());
      if (CopieProcValeurCle(existe, 6, t) != nom) break;
      present = t[K::TypeTiers.offset] == autre && std::memcmp(t + kDebut, s + kDebut, kTaille) == 0;
    }
    if (present) continue;
    CopierEnregistrement(*source, cible);
    if (cible.Insert() < 0) return Refus(Chaine("un contact n'a pas pu être écrit."));
    ++m_options[nContactsAutres];
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::CopierGammes() {
  namespace S = dict::Societe;
  // The axes the open dossier has, read anew after each.
  for (int axe = 1;; ++axe) {
    int16_t axes = 0;
    {
      CSociete societe;
      if (societe.GetFirst(0) < 0) break;
      std::memcpy(&axes, static_cast<const uint8_t*>(societe.GetBuffer()) + S::NbGammes.offset, 2);
    }
    if (axe > axes) break;
    const int id = CGamme1::GetAcceleratorGamme(axe);
    if (id <= 0 || !CopieProcTableConnue(static_cast<uint32_t>(id))) continue;
    if (!CopierTable({static_cast<uint32_t>(id), "Gammes", 10, nGammes, false, {}})) return false;
  }
  namespace AR = dict::ArbreRepartition;
  RegleTable arbres{AR::kTableId, "Combinaison de gammes", 5, nCombiGammes, false, {}, kNbCopiePurges, {},
                    [this](const uint8_t* s) {
                      return CopierDependants(dict::CombiGammes::kTableId, 0, 0, AR::Code.width, s + AR::Code.offset, false);
                    }};
  if (!CopieProcTableConnue(dict::CombiGammes::kTableId) || !OuvrirSource(dict::CombiGammes::kTableId)) return true;
  return CopierTable(arbres);
}

bool CCopieDossierDlg::CopierFiltres() {
  m_etapeCourante = Chaine("Filtres");
  if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
  if (!CopieProcTableConnue(EFilters::kDicoId)) return true;
  ESchema* schema = ESchema::GetCurrent();
  DRubricTable* rubrique =
      GetRubriqueSource(static_cast<DRubricTable*>(schema->GetDico()->GetItem(EFilters::kDicoId)));
  const auto copier = [this](EDataTable& source, EDataTable& cible) {
    for (long p = source.GetFirst(0); p >= 0; p = source.GetNext()) {
      StepIt();
      if (cible.GetEqual(0, source.GetBuffer(), 4) >= 0) continue;
      CopierEnregistrement(source, cible);
      if (cible.Insert() < 0) return Refus(Chaine("un filtre n'a pas pu être écrit."));
      ++m_options[nFiltres];
    }
    return true;
  };
  if (rubrique) {
    // First the purchase filters, from their own file.
    EDataTable achats;
    if (achats.OpenReadOnly(rubrique, GetCheminSource(EFiltersAchat::kFileName))) {
      m_filtresAchat = std::make_unique<EFiltersAchat>();
      if (!m_filtresAchat->StartTransaction()) return Refus(Chaine("les filtres d'achats ne peuvent pas être écrits."));
      if (!copier(achats, *m_filtresAchat)) return false;
    }
  }
  if (std::unique_ptr<EDataTable> ventes = OuvrirSource(EFilters::kDicoId)) {
    EFilters cible;
    if (!copier(*ventes, cible)) return false;
  }
  if (m_etapes) m_etapes->Step();
  return true;
}

bool CCopieDossierDlg::Purger() {
  struct Genre {
    CopiePurge purge;
    const char* titre;
    uint32_t id;
    int cle;
    CopieEntier compteur;
    // Whether nothing uses the record in the table's buffer.
    std::function<bool(GDataTable&)> libre;
  };
  const Genre genres[] = {
      {purgeArticles, "Fiches Articles non utilisées", dict::Article::kTableId, dict::Article::CodeArt.width, nSupprArticles,
       [](GDataTable& t) { return static_cast<CArticle&>(t).VerifierSuppression(nullptr, false, 0); }},
      {purgeClients, "Fiches Clients non utilisées", dict::Client::kTableId, dict::Client::Code.width, nSupprClients,
       [](GDataTable& t) { return static_cast<CClient&>(t).IsSupprimable(nullptr, false); }},
      {purgeFournisseurs, "Fiches Fournisseurs non utilisées", dict::Fourn::kTableId, dict::Fourn::Code.width,
       nSupprFournisseurs, [](GDataTable& t) { return static_cast<CFourn&>(t).IsSupprimable(nullptr, false); }},
      {purgeCommerciaux, "Fiches Commerciaux non utilisées", dict::Representant::kTableId, dict::Representant::Code.width,
       nSupprCommerciaux, [](GDataTable& t) { return static_cast<CRepresentant&>(t).IsSupprimable(nullptr, false); }},
      {purgeFamillesArticles, "Fiches Familles d'articles non utilisées", dict::Famille::kTableId, dict::Famille::Code.width,
       nSupprFamillesArticles, [](GDataTable& t) { return static_cast<CFamille&>(t).CanDelete(nullptr, false); }},
      {purgeFamillesClients, "Fiches Familles Clients non utilisées", dict::FamCli::kTableId, dict::FamCli::Code.width,
       nSupprFamillesClients, [](GDataTable& t) { return static_cast<CFamCli&>(t).IsSupprimable(nullptr, false); }},
      {purgeFamillesFourn, "Fiches Familles Fournisseurs non utilisées", dict::FamilleFourn::kTableId,
       dict::FamilleFourn::Code.width, nSupprFamillesFourn,
       [](GDataTable& t) { return static_cast<CFamilleFourn&>(t).CanDelete(nullptr, false); }},
  };
  Chaine liste;
  for (size_t i = 0; i < std::size(genres); ++i) {
    const Genre& g = genres[i];
    m_etapeCourante = Chaine(g.titre);
    if (m_etapes) m_etapes->SetCurrent(m_etapeCourante);
    if (m_options.Purge(g.purge)) {
      liste += Chaine(g.titre) + Chaine(", ");
      // Only what this copy brought: the open dossier's own records, used
      // or not, are the user's.
      std::unique_ptr<GDataTable> table = CopieProcCible(g.id);
      ShowProgress(true, static_cast<int32_t>(m_apportes[g.purge].size()));
      table->BeginDelete();
      for (const std::string& code : m_apportes[g.purge]) {
        StepIt();
        std::vector<char> cle(static_cast<size_t>(g.cle), 0);
        std::memcpy(cle.data(), code.data(), std::min(code.size(), cle.size()));
        const long position = table->GetEqual(0, cle.data(), g.cle);
        if (position < 0 || !g.libre(*table)) continue;
        if (table->DeleteOne(position)) ++m_options[g.compteur];
      }
      table->EndDelete();
    }
    if (m_etapes && i + 1 < std::size(genres)) m_etapes->Step();
  }
  CopieProcSansSeparateur(liste);
  m_journal += liste;
  return true;
}
