#include "management/app/CReorgDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/ui/DataUiText.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtDepot.h"
#include "dict/ArtFourn.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Banque.h"
#include "dict/CNC8.h"
#include "dict/CalendarEvents.h"
#include "dict/Client.h"
#include "dict/CombiGammes.h"
#include "dict/Composant.h"
#include "dict/CondLiv.h"
#include "dict/Connexions.h"
#include "dict/Contacts.h"
#include "dict/Depart.h"
#include "dict/Depot.h"
#include "dict/DeptCom.h"
#include "dict/DescArt.h"
#include "dict/EDEB.h"
#include "dict/EFilters.h"
#include "dict/EchLink.h"
#include "dict/FPeriode.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Formule.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/GEcheance.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/HistFid.h"
#include "dict/HistUser.h"
#include "dict/Images.h"
#include "dict/JlEnvoiOxatis.h"
#include "dict/LDEB.h"
#include "dict/LigDesc.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Localisation.h"
#include "dict/MAJArt.h"
#include "dict/Memos.h"
#include "dict/ModeRegl.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/Paiement.h"
#include "dict/PaiementID.h"
#include "dict/Pays.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/PieceTxt.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "dict/StatCli.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "dict/TableauBord.h"
#include "dict/Textes.h"
#include "dict/Unite.h"
#include "dict/Villes.h"
#include "framework/qt/QtText.h"

namespace {

struct Group {
  unsigned text;
  std::vector<uint32_t> tables;  // the first is the group's id
};

const Group kGroups[] = {
    {IDS_PIECES,
     {dict::Piece::kTableId, dict::FPeriode::kTableId, dict::Ligne::kTableId, dict::LigneComp::kTableId,
      dict::LigDesc::kTableId, dict::GEcheance::kTableId, dict::PieceTxt::kTableId}},
    {IDS_CLIENTS, {dict::Client::kTableId, dict::StatCli::kTableId, dict::Memos::kTableId, dict::Contacts::kTableId}},
    {IDS_FOURNISSEURS, {dict::Fourn::kTableId, dict::StatFrn::kTableId}},
    {IDS_ARTICLES,
     {dict::Article::kTableId, dict::ArtDepot::kTableId, dict::ArtFourn::kTableId, dict::Composant::kTableId,
      dict::StatArt::kTableId, dict::Images::kTableId, dict::DescArt::kTableId, dict::MAJArt::kTableId,
      dict::Promo::kTableId, dict::PromItem::kTableId, dict::Gamme1::kTableId, dict::Gamme2::kTableId,
      dict::Gamme3::kTableId, dict::ArtMaster::kTableId, dict::ArbreRepartition::kTableId,
      dict::CombiGammes::kTableId}},
    {IDS_PAIEMENTS, {dict::Paiement::kTableId, dict::EchLink::kTableId}},
    {IDS_CODES_POSTAUX, {dict::Villes::kTableId, dict::Pays::kTableId, dict::Depart::kTableId}},
    {IDS_AUTRES_FICHIERS, {dict::PieceID::kTableId,        dict::JlEnvoiOxatis::kTableId, dict::ModeRegl::kTableId,
                           dict::ModeTransport::kTableId,  dict::NatTrans::kTableId,      dict::NAF::kTableId,
                           dict::FamCli::kTableId,         dict::Famille::kTableId,       dict::FamilleFourn::kTableId,
                           dict::Banque::kTableId,         dict::CondLiv::kTableId,       dict::CNC8::kTableId,
                           dict::Depot::kTableId,          dict::Formule::kTableId,       dict::FraisPort::kTableId,
                           dict::Representant::kTableId,   dict::DeptCom::kTableId,       dict::Remise::kTableId,
                           dict::RemiseGrille::kTableId,   dict::Societe::kTableId,       dict::Unite::kTableId,
                           dict::Connexions::kTableId,     dict::HistUser::kTableId,      dict::EFilters::kTableId,
                           dict::Localisation::kTableId,   dict::StatFamArt::kTableId,    dict::StatFamCli::kTableId,
                           dict::StatFamFrn::kTableId,     dict::TableauBord::kTableId,   dict::Textes::kTableId,
                           dict::CalendarEvents::kTableId, dict::PaiementID::kTableId,    dict::HistFid::kTableId}},
    {IDS_DEB, {dict::EDEB::kTableId, dict::LDEB::kTableId}},
};

}  // namespace

CReorgDlg::CReorgDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(ToQString(DataUiText(IDS_REORGANISATION)));

  m_picture = new QLabel(this);
  m_picture->setObjectName(QString("ctl%1").arg(IDC_PICTURE));
  auto* prompt = new QLabel(ToQString(DataUiText(IDS_REORG_PROMPT)), this);
  m_groups = new QListWidget(this);
  m_groups->setObjectName(QString("ctl%1").arg(IDC_GROUPS));

  m_buttons = new QDialogButtonBox(this);
  QPushButton* ok = m_buttons->addButton(ToQString(DataUiText(IDS_REORG_OK)), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ctl1");
  ok->setDefault(true);
  QPushButton* cancel = m_buttons->addButton(ToQString(DataUiText(IDS_REORG_CANCEL)), QDialogButtonBox::RejectRole);
  cancel->setObjectName("ctl2");

  auto* top = new QHBoxLayout;
  top->addWidget(m_picture, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout;
  right->addWidget(prompt);
  right->addWidget(m_groups, 1);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(m_buttons);

  connect(m_buttons, &QDialogButtonBox::accepted, this, &CReorgDlg::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &CReorgDlg::reject);
}

std::vector<uint32_t> CReorgDlg::GroupTables(uint32_t group) {
  for (const Group& g : kGroups)
    if (g.tables.front() == group) return g.tables;
  return {};
}

bool CReorgDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  for (const Group& g : kGroups) {
    auto* item = new QListWidgetItem(ToQString(DataUiText(g.text)), m_groups);
    item->setData(Qt::UserRole, g.tables.front());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  // The program's picture of the rebuild: the style's disk drive.
  m_picture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
  GetDlgItemHandle(this, 1)->setEnabled(false);
  // Connected once the list is filled, so that only the user's ticks count.
  connect(m_groups, &QListWidget::itemChanged, this, &CReorgDlg::OnCheckChange);
  return true;
}

void CReorgDlg::OnCheckChange(QListWidgetItem* item) {
  if (item->checkState() == Qt::Checked)
    ++m_checked;
  else if (m_checked > 0)
    --m_checked;
  GetDlgItemHandle(this, 1)->setEnabled(m_checked > 0);
}

void CReorgDlg::OnOK() {
  m_selection.clear();
  for (int i = 0; i < m_groups->count(); ++i) {
    const QListWidgetItem* item = m_groups->item(i);
    if (item->checkState() != Qt::Checked) continue;
    std::vector<uint32_t> tables = GroupTables(item->data(Qt::UserRole).toUInt());
    m_selection.insert(m_selection.end(), tables.begin(), tables.end());
  }
  GDialog::OnOK();
}
