#include "register/till/COptionImpression.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceReportList.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/qt/WindowText.h"

void CListesImpression::RemplirListeModeles(QComboBox* combo, const Chaine& current, const Chaine& family,
                                            bool device) const {
  if (!combo) return;
  std::vector<Chaine> names;
  if (device) {
    CDeviceReportList list(false, true);
    list.Update();
    list.GetListeModele(names, family);
  } else if (m_modeles) {
    m_modeles->Refresh();
    if (auto models = m_modeles->GetListeModele(family)) names = *models;
  }
  combo->clear();
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const QString text = ToQString(names[i].IsEmpty() ? Chaine(kAucun) : names[i]);
    combo->addItem(text, static_cast<int>(i));
    widest = std::max(widest, metrics.horizontalAdvance(text));
  }
  const QStyle* style = combo->style() ? combo->style() : QApplication::style();
  combo->view()->setMinimumWidth(widest + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                 style->pixelMetric(QStyle::PM_ScrollBarExtent));
  combo->setCurrentIndex(combo->findText(ToQString(current.IsEmpty() ? Chaine(kAucun) : current),
                                         Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CListesImpression::RemplirImprimantes(IOptionImpression& options, QComboBox* combo, const DeviceKey& key) {
  if (!combo) return;
  PTableau<DeviceKey>& printers = *options.m_imprimantes;
  if (printers.GetSize() == 0) {
    const CDevicesConfiguration configuration;
    printers = configuration.GetDevices(kDeviceClassPosPrinter);
    printers.InsertEmptyAt(0);
  }
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  const CDevicesConfiguration shared;
  combo->clear();
  int selected = -1;
  Chaine keyName;
  for (int i = 0; i < printers.GetSize(); ++i) {
    Chaine name;
    if (CDevice* device = factory->GetDevice(printers[i], false, false, true, nullptr, true)) {
      name = device->GetDriverName();
      if (!factory->IsDeviceInCache(device)) delete device;
      else if (shared.isPrinterShared(device)) factory->RemoveDevice(device);
    }
    if (printers[i] == key) keyName = name;
    combo->addItem(ToQString(name.IsEmpty() ? Chaine(kAucun) : name), i);
  }
  // The first item with the key's driver name wins.
  selected = combo->findText(ToQString(keyName.IsEmpty() ? Chaine(kAucun) : keyName), Qt::MatchExactly);
  combo->setCurrentIndex(selected);
}

int CListesImpression::ChoisirImprimante(const IOptionImpression& options, const QComboBox* combo, DeviceKey& key) {
  const int item = combo ? combo->currentIndex() : -1;
  const int index = item >= 0 ? combo->itemData(item).toInt() : -1;
  if (index < 0 || index >= options.m_imprimantes->GetSize()) {
    key = DeviceKey();
    return -1;
  }
  key = (*options.m_imprimantes)[index];
  return index;
}

const COptionImpression::SSortie COptionImpression::kSorties[3] = {
    {&IOptionImpression::m_ticketSpecifique, &IOptionImpression::m_modeleTicketWin,
     &IOptionImpression::m_modeleTicketSpec, &IOptionImpression::m_imprimanteTicket,
     "Pieces de vente!Ticket de caisse", "Ticket", kTicketWin, kTicketPos, kTicketImprimante,
     kTicketImprimanteLabel, kTicketModele},
    {&IOptionImpression::m_factureSpecifique, &IOptionImpression::m_modeleFactureWin,
     &IOptionImpression::m_modeleFactureSpec, &IOptionImpression::m_imprimanteFacture,
     "Pieces de vente!Ticket de caisse", "Ticket", kFactureWin, kFacturePos, kFactureImprimante,
     kFactureImprimanteLabel, kFactureModele},
    {&IOptionImpression::m_attenteSpecifique, &IOptionImpression::m_modeleAttenteWin,
     &IOptionImpression::m_modeleAttenteSpec, &IOptionImpression::m_imprimanteAttente,
     "Pieces de Vente!Ticket de caisse en attente", "Ticket en attente", kAttenteWin, kAttentePos,
     kAttenteImprimante, kAttenteImprimanteLabel, kAttenteModele},
};

COptionImpression::COptionImpression(const IOptionImpression& options, ObjLib* modeles, QWidget* parent)
    : CCaisseDialog(kTemplateId, parent), IOptionImpression(options), m_listes(modeles) {
  setWindowTitle(QStringLiteral("Options d'impression"));
  Build();
}

int COptionImpression::Edit(IOptionImpression& options, ObjLib* modeles, QWidget* parent) {
  COptionImpression dialog(options, modeles, parent);
  const int result = dialog.exec();
  if (result == QDialog::Accepted) options = static_cast<const IOptionImpression&>(dialog);
  return result;
}

QWidget* COptionImpression::Item(int id) const { return GetDlgItemHandle(const_cast<COptionImpression*>(this), id); }

void COptionImpression::Build() {
  auto* grid = new QGridLayout(this);
  auto named = [](QWidget* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
  };
  auto group = [&](const char* title, int row) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    grid->addWidget(box, row, 0, 1, 2);
    return new QGridLayout(box);
  };
  auto sortie = [&](QGridLayout* layout, const SSortie& s) {
    layout->addWidget(named(new QRadioButton(QStringLiteral("Imprimante de bureau")), s.win), 0, 0);
    layout->addWidget(named(new QRadioButton(QStringLiteral("Imprimante ticket")), s.posButton), 0, 1);
    layout->addWidget(named(new QLabel(QStringLiteral("Imprimante:")), s.label), 1, 0);
    layout->addWidget(named(new QComboBox, s.liste), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Modèle :")), 2, 0);
    layout->addWidget(named(new QComboBox, s.modele), 2, 1);
  };
  auto copies = [&](QGridLayout* layout, int row, int edit, int moins, int plus) {
    layout->addWidget(new QLabel(QStringLiteral("Nombre d'exemplaires :")), row, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(named(new CHoverButtonEx, moins));
    line->addWidget(named(new QLineEdit, edit));
    line->addWidget(named(new CHoverButtonEx, plus));
    layout->addLayout(line, row, 1);
  };
  QGridLayout* ticket = group("Ticket :", 0);
  sortie(ticket, kSorties[0]);
  copies(ticket, 3, kTicketCopies, kTicketMoins, kTicketPlus);
  QGridLayout* facture = group("Facturette :", 1);
  sortie(facture, kSorties[1]);
  facture->addWidget(named(new QCheckBox(QStringLiteral("N'imprime pas de ticket en plus de la facturette")),
                           kFacturetteSeule),
                     3, 0, 1, 2);
  QGridLayout* attente = group("En attente :", 2);
  attente->addWidget(
      named(new QCheckBox(QStringLiteral("Imprimer un ticket lors de la mise en attente d'une vente")), kAttente), 0,
      0, 1, 2);
  auto* attenteSortie = new QGridLayout;
  attente->addLayout(attenteSortie, 1, 0, 1, 2);
  sortie(attenteSortie, kSorties[2]);
  copies(attente, 2, kAttenteCopies, kAttenteMoins, kAttentePlus);
  auto* ok = named(new CHoverButtonEx, 1);
  auto* cancel = named(new CHoverButtonEx, 2);
  static_cast<CHoverButtonEx*>(ok)->setText(QStringLiteral("OK"));
  static_cast<CHoverButtonEx*>(cancel)->setText(QStringLiteral("Annuler"));
  grid->addWidget(ok, 3, 0);
  grid->addWidget(cancel, 3, 1);
  for (int id : {kTicketMoins, kAttenteMoins}) static_cast<CHoverButtonEx*>(Item(id))->setText(QStringLiteral("-"));
  for (int id : {kTicketPlus, kAttentePlus}) static_cast<CHoverButtonEx*>(Item(id))->setText(QStringLiteral("+"));

  connect(static_cast<QAbstractButton*>(ok), &QAbstractButton::clicked, this, &QDialog::accept);
  connect(static_cast<QAbstractButton*>(cancel), &QAbstractButton::clicked, this, &QDialog::reject);
  for (const SSortie& s : kSorties) {
    connect(static_cast<QAbstractButton*>(Item(s.win)), &QAbstractButton::clicked, this,
            [this, &s] { Basculer(s, false); });
    connect(static_cast<QAbstractButton*>(Item(s.posButton)), &QAbstractButton::clicked, this,
            [this, &s] { Basculer(s, true); });
    connect(static_cast<QComboBox*>(Item(s.liste)), QOverload<int>::of(&QComboBox::activated), this,
            [this, &s] { CListesImpression::ChoisirImprimante(*this, static_cast<QComboBox*>(Item(s.liste)), this->*s.imprimante); });
  }
  connect(static_cast<QAbstractButton*>(Item(kAttente)), &QAbstractButton::clicked, this, [this](bool checked) {
    m_imprimerAttente = checked ? 1 : 0;
    ActiverAttente();
  });
  connect(static_cast<QAbstractButton*>(Item(kFacturetteSeule)), &QAbstractButton::clicked, this,
          [this](bool checked) { m_facturetteSeule = checked ? 1 : 0; });
  connect(static_cast<QAbstractButton*>(Item(kTicketMoins)), &QAbstractButton::clicked, this,
          [this] { Copies(kTicketCopies, false); });
  connect(static_cast<QAbstractButton*>(Item(kTicketPlus)), &QAbstractButton::clicked, this,
          [this] { Copies(kTicketCopies, true); });
  connect(static_cast<QAbstractButton*>(Item(kAttenteMoins)), &QAbstractButton::clicked, this,
          [this] { Copies(kAttenteCopies, false); });
  connect(static_cast<QAbstractButton*>(Item(kAttentePlus)), &QAbstractButton::clicked, this,
          [this] { Copies(kAttenteCopies, true); });
}

bool COptionImpression::OnInitDialog() {
  const bool result = CCaisseDialog::OnInitDialog();
  for (const SSortie& s : kSorties) {
    const bool pos = this->*s.pos != 0;
    static_cast<QAbstractButton*>(Item(s.win))->setChecked(!pos);
    static_cast<QAbstractButton*>(Item(s.posButton))->setChecked(pos);
    RemplirModeles(s);
    CListesImpression::RemplirImprimantes(*this, static_cast<QComboBox*>(Item(s.liste)), this->*s.imprimante);
    Item(s.liste)->setVisible(pos);
    Item(s.label)->setVisible(pos);
  }
  static_cast<QAbstractButton*>(Item(kAttente))->setChecked(m_imprimerAttente != 0);
  static_cast<QAbstractButton*>(Item(kFacturetteSeule))->setChecked(m_facturetteSeule != 0);
  ActiverAttente();
  return result;
}

void COptionImpression::RemplirModeles(const SSortie& s) {
  const bool pos = this->*s.pos != 0;
  m_listes.RemplirListeModeles(static_cast<QComboBox*>(Item(s.modele)), pos ? this->*s.modeleSpec : this->*s.modeleWin,
                               pos ? s.familleSpec : s.familleWin, pos);
}

void COptionImpression::Basculer(const SSortie& s, bool pos) {
  if ((this->*s.pos != 0) == pos) return;
  RecupererSaisie();
  this->*s.pos = pos ? 1 : 0;
  static_cast<QAbstractButton*>(Item(s.win))->setChecked(!pos);
  static_cast<QAbstractButton*>(Item(s.posButton))->setChecked(pos);
  RemplirModeles(s);
  Item(s.liste)->setVisible(pos);
  Item(s.label)->setVisible(pos);
}

void COptionImpression::ActiverAttente() {
  const bool on = m_imprimerAttente != 0;
  for (int id : {kAttenteCopies, kAttenteMoins, kAttentePlus, kAttenteModele, kAttenteImprimante, kAttenteWin,
                 kAttentePos})
    Item(id)->setEnabled(on);
}

void COptionImpression::Copies(int id, bool plus) {
  QWidget* edit = Item(id);
  const Chaine shown = GetWindowText(edit);
  Chaine text;
  text.SetInt(plus ? PlusExemplaire(shown) : MoinsExemplaire(shown));
  SetWindowText(edit, text);
}

void COptionImpression::DoDataExchange(EDataExchange& dx) {
  CCaisseDialog::DoDataExchange(dx);
  int copies = m_exemplaires;
  DDX_Int(dx, kTicketCopies, copies);
  DDV_MinMaxInt(dx, copies, kMinExemplaires, kMaxExemplaires);
  if (dx.failed) return;
  int copiesAttente = m_exemplairesAttente;
  DDX_Int(dx, kAttenteCopies, copiesAttente);
  DDV_MinMaxInt(dx, copiesAttente, kMinExemplaires, kMaxExemplaires);
  if (dx.failed) return;
  for (const SSortie& s : kSorties) {
    Chaine& modele = this->*s.pos ? this->*s.modeleSpec : this->*s.modeleWin;
    Chaine shown = modele.IsEmpty() ? Chaine(CListesImpression::kAucun) : modele;
    DDX_ComboChaine(dx, s.modele, shown);
    if (dx.saveAndValidate) modele = shown == CListesImpression::kAucun ? Chaine() : shown;
  }
  if (dx.saveAndValidate) {
    m_exemplaires = static_cast<int16_t>(copies);
    m_exemplairesAttente = static_cast<int16_t>(copiesAttente);
  }
}

void COptionImpression::RecupererSaisie() { UpdateData(true); }
