#include "management/wizards/CReapproRun.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticleQteReappro.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "ui/controls/CProgressDlg.h"

namespace {

constexpr unsigned kReapproEnCours = 6006;  // "Traitement en cours..."
constexpr unsigned kReapproNumeroRefuse = 5569;       // no number could be reserved
constexpr unsigned kReapproLigneRefusee = 63801;      // "... %s ..." the article whose line was refused

Chaine TexteReapproId(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  return texte;
}

// The article filter handed to the pairs (the layout of the article
// selections of the batch wizards).
constexpr int kTailleSelection = 323, kSelStatut = 214;

Chaine TexteReappro(const uint8_t* record, int offset, int size) { return ChampTexte(record, offset, size); }

// Whether the dossier has component lines in documents of `type`.
bool AComposants(uint8_t type) {
  CLigneComp composants;
  composants.SetKeyRange(0, &type, 1, &type, 1);
  return composants.GetFirst(0) >= 0;
}

}  // namespace

struct CReapproRun::Run {
  const Options& options;
  CArticleQteReappro articles;
  CFourn fournisseurs;
  CPiece piece;
  CStatArt statistiques;
  CArtReappro reappro;
  Chaine depot;
  int nbLignes = 0;
  std::vector<long> commandes;
  std::set<std::string> commandees;  // this run's, kept once it is committed
  explicit Run(const Options& o) : options(o) {}
};

CReapproRun::CReapproRun(QWidget* parent) : m_parent(parent) {}
CReapproRun::~CReapproRun() = default;

long CReapproRun::InsererLigne(CLigne& lignes) { return lignes.Insert(); }

bool CReapproRun::EstCommande(const Chaine& article) {
  return m_commandees && m_commandees->Find(0, article.GetString()) >= 0;
}

CReapproRun::Resultat CReapproRun::Lancer(const Options& options) {
  m_erreur.Empty();
  Run run(options);
  run.fournisseurs.SetReadLinks(false);
  // The walk reads the articles without their prices, which only the
  // articles ordered need.
  run.articles.bSansRecalcul = true;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  run.depot = options.depot;
  if (run.depot.IsEmpty() && societe) run.depot = ChampTexte(societe, CSociete::kDepotDefaut, CDepot::kCodeSize);
  const bool plusieursDepots = CDepot::IsMultiDepots();

  // The pairs in supplier order, within the supplier range when it is a
  // criterion; the other ranges filter the pairs by their article.
  CArtFourn paires, principaux;
  paires.SetReappro(true);
  uint8_t selection[kTailleSelection] = {};
  const bool filtre = !options.manques && !options.tous;
  if (filtre) {
    auto borne = [&](int offset, int taille, const Chaine& valeur) {
      PutCode(reinterpret_cast<char*>(selection + offset), valeur, taille);
    };
    if (options.parArticles) {
      borne(CArtFourn::kSelArticleDe, CArtFourn::kCodeArticleSize, options.articleDe);
      borne(CArtFourn::kSelArticleA, CArtFourn::kCodeArticleSize, options.articleA);
    }
    if (options.parFamilles) {
      borne(CArtFourn::kSelFamilleDe, 9, options.familleDe);
      borne(CArtFourn::kSelFamilleA, 9, options.familleA);
    }
    if (options.parCollections) {
      borne(CArtFourn::kSelCollectionDe, dict::Article::CodeCollection.width, options.collectionDe);
      borne(CArtFourn::kSelCollectionA, dict::Article::CodeCollection.width, options.collectionA);
    }
    RecordPut<int16_t>(selection, kSelStatut, -1);
    paires.SetSelection(selection);
    if (options.parFournisseurs) {
      // Both bounds, each on the code's whole width: an empty "from" starts
      // at the first code, an empty "to" ends at the last.
      char bas[CArtFourn::kCodeFournisseurSize], haut[CArtFourn::kCodeFournisseurSize];
      PutCode(bas, options.fournisseurDe, sizeof bas);
      if (options.fournisseurA.IsEmpty()) std::memset(haut, 0xFF, sizeof haut);
      else PutCode(haut, options.fournisseurA, sizeof haut);
      paires.SetKeyRange(CArtFourn::kCleFournisseur, bas, sizeof bas, haut, sizeof haut);
    }
  }

  // The quantities on order from the open documents' lines when component
  // lines hold some of them.
  int mode = options.mode;
  const bool clients = mode == modeVirtuel || mode == modeClients;
  const bool fournisseurs = mode == modeVirtuel || mode == modeFournisseurs;
  if (mode != modeStock && ((clients && AComposants(TypePiece::kCommandeClient)) ||
                            (fournisseurs && AComposants(TypePiece::kCommandeFournisseur))))
    mode += 4;

  CProgressClient progression(TexteReapproId(kReapproEnCours));
  progression.Create(m_parent);
  progression.ShowProgress(false, 0);

  QElapsedTimer affichage;
  affichage.start();
  bool ok = run.piece.StartTransaction();
  if (!ok) m_erreur = TexteReapproId(kReapproNumeroRefuse);
  Chaine precedent, fournisseurLu;
  bool premier = true, fournisseurExiste = false;
  for (long pos = ok ? paires.GetFirst(CArtFourn::kCleFournisseur) : -1; ok && pos >= 0; pos = paires.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paires.GetBuffer());
    const Chaine code = TexteReappro(p, CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize);
    const Chaine fournisseur = TexteReappro(p, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
    // The article's main supplier, if it has one (a pair marked main is
    // its own).
    char cle[CArtFourn::kCodeArticleSize + 1];
    PutCode(cle, code, CArtFourn::kCodeArticleSize);
    cle[CArtFourn::kCodeArticleSize] = 1;
    const bool estPrincipal =
        p[CArtFourn::kPrincipal] || principaux.GetEqual(CArtFourn::kClePrincipal, cle, sizeof cle) < 0 ||
        TexteReappro(static_cast<const uint8_t*>(principaux.GetBuffer()), CArtFourn::kCodeFournisseur,
                     CArtFourn::kCodeFournisseurSize) == fournisseur;
    if (!estPrincipal) continue;
    if (run.articles.GetEqual(0, cle, CArtFourn::kCodeArticleSize) < 0) continue;
    const uint8_t* a = static_cast<const uint8_t*>(run.articles.GetBuffer());
    const uint8_t genre = a[CArticle::kTypeArt];
    const int16_t statut = RecordGet<int16_t>(a, CArticle::kStatut);
    const bool statutAdmis = statut == CArticle::statutActif ||
                             (statut == CArticle::statutSommeil && options.sommeil) ||
                             (statut == CArticle::statutNonFacturable && options.nonFacturables);
    if (genre == 2 || genre == 3 || run.articles.IsHorsStock(false) || !statutAdmis || !a[CArticle::kOption1]) continue;
    if (run.commandees.count(code.GetString()) || EstCommande(code)) continue;
    // The pairs come by supplier: its record is read once for all of them.
    if (fournisseur != fournisseurLu) {
      fournisseurLu = fournisseur;
      char codeFourn[CFourn::kTailleCode];
      PutCode(codeFourn, fournisseur, sizeof codeFourn);
      fournisseurExiste = run.fournisseurs.GetEqual(0, codeFourn, sizeof codeFourn) >= 0;
    }
    if (!fournisseurExiste) continue;
    double besoin = 0;
    if (options.manques) {
      if (options.manques->Find(0, code.GetString()) < 0) continue;
      const auto* m = static_cast<const uint8_t*>(options.manques->GetBuffer());
      besoin = RecordGet<double>(m, CTQtemp::kMontant2);
      if (besoin == 0) besoin = RecordGet<double>(m, CTQtemp::kMontant1);
    }
    double multiple = RecordGet<float>(p, CArtFourn::kMultipleReappro);
    if (plusieursDepots && a[dict::Article::MultipleDepot.offset])
      multiple = run.reappro.GetMultipleReappro(code, run.depot);
    double ventes = 0;
    if (options.periode) {
      const Chaine depotVentes = plusieursDepots ? run.depot : Chaine();
      if (run.statistiques.CalcStats(a, depotVentes, options.debut, options.fin))
        ventes = RecordGet<double>(static_cast<const uint8_t*>(run.statistiques.GetBuffer()),
                                   dict::StatArt::QteVentes3.offset);
    }
    const double quantite = run.articles.CalcQteACommanderDepot(mode, multiple, run.depot, besoin + ventes);
    if (quantite != 0) {
      // The line takes the article's prices: read again with them.
      run.articles.bSansRecalcul = false;
      const bool relu = run.articles.GetEqual(0, cle, CArtFourn::kCodeArticleSize) >= 0;
      run.articles.bSansRecalcul = true;
      if (!relu) {
        ok = false;
        break;
      }
      a = static_cast<const uint8_t*>(run.articles.GetBuffer());
      if (premier || fournisseur != precedent) {
        ok = (premier || TerminerCommande(run)) && NouvelleCommande(run, p);
        premier = false;
        precedent = fournisseur;
        if (!ok) break;
      }
      run.articles.ConvertirPrix(RecordGet<double>(static_cast<const uint8_t*>(run.piece.GetBuffer()),
                                                   CPiece::kTauxDevise));
      ok = AjouterLigne(run, quantite);
      if (!ok) {
        Chaine texte;
        texte.FormatId(kReapproLigneRefusee, code);
        m_erreur = texte;
        break;
      }
      run.commandees.insert(code.GetString());
    }
    // The article in hand, shown a few times a second: a repaint per pair
    // would cost more than the pair.
    if (affichage.hasExpired(100)) {
      progression.SetDetailText(code + " " + TexteReappro(a, CArticle::kDesignation, CArticle::kDesignationSize));
      affichage.restart();
    }
  }
  progression.DestroyWindow();
  if (ok && !premier) ok = TerminerCommande(run);
  if (!ok || !run.piece.CloseTransaction()) {
    if (run.piece.IsInTransaction()) run.piece.AbortTransaction();
    if (m_erreur.IsEmpty()) m_erreur = run.piece.GetErreurEnregistrement();
    return Resultat::echec;
  }
  // Committed: the ordered articles are kept for the next runs.
  if (!m_commandees) m_commandees = std::make_unique<CTQtemp>();
  for (const std::string& code : run.commandees) m_commandees->Cumulate(0, code.c_str(), 0, 0);
  if (run.commandes.empty()) return Resultat::aucune;
  m_commandes = run.commandes;
  return Resultat::commandes;
}

bool CReapproRun::NouvelleCommande(Run& run, const uint8_t* paire) {
  CPiece& c = run.piece;
  c.InitBuffer();
  auto* e = static_cast<uint8_t*>(c.GetBuffer());
  e[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  c.InitTauxTVA();
  c.InitTriEtats();
  EDate date = run.options.dateCommande;
  if (!date.IsValid()) date.Today();
  RecordPut<EDate>(e, CPiece::kDatePiece, date);
  // The party block, addresses, contacts, terms and currency of the
  // supplier (the supplier table stands on it).
  c.InitTiersFourn(static_cast<const uint8_t*>(run.fournisseurs.GetBuffer()));
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe) e[CPiece::kSaisieTTC] = e[CPiece::kRemiseTTC] = societe[dict::Societe::TTCCalculMode.offset] ? 1 : 0;
  PutCode(reinterpret_cast<char*>(e + CPiece::kCodeDepot), run.depot, CPiece::kTailleCodeDepot);
  if (c.IsEnDevise()) {
    CDevises devises;
    char devise[CDevises::kTailleCode] = {};
    std::memcpy(devise, e + CPiece::kCodeDevise, std::min<size_t>(sizeof devise, CPiece::kTailleCodeDevise) - 1);
    if (devises.GetEqual(0, devise, sizeof devise) >= 0) RecordPut<double>(e, CPiece::kTauxDevise, devises.GetTauxADate(date));
  }
  // The pair's delivery delay, else the supplier's; delivered that many
  // days from today.
  int16_t delai = RecordGet<int16_t>(paire, CArtFourn::kDelaiFournisseur);
  if (delai == 0)
    delai = RecordGet<int16_t>(static_cast<const uint8_t*>(run.fournisseurs.GetBuffer()), dict::Fourn::DelaiLivraison.offset);
  RecordPut<int16_t>(e, CPiece::kDelaiLivraison, delai);
  EDate aujourdhui;
  aujourdhui.Today();
  RecordPut<EDate>(e, CPiece::kDateLivraison, aujourdhui + delai);
  CSociete numeros;
  if (!numeros.GetNumeroPiece(m_parent, TypePiece::kCommandeFournisseur, e + CPiece::kPrefixePiece, true, false) ||
      RecordGet<int32_t>(e, CPiece::kNumeroPiece) == 0) {
    m_erreur = TexteReapproId(kReapproNumeroRefuse);
    return false;
  }
  c.SetKeyRangeLignes();
  run.nbLignes = 0;
  return true;
}

bool CReapproRun::AjouterLigne(Run& run, double quantite) {
  CPiece& c = run.piece;
  const auto* e = static_cast<const uint8_t*>(c.GetBuffer());
  CLigne& lignes = *c.GetLignes();
  lignes.SetEntete(e);
  lignes.InitBuffer();
  auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(r, e, CPiece::kTailleIdentite);
  CArticle& articles = run.articles;
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  lignes.InitLigneArticle(articles, e);
  r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  std::memcpy(r + CLigne::kCodeArticle, a + CArticle::kCodeArt,
              std::min<size_t>(CLigne::kTailleCodeArticle, CArticle::kCodeArtSize));
  std::memcpy(r + CLigne::kDesignation, a + CArticle::kDesignation,
              std::min<size_t>(CLigne::kTailleDesignation, CArticle::kDesignationSize));
  r[CLigne::kDesignation + CLigne::kTailleDesignation - 1] = 0;
  // The supplier's purchase price and reference (the pair the walk stands on
  // is the one read again here).
  CArtFourn paires;
  char paire[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
  std::memcpy(paire, a + CArticle::kCodeArt, CArtFourn::kCodeArticleSize - 1);
  std::memcpy(paire + CArtFourn::kCodeArticleSize, e + CPiece::kCodeTiers,
              std::min<size_t>(CPiece::kTailleCodeTiers, CArtFourn::kCodeFournisseurSize) - 1);
  if (paires.GetEqual(CArtFourn::kClePaire, paire, sizeof paire) >= 0) {
    paires.CalcPrixAchatLigne(articles, e, r);
    std::memcpy(r + CLigne::kRefFournisseur, static_cast<const uint8_t*>(paires.GetBuffer()) + CArtFourn::kRefFournisseur,
                std::min<size_t>(CLigne::kTailleRefFournisseur, CArtFourn::kRefFournisseurSize) - 1);
  }
  RecordPut<double>(r, CLigne::kQuantite, quantite);
  lignes.AppliquerTarif(a, e);
  ++run.nbLignes;
  RecordPut<int32_t>(r, CLigne::kGroupe, run.nbLignes);
  RecordPut<double>(r, CLigne::kPosition, CLigne::kPositionFin);
  PutCode(reinterpret_cast<char*>(r + CLigne::kCodeDepot), run.depot, CLigne::kTailleCodeDepot);
  std::memcpy(r + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
              std::min<size_t>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
  RecordPut<EDate>(r, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  RecordPut<EDate>(r, CLigne::kDateLivraison, RecordGet<EDate>(e, CPiece::kDateLivraison));
  std::memcpy(r + CLigne::kCodeTiers, e + CPiece::kCodeTiers,
              std::min<size_t>(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
  if (InsererLigne(lignes) >= 0) return true;
  --run.nbLignes;
  return false;
}

bool CReapproRun::TerminerCommande(Run& run) {
  if (run.nbLignes == 0) return true;
  const long pos = run.piece.EnregistrerPiece(true, 0, nullptr, 0);
  run.nbLignes = 0;
  if (pos < 0) return false;
  run.commandes.push_back(pos);
  return true;
}
