#include "reports/statistics/COptionsCaisse.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

QComboBox* Combo(QWidget* parent, int id) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  return combo;
}

int Donnee(const QComboBox* combo, int defaut) {
  return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : defaut;
}

}  // namespace

COptionCaisses::COptionCaisses(QWidget* parent) : CPrintDefaultPage(IDD, ToQString(Chaine("Caisses")), 0, parent) {
  auto* form = new QFormLayout;
  m_caisses = Combo(this, IDC_CAISSES);
  form->addRow(ToQString(Chaine("&Caisse :")), m_caisses);
  GetLayout()->insertLayout(0, form);
}

void COptionCaisses::OnInitDialog() {
  CPrintDefaultPage::OnInitDialog();
  m_caisses->clear();
  Chaine toutes;
  toutes.LoadString(kStringToutes);
  m_caisses->addItem(ToQString(toutes), 0);
  CIDCaisse caisses;
  caisses.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(caisses.GetBuffer());
    m_caisses->addItem(ToQString(Chaine(reinterpret_cast<const char*>(r + CIDCaisse::kNom), CIDCaisse::kNomSize, true)),
                       static_cast<int>(RecordGet<uint16_t>(r, CIDCaisse::kIDCaisse)));
  }
  m_caisses->setCurrentIndex(0);
}

uint16_t COptionCaisses::GetCaisse() const { return static_cast<uint16_t>(Donnee(m_caisses, 0)); }

COptionTarifs::COptionTarifs(QWidget* parent) : CPrintDefaultPage(IDD, ToQString(Chaine("Tarifs")), 0, parent) {
  auto* form = new QFormLayout;
  m_du = Combo(this, IDC_DU);
  m_au = Combo(this, IDC_AU);
  form->addRow(ToQString(Chaine("&Du tarif :")), m_du);
  form->addRow(ToQString(Chaine("&Au tarif :")), m_au);
  GetLayout()->insertLayout(0, form);
}

void COptionTarifs::OnInitDialog() {
  CPrintDefaultPage::OnInitDialog();
  auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
  for (QComboBox* combo : {m_du, m_au}) {
    combo->clear();
    if (societe) societe->RemplirComboTarifs(combo);
  }
  m_du->setCurrentIndex(0);
  m_au->setCurrentIndex(m_au->count() - 1);
}

int COptionTarifs::GetPremier() const { return Donnee(m_du, 0); }
int COptionTarifs::GetDernier() const { return Donnee(m_au, 4); }
