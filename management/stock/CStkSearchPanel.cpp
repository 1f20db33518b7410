#include "management/stock/CStkSearchPanel.h"

#include <QCheckBox>
#include <QComboBox>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/browse/CSearchDateDlg.h"
#include "management/stock/COuvrirPiecesStock.h"

namespace {

constexpr uint32_t kChampType = dict::Piece::TypePiece.id, kChampPrefixe = dict::Piece::PrefixePiece.id,
                   kChampNumero = dict::Piece::NumeroPiece.id, kChampDate = dict::Piece::DatePiece.id,
                   kChampDepot = dict::Piece::CodeDepot.id;

}  // namespace

CStkSearchPanel::CStkSearchPanel(QWidget* parent) : CSearchPanel(parent) {}

CStkSearchPanel::~CStkSearchPanel() = default;

void CStkSearchPanel::CreateGroups() {
  const uint8_t type = m_view ? m_view->GetType() : 0;
  AddGroup(kGroupeDate, Texte(kGroupeDate));
  m_dates = new CSearchDateDlg(this);
  AddControlItem(kGroupeDate, m_dates);
  m_dates->Create(Texte(COuvrirPiecesStock::kTitre), COpenPieceStock::kTableId, type);

  AddGroup(kGroupeNumero, Texte(kGroupeNumero));
  m_numero = new EEditNoPiece(IDC_NUMERO, this);
  m_numero->setFixedHeight(20);
  m_numero->InitMask();
  m_numero->SetNoPiece(&m_noPiece);
  AddControlItem(kGroupeNumero, m_numero);
  SetOwnerWindow(m_numero, this);

  const auto rafraichir = [this] {
    if (m_view) m_view->Refresh();
  };
  if (CDepot::IsMultiDepots()) {
    AddGroup(kGroupeDepot, Texte(kGroupeDepot));
    m_depot = new QComboBox(this);
    m_depot->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOT));
    m_depot->addItem(ToQString(Texte(kTousDepots)), QString());
    for (int i = 1; i < CDepot::GetNbCache(); ++i) {
      const uint8_t* depot = CDepot::GetCacheEntry(i);
      const QString code = QString::fromUtf8(reinterpret_cast<const char*>(depot + CDepot::kCacheCode));
      m_depot->addItem(code + QStringLiteral(" ") +
                           QString::fromUtf8(reinterpret_cast<const char*>(depot + CDepot::kCacheLibelle)),
                       code);
    }
    AddControlItem(kGroupeDepot, m_depot);
    connect(m_depot, &QComboBox::currentIndexChanged, this, rafraichir);
  }

  Group* filtres = AddGroup(kGroupeFiltres, Texte(kGroupeFiltres));
  filtres->expandable = false;
  filtres->body->setVisible(true);
  m_valides = new QCheckBox(ToQString(Texte(kValides)), this);
  m_tournants = new QCheckBox(ToQString(Texte(kTournants)), this);
  m_valides->setObjectName(QStringLiteral("ctl%1").arg(IDC_VALIDES));
  m_tournants->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOURNANTS));
  for (QCheckBox* box : {m_valides, m_tournants}) {
    box->setTristate(true);
    AddControlItem(kGroupeFiltres, box);
    connect(box, &QCheckBox::stateChanged, this, rafraichir);
  }
}

Chaine CStkSearchPanel::GetCodeDepot() const {
  return m_depot ? FromQString(m_depot->currentData().toString()) : Chaine();
}

int CStkSearchPanel::Filtre(const QCheckBox* box) {
  if (!box) return 0;
  switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

EIxIndex* CStkSearchPanel::BuildSearchIndex() {
  auto index = std::make_unique<EIxIndex>(-1, std::vector<uint32_t>{kChampType});
  switch (GetExpandedGroup()) {
    case kGroupeDate: index->AddField(kChampDate); break;
    case kGroupeDepot: index->AddField(kChampDepot); break;
    case kGroupeNumero:
      index->AddField(kChampPrefixe);
      index->AddField(kChampNumero);
      break;
    default: break;
  }
  SetSearchIndex(std::move(index));
  return GetSearchIndex();
}

void CStkSearchPanel::ExpandGroupForField(uint32_t fieldId) {
  switch (fieldId) {
    case kChampPrefixe:
    case kChampNumero: ExpandOnlyGroup(kGroupeNumero); break;
    case kChampDate: ExpandOnlyGroup(kGroupeDate); break;
    case kChampDepot:
      if (CDepot::IsMultiDepots()) ExpandOnlyGroup(kGroupeDepot);
      break;
    default: ExpandOtherSearchGroup(); break;
  }
}

void CStkSearchPanel::OnGroupExpanded(Group* group) {
  CSearchPanel::OnGroupExpanded(group);
  if (m_view && group->expanded) m_view->Refresh();
}

COuvrirPiecesStockMDI::COuvrirPiecesStockMDI(CPieceStockMultiDocTemplate* editeur, uint8_t type, QWidget* parent)
    : CSearchMDIChildWnd(parent), m_panel(new CStkSearchPanel(this)) {
  m_panel->hide();
  m_view = new COuvrirPiecesStock(editeur, type, nullptr);
  m_panel->SetView(m_view);
  SetListView(m_view);
  CreatePanelGroups();
  m_panel->show();
  m_view->SetPanel(m_panel);
  m_panel->RestoreExpandedGroup(Texte(COuvrirPiecesStock::kTitre));
  m_view->Refresh();
}

COuvrirPiecesStockMDI::~COuvrirPiecesStockMDI() {
  m_panel->SaveExpandedGroup();
  m_view->SetPanel(nullptr);
}
