#include "management/variants/IVueArtMaster.h"

#include "management/variants/VariantChamps.h"

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "management/referenceviews/EnregistrementAnnexes.h"


Chaine IVueArtMaster::GetCode() const { return variantes::TexteChamp(GetArtMaster(), CArtMaster::kCode, CArtMaster::kCodeSize); }

Chaine IVueArtMaster::GetFamilleChoisie() const {
  return variantes::TexteChamp(GetArtMaster(), CArtMaster::kCodeFam, CArtMaster::kCodeFamSize);
}

Chaine IVueArtMaster::GetTexte(Texte texte) const {
  const Chaine code = GetCode();
  if (code.IsEmpty()) return Chaine();
  switch (texte) {
    case texteInfos: {
      CMemos memos;
      std::string rtf;
      if (memos.Find(CMemos::memoArticleGenerique, code.GetString()) < 0 ||
          !memos.GetBlobValue(CMemos::kVarCorps, rtf))
        return Chaine();
      return Chaine(rtf.c_str());
    }
    case texteDescription: return LireDescription(CDescArt::texteGenerique, code);
    case texteWeb: return LireDescription(CDescArt::texteGeneriqueWeb, code);
  }
  return Chaine();
}

void IVueArtMaster::GetImage(int type, CImages& images) const { LireImage(images, type, GetCode()); }
