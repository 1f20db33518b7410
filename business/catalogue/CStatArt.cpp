#include "business/catalogue/CStatArt.h"

#include <array>
#include <cstring>

#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GTableClasses.h"
#include "framework/orvasse/EDate.h"

TRALON_TABLE_CLASS(CStatArt);

namespace {

namespace S = dict::StatArt;
constexpr const char* kLigneArticleStatArt = "Article %s";

}  // namespace

CStatArt::CStatArt() : GDataTable(kTableId) {}

bool CStatArt::RecalcInventaire(const uint8_t* piece, ListeProgression* progression) {
  if (progression) progression->SetTitre(kTitreInventaire);
  if (!piece) return false;
  GDataTable lignes(LigneStock::kTableLigne);
  if (!lignes.GetBuffer() || !GetBuffer()) return false;
  if (!StartTransaction()) return false;
  bool ok = true;
  lignes.SetKeyRange(0, piece + LigneStock::kPieceType, LigneStock::kIdentiteSize, nullptr, 0);
  for (long p = lignes.GetFirst(0); ok && p >= 0; p = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (!ligne[LigneStock::kCodeArticle]) continue;
    std::array<uint8_t, S::Annee.End()> cle{};
    std::memcpy(cle.data() + S::CodeArt.offset, ligne + LigneStock::kCodeArticle, S::CodeArt.width);
    std::memcpy(cle.data() + S::CodeDepot.offset, ligne + LigneStock::kCodeDepot, S::CodeDepot.width);
    RecordPut<int16_t>(cle.data(), S::Annee.offset,
                       static_cast<int16_t>(RecordGet<EDate>(ligne, LigneStock::kDate).GetYear()));
    const long pos = GetEqual(0, cle.data(), static_cast<int>(cle.size()));
    if (pos < 0) continue;
    if (progression) {
      Chaine texte;
      texte.Format(kLigneArticleStatArt, LigneStock::Texte(ligne, LigneStock::kCodeArticle,
                                                   LigneStock::kCodeArticleSize).GetString());
      progression->Ajouter(texte);
    }
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      auto* r = static_cast<uint8_t*>(GetBuffer());
      const double quantite = RecordGet<double>(ligne, LigneStock::kQuantite);
      const double prix = RecordGet<double>(ligne, LigneStock::kPxUnitaire);
      RecordPut<double>(r, S::QteInventaire.offset, RecordGet<double>(r, S::QteInventaire.offset) - quantite);
      RecordPut<double>(r, S::Inventaire.offset, RecordGet<double>(r, S::Inventaire.offset) - quantite * prix);
      ok = Update(pos) >= 0;
    }
    Unlock();
  }
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}
