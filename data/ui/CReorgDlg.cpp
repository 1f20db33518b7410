#include "data/ui/CReorgDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/ui/DataUiText.h"
#include "framework/qt/QtText.h"

namespace {

struct Group {
  unsigned text;
  std::vector<uint32_t> tables;  // the first is the group's id
};

const Group kGroups[] = {
    {IDS_PIECES, {2005, 8551, 1818, 10628, 15217, 1765, 7980}},
    {IDS_CLIENTS, {1190, 2738, 1890, 14979}},
    {IDS_FOURNISSEURS, {1427, 7441}},
    {IDS_ARTICLES, {1116, 827, 1097, 1324, 2419, 7966, 14497, 13610, 15023, 15037, 20002, 20009, 20016, 19744,
                    21606, 21599}},
    {IDS_PAIEMENTS, {1938, 10596}},
    {IDS_CODES_POSTAUX, {2145, 1991, 1349}},
    {IDS_AUTRES_FICHIERS, {7947, 14949, 1902, 9006, 9034, 14086, 4761, 1379, 10059, 1161, 1338, 15431, 1362, 1412,
                           1522, 2118, 13908, 2104, 19952, 1540, 2132, 14565, 14631, 7001, 1878, 11246, 11252, 11258,
                           9865, 7933, 15321, 8324, 25400}},
    {IDS_DEB, {8859, 8874}},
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
