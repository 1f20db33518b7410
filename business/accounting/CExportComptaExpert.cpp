#include "business/accounting/CExportComptaExpert.h"

#include <utility>

namespace {

FabriqueExportCompta& Fabrique() {
  static FabriqueExportCompta fabrique;
  return fabrique;
}

}  // namespace

std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin, int& erreur) {
  erreur = CExportComptaExpert::kAucune;
  std::unique_ptr<CExportComptaExpert> writer;
  if (Fabrique()) writer = Fabrique()(kind, chemin, debut, fin, erreur);
  if (erreur != CExportComptaExpert::kAucune) writer.reset();
  if (!writer && erreur == CExportComptaExpert::kAucune) erreur = CExportComptaExpert::kWriterInconnu;
  return writer;
}

FabriqueExportCompta SetFabriqueExportCompta(FabriqueExportCompta fabrique) {
  return std::exchange(Fabrique(), std::move(fabrique));
}
