#include "management/stock/CStockFigures.h"

#include <QGridLayout>
#include <QLabel>

#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"

namespace {

constexpr const char* kLibelles[7] = {"Inventaire", "Entrées", "Sorties", "Stock \nActuel", "Commandes \nClient",
                                      "Commandes \nFournisseur", "Stock \nVirtuel"};
constexpr int kLibellesIds[7] = {25184, 25177, 25178, 25179, 25180, 25181, 25182};

}  // namespace

CStockFigures::CStockFigures(QWidget* parent) : QWidget(parent) {
  auto* grille = new QGridLayout(this);
  grille->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 7; ++i) {
    auto* libelle = new QLabel(ToQString(kLibelles[i]), this);
    libelle->setObjectName(QStringLiteral("ctl%1").arg(kLibellesIds[i]));
    grille->addWidget(libelle, 0, i);
    m_figures[i] = new QLabel(this);
    m_figures[i]->setObjectName(QStringLiteral("ctl%1").arg(kFigures[i]));
    m_figures[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grille->addWidget(m_figures[i], 1, i);
    // The figures share the width in sevenths.
    grille->setColumnStretch(i, 1);
  }
}

void CStockFigures::Afficher(const CStockGridMsg::Figures& f) {
  double valeurs[7] = {f.inventaire, f.entrees, f.sorties, f.stock, f.cdeClient, f.cdeFourn, f.virtuel};
  const int decimales = EAppServices::CurrentDecimals().quantities;
  for (int i = 0; i < 7; ++i) {
    Chaine texte = FormatAmount(valeurs[i], decimales, false);
    texte.TrimLeftChar(' ');
    m_figures[i]->setText(ToQString(texte));
  }
}

QString CStockFigures::GetTexte(int index) const { return index >= 0 && index < 7 ? m_figures[index]->text() : QString(); }
