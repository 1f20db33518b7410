#include "management/recordviews/CArtQteInitiale.h"

#include <QVBoxLayout>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"

CArtQteInitiale::CArtQteInitiale(CArticleFiche& fiche, QWidget* parent) : GResizablePage(IDD, parent), m_fiche(fiche) {
  setWindowTitle(ToQString("Quantité initiale"));
  auto* layout = new QVBoxLayout(this);
  m_window = new EGridWnd(this);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_window, 1);
  m_grille.Init(m_window, &m_msg, m_fiche.GetQtesInitiales(), Chaine("Grilles/Article/QteInit"));
}

CArtQteInitiale::~CArtQteInitiale() = default;

void CArtQteInitiale::ResetRows() {
  m_fiche.ResetQtesInitiales();
  GetGrid().Reset();
}

void CArtQteInitiale::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  GetGrid().Reset();
}

void CArtQteInitiale::hideEvent(QHideEvent* event) {
  m_grille.Fermer();
  GResizablePage::hideEvent(event);
}
