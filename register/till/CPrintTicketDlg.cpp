#include "register/till/CPrintTicketDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "device/CDeviceReportList.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "base/StringText.h"
#include "framework/qt/QtText.h"
#include "register/till/COptionImpression.h"
#include "register/till/ImpressionRecus.h"
#include "reports/framework/ReportHelpers.h"

namespace {

template <class W>
W* NumeroteTicket(W* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CPrintTicketDlg::CPrintTicketDlg(SPrintTicketQuilvex* provider, SPrintTicket* requete, bool attente, QWidget* parent)
    : CDlgPrintDefault(0, provider, IDD, parent), m_provider(provider), m_requete(requete), m_attente(attente) {
  QVBoxLayout* layout = GetLayout();
  m_imprimanteBox =
      NumeroteTicket(new QCheckBox(QStringLiteral("Imprimante ticket"), this), IDC_IMPRIMANTE_TICKET);
  m_unSeulBox = NumeroteTicket(new QCheckBox(QStringLiteral("Imprimer en un seul ticket"), this), IDC_UN_SEUL_TICKET);
  m_imprimanteLabel = NumeroteTicket(new QLabel(QStringLiteral("Imprimante:"), this), IDC_LABEL_IMPRIMANTE);
  m_imprimantes = NumeroteTicket(new QComboBox(this), IDC_IMPRIMANTES);
  m_imprimanteLabel->setBuddy(m_imprimantes);
  layout->insertWidget(0, m_imprimanteBox);
  layout->insertWidget(1, m_unSeulBox);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(m_imprimanteLabel);
  ligne->addWidget(m_imprimantes);
  layout->insertLayout(2, ligne);
  if (QComboBox* modeles = GetModelCombo()) {
    auto* label = NumeroteTicket(new QLabel(QStringLiteral("Modèle:"), this), IDC_LABEL_MODELE);
    label->setBuddy(modeles);
    layout->insertWidget(layout->indexOf(modeles), label);
  }
  // The ticket reads no table: no selection, sort, saved filter or export.
  if (GetSortCombo()) GetSortCombo()->hide();
  if (GetFilterCombo()) GetFilterCombo()->hide();
  for (int id : {int(IDC_SELECTION), int(ID_FILTERS), int(ID_OPTIONS), 25505})
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))) w->hide();
  // The outputs and the settings are the output menu's, not buttons.
  for (int id : {int(IDC_IMPRIMER), int(IDC_PDF), int(ID_SETUP_PRINTER), int(ID_EDIT_MODEL)})
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))) w->hide();
  m_sortie = GetPreviewButton();
  if (m_sortie) {
    // The base previews; with the ticket printer the same button prints.
    // Its outputs are those of the menu beside it, not the base's.
    m_sortie->disconnect(this);
    m_sortie->setMenu(nullptr);
    m_sortie->setPopupMode(QToolButton::DelayedPopup);
    connect(m_sortie, &QToolButton::clicked, this, [this] { OnSortie(); });
    m_menuSortie = NumeroteTicket(new QToolButton(this), IDR_SORTIES);
    m_menuSortie->setArrowType(Qt::DownArrow);
    m_menuSortie->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < layout->count(); ++i)
      if (auto* rangee = qobject_cast<QBoxLayout*>(layout->itemAt(i)->layout())) {
        const int at = rangee->indexOf(m_sortie);
        if (at < 0) continue;
        rangee->insertWidget(at + 1, m_menuSortie);
        break;
      }
    connect(m_menuSortie, &QToolButton::clicked, this, [this] { OuvrirMenuSortie(); });
  }
  for (int id : {int(IDC_IMPRIMANTE_TICKET), int(IDC_UN_SEUL_TICKET), int(IDC_IMPRIMANTES), int(IDC_MODEL)})
    AddNeverSaved(id);
  connect(m_imprimanteBox, &QCheckBox::clicked, this, [this] { OnImprimanteTicket(); });
  connect(m_imprimantes, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { CListesImpression::ChoisirImprimante(*this, m_imprimantes, m_imprimanteTicket); });
}

bool CPrintTicketDlg::OnInitDialog() {
  if (!m_caption.IsEmpty()) setWindowTitle(ToQString(m_caption));
  CDlgPrintDefault::OnInitDialog();
  // The base shows its PDF button again: here it is the output menu's.
  if (QWidget* pdf = findChild<QWidget*>(QStringLiteral("ctl%1").arg(IDC_PDF))) pdf->hide();
  const ERegKey cle(m_caption);
  if (cle[kUtiliserImprimante].Exist()) m_ticketSpecifique = cle[kUtiliserImprimante].GetBool(false) ? 1 : 0;
  if (cle[kImprimante].Exist()) m_imprimanteTicket = DeviceKey::FromString(cle[kImprimante].Get(Chaine()));
  if (cle[kUnSeulTicket].Exist()) m_unSeulTicket = cle[kUnSeulTicket].GetBool(false);
  ModeleWin() = cle[Nom(kModeleWin)].Get(Chaine());
  ModeleTicket() = cle[Nom(kModeleTicket)].Get(Chaine());
  FillModelCombo();
  {
    const QSignalBlocker bloque(m_imprimantes);
    CListesImpression::RemplirImprimantes(*this, m_imprimantes, m_imprimanteTicket);
    if (m_imprimantes->currentIndex() < 0 && m_imprimantes->count() > 0) m_imprimantes->setCurrentIndex(0);
  }
  m_imprimanteBox->setChecked(m_ticketSpecifique != 0);
  m_unSeulBox->setChecked(m_unSeulTicket);
  AfficherImprimante();
  return true;
}

void CPrintTicketDlg::AfficherImprimante() {
  const bool ticket = m_ticketSpecifique != 0;
  m_imprimantes->setVisible(ticket);
  m_imprimanteLabel->setVisible(ticket);
  m_unSeulBox->setVisible(ticket);
  if (m_sortie) m_sortie->setText(ticket ? QStringLiteral("Imprimer") : QStringLiteral("Aperçu"));
}

QMenu* CPrintTicketDlg::MenuSortie() {
  if (!m_menu) m_menu = new QMenu(this);
  m_menu->clear();
  const bool ticket = m_ticketSpecifique != 0;
  const auto ajouter = [this](int id, const QString& texte, bool actif = true) {
    QAction* action = m_menu->addAction(texte);
    action->setData(id);
    action->setEnabled(actif);
  };
  // With the ticket printer the button itself prints: only the settings
  // stay.
  if (!ticket) {
    ajouter(IDC_IMPRIMER, ToQString(Texte(IDC_IMPRIMER)));
    ajouter(IDC_SORTIE, ToQString(Texte(IDC_SORTIE)));
    ajouter(IDC_PDF, QStringLiteral("Générer un PDF"));
    m_menu->addSeparator();
  }
  // The ticket reads no table: it has no filters of its own.
  ajouter(ID_FILTERS, ToQString(Texte(ID_FILTERS)), GetTable() != nullptr);
  ajouter(ID_EDIT_MODEL, ToQString(Texte(ID_EDIT_MODEL)));
  ajouter(ID_SETUP_PRINTER, ToQString(Texte(ID_SETUP_PRINTER)));
  m_menu->addSeparator();
  ajouter(ID_SAVE_PARAMS, ToQString(Texte(ID_SAVE_PARAMS)), !AreSaveCommandsDisabled());
  ajouter(ID_RESET_PARAMS, ToQString(Texte(ID_RESET_PARAMS)), !AreSaveCommandsDisabled());
  return m_menu;
}

void CPrintTicketDlg::OuvrirMenuSortie() {
  QMenu* menu = MenuSortie();
  QWidget* sous = m_sortie ? static_cast<QWidget*>(m_sortie) : m_menuSortie;
  QAction* choisie = menu->exec(sous->mapToGlobal(QPoint(0, sous->height())));
  if (!choisie) return;
  // Posted, so that the menu is gone before the dialog closes.
  const int id = choisie->data().toInt();
  QTimer::singleShot(0, this, [this, id] { ExecuterSortie(id); });
}

void CPrintTicketDlg::ExecuterSortie(int id) {
  const bool ticket = m_ticketSpecifique != 0;
  switch (id) {
    case IDC_IMPRIMER: if (!ticket) OnPrint(); break;
    case IDC_SORTIE: if (!ticket) OnPreview(); break;
    case IDC_PDF: if (!ticket) OnPdf(); break;
    case ID_FILTERS: if (GetTable()) OnFilters(); break;
    case ID_EDIT_MODEL: EditModel(); break;
    case ID_SETUP_PRINTER: OnSetupPrinters(); break;
    case ID_SAVE_PARAMS: if (!AreSaveCommandsDisabled()) OnSaveParameters(); break;
    case ID_RESET_PARAMS: if (!AreSaveCommandsDisabled()) OnResetParameters(); break;
    default: break;
  }
}

void CPrintTicketDlg::FillModelCombo() {
  QComboBox* combo = GetModelCombo();
  if (!combo) return;
  const bool ticket = m_ticketSpecifique != 0;
  const Chaine famille = ticket ? (m_requete ? m_requete->family : Chaine())
                                : (m_provider ? m_provider->GetModelFamily() : Chaine());
  CListesImpression listes(ticket ? nullptr : GetModelLibrary());
  listes.RemplirListeModeles(combo, ticket ? ModeleTicket() : ModeleWin(), famille, ticket);
  if (combo->currentIndex() < 0 && combo->count() > 0) combo->setCurrentIndex(0);
}

void CPrintTicketDlg::OnImprimanteTicket() {
  if (m_imprimanteBox->isChecked() == (m_ticketSpecifique != 0)) return;
  m_ticketSpecifique = m_ticketSpecifique ? 0 : 1;
  FillModelCombo();
  AfficherImprimante();
}

void CPrintTicketDlg::OnSortie() {
  if (m_ticketSpecifique != 0)
    OnPrint();
  else
    OnPreview();
}

bool CPrintTicketDlg::ApplyOptions() {
  const bool ticket = m_ticketSpecifique != 0;
  SetRememberModel(!ticket);
  CDlgPrintDefault::ApplyOptions();
  (ticket ? ModeleTicket() : ModeleWin()) = FromQString(GetModelCombo()->currentText());
  const bool unSeulVisible = !m_unSeulBox->isHidden();
  m_unSeulTicket = unSeulVisible && m_unSeulBox->isChecked();
  const ERegKey cle(m_caption);
  cle[kUtiliserImprimante].SetBool(ticket);
  cle[kImprimante].Set(m_imprimanteTicket.ToString());
  cle[Nom(kModeleWin)].Set(ModeleWin());
  cle[Nom(kModeleTicket)].Set(ModeleTicket());
  if (unSeulVisible) cle[kUnSeulTicket].SetBool(m_unSeulTicket);
  if (ticket && m_requete) {
    const CDeviceReportList modeles(true, true);
    m_requete->modelePath = modeles.GetModelePathName(m_requete->family, ModeleTicket());
  }
  return true;
}
