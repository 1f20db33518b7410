#include "management/variants/CPropagationArtMaster.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "data/EAppServices.h"
#include "data/LockWithin.h"
#include "dict/ArtMaster.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"
#include "management/variants/VariantChamps.h"

using M = MarquesArtMaster;

bool MarquesArtMaster::Aucune() const {
  return std::none_of(marques.begin(), marques.end(), [](uint8_t m) { return m != 0; });
}

bool MarquesArtMaster::AvecCase() const {
  return std::any_of(marques.begin(), marques.begin() + kNbCases, [](uint8_t m) { return m != 0; });
}

CPropagationArtMaster::CPropagationArtMaster(const uint8_t* generique, QWidget* parent)
    : m_generique(generique), m_parent(parent) {}

Chaine CPropagationArtMaster::Code() const {
  return variantes::TexteChamp(m_generique, CArtMaster::kCode, CArtMaster::kCodeSize);
}

long CPropagationArtMaster::CompterVariantes() const {
  CArticle articles;
  articles.bSansCalcExtensions = true;
  const std::vector<char> cle = variantes::Cle(Code(), CArtMaster::kCodeSize);
  articles.SetKeyRange(CArtMaster::kCleVariantes, cle.data(), CArtMaster::kCodeSize, cle.data(), CArtMaster::kCodeSize);
  long n = 0;
  for (long p = articles.GetFirst(CArtMaster::kCleVariantes); p >= 0; p = articles.GetNext()) ++n;
  return n;
}

void CPropagationArtMaster::Echec(unsigned id, const Chaine& code) const {
  Chaine texte = Texte(id);
  if (!code.IsEmpty()) {
    texte += " (";
    texte += code;
    texte += ")";
  }
  EAppServices::ShowTaskMessage(m_parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

bool CPropagationArtMaster::PropagateToVariants(const MarquesArtMaster& marques, const Dialogue& dialogue,
                                                const Progression& progression) {
  if (marques.Aucune() || CompterVariantes() == 0) return true;
  MarquesArtMaster choisies = marques;
  if (marques.AvecCase() && (!dialogue || !dialogue(choisies))) return true;
  return Copier(choisies, progression);
}

bool CPropagationArtMaster::Copier(const MarquesArtMaster& marques, const Progression& progression) {
  const Chaine generique = Code();
  // What the generic article holds now, read once.
  const Chaine infos = [&] {
    CMemos memos;
    std::string rtf;
    return memos.Find(CMemos::memoArticleGenerique, generique.GetString()) >= 0 &&
                   memos.GetBlobValue(CMemos::kVarCorps, rtf)
               ? Chaine(rtf.c_str())
               : Chaine();
  }();
  const Chaine description = LireDescription(CDescArt::texteGenerique, generique);
  const Chaine descriptionWeb = LireDescription(CDescArt::texteGeneriqueWeb, generique);
  struct Image {
    M::Marque marque;
    int generique, variante;
  };
  const Image images[] = {{M::vignette, CImages::imageGeneriqueVignette, CImages::imageArticleVignette},
                          {M::image, CImages::imageGenerique, CImages::imageArticle},
                          {M::imageWeb, CImages::imageGeneriqueWeb, CImages::imageArticleWeb}};
  const bool article = marques[M::designation] || marques[M::collection] || marques[M::localisation] ||
                       marques[M::famille];

  CArticle articles;
  const std::vector<char> cle = variantes::Cle(generique, CArtMaster::kCodeSize);
  articles.SetKeyRange(CArtMaster::kCleVariantes, cle.data(), CArtMaster::kCodeSize, cle.data(), CArtMaster::kCodeSize);
  std::vector<long> positions;
  for (long p = articles.GetFirst(CArtMaster::kCleVariantes); p >= 0; p = articles.GetNext()) positions.push_back(p);
  articles.SetKeyRange(CArtMaster::kCleVariantes, nullptr, 0, nullptr, 0);

  if (!articles.StartTransaction()) {
    Echec(kMiseAJourEchouee, Chaine());
    return false;
  }
  CImages source;
  CMemos memos;
  for (long position : positions) {
    if (articles.RePos(position) < 0) {
      articles.AbortTransaction();
      Echec(kMiseAJourEchouee, Chaine());
      return false;
    }
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    const Chaine code = variantes::TexteChamp(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
    bool ok = true;
    if (article) {
      if (LockWithin(articles, position, m_delaiVerrou) < 0) {
        articles.AbortTransaction();
        Echec(kEnregistrementVerrouille, code);
        return false;
      }
      articles.RePos(position);
      a = static_cast<uint8_t*>(articles.GetBuffer());
      if (marques[M::designation])
        RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize,
                      EDataTreeArtGeneCursorEData::DesignationVariante(m_generique, a).GetString());
      if (marques[M::collection])
        RecordPutText(a, CArticle::kCodeCollection, CArticle::kCodeCollectionSize,
                      variantes::TexteChamp(m_generique, CArtMaster::kCodeCollection, dict::ArtMaster::CodeCollection.width)
                          .GetString());
      if (marques[M::localisation])
        RecordPutText(a, CArticle::kCodeClassement, CArticle::kCodeClassementSize,
                      variantes::TexteChamp(m_generique, dict::ArtMaster::CodeLieu.offset, dict::ArtMaster::CodeLieu.width)
                          .GetString());
      if (marques[M::famille])
        RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize,
                      variantes::TexteChamp(m_generique, CArtMaster::kCodeFam, CArtMaster::kCodeFamSize).GetString());
      ok = articles.Update(position) >= 0;
      articles.Unlock();
    }
    if (ok && marques[M::infos]) ok = memos.Ecrire(CMemos::memoArticle, code.GetString(), infos);
    if (ok && marques[M::description]) ok = EcrireDescription(CDescArt::texteArticle, code, description);
    if (ok && marques[M::descriptionWeb]) ok = EcrireDescription(CDescArt::texteArticleWeb, code, descriptionWeb);
    for (const Image& image : images) {
      if (!ok || !marques[image.marque]) continue;
      LireImage(source, image.generique, generique);
      ok = EcrireImage(source, image.variante, code);
    }
    if (!ok) {
      articles.AbortTransaction();
      Echec(kMiseAJourEchouee, code);
      return false;
    }
    if (progression) progression(code, variantes::TexteChamp(a, CArticle::kDesignation, CArticle::kDesignationSize));
  }
  if (!articles.CloseTransaction()) {
    articles.AbortTransaction();
    Echec(kMiseAJourEchouee, Chaine());
    return false;
  }
  return true;
}
