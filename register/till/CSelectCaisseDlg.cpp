#include "register/till/CSelectCaisseDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/company/CIDCaisse.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int kRoleCode = Qt::UserRole + 1;

Chaine ChampTexte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

// The depots of the application's cache, by code, each with its record
// position as item data and its code under kRoleCode.
void RemplirComboDepots(QComboBox* combo) {
  combo->clear();
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* e = CDepot::GetCacheEntry(i);
    const Chaine code = ChampTexte(e, CDepot::kCacheCode, CDepot::kCodeSize);
    const Chaine libelle = ChampTexte(e, CDepot::kCacheLibelle, CDepot::kCachePrincipal - CDepot::kCacheLibelle);
    int32_t position;
    std::memcpy(&position, e + CDepot::kCachePosition, sizeof position);
    combo->addItem(ToQString(libelle.IsEmpty() ? code : code + " - " + libelle), position);
    combo->setItemData(combo->count() - 1, ToQString(code), kRoleCode);
  }
  combo->setCurrentIndex(-1);
}

}  // namespace

CSelectCaisseDlg::CSelectCaisseDlg(CIDCaisse& caisses, long positionPoste, QWidget* parent)
    : GDialog(IDD, parent), m_caisses(caisses), m_positionPoste(positionPoste) {
  setWindowTitle(QStringLiteral("S\u00E9lection d'une caisse"));
  auto* principal = new QVBoxLayout(this);
  m_listeCaisses = new QComboBox(this);
  m_listeCaisses->setObjectName(QStringLiteral("ctl%1").arg(IDC_CAISSES));
  m_listeCaisses->setMinimumWidth(280);
  principal->addWidget(m_listeCaisses);
  auto* texte = new QLabel(QStringLiteral("Avec quel d\u00E9p\u00F4t voulez-vous associer votre caisse?"), this);
  texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE_DEPOT));
  principal->addWidget(texte);
  m_depots = new QComboBox(this);
  m_depots->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOTS));
  principal->addWidget(m_depots);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = boutons->button(QDialogButtonBox::Ok);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
  connect(m_listeCaisses, &QComboBox::currentIndexChanged, this, &CSelectCaisseDlg::ChoisirCaisse);
  connect(m_depots, &QComboBox::currentIndexChanged, this, [this] { MajOK(); });
}

CSelectCaisseDlg::~CSelectCaisseDlg() = default;

bool CSelectCaisseDlg::OnInitDialog() {
  const QSignalBlocker bloque(m_listeCaisses);
  m_listeCaisses->clear();
  const QIcon libre = style()->standardIcon(QStyle::SP_ComputerIcon);
  const QIcon attribuee = style()->standardIcon(QStyle::SP_DriveNetIcon);
  auto ajouter = [&](long position) {
    const auto* r = static_cast<const uint8_t*>(m_caisses.GetBuffer());
    m_listeCaisses->addItem(r[CIDCaisse::kAttribuee] ? attribuee : libre,
                            ToQString(ChampTexte(r, CIDCaisse::kNom, CIDCaisse::kNomSize)), static_cast<qlonglong>(position));
  };
  if (m_positionPoste < 0) {
    // Every active register that no other workstation holds.
    const int cle = 3;
    const uint8_t actif = 1;
    m_caisses.SetKeyRange(cle, &actif, 1, &actif, 1);
    std::vector<long> positions;
    for (long pos = m_caisses.GetFirst(cle); pos >= 0; pos = m_caisses.GetNext()) positions.push_back(pos);
    m_caisses.SetKeyRange(cle, nullptr, 0, nullptr, 0);
    for (long pos : positions)
      if (!m_caisses.IsLockedElsewhere(pos) && m_caisses.RePos(pos) >= 0) ajouter(pos);
    m_listeCaisses->setCurrentIndex(-1);
  } else if (m_caisses.RePos(m_positionPoste) >= 0) {
    ajouter(m_positionPoste);
    m_listeCaisses->setCurrentIndex(0);
    m_listeCaisses->setEnabled(false);
  }
  RemplirComboDepots(m_depots);
  ChoisirCaisse(m_listeCaisses->currentIndex());
  return GDialog::OnInitDialog();
}

void CSelectCaisseDlg::ChoisirCaisse(int item) {
  if (item >= 0 && m_caisses.RePos(static_cast<long>(m_listeCaisses->itemData(item).toLongLong())) >= 0) {
    const auto* r = static_cast<const uint8_t*>(m_caisses.GetBuffer());
    m_depots->setCurrentIndex(m_depots->findData(ToQString(ChampTexte(r, CIDCaisse::kDepot, CIDCaisse::kDepotSize)), kRoleCode));
  }
  MajOK();
}

void CSelectCaisseDlg::MajOK() { m_ok->setEnabled(m_listeCaisses->currentIndex() >= 0 && m_depots->currentIndex() >= 0); }

void CSelectCaisseDlg::OnOK() {
  if (m_listeCaisses->currentIndex() < 0 || m_depots->currentIndex() < 0) return;
  const long position = static_cast<long>(m_listeCaisses->currentData().toLongLong());
  if (m_positionPoste < 0) {
    // Inactive, or bound elsewhere without the right: nothing is written.
    if (m_caisses.AttribuerPoste(position, this) < 0) return;
  } else if (m_caisses.RePos(position) < 0) {
    return;
  }
  const Chaine depot = FromQString(m_depots->currentData(kRoleCode).toString());
  auto* r = static_cast<uint8_t*>(m_caisses.GetBuffer());
  std::memset(r + CIDCaisse::kDepot, 0, CIDCaisse::kDepotSize);
  std::memcpy(r + CIDCaisse::kDepot, depot.GetString(), std::min(depot.GetLength(), CIDCaisse::kDepotSize - 1));
  if (m_caisses.Update(position) < 0) return;
  GDialog::OnOK();
}
