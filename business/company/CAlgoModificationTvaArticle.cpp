#include "business/company/CAlgoModificationTvaArticle.h"

#include <cstring>
#include <memory>

#include "base/sTime.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"

namespace {

// The article's weight-unit recalculation flag.
constexpr int kUnitePoidsModifie = dict::Article::bUnitePoidsModifie.offset;
constexpr int kNbTarifs = CArticle::kNbTarifs;

double Get(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

double Arrondi(double value) {
  RoundToDecimals(value, EAppServices::CurrentDecimals().unitPrices);
  return value;
}


}  // namespace

void CAlgoModificationTvaArticleTarif::SetParam(IParamAlgoModif* param) {
  m_param = dynamic_cast<CParamAlgoModificationTvaArticleTarif*>(param);
}

int CAlgoModificationTvaArticleTarif::Execute() {
  const uint8_t* l = m_param ? m_param->m_ligne : nullptr;
  if (!l) return -1;
  std::unique_ptr<CArticle> articlesPropres;
  std::unique_ptr<CArtFourn> fournisseursPropres;
  if (!m_param->m_articles) articlesPropres = std::make_unique<CArticle>();
  if (!m_param->m_fournisseurs) fournisseursPropres = std::make_unique<CArtFourn>();
  CArticle& articles = m_param->m_articles ? *m_param->m_articles : *articlesPropres;
  CArtFourn& fournisseurs = m_param->m_fournisseurs ? *m_param->m_fournisseurs : *fournisseursPropres;
  char cle[kCodeArtSize];
  std::memcpy(cle, l + kCodeArt, kCodeArtSize);
  cle[kCodeArtSize - 1] = 0;
  if (articles.GetEqual(0, cle, kCodeArtSize) < 0) return -1;
  articles.LireParamFamille();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  const EDate application = RecordGet<EDate>(l, kDateApplication);

  if (l[kRecopieFournisseur]) {
    fournisseurs.SetRangeArticle(Chaine(cle));
    for (long p = fournisseurs.GetFirst(CArtFourn::kClePaire); p >= 0; p = fournisseurs.GetNext()) {
      auto* f = static_cast<uint8_t*>(fournisseurs.GetBuffer());
      if (!f[CArtFourn::kPrincipal]) continue;
      RecordPut(f, CArtFourn::kNouveauPrixAchat, Get(l, kPxAchat));
      RecordPut(f, CArtFourn::kDateNouveauPrix, application);
      fournisseurs.Update(p);
    }
  }

  // Values left by an older price update do not survive a new one.
  if (!RecordGet<EDate>(a, CArticle::kDateChangementPrix).IsValid()) {
    RecordPut(a, CArticle::kNouveauPrixAchat, 0.0);
    RecordPut(a, CArticle::kNouveauPrixRevient, 0.0);
    for (int i = 0; i < kNbTarifs; ++i) {
      RecordPut(a, CArticle::kNouveauPxVenteHT + 8 * i, 0.0);
      RecordPut(a, CArticle::kNouveauCoeff + 8 * i, 0.0);
      a[CArticle::kNouveauCodeTVA + i] = 0;
    }
  }
  RecordPut(a, CArticle::kDateChangementPrix, application);
  RecordPut(a, CArticle::kNouveauPrixAchat, Get(l, kPxAchat));

  articles.InitCalculPrix();
  ArticlePriceCalculator& calcul = *articles.GetCalculPrix();
  if (l[kModifPxAchat]) {
    calcul.CalcPrixRevientCourant(true);
    const bool gardePrix = articles.IsRecalculCoeffFamille();
    for (int i = 0; i < kNbTarifs; ++i) {
      a[CArticle::kNouveauCodeTVA + i] = l[kCodeTVA + i];
      if (gardePrix) {
        if (a[CArticle::kCalculTTCAchatCoef])
          RecordPut(a, CArticle::kNouveauPxVenteTTC + 8 * i, Get(a, CArticle::kPxVenteTTC + 8 * i));
        else
          RecordPut(a, CArticle::kNouveauPxVenteHT + 8 * i, Get(a, CArticle::kPxVenteHT + 8 * i));
        calcul.CalcTarifFromCoeff(i, true, true, 0);
      } else if (Get(a, CArticle::kNouveauCoeff + 8 * i) == 0 && Get(a, CArticle::kCoeff + 8 * i) != 0) {
        RecordPut(a, CArticle::kNouveauCoeff + 8 * i, Get(a, CArticle::kCoeff + 8 * i));
        calcul.CalcPxVenteTTC(i, true);
      }
    }
  }

  for (int i = 0; i < kNbTarifs; ++i) {
    const bool ht = l[kModifHT + i], ttc = l[kModifTTC + i], coeff = l[kModifCoeff + i];
    const int tva = l[kModifTVA + i];
    if (!ht && !ttc && !coeff && !tva) continue;
    a[CArticle::kNouveauCodeTVA + i] = l[kCodeTVA + i];
    calcul.CalcPrixRevientCourant(true);
    if (ttc || tva == tvaGarderTTC) {
      RecordPut(a, CArticle::kNouveauPxVenteTTC + 8 * i, Arrondi(Get(l, kPxVenteTTC + 8 * i)));
      calcul.CalcPxVenteHTFromTTC(i, false, true);
      calcul.CalcTarifFromCoeff(i, true, true, 1);
    } else if (ht || tva == tvaGarderHT) {
      RecordPut(a, CArticle::kNouveauPxVenteHT + 8 * i, Arrondi(Get(l, kPxVenteHT + 8 * i)));
      calcul.CalcTarifFromCoeff(i, true, true, 2);
    } else if (coeff) {
      RecordPut(a, CArticle::kNouveauCoeff + 8 * i, Get(l, kCoeff + 8 * i));
      if (i == 0 && Get(a, CArticle::kCoeff) != 0 && Get(a, CArticle::kPxRevient) == 0)
        calcul.CalcRevientFromCoeff(false);
      calcul.CalcTarifFromCoeff(i, false, true, 0);
    }
    calcul.ArrondirPxVente(i, 0, true);
  }

  EDate today;
  today.Today();
  RecordPut(a, CArticle::kDateModification, today);
  sTime now;
  now.SetCurrent(1);
  RecordPut(a, CArticle::kHeureModification, now);
  if (l[kModeUnitePoids] == 1) a[kUnitePoidsModifie] = 1;
  else if (l[kModeUnitePoids] == 2) a[kUnitePoidsModifie] = 0;
  return static_cast<int>(articles.Update());
}

long CAlgoModificationTvaArticleTarif::AppliquerLignes(GDataTable& lignes, ListeProgression* progression,
                                                       const std::function<bool()>& annuler) {
  auto arret = [&] {
    if (annuler) return annuler();
    EAppServices* app = EAppServices::Get();
    return app && app->IsBreakRequested();
  };
  // The work table may be a file of its own: the transaction is the
  // dossier's, where the articles and supplier prices are.
  CArticle dossier;
  if (!dossier.StartTransaction()) return -1;
  CArtFourn fournisseurs;
  long modifies = 0;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    if (arret()) {
      dossier.AbortTransaction();
      return -1;
    }
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (progression) progression->Ajouter(ChampTexte(ligne, kCodeArt, kCodeArtSize));
    // Each row on its own savepoint: its supplier prices go with its article.
    if (!dossier.StartTransaction()) {
      dossier.AbortTransaction();
      return -1;
    }
    CParamAlgoModificationTvaArticleTarif param;
    param.m_ligne = ligne;
    param.m_articles = &dossier;
    param.m_fournisseurs = &fournisseurs;
    CAlgoModificationTvaArticleTarif algo;
    algo.SetParam(&param);
    if (algo.Execute() >= 0) {
      if (!dossier.CloseTransaction()) {
        dossier.AbortTransaction();
        return -1;
      }
      ++modifies;
    } else {
      dossier.AbortTransaction();
    }
  }
  return FinTransaction(dossier, true) ? modifies : -1;
}

void CAlgoModificationTvaArticleFamille::SetParam(IParamAlgoModif* param) {
  m_param = dynamic_cast<CParamAlgoModificationTvaArticleFamille*>(param);
}

int CAlgoModificationTvaArticleFamille::Execute() {
  if (!m_param || !m_param->m_article) return 1;
  CArticle& article = *m_param->m_article;
  article.InitCalculPrix();
  ArticlePriceCalculator* calcul = article.GetCalculPrix();
  if (!calcul) return 1;
  for (int i = 0; i < kNbTarifs; ++i) {
    if (m_param->m_saisieTTC) {
      calcul->CalcPxVenteHTFromTTC(i, false, false);
      calcul->CalcTarifFromCoeff(i, true, false, 1);
    } else {
      calcul->CalcTarifFromCoeff(i, true, false, 2);
    }
    calcul->ArrondirPxVente(i, 0, false);
  }
  return 1;
}
