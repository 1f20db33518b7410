#include "reports/framework/COptionCaisses.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/CPrintDlg.h"
#include "ui/views/EPropertySheet.h"

COptionCaisses::COptionCaisses(QWidget* parent) : CPrintDefaultPage(IDD, ToQString(Chaine("Caisses")), 0, parent) {
  auto* form = new QFormLayout;
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("ctl%1").arg(IDC_CAISSES));
  form->addRow(ToQString(Chaine("&Caisse :")), m_combo);
  GetLayout()->insertLayout(0, form);
  connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelEndOkCaisses(); });
}

void COptionCaisses::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  QStyle* style = QApplication::style();
  m_combo->clear();
  m_combo->addItem(style->standardIcon(QStyle::SP_DirIcon), ToQString(Chaine("Toutes les caisses")), 0);
  CIDCaisse caisses;
  caisses.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
    const auto* r = static_cast<const char*>(caisses.GetBuffer());
    uint16_t id = 0;
    std::memcpy(&id, r + CIDCaisse::kIDCaisse, sizeof id);
    const Chaine nom(r + CIDCaisse::kNom, CIDCaisse::kNomSize, true);
    m_combo->addItem(style->standardIcon(QStyle::SP_ComputerIcon), ToQString(nom), static_cast<int>(id));
  }
  m_combo->setCurrentIndex(0);
  m_caisse = 0;
  m_depots = nullptr;
  if (CPrintDlg* dialog = GetDialog())
    for (int i = 0; i < dialog->GetPageCount() && !m_depots; ++i)
      m_depots = dynamic_cast<COptionPrintDepots*>(dialog->GetOptionPage(i));
  const int preselection = m_combo->findData(static_cast<int>(m_preselection));
  if (m_preselection != 0 && preselection > 0) {
    m_combo->setCurrentIndex(preselection);
    OnSelEndOkCaisses();
  }
}

bool COptionCaisses::LireCaisseChoisie(Chaine& code, Chaine& nom) const {
  code = nom = Chaine();
  if (!IsShown() || m_caisse == 0) return false;
  CIDCaisse caisses;
  const uint16_t id = m_caisse;
  if (caisses.GetEqual(0, &id, sizeof id) < 0) return false;
  const auto* r = static_cast<const char*>(caisses.GetBuffer());
  code = Chaine(r + CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, true);
  nom = Chaine(r + CIDCaisse::kNom, CIDCaisse::kNomSize, true);
  return true;
}

void COptionCaisses::OnSelEndOkCaisses() {
  m_caisse = static_cast<uint16_t>(m_combo->currentData().toInt());
  CPrintDlg* dialog = GetDialog();
  if (!m_depots || !dialog) return;
  const bool dansLaFeuille = dialog->GetSheet()->indexOf(m_depots) >= 0;
  if (m_caisse != 0 && dansLaFeuille) {
    m_depots->SetChoice(COptionPrintDepots::kChoiceCurrent);
    dialog->ShowPageInSheet(m_depots, false);
  } else if (m_caisse == 0 && !dansLaFeuille) {
    dialog->ShowPageInSheetAtEnd(m_depots);
  }
}

namespace {
enum { kTarifN = 5265 };
}  // namespace

COptionTarifs::COptionTarifs(QWidget* parent) : CPrintDefaultPage(IDD, ToQString(Chaine("Tarifs")), 0, parent) {
  auto* form = new QFormLayout;
  m_du = new QComboBox(this);
  m_du->setObjectName(QStringLiteral("ctl%1").arg(IDC_DU));
  m_au = new QComboBox(this);
  m_au->setObjectName(QStringLiteral("ctl%1").arg(IDC_AU));
  form->addRow(ToQString(Chaine("&Du tarif :")), m_du);
  form->addRow(ToQString(Chaine("&Au tarif :")), m_au);
  GetLayout()->insertLayout(0, form);
}

void COptionTarifs::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  EAppServices* app = EAppServices::Get();
  const auto* societe = app ? dynamic_cast<const CSociete*>(app->GetSociete()) : nullptr;
  for (QComboBox* combo : {m_du, m_au}) {
    combo->clear();
    if (societe)
      societe->RemplirComboTarifs(combo);
    else
      for (int i = 0; i < 5; ++i) {
        Chaine nom;
        nom.FormatId(kTarifN, i + 1);  // the company's default name of a tariff
        combo->addItem(ToQString(nom), i);
      }
  }
  m_du->setCurrentIndex(m_du->count() ? 0 : -1);
  m_au->setCurrentIndex(m_au->count() > 4 ? 4 : m_au->count() - 1);
}

int COptionTarifs::GetTarifDu() const { return m_du->currentIndex() >= 0 ? m_du->currentData().toInt() : 0; }

int COptionTarifs::GetTarifAu() const { return m_au->currentIndex() >= 0 ? m_au->currentData().toInt() : 4; }
