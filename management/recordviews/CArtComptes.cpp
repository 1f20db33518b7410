#include "management/recordviews/CArtComptes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/CArticle.h"
#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"
#include "ui/browse/EEditTableCombos.h"

namespace {
namespace AArtComptes = dict::Article;
// Per VAT code the purchase account, then the sales one; then the EU and
// the international purchase and sales accounts.
constexpr const DFieldLayout* kAchats[CArtComptes::kNbComptes] = {
    &AArtComptes::ParamA1, &AArtComptes::ParamA2, &AArtComptes::ParamA3, &AArtComptes::ParamA4, &AArtComptes::ParamA5, &AArtComptes::ParamA6,
    &AArtComptes::ParamA7, &AArtComptes::ParamA8, &AArtComptes::ParamA9, &AArtComptes::ParamA10, &AArtComptes::ParamC1, &AArtComptes::ParamC3};
constexpr const DFieldLayout* kVentes[CArtComptes::kNbComptes] = {
    &AArtComptes::ParamB1, &AArtComptes::ParamB2, &AArtComptes::ParamB3, &AArtComptes::ParamB4, &AArtComptes::ParamB5, &AArtComptes::ParamB6,
    &AArtComptes::ParamB7, &AArtComptes::ParamB8, &AArtComptes::ParamB9, &AArtComptes::ParamB10, &AArtComptes::ParamC2, &AArtComptes::ParamC4};
constexpr int kIds[CArtComptes::kNbComptes] = {26765, 26767, 26768, 26769, 26770, 26771,
                                               26772, 26773, 26774, 26775, CArtComptes::IDC_UE,
                                               CArtComptes::IDC_INTERNATIONAL};
}  // namespace

CArtComptes::CArtComptes(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Numéros de comptes"));
  auto* layout = new QVBoxLayout(this);
  auto* choix = new QGroupBox(ToQString("Choix : "), this);
  auto* boutons = new QHBoxLayout(choix);
  m_ventes = new QRadioButton(ToQString("&Ventes"), choix);
  m_ventes->setObjectName(QStringLiteral("ctl%1").arg(IDC_VENTES));
  m_achats = new QRadioButton(ToQString("Ac&hats"), choix);
  m_achats->setObjectName(QStringLiteral("ctl%1").arg(IDC_ACHATS));
  boutons->addWidget(m_ventes);
  boutons->addWidget(m_achats);
  layout->addWidget(choix);
  auto* national = new QGroupBox(ToQString("&National :"), this);
  auto* grille = new QGridLayout(national);
  for (int n = 0; n < kNbComptes; ++n) {
    m_comptes[n] = new EEditNoCompta(kIds[n], n < 10 ? static_cast<QWidget*>(national) : this);
    Chaine titre;
    if (n == 0)
      titre = "TVA Exo.";
    else if (n < 10)
      titre.Format("Code TVA %d", n);
    if (n < 10) {
      grille->addWidget(new QLabel(ToQString(titre), national), n, 0);
      grille->addWidget(m_comptes[n], n, 1);
    }
  }
  layout->addWidget(national);
  auto* autres = new QGridLayout;
  autres->addWidget(new QLabel(ToQString("&U.E. :"), this), 0, 0);
  autres->addWidget(m_comptes[10], 0, 1);
  autres->addWidget(new QLabel(ToQString("&International :"), this), 1, 0);
  autres->addWidget(m_comptes[11], 1, 1);
  layout->addLayout(autres);
  layout->addStretch(1);
  connect(m_ventes, &QRadioButton::clicked, this, [this] { Lier(true); });
  connect(m_achats, &QRadioButton::clicked, this, [this] { Lier(false); });
  m_ventes->setChecked(true);
  Lier(true);
}

void CArtComptes::Lier(bool ventes) {
  m_lieVentes = ventes;
  for (int n = 0; n < kNbComptes; ++n) {
    m_comptes[n]->SetBuffer((ventes ? kVentes : kAchats)[n]->id, m_fiche.Record());
    m_comptes[n]->SetAccountKind(ventes ? 700 : 600);
    m_comptes[n]->UpdateFromRecord();
  }
}

void CArtComptes::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtComptes::OnSetActive() { Lier(m_lieVentes); }
