#include "management/payments/CRemiseBqDlgs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/MandatSepa.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "exchange/bank/BankFiles.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "ui/controls/CDateEdit.h"

namespace {

EDate RemiseAujourdhui() {
  EDate d;
  d.Today();
  return d;
}

namespace RB = dict::Banque;
namespace RPa = dict::Paiement;

void RemiseNommer(QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); }

QString RemiseTexte(const char* text) { return ToQString(Chaine(text)); }

Chaine RemiseChamp(const uint8_t* r, const DFieldLayout& f) {
  return Chaine(reinterpret_cast<const char*>(r + f.offset), f.width, true);
}

EIBAN RemiseIban(const uint8_t* r, int offset) {
  EIBAN iban;
  std::memcpy(static_cast<void*>(&iban), r + offset, sizeof iban);
  return iban;
}
EBIC RemiseBic(const uint8_t* r, int offset) {
  EBIC bic;
  std::memcpy(static_cast<void*>(&bic), r + offset, sizeof bic);
  return bic;
}

// A static of the bank's, named by its control id.
QLabel* RemiseStatique(QWidget* parent, QFormLayout* form, int id, const char* caption, const Chaine& value) {
  auto* label = new QLabel(ToQString(value), parent);
  RemiseNommer(label, id);
  form->addRow(RemiseTexte(caption), label);
  return label;
}

QDialogButtonBox* RemiseBoutons(GDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// --- LCR ----------------------------------------------------------------------------------------

const char* const CLCRDlg::kCodesEntree[7] = {
    "Escompte",
    "Escompte en valeur",
    "Encaissement, crédit forfaitaire après échéance",
    "Encaissement, crédit après expiration du délai de retour des impayés",
    "Cession garantie loi Dailly escompte en valeur",
    "Cession garantie loi Dailly encaissement forfaitaire après échéance",
    "Cession garantie loi Dailly encaissement crédit après expiration du délai de retour des impayés"};
const char* const CLCRDlg::kCodesAcceptation[4] = {"L.C.R. non acceptée", "L.C.R. acceptée", "Billet à Ordre Relevé",
                                                   "L.C.R. ou B.O.R. endossés"};

CLCRDlg::CLCRDlg(const uint8_t* banque, QWidget* parent) : GDialog(IDD, parent), m_banque(banque) {
  setWindowTitle(RemiseTexte("Lettre de Change Relevé"));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(RemiseTexte("Banque"), this);
  auto* form = new QFormLayout(groupe);
  const uint8_t* b = banque;
  auto champ = [b](const DFieldLayout& f) { return b ? RemiseChamp(b, f) : Chaine(); };
  RemiseStatique(groupe, form, IDC_NOM, "Nom :", champ(RB::NomBanque));
  RemiseStatique(groupe, form, IDC_EMETTEUR, "N° émetteur :", champ(RB::Chiffres));
  const EIBAN iban = b ? RemiseIban(b, RB::IBAN.offset) : EIBAN();
  const Chaine contenu = iban.Content();
  auto partie = [&contenu](int from, int count) {
    return contenu.GetLength() >= from + count ? contenu.Mid(from, count) : Chaine();
  };
  // The French bank identity within the IBAN: bank, branch, account, key.
  RemiseStatique(groupe, form, IDC_BANQUE, "Code banque :", partie(0, 5));
  RemiseStatique(groupe, form, IDC_GUICHET, "Code guichet :", partie(5, 5));
  RemiseStatique(groupe, form, IDC_COMPTE, "N° de compte :", partie(10, 11));
  RemiseStatique(groupe, form, IDC_CLE, "Clé RIB :", partie(21, 2));
  layout->addWidget(groupe);
  m_arbre = new QTreeWidget(this);
  RemiseNommer(m_arbre, IDC_ARBRE);
  m_arbre->setHeaderHidden(true);
  m_arbre->setMinimumSize(560, 220);
  const std::pair<const char*, std::vector<const char*>> racines[] = {
      {"Code Entrée", {std::begin(kCodesEntree), std::end(kCodesEntree)}},
      {"Code Acceptation", {std::begin(kCodesAcceptation), std::end(kCodesAcceptation)}}};
  for (const auto& [titre, choix] : racines) {
    auto* racine = new QTreeWidgetItem(m_arbre, QStringList(RemiseTexte(titre)));
    for (const char* c : choix) {
      auto* item = new QTreeWidgetItem(racine, QStringList(RemiseTexte(c)));
      item->setCheckState(0, Qt::Unchecked);
    }
    racine->setExpanded(true);
  }
  connect(m_arbre, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item->parent()) Marquer(item);
  });
  layout->addWidget(m_arbre, 1);
  auto* valeur = new QFormLayout;
  m_date = new CDateEdit(IDC_DATE_VALEUR, this);
  RemiseNommer(m_date, IDC_DATE_VALEUR);
  valeur->addRow(RemiseTexte("&Date de valeur :"), m_date);
  layout->addLayout(valeur);
  layout->addWidget(RemiseBoutons(this));
}

void CLCRDlg::Marquer(QTreeWidgetItem* choix) {
  QTreeWidgetItem* racine = choix->parent();
  for (int i = 0; i < racine->childCount(); ++i)
    racine->child(i)->setCheckState(0, racine->child(i) == choix ? Qt::Checked : Qt::Unchecked);
}

void CLCRDlg::Choisir(int racine, int index) {
  QTreeWidgetItem* r = m_arbre->topLevelItem(racine);
  if (r && index >= 0 && index < r->childCount()) Marquer(r->child(index));
}

bool CLCRDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  Choisir(0, std::clamp(m_codeEntree, 0, 6));
  Choisir(1, std::clamp(m_codeAcceptation, 0, 3));
  m_date->SetDate(m_dateValeur.IsValid() ? m_dateValeur : RemiseAujourdhui());
  return true;
}

void CLCRDlg::OnOK() {
  if (!bankfiles::CheckBankIban(this, m_banque)) return;
  int indexes[2] = {};
  for (int r = 0; r < 2; ++r) {
    QTreeWidgetItem* racine = m_arbre->topLevelItem(r);
    int i = 0;
    while (i < racine->childCount() && racine->child(i)->checkState(0) != Qt::Checked) ++i;
    indexes[r] = i < racine->childCount() ? i : 0;
  }
  m_codeEntree = indexes[0];
  m_codeAcceptation = indexes[1];
  m_dateValeur = m_date->GetDate();
  m_accepte = true;
  GDialog::OnOK();
}

// --- direct debits and transfers ---------------------------------------------------------------

CRemiseFormatDlg::CRemiseFormatDlg(unsigned idd, const char* titre, const char* libelleDate, const uint8_t* banque,
                                   bool ics, QWidget* parent)
    : GDialog(idd, parent), m_banque(banque) {
  setWindowTitle(RemiseTexte(titre));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(RemiseTexte("Banque"), this);
  auto* form = new QFormLayout(groupe);
  const uint8_t* b = banque;
  RemiseStatique(groupe, form, IDC_NOM, "Nom :", b ? RemiseChamp(b, RB::NomBanque) : Chaine());
  RemiseStatique(groupe, form, IDC_BIC, "BIC :", b ? RemiseBic(b, RB::BIC.offset).GetText() : Chaine());
  RemiseStatique(groupe, form, IDC_IBAN, "IBAN :", b ? RemiseIban(b, RB::IBAN.offset).GetPrintable() : Chaine());
  RemiseStatique(groupe, form, IDC_EMETTEUR, "N° émetteur :", b ? RemiseChamp(b, RB::Chiffres) : Chaine());
  if (ics) RemiseStatique(groupe, form, IDC_ICS, "ICS :", b ? RemiseChamp(b, RB::ICS) : Chaine());
  layout->addWidget(groupe);
  auto* date = new QFormLayout;
  m_dateEdit = new CDateEdit(IDC_DATE, this);
  RemiseNommer(m_dateEdit, IDC_DATE);
  date->addRow(RemiseTexte(libelleDate), m_dateEdit);
  layout->addLayout(date);
  auto* format = new QGroupBox(RemiseTexte("Format de fichier"), this);
  auto* radios = new QHBoxLayout(format);
  m_radioCfonb = new QRadioButton(RemiseTexte("CFONB (Etebac)"), format);
  m_radioSepa = new QRadioButton(RemiseTexte("SEPA"), format);
  RemiseNommer(m_radioCfonb, IDC_CFONB);
  RemiseNommer(m_radioSepa, IDC_SEPA);
  radios->addWidget(m_radioCfonb);
  radios->addWidget(m_radioSepa);
  layout->addWidget(format);
  m_choix = new QFormLayout;
  layout->addLayout(m_choix);
  connect(m_radioCfonb, &QRadioButton::clicked, this, [this] { Format(false); });
  connect(m_radioSepa, &QRadioButton::clicked, this, [this] { Format(true); });
  layout->addWidget(RemiseBoutons(this));
}

void CRemiseFormatDlg::Format(bool sepa) {
  m_sepa = sepa;
  m_radioSepa->setChecked(sepa);
  m_radioCfonb->setChecked(!sepa);
  ActiverFormat(sepa);
}

bool CRemiseFormatDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_dateEdit->SetDate(m_date.IsValid() ? m_date : RemiseAujourdhui());
  Format(true);
  return true;
}

void CRemiseFormatDlg::OnOK() {
  if (!bankfiles::CheckBankIban(this, m_banque)) return;
  m_date = m_dateEdit->GetDate();
  Accepter();
  m_accepte = true;
  GDialog::OnOK();
}

CPrelevementDlg::CPrelevementDlg(const uint8_t* banque, QWidget* parent)
    : CRemiseFormatDlg(IDD, "Opération de Prélèvement", "&Date de prélèvement", banque, true, parent) {
  m_comboCfonb = new QComboBox(this);
  m_comboCfonb->addItems({RemiseTexte("Prélèvement Ordinaire"), RemiseTexte("Prélèvement Accéléré")});
  RemiseNommer(m_comboCfonb, IDC_TYPE_CFONB);
  m_comboSepa = new QComboBox(this);
  m_comboSepa->addItems({RemiseTexte("Prélèvement SEPA Core"), RemiseTexte("Prélèvement SEPA B2B")});
  RemiseNommer(m_comboSepa, IDC_SCHEMA);
  Choix()->addRow(RemiseTexte("CFONB :"), m_comboCfonb);
  Choix()->addRow(RemiseTexte("SEPA :"), m_comboSepa);
}

bool CPrelevementDlg::OnInitDialog() {
  m_comboCfonb->setCurrentIndex(std::clamp(m_typeCfonb, 0, 1));
  m_schema = 0;
  m_comboSepa->setCurrentIndex(0);
  return CRemiseFormatDlg::OnInitDialog();
}

void CPrelevementDlg::ActiverFormat(bool sepa) {
  m_comboSepa->setEnabled(sepa);
  m_comboCfonb->setEnabled(!sepa);
}

void CPrelevementDlg::Accepter() {
  m_typeCfonb = m_comboCfonb->currentIndex();
  m_schema = m_comboSepa->currentIndex();
}

const char* const CRemiseVirDlg::kOperations[3] = {"Virement au mieux", "Virement à échéance E-3",
                                                   "Virement à échéance E-2"};

CRemiseVirDlg::CRemiseVirDlg(const uint8_t* banque, QWidget* parent)
    : CRemiseFormatDlg(IDD, "Opération de Virement", "&Date du virement", banque, false, parent) {
  m_operations = new QComboBox(this);
  RemiseNommer(m_operations, IDC_OPERATION);
  for (const char* o : kOperations) m_operations->addItem(RemiseTexte(o));
  auto* label = new QLabel(RemiseTexte("&Opération :"), this);
  RemiseNommer(label, IDC_LABEL_OPERATION);
  Choix()->addRow(label, m_operations);
}

bool CRemiseVirDlg::OnInitDialog() {
  m_operations->setCurrentIndex(std::clamp(m_typeVirement, 0, 2));
  return CRemiseFormatDlg::OnInitDialog();
}

void CRemiseVirDlg::ActiverFormat(bool sepa) {
  m_operations->setEnabled(!sepa);
  if (QWidget* label = Choix()->labelForField(m_operations)) label->setEnabled(!sepa);
}

void CRemiseVirDlg::Accepter() { m_typeVirement = m_operations->currentIndex(); }

// --- bank details of a payment ------------------------------------------------------------------

CModifRIBDlg::CModifRIBDlg(uint8_t* paiement, QWidget* parent) : GDialog(IDD, parent), m_paiement(paiement) {
  setWindowTitle(RemiseTexte("Modifier le compte"));
  auto* layout = new QVBoxLayout(this);
  m_comptes = new QListWidget(this);
  RemiseNommer(m_comptes, IDC_COMPTES);
  m_comptes->setMinimumSize(480, 100);
  layout->addWidget(m_comptes, 1);
  auto* form = new QFormLayout;
  auto edit = [&](int id, const char* caption, int longueur) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(longueur);
    RemiseNommer(e, id);
    form->addRow(RemiseTexte(caption), e);
    return e;
  };
  m_nomBanque = edit(IDC_NOM_BANQUE, "&Banque :", RPa::NomBanque.width - 1);
  m_bic = edit(IDC_BIC, "B&IC :", 11);
  m_iban = edit(IDC_IBAN, "IB&AN :", 42);
  m_rum = edit(IDC_RUM, "&RUM :", RPa::RefMandat.width - 1);
  m_sequence = new QComboBox(this);
  RemiseNommer(m_sequence, IDC_SEQUENCE);
  for (const char* s : mandat::kSequences) m_sequence->addItem(RemiseTexte(s));
  form->addRow(RemiseTexte("&Séquence :"), m_sequence);
  layout->addLayout(form);
  layout->addWidget(RemiseBoutons(this));
  connect(m_comptes, &QListWidget::currentRowChanged, this, [this](int row) {
    ChoisirCompte(row < 0 ? -1 : m_comptes->item(row)->data(Qt::UserRole).toInt());
  });
}

void CModifRIBDlg::CopierCompteClient(const uint8_t* client, int index) {
  // The account block: BIC, IBAN, bank name and address, laid out alike.
  constexpr int kBloc = RPa::AdresseBanque.offset + RPa::AdresseBanque.width - RPa::BIC.offset;
  std::memcpy(m_paiement + RPa::BIC.offset, client + CClient::kBIC + index * CClient::kCompteBancaireSize, kBloc);
}

bool CModifRIBDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  const uint8_t* p = m_paiement;
  const EIBAN ibanPaiement = RemiseIban(p, RPa::IBAN.offset);
  const EBIC bicPaiement = RemiseBic(p, RPa::BIC.offset);
  const uint8_t origine = p[RPa::Origine.offset];
  int choisi = -1;
  char code[CClient::kCodeSize] = {};
  std::memcpy(code, p + RPa::CodeTiers.offset, std::min<int>(RPa::CodeTiers.width, sizeof code - 1));
  auto ligne = [this](const EIBAN& iban, const EBIC& bic, const Chaine& banque, int donnee) {
    Chaine texte;
    texte.Format("%s / %s %s", iban.GetPrintable().GetString(), bic.GetText().GetString(), banque.GetString());
    auto* item = new QListWidgetItem(ToQString(texte), m_comptes);
    item->setData(Qt::UserRole, donnee);
  };
  if (code[0]) {
    if (origine == CPaiement::origineAchat) {
      CFourn fourns;
      if (fourns.GetEqual(0, code, CFourn::kTailleCode) >= 0) {
        const auto* f = static_cast<const uint8_t*>(fourns.GetBuffer());
        m_tiers.assign(f, f + fourns.GetSizeBuffer());
        m_fournisseur = true;
        const EIBAN iban = RemiseIban(f, CFourn::kIBAN);
        if (!iban.IsEmpty()) {
          ligne(iban, RemiseBic(f, CFourn::kBIC), RemiseChamp(f, dict::Fourn::NomBanque), 0);
          if (iban == ibanPaiement && RemiseBic(f, CFourn::kBIC).GetText() == bicPaiement.GetText()) choisi = 0;
        }
      }
    } else {
      CClient clients;
      if (clients.GetEqual(0, code, sizeof code) >= 0) {
        const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
        m_tiers.assign(c, c + clients.GetSizeBuffer());
        for (int i = 0; i < CClient::kNbComptesBancaires; ++i) {
          const int decalage = i * CClient::kCompteBancaireSize;
          const EIBAN iban = RemiseIban(c, CClient::kIBAN + decalage);
          if (iban.IsEmpty()) continue;
          const EBIC bic = RemiseBic(c, CClient::kBIC + decalage);
          ligne(iban, bic, Chaine(reinterpret_cast<const char*>(c + dict::Client::NomBanque0.offset + decalage),
                                  dict::Client::NomBanque0.width, true),
                i);
          if (choisi < 0 && iban == ibanPaiement && bic.GetText() == bicPaiement.GetText()) choisi = i;
        }
      }
    }
  }
  if (choisi < 0) {
    // The payment's own account and mandate come back when chosen again.
    m_propre.assign(p, p + CPaiement::kTailleRecord);
    m_compteRetenu = !ibanPaiement.IsEmpty();
    m_mandatRetenu = p[RPa::RefMandat.offset] != 0;
    if (m_compteRetenu) {
      ligne(ibanPaiement, bicPaiement, RemiseChamp(p, RPa::NomBanque), kComptePaiement);
      choisi = kComptePaiement;
    }
  }
  m_comptes->blockSignals(true);
  for (int row = 0; row < m_comptes->count(); ++row)
    if (m_comptes->item(row)->data(Qt::UserRole).toInt() == choisi) m_comptes->setCurrentRow(row);
  m_comptes->blockSignals(false);
  Afficher();
  return true;
}

void CModifRIBDlg::Afficher() {
  const uint8_t* p = m_paiement;
  m_nomBanque->setText(ToQString(RemiseChamp(p, RPa::NomBanque)));
  m_iban->setText(ToQString(RemiseIban(p, RPa::IBAN.offset).GetPrintable()));
  m_bic->setText(ToQString(RemiseBic(p, RPa::BIC.offset).GetText()));
  m_rum->setText(ToQString(RemiseChamp(p, RPa::RefMandat)));
  m_sequence->setCurrentIndex(std::min<int>(p[RPa::FinalRecurrentPremierOFF.offset], mandat::kDerniereSequence));
}

void CModifRIBDlg::ChoisirCompte(int donnee) {
  uint8_t* p = m_paiement;
  constexpr int kBloc = RPa::AdresseBanque.offset + RPa::AdresseBanque.width - RPa::BIC.offset;
  if (donnee == kComptePaiement || donnee < 0) {
    if (!m_propre.empty()) {
      if (m_compteRetenu) std::memcpy(p + RPa::BIC.offset, m_propre.data() + RPa::BIC.offset, kBloc);
      if (m_mandatRetenu) {
        std::memcpy(p + RPa::RefMandat.offset, m_propre.data() + RPa::RefMandat.offset, RPa::RefMandat.width);
        std::memcpy(p + RPa::Date2.offset, m_propre.data() + RPa::Date2.offset, RPa::Date2.width);
        p[RPa::FinalRecurrentPremierOFF.offset] = m_propre[RPa::FinalRecurrentPremierOFF.offset];
      }
    }
  } else if (!m_tiers.empty() && m_fournisseur) {
    // A supplier's one account; a supplier gives no mandate, the payment's
    // stays as it is.
    std::memcpy(p + RPa::BIC.offset, m_tiers.data() + CFourn::kBIC, kBloc);
  } else if (!m_tiers.empty() && donnee < CClient::kNbComptesBancaires) {
    CopierCompteClient(m_tiers.data(), donnee);
    const mandat::Champs& m = mandat::kMandats[donnee];
    std::memset(p + RPa::RefMandat.offset, 0, RPa::RefMandat.width);
    std::memcpy(p + RPa::RefMandat.offset, m_tiers.data() + m.reference.offset,
                std::min(m.reference.width, RPa::RefMandat.width) - 1);
    std::memcpy(p + RPa::Date2.offset, m_tiers.data() + m.signature.offset, RPa::Date2.width);
    p[RPa::FinalRecurrentPremierOFF.offset] = m_tiers[m.sequence.offset];
  }
  const EIBAN iban = RemiseIban(p, RPa::IBAN.offset);
  RecordPutText(p, RPa::ImprimeIBAN.offset, RPa::ImprimeIBAN.width, iban.GetPrintable().GetString());
  RecordPutText(p, RPa::BIC2.offset, RPa::BIC2.width, RemiseBic(p, RPa::BIC.offset).GetText().GetString());
  Afficher();
}

void CModifRIBDlg::OnOK() {
  const EIBAN iban{FromQString(m_iban->text())};
  if (!iban.IsValid()) {
    EAppServices::ShowTaskMessage(this, "L'IBAN n'est pas valide !", EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  uint8_t* p = m_paiement;
  std::memcpy(p + RPa::IBAN.offset, static_cast<const void*>(&iban), sizeof iban);
  const EBIC bic{FromQString(m_bic->text())};
  std::memcpy(p + RPa::BIC.offset, static_cast<const void*>(&bic), sizeof bic);
  RecordPutText(p, RPa::NomBanque.offset, RPa::NomBanque.width, FromQString(m_nomBanque->text()).GetString());
  RecordPutText(p, RPa::RefMandat.offset, RPa::RefMandat.width, FromQString(m_rum->text()).GetString());
  p[RPa::FinalRecurrentPremierOFF.offset] = static_cast<uint8_t>(std::max(0, m_sequence->currentIndex()));
  RecordPutText(p, RPa::ImprimeIBAN.offset, RPa::ImprimeIBAN.width, iban.GetPrintable().GetString());
  RecordPutText(p, RPa::BIC2.offset, RPa::BIC2.width, bic.GetText().GetString());
  GDialog::OnOK();
}
