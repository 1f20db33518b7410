#include "register/ticket/dialogs/CWizBonAchatsDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "reports/lists/PrintBonsAchat.h"

namespace wiz_bons_achat_dlg {

enum : unsigned {
  kTitre = 20251,
  kFidelite = 64503,
  kSerie = 64504,
  kChequesCadeau = 64505,
  kPlageClients = 64506,
  kPlageFamilles = 64507,
  kProgrammes = 64508,
  kDate = 64509,
  kLibelle = 64510,
  kMontant = 64511,
  kNombre = 64512,
  kValidite = 64513,
  kTerminer = 64514,
};

QString TexteDlg(unsigned id) { return ToQString(Texte(id)); }

}  // namespace wiz_bons_achat_dlg

namespace WD = wiz_bons_achat_dlg;

CWizBonAchatsDlg::CWizBonAchatsDlg(CGenerationBonsAchat& wizard, QWidget* parent) : QDialog(parent), m_wizard(wizard) {
  setWindowTitle(WD::TexteDlg(WD::kTitre));
  const SParamBonsAchat& p = wizard.m_param;
  m_fidelite = new QRadioButton(WD::TexteDlg(WD::kFidelite));
  m_serie = new QRadioButton(WD::TexteDlg(WD::kSerie));
  (p.mode == SParamBonsAchat::kFidelite ? m_fidelite : m_serie)->setChecked(true);
  m_chequesCadeau = new QCheckBox(WD::TexteDlg(WD::kChequesCadeau));
  m_chequesCadeau->setChecked(p.chequesCadeau);
  m_plageClients = new QCheckBox(WD::TexteDlg(WD::kPlageClients));
  m_plageClients->setChecked(p.plageClients);
  m_clientDe = new QLineEdit(ToQString(p.clientDe));
  m_clientA = new QLineEdit(ToQString(p.clientA));
  m_plageFamilles = new QCheckBox(WD::TexteDlg(WD::kPlageFamilles));
  m_plageFamilles->setChecked(p.plageFamilles);
  m_familleDe = new QLineEdit(ToQString(p.familleDe));
  m_familleA = new QLineEdit(ToQString(p.familleA));
  for (QLineEdit* code : {m_clientDe, m_clientA}) code->setMaxLength(CClient::kCodeSize - 1);
  for (QLineEdit* code : {m_familleDe, m_familleA}) code->setMaxLength(CClient::kCodeFamilleSize - 1);
  m_programmes = new QListWidget;
  {
    CFidelite programmes;
    for (long pos = programmes.GetFirst(0); pos >= 0; pos = programmes.GetNext()) {
      const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
      if (f[CFidelite::kActive] == 0 || RecordGet<int32_t>(f, CFidelite::kTypeGain) != CFidelite::kGainBon) continue;
      auto* item = new QListWidgetItem(ToQString(Chaine(reinterpret_cast<const char*>(f + CFidelite::kLibelle))),
                                       m_programmes);
      item->setData(Qt::UserRole, static_cast<qlonglong>(pos));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(std::find(p.programmes.begin(), p.programmes.end(), pos) != p.programmes.end()
                              ? Qt::Checked
                              : Qt::Unchecked);
    }
  }
  m_date = new QDateEdit;
  m_date->setCalendarPopup(true);
  const sDate& jour = p.date.GetSDate();
  m_date->setDate(QDate(jour.year, jour.month, jour.day));
  m_libelle = new QLineEdit(ToQString(p.libelle));
  m_libelle->setMaxLength(dict::BonAchats::Libelle.width - 1);
  m_montant = new QDoubleSpinBox;
  m_montant->setRange(0, 1e7);
  m_montant->setDecimals(EAppServices::CurrentDecimals().amounts);
  m_montant->setValue(p.montant);
  m_nombre = new QSpinBox;
  m_nombre->setRange(0, CWizBonAchats::kMaxSerie);
  m_nombre->setValue(p.nombre);
  m_validite = new QSpinBox;
  m_validite->setRange(0, 9999);
  m_validite->setValue(p.validite);

  auto* formulaire = new QFormLayout;
  formulaire->addRow(m_fidelite);
  formulaire->addRow(m_plageClients);
  auto* clients = new QHBoxLayout;
  clients->addWidget(m_clientDe);
  clients->addWidget(m_clientA);
  formulaire->addRow(clients);
  formulaire->addRow(m_plageFamilles);
  auto* familles = new QHBoxLayout;
  familles->addWidget(m_familleDe);
  familles->addWidget(m_familleA);
  formulaire->addRow(familles);
  formulaire->addRow(WD::TexteDlg(WD::kProgrammes), m_programmes);
  formulaire->addRow(m_serie);
  formulaire->addRow(m_chequesCadeau);
  formulaire->addRow(WD::TexteDlg(WD::kMontant), m_montant);
  formulaire->addRow(WD::TexteDlg(WD::kNombre), m_nombre);
  formulaire->addRow(WD::TexteDlg(WD::kDate), m_date);
  formulaire->addRow(WD::TexteDlg(WD::kLibelle), m_libelle);
  formulaire->addRow(WD::TexteDlg(WD::kValidite), m_validite);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Ok)->setText(WD::TexteDlg(WD::kTerminer));
  connect(boutons, &QDialogButtonBox::accepted, this, [this] {
    Appliquer();
    accept();
  });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* page = new QVBoxLayout(this);
  page->addLayout(formulaire);
  page->addWidget(boutons);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_fidelite), static_cast<QAbstractButton*>(m_serie),
                             static_cast<QAbstractButton*>(m_plageClients),
                             static_cast<QAbstractButton*>(m_plageFamilles)})
    connect(b, &QAbstractButton::toggled, this, [this] { MajEtats(); });
  MajEtats();
}

void CWizBonAchatsDlg::MajEtats() {
  const bool fidelite = m_fidelite->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(m_plageClients), static_cast<QWidget*>(m_plageFamilles),
                     static_cast<QWidget*>(m_programmes)})
    w->setEnabled(fidelite);
  m_clientDe->setEnabled(fidelite && m_plageClients->isChecked());
  m_clientA->setEnabled(fidelite && m_plageClients->isChecked());
  m_familleDe->setEnabled(fidelite && m_plageFamilles->isChecked());
  m_familleA->setEnabled(fidelite && m_plageFamilles->isChecked());
  for (QWidget* w : {static_cast<QWidget*>(m_chequesCadeau), static_cast<QWidget*>(m_montant),
                     static_cast<QWidget*>(m_nombre)})
    w->setEnabled(!fidelite);
}

void CWizBonAchatsDlg::Appliquer() {
  SParamBonsAchat& p = m_wizard.m_param;
  p.mode = m_fidelite->isChecked() ? SParamBonsAchat::kFidelite : SParamBonsAchat::kSerie;
  p.chequesCadeau = m_chequesCadeau->isChecked();
  p.plageClients = m_plageClients->isChecked();
  p.clientDe = FromQString(m_clientDe->text().trimmed());
  p.clientA = FromQString(m_clientA->text().trimmed());
  p.plageFamilles = m_plageFamilles->isChecked();
  p.familleDe = FromQString(m_familleDe->text().trimmed());
  p.familleA = FromQString(m_familleA->text().trimmed());
  p.programmes.clear();
  for (int i = 0; i < m_programmes->count(); ++i)
    if (m_programmes->item(i)->checkState() == Qt::Checked)
      p.programmes.push_back(static_cast<long>(m_programmes->item(i)->data(Qt::UserRole).toLongLong()));
  const QDate date = m_date->date();
  p.date.Set(date.year(), date.month(), date.day());
  p.libelle = FromQString(m_libelle->text());
  p.montant = m_montant->value();
  p.nombre = m_nombre->value();
  p.validite = static_cast<uint16_t>(m_validite->value());
}

void ExecuterCommandeBonsAchat(QWidget* parent, const CRegisterSettings* settings) {
  CWizBonAchats wizard(settings);
  GenererBonsAchat(
      parent, wizard,
      [parent](CGenerationBonsAchat& w) {
        CWizBonAchatsDlg page(w, parent);
        return page.exec() == QDialog::Accepted;
      },
      // The vouchers made print through the vouchers list, as the back
      // office's: marked printed on paper only, logged.
      [parent](const std::vector<int32_t>& bons, int mode) { PrintBonsGeneres(bons, mode, parent); });
}
