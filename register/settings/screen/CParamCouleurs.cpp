#include "register/settings/screen/CParamCouleurs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightRefused.h"
#include "register/settings/screen/CParamCouleursBoutons.h"
#include "register/settings/screen/CParamCouleursTheme.h"

// --- the page base -----------------------------------------------------------------

CParamCouleursPropertyPage::CParamCouleursPropertyPage(unsigned templateId, const QString& titre, QWidget* parent)
    : QWidget(parent), m_templateId(templateId), m_titre(titre) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
}

void CParamCouleursPropertyPage::SetModified(bool modifie) {
  if (m_chargement) return;
  m_modifie = modifie;
  if (modifie) emit modifiee();
}

// --- the sheet ---------------------------------------------------------------------

CParamCouleurs::CParamCouleurs(const Chaine& titre, QWidget* parent, int premiere, SImageBandeau image, SEcranTheme ecran)
    : QDialog(parent), m_onglets(new QTabWidget(this)), m_appliquer(new QPushButton(QStringLiteral("A&ppliquer"), this)) {
  setObjectName(QStringLiteral("CParamCouleurs"));
  setWindowTitle(ToQString(titre));
  m_onglets->setObjectName(QStringLiteral("onglets"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
  ok->setObjectName(QStringLiteral("ctl1"));
  annuler->setObjectName(QStringLiteral("ctl2"));
  m_appliquer->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_APPLIQUER)));
  m_appliquer->setEnabled(false);
  ok->setDefault(true);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  for (QPushButton* b : {ok, annuler, m_appliquer}) boutons->addWidget(b);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(m_onglets);
  colonne->addLayout(boutons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_appliquer, &QPushButton::clicked, this, &CParamCouleurs::Appliquer);

  AjouterPage(new CParamCouleursBandeau(std::move(image)));
  AjouterPage(new CParamCouleursPaveNum);
  AjouterPage(new CParamCouleursTicket);
  AjouterPage(new CParamCouleursClavierVisuel);
  // The five button panes; each pane's options as its pads use them.
  struct SPane {
    unsigned id;
    bool affichage, navigation, taille;
  };
  for (const SPane& p : {SPane{6530, false, false, true}, SPane{6534, false, true, true}, SPane{6528, false, true, true},
                         SPane{6529, true, true, true}, SPane{6572, false, false, false}}) {
    auto* page = new CParamCouleursListeBtns;
    page->SetPane(p.id);
    page->m_optionsAffichage = p.affichage;
    page->m_optionNavigation = p.navigation;
    page->m_optionTaille = p.taille;
    page->OnInitDialog();
    AjouterPage(page);
  }
  AjouterPage(new CParamCouleursTheme(std::move(ecran)));
  connect(m_onglets, &QTabWidget::currentChanged, this, &CParamCouleurs::Activer);
  SetActivePage(premiere);
  Activer(m_onglets->currentIndex());
}

CParamCouleurs::~CParamCouleurs() = default;

void CParamCouleurs::AjouterPage(CParamCouleursPropertyPage* page) {
  m_pages.push_back(page);
  m_vues.push_back(false);
  m_onglets->addTab(page, page->GetTitre());
  connect(page, &CParamCouleursPropertyPage::modifiee, this, [this] { m_appliquer->setEnabled(true); });
}

CParamCouleursPropertyPage* CParamCouleurs::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

void CParamCouleurs::SetActivePage(int index) {
  if (GetPage(index)) m_onglets->setCurrentIndex(index);
}

void CParamCouleurs::Activer(int index) {
  CParamCouleursPropertyPage* page = GetPage(index);
  if (!page) return;
  m_vues[size_t(index)] = true;
  page->OnSetActive();
}

bool CParamCouleurs::Valider() {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_vues[i] && !m_pages[i]->Valider()) {
      m_onglets->setCurrentIndex(int(i));
      return false;
    }
  }
  return true;
}

void CParamCouleurs::Appliquer() {
  // A value refused on a page: nothing written, the page shown.
  if (!Valider()) return;
  // Only pages the user saw can hold changes; each writes only its own.
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_vues[i]) m_pages[i]->OnOK();
  m_appliquer->setEnabled(false);
  emit parametresModifies();
}

void CParamCouleurs::accept() {
  if (!Valider()) return;
  Appliquer();
  QDialog::accept();
}

bool CParamCouleurs::Ouvrir(QWidget* ecran, const SImageBandeau& image, const std::function<void()>& recharger,
                            const SEcranTheme& theme) {
  Chaine message;
  if (!CheckRight(kDroit, &message)) {
    EAppServices::ShowTaskMessage(ecran, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  CParamCouleurs feuille(Chaine("Paramétrage Ecran"), ecran, 0, image, theme);
  if (recharger) connect(&feuille, &CParamCouleurs::parametresModifies, ecran, recharger);
  return feuille.exec() == QDialog::Accepted;
}
