#include "management/wizards/MajFamillesTVA.h"

#include <vector>

#include "base/sTime.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CAlgoModificationTvaArticle.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "management/app/ClassementLot.h"

namespace {

enum : unsigned {
  kFamilleOccupeeTVA = 61763,  // "La famille %s est utilisée par un autre poste : ..."
  kArticleOccupeTVA = 61764,   // "L'article %s est utilisé par un autre poste : ..."
  kEchecTVA = 61765,           // "La mise à jour des familles a échoué : ..."
};
constexpr int kGroupeTVA = 2;  // the VAT group of the family settings an article takes

// The positions of the records of `table`'s current range on `key`.
std::vector<long> PositionsTVA(GDataTable& table, int key) {
  std::vector<long> positions;
  for (long p = table.GetFirst(key); p >= 0; p = table.GetNext()) positions.push_back(p);
  return positions;
}

// Locks the record at `p` for the transaction and reads it: false when
// another station holds it or it is gone.
bool PrendreTVA(GDataTable& table, long p) { return table.MultipleLock(p, false) == p && table.RePos(p, true) == p; }

}  // namespace

bool MajFamillesTVA::Changer(uint8_t* famille) const {
  bool change = false;
  const int premier = tarif == 0 ? 0 : tarif - 1, dernier = tarif == 0 ? CArticle::kNbTarifs - 1 : tarif - 1;
  for (int i = premier; i <= dernier; ++i) {
    uint8_t& code = famille[CFamille::kCodeTVA + i];
    if (!tousTaux && code != ancienTaux) continue;
    if (code == nouveauTaux) continue;
    code = nouveauTaux;
    change = true;
  }
  return change;
}

MajFamillesTVA::Resultat MajFamillesTVA::Traiter(QWidget* parent) const {
  Resultat resultat;
  CFamille familles;
  CArticle lesArticles;
  if (familles.IsError() != 0 || lesArticles.IsError() != 0 || tarif < 0 || tarif > CArticle::kNbTarifs) {
    resultat.echec = true;
    return resultat;
  }
  if (!toutesFamilles) classement::SetCodeRange(familles, 0, familleDe, familleA, CFamille::kCodeSize);
  const std::vector<long> positions = PositionsTVA(familles, 0);
  struct Verrous {
    GDataTable& a;
    GDataTable& b;
    ~Verrous() {
      a.UnlockMultiple(-1);
      b.UnlockMultiple(-1);
    }
  } verrous{familles, lesArticles};
  // Told once the transaction is undone.
  unsigned refus = 0;
  Chaine code;
  auto echouer = [&](unsigned message, const uint8_t* r, int offset, int width) {
    familles.AbortTransaction();
    refus = message;
    if (r) code = Chaine(reinterpret_cast<const char*>(r + offset), width, true);
    return false;
  };
  CArticle::GroupesFamille groupes;
  groupes.set(kGroupeTVA);
  const auto run = [&]() -> bool {
    if (!familles.StartTransaction()) return echouer(kEchecTVA, nullptr, 0, 0);
    for (long p : positions) {
      if (familles.RePos(p, true) != p) return echouer(kEchecTVA, nullptr, 0, 0);
      // The code and the VAT slots, tried on a copy.
      constexpr int kTailleCopie = CFamille::kCodeTVA + CArticle::kNbTarifs;
      static_assert(CFamille::kCode + CFamille::kCodeSize <= kTailleCopie);
      std::vector<uint8_t> copie(static_cast<const uint8_t*>(familles.GetBuffer()),
                                 static_cast<const uint8_t*>(familles.GetBuffer()) + kTailleCopie);
      if (!Changer(copie.data())) continue;
      if (!PrendreTVA(familles, p))
        return echouer(kFamilleOccupeeTVA, copie.data(), CFamille::kCode, CFamille::kCodeSize);
      auto* f = static_cast<uint8_t*>(familles.GetBuffer());
      Changer(f);
      if (familles.Update(p) < 0) return echouer(kEchecTVA, nullptr, 0, 0);
      ++resultat.familles;
      if (!articles) continue;
      const Chaine codeFamille(reinterpret_cast<const char*>(f + CFamille::kCode), CFamille::kCodeSize, true);
      classement::SetCodeRange(lesArticles, 2, codeFamille, codeFamille, CArticle::kCodeFamSize);
      for (long a : PositionsTVA(lesArticles, 2)) {
        if (lesArticles.RePos(a, true) != a) return echouer(kEchecTVA, nullptr, 0, 0);
        const auto* codeArticle = static_cast<const uint8_t*>(lesArticles.GetBuffer()) + CArticle::kCodeArt;
        const std::vector<uint8_t> lu(codeArticle, codeArticle + CArticle::kCodeArtSize);
        if (!PrendreTVA(lesArticles, a)) return echouer(kArticleOccupeTVA, lu.data(), 0, CArticle::kCodeArtSize);
        lesArticles.AppliquerParamFamille(f, nullptr, nullptr, groupes);
        CParamAlgoModificationTvaArticleFamille param;
        param.m_article = &lesArticles;
        param.m_saisieTTC = prixHT;
        CAlgoModificationTvaArticleFamille algo;
        algo.SetParam(&param);
        algo.Execute();
        auto* r = static_cast<uint8_t*>(lesArticles.GetBuffer());
        EDate today;
        today.Today();
        RecordPut(r, CArticle::kDateModification, today);
        sTime now;
        now.SetCurrent(1);
        RecordPut(r, CArticle::kHeureModification, now);
        if (lesArticles.Update(a) < 0) return echouer(kEchecTVA, nullptr, 0, 0);
        ++resultat.articles;
      }
    }
    if (!familles.CloseTransaction()) return echouer(kEchecTVA, nullptr, 0, 0);
    return true;
  };
  if (run()) return resultat;
  resultat = Resultat();
  resultat.echec = true;
  resultat.occupe = refus != kEchecTVA;
  Chaine texte = classement::Text(refus);
  if (resultat.occupe) texte.Format(classement::Text(refus).GetString(), code.GetString());
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return resultat;
}
