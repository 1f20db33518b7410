#include "management/editor/CFactureTabbedView.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <stdexcept>
#include <utility>

#include "business/documents/TypePiece.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFacturePage.h"
#include "management/editor/CEcheancesTabView.h"
#include "management/editor/CEnteteFrnTabView.h"
#include "management/editor/CEnteteTabView.h"
#include "management/editor/CFactureView.h"
#include "management/editor/CPieceTabInfosView.h"
#include "management/editor/CPieceVarPersoView.h"
#include "ui/views/GScrollPage.h"

namespace {

enum : unsigned {
  kEntete = 4650, kCorps = 4651, kPied = 4652, kInfos = 4653, kReglements = 4654, kChampsPerso = 4656,
  kEcheances = 4657,
};
constexpr int kFirstPane = 0xE900;

template <class View>
CFacturePage* Creer(CFactureDoc* document, QWidget* parent) {
  return new View(document, parent);
}

std::array<CFactureTabbedView::PageFactory, CFactureTabbedView::pgCount>& Factories() {
  static std::array<CFactureTabbedView::PageFactory, CFactureTabbedView::pgCount> factories = [] {
    std::array<CFactureTabbedView::PageFactory, CFactureTabbedView::pgCount> pages;
    pages[CFactureTabbedView::pgEntete] = Creer<CEnteteTabView>;
    pages[CFactureTabbedView::pgEnteteFrn] = Creer<CEnteteFrnTabView>;
    pages[CFactureTabbedView::pgCorps] = Creer<CFactureView>;
    pages[CFactureTabbedView::pgInfos] = Creer<CPieceTabInfosView>;
    pages[CFactureTabbedView::pgEcheances] = Creer<CEcheancesTabView>;
    pages[CFactureTabbedView::pgChampsPerso] = Creer<CPieceVarPersoView>;
    return pages;
  }();
  return factories;
}

QTabWidget::TabPosition VersQt(int position) {
  switch (position) {
    case CFactureTabbedView::kHaut: return QTabWidget::North;
    case CFactureTabbedView::kGauche: return QTabWidget::West;
    case CFactureTabbedView::kDroite: return QTabWidget::East;
    default: return QTabWidget::South;
  }
}

}  // namespace

CFactureTabbedView::PageFactory CFactureTabbedView::SetPageFactory(Page page, PageFactory factory) {
  return std::exchange(Factories()[page], std::move(factory));
}

CFactureTabbedView::CFactureTabbedView(CFactureDoc* document, uint8_t type, int dernierOnglet, bool champsPerso,
                                       QWidget* parent)
    : QWidget(parent), m_document(document) {
  const bool vente = type >= TypePiece::kFactureAcompte;
  const bool connu = vente ? type <= TypePiece::kTicketCaisse : type >= TypePiece::kInventaire;
  m_keyName = connu ? TypePiece::GetNom(type) : Chaine();
  if (m_keyName.IsEmpty()) throw std::invalid_argument("document type");
  const uint32_t saved = ERegKey(m_keyName)["Onglets"].Get(static_cast<uint32_t>(kBas));
  m_position = saved <= kDroite ? static_cast<int>(saved) : kBas;

  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("ctl%1").arg(IDC_TABS));
  m_tabs->setTabPosition(VersQt(m_position));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tabs);

  AddTab(vente ? pgEntete : pgEnteteFrn, kEntete, vente ? 0 : 1);
  if (type != TypePiece::kFactureAcompte) AddTab(pgCorps, kCorps, 2);
  AddTab(!vente ? pgPiedFrn : type == TypePiece::kFactureAcompte ? pgPiedAcompte : pgPied, kPied, 3);
  if (type != TypePiece::kFactureAcompte && type != TypePiece::kTicketCaisse) AddTab(pgInfos, kInfos, 4);
  if (dernierOnglet > 3) AddTab(pgReglements, kReglements, 5);
  if (dernierOnglet > 4) AddTab(pgEcheances, kEcheances, 6);
  if (champsPerso) AddTab(pgChampsPerso, kChampsPerso, 7);
  if (!m_pages.empty()) m_active = m_pages.front();
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChange(index); });
}

CFactureTabbedView::~CFactureTabbedView() {
  ERegKey(m_keyName)["Onglets"].Set(static_cast<uint32_t>(m_position));
}

bool CFactureTabbedView::AddTab(Page kind, unsigned caption, int icon) {
  const PageFactory& factory = Factories()[kind];
  CFacturePage* page = factory ? factory(m_document, m_tabs) : new CFacturePageOf<QWidget>(m_document, m_tabs);
  if (!page) return false;
  page->SetPageKind(kind);
  QWidget* view = page->GetWidget();
  view->setObjectName(QStringLiteral("ctl%1").arg(kFirstPane + m_tabs->count()));
  view->setProperty("icon", icon);
  Chaine texte;
  texte.LoadString(caption);
  m_pages.push_back(page);
  m_tabs->addTab(new GScrollPage(view), ToQString(texte));
  return true;
}

int CFactureTabbedView::GetTabCount() const { return m_tabs->count(); }

void CFactureTabbedView::SelectTab(int index) {
  if (index >= 0 && index < m_tabs->count()) m_tabs->setCurrentIndex(index);
}

void CFactureTabbedView::ShowPage(CFacturePage* page) {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i] != page) continue;
    const bool showing = std::exchange(m_showing, true);
    SelectTab(static_cast<int>(i));
    m_showing = showing;
    return;
  }
}

void CFactureTabbedView::SetPosition(int position) {
  if (position < kHaut || position > kDroite) return;
  m_position = position;
  m_tabs->setTabPosition(VersQt(position));
}

void CFactureTabbedView::OnTabChange(int index) {
  if (m_document) m_document->SetTitle();
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  CFacturePage* page = m_pages[static_cast<size_t>(index)];
  if (page == m_active) return;
  // A row its grid refuses brings its page back.
  if (m_document && !m_showing && !m_document->SaveGridEdits()) return;
  CFacturePage* previous = m_active;
  m_active = page;
  if (previous) previous->OnActivateView(false, page);
  page->OnActivateView(true, previous);
}
