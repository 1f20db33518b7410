#include "ui/browse/CSaisirCodeArtMultiDepot.h"

#include <QGroupBox>
#include <QMetaObject>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseText.h"

int CGridQteInitialeDupliMsg::OnKeyDown(int key, int, unsigned) {
  if (key != Qt::Key_Escape || !m_dialog) return 0;
  QMetaObject::invokeMethod(m_dialog, "reject", Qt::QueuedConnection);
  return 1;
}

CSaisirCodeArtMultiDepot::CSaisirCodeArtMultiDepot(uint32_t tableId, const uint8_t* source, uint8_t genre,
                                                   QWidget* parent)
    : CSaisirCodeDlg(IDD, tableId, source, parent), m_genre(genre), m_msg(this) {
  // A line per depot of the cache, whose entry 0 is blank.
  m_lignes.resize(static_cast<size_t>(std::max(CDepot::GetNbCache() - 1, 0)));
  EDate aujourdhui;
  aujourdhui.Today();
  for (CLigne::QteInitialeDepot& ligne : m_lignes) ligne.date = aujourdhui;
  m_qtesDepots = &m_lignes;
  m_groupeDepots = new QGroupBox(ToQString(Text(IDS_GROUPE_DEPOTS)), this);
  m_groupeDepots->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GROUPE_DEPOTS)));
  auto* dansGroupe = new QVBoxLayout(m_groupeDepots);
  m_fenetre = new EGridWnd(m_groupeDepots);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GRILLE)));
  dansGroupe->addWidget(m_fenetre);
  GetLayout()->insertWidget(1, m_groupeDepots, 1);
  m_grille.Init(m_fenetre, &m_msg, m_lignes, Chaine(kCleLayout));
  if (m_genre == CArticle::typeForfait || m_genre == CArticle::typeHorsStock) m_groupeDepots->hide();
  m_grille.GetLayout().RestoreWindowPlacement(this);
}

CSaisirCodeArtMultiDepot::~CSaisirCodeArtMultiDepot() = default;

bool CSaisirCodeArtMultiDepot::OnInitDialog() {
  CSaisirCodeDlg::OnInitDialog();
  if (m_groupeDepots->isHidden()) return true;
  GetGrid().Reset();
  // The first line current; the keys stay with the code until the grid
  // is clicked or reached by Tab.
  GetGrid().SetFocus(0, CGrilleQtesInitiales::COL_QUANTITE);
  return true;
}

bool CSaisirCodeArtMultiDepot::AvantEcriture() {
  // The cell being typed is the line's before the copy is written.
  return m_groupeDepots->isHidden() || m_grille.Valider();
}

void CSaisirCodeArtMultiDepot::done(int result) {
  if (!m_ferme) {
    m_ferme = true;
    m_grille.Fermer();
    m_grille.GetLayout().SaveWindowPlacement(this);
  }
  CSaisirCodeDlg::done(result);
}
