#include "management/app/prices/CMajGrilles.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/GTArtFam.h"
#include "framework/wistral/EWistral.h"
#include "management/app/prices/CMAJTarifsDoc.h"

namespace {

Chaine Champ(const uint8_t* r, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), width)));
}

std::vector<char> CleMajGrilles(const Chaine& code, int taille) {
  std::vector<char> cle(taille, 0);
  std::strncpy(cle.data(), code.GetString(), taille - 1);
  return cle;
}

double ArrondiMajGrilles(double v) {
  RoundToDecimals(v, EAppServices::CurrentDecimals().unitPrices);
  return v;
}

}  // namespace

double CMajGrilles::Calculer(double v) const {
  if (bValeurFixe) return ValeurFixe;
  if (bValeur) return v + Valeur;
  return v + Pourcentage * v / 100;
}

long CMajGrilles::MettreAJourGrilles() {
  NbMaj = 0;
  if (!EWistral::HasRight(CMAJTarifsDoc::kDroit)) return 0;
  CGrilleTarifs grilles;
  CGTArtFam entrees;
  CArticle articles;
  constexpr int kGrille = CGTArtFam::kCodeGrilleSize;
  if (!bToutesGrilles) {
    const std::vector<char> bas = CleMajGrilles(GrilleDebut, CGTArtFam::kCleSize), haut = CleMajGrilles(GrilleFin, CGTArtFam::kCleSize);
    entrees.SetKeyRange(0, bas.data(), kGrille, haut.data(), kGrille);
  }
  if (!entrees.StartTransaction()) return -1;
  const bool tva = ModeMaj == modeTVAGarderTTC || ModeMaj == modeTVAGarderHT;
  for (long p = entrees.GetFirst(0); p >= 0; p = entrees.GetNext()) {
    auto* r = static_cast<uint8_t*>(entrees.GetBuffer());
    const std::vector<char> grille = CleMajGrilles(Champ(r, CGTArtFam::kCodeGrille, kGrille), kGrille);
    if (grilles.GetEqual(0, grille.data(), kGrille) < 0) continue;
    const bool grilleTTC = static_cast<const uint8_t*>(grilles.GetBuffer())[CGrilleTarifs::kGrilleTTC] != 0;
    const Chaine code = Champ(r, CGTArtFam::kCode, CGTArtFam::kCodeSize);
    const bool article = r[CGTArtFam::kTypeLigne] == ligneArticle;
    if (article && !bTousArticles) {
      if ((!ArticleDebut.IsEmpty() && strcasecmp(code.GetString(), ArticleDebut.GetString()) < 0) ||
          strcasecmp(code.GetString(), ArticleFin.GetString()) > 0)
        continue;
    } else if (!bToutesFamilles) {
      Chaine famille = code;
      if (article) {
        const std::vector<char> cle = CleMajGrilles(code, dict::Article::CodeArt.width);
        if (articles.GetEqual(0, cle.data(), dict::Article::CodeArt.width) < 0) continue;
        famille = Champ(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kCodeFam, CArticle::kCodeFamSize);
      }
      if ((!FamilleDebut.IsEmpty() && std::strcmp(famille.GetString(), FamilleDebut.GetString()) < 0) ||
          (!FamilleFin.IsEmpty() && std::strcmp(famille.GetString(), FamilleFin.GetString()) > 0))
        continue;
    }
    if (tva && !bTousCodesTVA && r[CGTArtFam::kCodeTVA] != FiltreTVA) continue;
    // The entry's own price flag keeps its VAT code.
    const bool garderCode = r[dict::GTArtFam::PrixArticle.offset] != 0;
    switch (ModeMaj) {
      case modeHT:
        RecordPut(r, CGTArtFam::kPrixHT, Calculer(RecordGet<double>(r, CGTArtFam::kPrixHT)));
        entrees.CalcPrixTTC();
        break;
      case modeTTC:
        RecordPut(r, CGTArtFam::kPrixTTC, ArrondiMajGrilles(Calculer(RecordGet<double>(r, CGTArtFam::kPrixTTC))));
        entrees.CalcPrixHT();
        break;
      case modeTVAGarderTTC:
        if (!garderCode) r[CGTArtFam::kCodeTVA] = CodeTVANouveau;
        RecordPut(r, CGTArtFam::kPrixTTC, ArrondiMajGrilles(RecordGet<double>(r, CGTArtFam::kPrixTTC)));
        entrees.CalcPrixHT();
        break;
      default:
        if (!garderCode) r[CGTArtFam::kCodeTVA] = CodeTVANouveau;
        RecordPut(r, CGTArtFam::kPrixHT, ArrondiMajGrilles(RecordGet<double>(r, CGTArtFam::kPrixHT)));
        entrees.CalcPrixTTC();
        break;
    }
    entrees.ArrondirPrixGrille(grilleTTC);
    if (entrees.Update() < 0) {
      entrees.AbortTransaction();
      NbMaj = 0;
      return -1;
    }
    ++NbMaj;
  }
  if (!entrees.CloseTransaction()) {
    NbMaj = 0;
    return -1;
  }
  return NbMaj;
}
