#include "management/referenceviews/CConversionUnitePoids.h"

#include "business/catalogue/CPreparationMAJTarifs.h"

namespace {
CConversionUnitePoids::Fenetre& Courante() {
  static CConversionUnitePoids::Fenetre fenetre;
  return fenetre;
}
}  // namespace

void CConversionUnitePoids::SetFenetre(Fenetre fenetre) { Courante() = std::move(fenetre); }

long CConversionUnitePoids::Convertir(QWidget* parent, bool demander, bool parArticle, const Chaine& code,
                                      bool prixTTC, bool recalcule) {
  if (!Courante()) return 0;
  auto preparation = std::make_unique<CPreparationMAJTarifs>(CPreparationMAJTarifs::modeUnitePoids);
  const long propositions = preparation->RecalculerUnitePoids(parent, demander, parArticle, code, prixTTC, recalcule);
  if (propositions > 0) Courante()(std::move(preparation));
  return propositions;
}
