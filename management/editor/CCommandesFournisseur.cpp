#include "management/editor/CCommandesFournisseur.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CTQstat.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "management/editor/FactureDocOutils.h"

namespace {

namespace T = dict::TQstat;

// The fields of a work record of this run.
constexpr int kCoefficient = T::MontantPeriode.offset;  // the customer line's packaging
constexpr int kMultiple = T::MontantPeriode2.offset;
constexpr int kFormule = T::DesignationLigneCapitals.offset;
// The line's formula text, 31 characters at most.
constexpr int kLigneFormule = dict::Ligne::Formule.offset;
constexpr int kTailleFormule = dict::Ligne::Formule.width;
constexpr int kDesignation = T::Designation.offset;
constexpr int kTailleDesignation = T::Designation.width;
constexpr int kGenre = T::GenreLigne.offset;
constexpr uint32_t kVarDescription = T::DescLong.id;
static_assert(kTailleFormule <= T::DesignationLigneCapitals.width);

// Article: can be bought; kind 2, ordered through its components.
constexpr int kArticleAchetable = dict::Article::Option1.offset;
constexpr uint8_t kGenreComposants = 2;
// Company: purchase documents numbered when they are created (the number
// may be chosen then).
constexpr int kSocieteNumeroAchatsCreation = dict::Societe::FacturesEtReceptionBons.offset;

constexpr unsigned kCommandeNonEcrite = 65100, kLigneNonEcrite = 65101, kFournisseurIntrouvable = 65102,
                   kTravailNonEcrit = 65103;

Chaine Texte(const uint8_t* r, int offset, int taille) { return facture::Texte(r, offset, taille); }

void Ecrire(uint8_t* r, int offset, int taille, const Chaine& texte) {
  std::memset(r + offset, 0, static_cast<size_t>(taille));
  std::memcpy(r + offset, texte.GetString(), std::min<size_t>(static_cast<size_t>(texte.GetLength()),
                                                             static_cast<size_t>(taille - 1)));
}

bool IsAchetable(const uint8_t* article) { return article[kArticleAchetable] != 0; }

}  // namespace

CCommandesFournisseur::CCommandesFournisseur(QWidget* parent)
    : m_parent(parent),
      m_commande(std::make_unique<CPiece>()),
      m_articles(std::make_unique<CArticle>()),
      m_paires(std::make_unique<CArtFourn>()) {
  m_articles->SetReadLinks(false);
  m_paires->SetReadLinks(false);
}

CCommandesFournisseur::~CCommandesFournisseur() { AbandonnerCommande(); }

bool CCommandesFournisseur::IsTexte(const uint8_t* travail) { return travail[kGenre] == kTravailTexte; }

bool CCommandesFournisseur::CreerTravail() {
  m_travail = std::make_unique<CTQstat>();
  m_cleFournisseur = m_travail->IsError() ? -1 : m_travail->CreerIndex({T::CodeFourn.id, T::Code.id}, 3);
  if (m_cleFournisseur >= 0) return true;
  Liberer();
  return false;
}

void CCommandesFournisseur::Liberer() {
  m_travail.reset();
  m_cleFournisseur = -1;
}

Chaine CCommandesFournisseur::FournisseurArticle(const Chaine& article, long* positionPaire) {
  CArtFourn& paires = *m_paires;
  paires.SetRangeArticle(article);
  long premiere = -1;
  Chaine fournisseur;
  for (long pos = paires.GetFirst(CArtFourn::kClePaire); pos >= 0; pos = paires.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paires.GetBuffer());
    if (premiere < 0 || p[CArtFourn::kPrincipal]) {
      premiere = pos;
      fournisseur = Texte(p, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
    }
    if (p[CArtFourn::kPrincipal]) break;
  }
  paires.SetKeyRange(CArtFourn::kClePaire, nullptr, 0, nullptr, 0);
  if (positionPaire) *positionPaire = premiere;
  return fournisseur;
}

bool CCommandesFournisseur::Rassembler(CPiece& commande, Numero& numero) {
  if (!m_travail && !CreerTravail()) return false;
  CLigne& lignes = *commande.GetLignes();
  CLigneComp& composants = *commande.GetLignesComp();
  CArticle& articles = *m_articles;
  const auto lireArticle = [&](const uint8_t* r, int offset) -> const uint8_t* {
    char code[CArticle::kCodeArtSize] = {};
    std::memcpy(code, r + offset, std::min<size_t>(sizeof code - 1, CLigne::kTailleCodeArticle - 1));
    if (articles.GetEqual(0, code, sizeof code) < 0) return nullptr;
    return static_cast<const uint8_t*>(articles.GetBuffer());
  };
  bool ok = true;
  {
    // One reading of the order's lines.
    TransactionPiece lecture(commande);
    commande.SetKeyRangeLignes();
    // The lines first, so that the work below reads no table the walk uses.
    struct Ligne {
      std::vector<uint8_t> record;
      std::string description;
      std::vector<std::vector<uint8_t>> composants;
    };
    std::vector<Ligne> liste;
    for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      Ligne ligne{{l, l + CLigne::kTailleRecord}, lignes.GetDescription(), {}};
      if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle)
        for (long p = composants.GetFirstComposant(l); p >= 0; p = composants.GetNext()) {
          const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
          ligne.composants.emplace_back(c, c + composants.GetSizeBuffer());
        }
      liste.push_back(std::move(ligne));
    }
    lecture.Valider();

    const auto achetables = [&](const Ligne& ligne, auto&& pour) {
      const uint8_t* l = ligne.record.data();
      if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || RecordGet<double>(l, CLigne::kQuantite) == 0) return;
      const uint8_t* a = lireArticle(l, CLigne::kCodeArticle);
      if (!a || !IsAchetable(a)) return;
      if (a[CArticle::kTypeArt] != kGenreComposants) return pour(l, false);
      for (const std::vector<uint8_t>& c : ligne.composants) {
        if (RecordGet<double>(c.data(), CLigneComp::kQuantite) == 0) continue;
        const uint8_t* ac = lireArticle(c.data(), CLigneComp::kCodeArticle);
        if (ac && IsAchetable(ac)) pour(c.data(), true);
      }
    };
    std::set<Chaine> fournisseurs;
    if (m_options.lignesTexte)
      for (const Ligne& ligne : liste)
        achetables(ligne, [&](const uint8_t* r, bool composant) {
          const Chaine f = FournisseurArticle(
              Texte(r, composant ? CLigneComp::kCodeArticle : CLigne::kCodeArticle, CLigne::kTailleCodeArticle));
          if (!f.IsEmpty()) fournisseurs.insert(f);
        });

    int texte = 1;
    for (const Ligne& ligne : liste) {
      if (!ok) break;
      const uint8_t* l = ligne.record.data();
      if (l[CLigne::kTypeLigne] == CLigne::kLigneTexte) {
        if (!m_options.lignesTexte) continue;
        Chaine code;
        code.Format("%s%d", kMarqueTexte, texte++);
        ok = InsererTexte(code, Texte(l, CLigne::kDesignation, CLigne::kTailleDesignation), ligne.description,
                          fournisseurs);
        continue;
      }
      achetables(ligne, [&](const uint8_t* r, bool composant) {
        if (!ok) return;
        if (composant)
          ok = Cumuler(Texte(r, CLigneComp::kCodeArticle, CLigne::kTailleCodeArticle),
                       RecordGet<double>(r, CLigneComp::kQuantite), RecordGet<double>(r, CLigneComp::kQteRestante),
                       RecordGet<float>(l, CLigne::kColisage), 0, Chaine(),
                       Texte(r, CLigneComp::kDesignation, CLigne::kTailleDesignation), std::string());
        else
          ok = Cumuler(Texte(r, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                       RecordGet<double>(r, CLigne::kQuantite), RecordGet<double>(r, CLigne::kQteRestante),
                       RecordGet<float>(r, CLigne::kColisage), RecordGet<double>(r, CLigne::kQteSaisie),
                       Texte(r, kLigneFormule, kTailleFormule), Texte(r, CLigne::kDesignation, CLigne::kTailleDesignation),
                       ligne.description);
      });
    }
  }
  if (!ok) {
    Refuser(kTravailNonEcrit, Chaine());
    Liberer();
    return false;
  }
  if (m_options.regroupement) return true;
  ok = EcrireCommandes(numero);
  Liberer();
  return ok;
}

bool CCommandesFournisseur::Cumuler(const Chaine& article, double quantite, double reste, double coefficient,
                                    double multiple, const Chaine& formule, const Chaine& designation,
                                    const std::string& description) {
  const Chaine fournisseur = FournisseurArticle(article);
  if (fournisseur.IsEmpty()) {
    m_fournisseurManquant = true;
    return true;
  }
  const double choisie = m_options.quantiteTotale ? quantite : reste;
  CTQstat& t = *m_travail;
  auto* w = static_cast<uint8_t*>(t.GetBuffer());
  char code[CTQstat::kTailleCode] = {};
  std::memcpy(code, article.GetString(), std::min<size_t>(static_cast<size_t>(article.GetLength()), sizeof code - 1));
  // The record of the same article, supplier, packaging and formula, when
  // one was gathered already.
  long trouve = -1;
  t.SetKeyRange(CTQstat::kCleCode, code, sizeof code, code, sizeof code);
  for (long pos = t.GetFirst(CTQstat::kCleCode); pos >= 0; pos = t.GetNext()) {
    if (!IsTexte(w) && Texte(w, CTQstat::kCodeFourn, CTQstat::kTailleCodeFourn) == fournisseur &&
        RecordGet<double>(w, kCoefficient) == coefficient && Texte(w, kFormule, kTailleFormule) == formule) {
      trouve = pos;
      break;
    }
  }
  t.SetKeyRange(CTQstat::kCleCode, nullptr, 0, nullptr, 0);
  if (trouve < 0) {
    t.InitBuffer();
    w = static_cast<uint8_t*>(t.GetBuffer());
    std::memcpy(w + CTQstat::kCode, code, sizeof code);
    Ecrire(w, CTQstat::kCodeFourn, CTQstat::kTailleCodeFourn, fournisseur);
    w[kGenre] = kTravailArticle;
    RecordPut<double>(w, kCoefficient, coefficient);
    Ecrire(w, kFormule, kTailleFormule, formule);
  }
  RecordPut<double>(w, kMultiple, RecordGet<double>(w, kMultiple) + multiple);
  RecordPut<double>(w, CTQstat::kQte, RecordGet<double>(w, CTQstat::kQte) + choisie);
  Ecrire(w, kDesignation, kTailleDesignation, designation);
  if (!description.empty()) t.SetBlobValue(kVarDescription, description.data(), description.size());
  if (RecordGet<double>(w, CTQstat::kQte) == 0) return trouve < 0 || t.DeleteOne(trouve);
  return (trouve < 0 ? t.Insert() : t.Update(trouve)) >= 0;
}

bool CCommandesFournisseur::InsererTexte(const Chaine& code, const Chaine& texte, const std::string& description,
                                         const std::set<Chaine>& fournisseurs) {
  CTQstat& t = *m_travail;
  for (const Chaine& fournisseur : fournisseurs) {
    t.InitBuffer();
    auto* w = static_cast<uint8_t*>(t.GetBuffer());
    Ecrire(w, CTQstat::kCode, CTQstat::kTailleCode, code);
    Ecrire(w, CTQstat::kCodeFourn, CTQstat::kTailleCodeFourn, fournisseur);
    w[kGenre] = kTravailTexte;
    Ecrire(w, kDesignation, kTailleDesignation, texte);
    if (!description.empty()) t.SetBlobValue(kVarDescription, description.data(), description.size());
    if (t.Insert() < 0) return false;
  }
  return true;
}

bool CCommandesFournisseur::EcrireCommandes(Numero& numero) {
  if (!m_travail) return true;
  CTQstat& t = *m_travail;
  bool ok = true, premier = true;
  Chaine courant;
  for (long pos = t.GetFirst(m_cleFournisseur); pos >= 0; pos = t.GetNext()) {
    const auto* w = static_cast<const uint8_t*>(t.GetBuffer());
    const std::vector<uint8_t> travail(w, w + t.GetSizeBuffer());
    std::string description;
    t.GetBlobValue(kVarDescription, description);
    const Chaine fournisseur = Texte(w, CTQstat::kCodeFourn, CTQstat::kTailleCodeFourn);
    if (premier || fournisseur != courant) {
      if (!premier && !EnregistrerCommande()) {
        ok = false;
        break;
      }
      premier = false;
      courant = fournisseur;
      if (!EnteteCommande(fournisseur, numero)) {
        ok = false;
        break;
      }
      numero.choisi = false;
    }
    if (!LigneCommande(travail.data(), description, fournisseur)) {
      ok = false;
      break;
    }
  }
  if (ok && !premier) ok = EnregistrerCommande();
  AbandonnerCommande();
  return ok;
}

bool CCommandesFournisseur::EnteteCommande(const Chaine& fournisseur, Numero& numero) {
  CPiece& c = *m_commande;
  m_transaction = std::make_unique<TransactionPiece>(c);
  m_nbLignes = 0;
  m_fournisseur = fournisseur;
  if (!c.IsInTransaction()) {
    Refuser(kCommandeNonEcrite, fournisseur);
    return false;
  }
  CFourn fournisseurs;
  fournisseurs.SetReadLinks(false);
  char code[CFourn::kTailleCode] = {};
  std::memcpy(code, fournisseur.GetString(),
              std::min<size_t>(static_cast<size_t>(fournisseur.GetLength()), sizeof code - 1));
  if (fournisseurs.GetEqual(0, code, sizeof code) < 0) {
    Refuser(kFournisseurIntrouvable, fournisseur);
    return false;
  }
  c.InitBuffer();
  uint8_t* e = static_cast<uint8_t*>(c.GetBuffer());
  e[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  c.InitTauxTVA();
  c.InitTriEtats();
  EDate date = m_date;
  if (!date.IsValid()) date.Today();
  RecordPut<EDate>(e, CPiece::kDatePiece, date);
  RecordPut<EDate>(e, CPiece::kDateLivraison, date);
  // The party block, addresses, contacts, terms, currency and delivery
  // date (the order's date and the supplier's delay).
  c.InitTiersFourn(static_cast<const uint8_t*>(fournisseurs.GetBuffer()));
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  // Priced with or without tax as the company prices its purchases.
  if (societe) e[CPiece::kSaisieTTC] = e[CPiece::kRemiseTTC] = societe[dict::Societe::TTCCalculMode.offset] ? 1 : 0;
  if (!e[CPiece::kCodeDepot] && societe)
    std::memcpy(e + CPiece::kCodeDepot, societe + CSociete::kDepotDefaut, CPiece::kTailleCodeDepot - 1);
  if (c.IsEnDevise()) {
    CDevises devises;
    char devise[CDevises::kTailleCode] = {};
    std::memcpy(devise, e + CPiece::kCodeDevise, CPiece::kTailleCodeDevise - 1);
    if (devises.GetEqual(0, devise, sizeof devise) >= 0) RecordPut<double>(e, CPiece::kTauxDevise, devises.GetTauxADate(date));
  }
  if (numero.choisi && societe && societe[kSocieteNumeroAchatsCreation]) {
    std::memcpy(e + CPiece::kPrefixePiece, numero.prefixe, CPiece::kTaillePrefixe);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, numero.numero);
  } else {
    CSociete numeros;
    if (!numeros.GetNumeroPiece(m_parent, TypePiece::kCommandeFournisseur, e + CPiece::kPrefixePiece, true, false)) {
      Refuser(kCommandeNonEcrite, fournisseur);
      return false;
    }
  }
  c.SetKeyRangeLignes();
  return true;
}

bool CCommandesFournisseur::LigneCommande(const uint8_t* w, const std::string& description, const Chaine& fournisseur) {
  CPiece& c = *m_commande;
  const auto* e = static_cast<const uint8_t*>(c.GetBuffer());
  CLigne& lignes = *c.GetLignes();
  lignes.SetEntete(e);
  // Each line starts empty: nothing of the previous line stays.
  lignes.InitBuffer();
  auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(r, e, CPiece::kTailleIdentite);
  const Chaine article = Texte(w, CTQstat::kCode, CTQstat::kTailleCode);
  std::string texteLong;
  if (IsTexte(w)) {
    r[CLigne::kTypeLigne] = CLigne::kLigneTexte;
    Ecrire(r, CLigne::kDesignation, CLigne::kTailleDesignation, Texte(w, kDesignation, kTailleDesignation));
    texteLong = description;
  } else {
    CArticle& articles = *m_articles;
    char code[CArticle::kCodeArtSize] = {};
    std::memcpy(code, article.GetString(), std::min<size_t>(static_cast<size_t>(article.GetLength()), sizeof code - 1));
    if (articles.GetEqual(0, code, sizeof code) < 0) {
      Refuser(kLigneNonEcrite, article);
      return false;
    }
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    lignes.InitLigneArticle(articles, e);
    r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    Ecrire(r, CLigne::kDesignation, CLigne::kTailleDesignation,
           m_options.textesClient ? Texte(w, kDesignation, kTailleDesignation)
                                  : Texte(a, CArticle::kDesignation, CArticle::kDesignationSize));
    // The supplier's conditions: its purchase price and reference.
    CArtFourn& paires = *m_paires;
    char paire[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
    std::memcpy(paire, code, std::min<size_t>(sizeof code, CArtFourn::kCodeArticleSize));
    std::memcpy(paire + CArtFourn::kCodeArticleSize, w + CTQstat::kCodeFourn,
                std::min<size_t>(CTQstat::kTailleCodeFourn, CArtFourn::kCodeFournisseurSize) - 1);
    if (paires.GetEqual(CArtFourn::kClePaire, paire, sizeof paire) >= 0) {
      paires.CalcPrixAchatLigne(articles, e, r);
      std::memcpy(r + CLigne::kRefFournisseur,
                  static_cast<const uint8_t*>(paires.GetBuffer()) + CArtFourn::kRefFournisseur,
                  std::min<size_t>(CLigne::kTailleRefFournisseur, CArtFourn::kRefFournisseurSize) - 1);
    }
    RecordPut<double>(r, CLigne::kQuantite, RecordGet<double>(w, CTQstat::kQte));
    RecordPut<float>(r, CLigne::kColisage, static_cast<float>(RecordGet<double>(w, kCoefficient)));
    RecordPut<double>(r, CLigne::kQteSaisie, RecordGet<double>(w, kMultiple));
    Ecrire(r, kLigneFormule, kTailleFormule, Texte(w, kFormule, kTailleFormule));
    lignes.AppliquerTarif(a, e);
    if (m_options.textesClient) {
      texteLong = description;
    } else {
      CDescArt descriptions;
      if (descriptions.Find(CDescArt::texteArticle, article) >= 0) descriptions.GetBlobValue(CDescArt::kVarTexte, texteLong);
    }
  }
  ++m_nbLignes;
  RecordPut<int32_t>(r, CLigne::kGroupe, m_nbLignes);
  RecordPut<double>(r, CLigne::kPosition, CLigne::kPositionFin);
  std::memcpy(r + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
              std::min<size_t>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
  RecordPut<EDate>(r, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  RecordPut<EDate>(r, CLigne::kDateLivraison, RecordGet<EDate>(e, CPiece::kDateLivraison));
  std::memcpy(r + CLigne::kCodeTiers, e + CPiece::kCodeTiers,
              std::min<size_t>(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
  lignes.SetDescription(texteLong);
  if (lignes.Insert() >= 0) return true;
  --m_nbLignes;
  Refuser(kLigneNonEcrite, IsTexte(w) ? fournisseur : article);
  return false;
}

bool CCommandesFournisseur::EnregistrerCommande() {
  if (!m_transaction) return true;
  if (m_nbLignes == 0) {
    AbandonnerCommande();
    return true;
  }
  CPiece& c = *m_commande;
  const long pos = c.EnregistrerPiece(true, 0, nullptr, 0);
  if (pos < 0 || !m_transaction->Valider()) {
    Refuser(kCommandeNonEcrite, m_fournisseur, c.GetErreurEnregistrement());
    AbandonnerCommande();
    return false;
  }
  m_transaction.reset();
  m_generees.push_back(pos);
  m_nbLignes = 0;
  return true;
}

void CCommandesFournisseur::AbandonnerCommande() {
  m_transaction.reset();
  m_nbLignes = 0;
}

void CCommandesFournisseur::Refuser(unsigned id, const Chaine& detail, const Chaine& contenu) {
  Chaine texte;
  if (detail.IsEmpty())
    texte.LoadString(id);
  else
    texte.FormatId(id, detail);
  EAppServices::ShowTaskMessage(m_parent, texte, EAppServices::kTaskButtonOk, contenu, EAppServices::kTaskIconError,
                                0);
}
