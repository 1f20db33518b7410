// The ticket grid of the sales screen: the rows of a 500-line ticket
// rebuilt from the sale's tables (CTicket::RedrawListeTicket into the
// grid's model), then the grid painted once offscreen, beside a
// QStandardItemModel filled with the same texts and painted in the same
// view. Alternated blocks; prints both sides' times and the ratio with its
// spread. Fails when the grid is more than 3 times slower.
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchTicketHost.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "register/screen/CLignesTicketModel.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"
#include "register/touch/CXTPReportControlCaisse.h"

namespace {

constexpr int kLignes = 500, kRounds = 7;

using bench::CodeBarre;
using bench::Hote;

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);
  bench::CompanyDossier dossier("/tmp/tralon-bench-grid-XXXXXX");
  CDepot().ChargerCache();
  CRegisterSettings settings;
  CIDCaisse caisse;
  if (!bench::PreparerCaisse(dossier.folder, settings, caisse)) return 1;
  // The catalogue: one article a line, each with its bar code.
  if (!bench::AjouterCatalogue(kLignes)) return 1;
  Hote hote;
  CTicket ticket(&hote, &settings, &caisse);
  bool erreur = false;
  for (int i = 0; i < kLignes; ++i)
    if (!ticket.AjouterArticle(CodeBarre(i), 0, true, 0, 0, 0, 0)) erreur = true;

  // The grid as the sales screen shows it.
  CLignesTicketModel modele(hote.grille, 0);
  CXTPReportControlCaisse vue;
  vue.setModel(&modele);
  vue.setItemDelegate(new CLigneRecordDelegate(&vue));
  vue.resize(800, 400);
  auto grille = [&] {
    ticket.RedrawListeTicket(0, nullptr);
    if (vue.grab().isNull() || modele.rowCount() != kLignes) erreur = true;
  };
  grille();
  // The same texts in a plain model, shown in the same kind of view.
  std::vector<QStringList> textes;
  for (int r = 0; r < modele.rowCount(); ++r) {
    QStringList ligne;
    for (int c = 0; c < modele.columnCount(); ++c) ligne << modele.index(r, c).data().toString();
    textes.push_back(ligne);
  }
  QStandardItemModel plainModele;
  QTreeView plainVue;
  plainVue.setRootIsDecorated(false);
  plainVue.setModel(&plainModele);
  plainVue.resize(800, 400);
  auto plain = [&] {
    plainModele.clear();
    plainModele.setColumnCount(modele.columnCount());
    for (const QStringList& ligne : textes) {
      QList<QStandardItem*> items;
      for (const QString& texte : ligne) items << new QStandardItem(texte);
      plainModele.appendRow(items);
    }
    if (plainVue.grab().isNull()) erreur = true;
  };
  const Alternated mesure = Alternate(kRounds, 1, grille, plain);
  PrintAlternated("500-line ticket grid rebuilt", kRounds, mesure, "QStandardItemModel");
  if (erreur) {
    std::printf("FAILED: the grid did not show the ticket's lines\n");
    return 1;
  }
  const bool ok = mesure.ratio <= 3;
  std::printf(ok ? "PASSED\n" : "FAILED: above 3 times the plain time\n");
  return ok ? 0 : 1;
}
