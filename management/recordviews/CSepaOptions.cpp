#include "management/recordviews/CSepaOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <cstring>

#include <QLabel>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/SepaNameTemplate.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "framework/qt/QtText.h"

namespace {
namespace B = dict::Banque;
constexpr const DFieldLayout* kTextes[3] = {&B::SepaIdMessage, &B::SepaBoutEnBout, &B::SepaNomFichier};

Chaine ApercuSepaOptions(const QString& text) {
  const Chaine model = FromQString(text);
  sDate today;
  today.SetToday();
  auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
  return societe ? SepaNameTemplate::Expand(model, *societe, EDate(today))
                 : SepaNameTemplate::ExpandWith(model, EDate(today), 1);
}

QString TexteSepaOptions(const uint8_t* record, const DFieldLayout& field) {
  return ToQString(Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true));
}
}  // namespace

CSepaOptions::CSepaOptions(QWidget* parent, const uint8_t* record) : GDialog(IDD, parent) {
  setWindowTitle(ToQString("Options avancées SEPA"));
  auto* form = new QFormLayout(this);
  const char* labels[3] = {"Identifiant du message :", "Référence de bout en bout :", "Nom du fichier :"};
  const int ids[3] = {IDC_ID_MESSAGE, IDC_BOUT_EN_BOUT, IDC_NOM_FICHIER};
  for (int i = 0; i < 3; ++i) {
    m_textes[i] = new QLineEdit(TexteSepaOptions(record, *kTextes[i]), this);
    m_textes[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    m_textes[i]->setMaxLength(kTextes[i]->width - 1);
    form->addRow(ToQString(labels[i]), m_textes[i]);
    if (i < 2) {
      m_apercus[i] = new QLabel(this);
      m_apercus[i]->setObjectName(QStringLiteral("ctl%1").arg(i == 0 ? IDC_APERCU_ID_MESSAGE : IDC_APERCU_BOUT_EN_BOUT));
      form->addRow(ToQString("Aperçu :"), m_apercus[i]);
    }
  }
  connect(m_textes[0], &QLineEdit::textChanged, this, [this] { PreviewMessageId(); });
  connect(m_textes[1], &QLineEdit::textChanged, this, [this] { PreviewEndToEndId(); });
  PreviewMessageId();
  PreviewEndToEndId();
  m_modeleNom = new QCheckBox(ToQString("L'identifiant du message sert de nom de fichier"), this);
  m_modeleNom->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODELE_NOM));
  m_modeleNom->setChecked(record[B::SepaModeleNomFichier.offset] != 0);
  form->addRow(m_modeleNom);
  m_textes[2]->setEnabled(!m_modeleNom->isChecked());
  connect(m_modeleNom, &QCheckBox::toggled, this, [this](bool on) { m_textes[2]->setEnabled(!on); });
  m_categorie = new QLineEdit(TexteSepaOptions(record, B::SepaCategorie), this);
  m_categorie->setObjectName(QStringLiteral("ctl%1").arg(IDC_CATEGORIE));
  m_categorie->setMaxLength(B::SepaCategorie.width - 1);
  form->addRow(ToQString("Catégorie :"), m_categorie);
  m_priorite = new QComboBox(this);
  m_priorite->setObjectName(QStringLiteral("ctl%1").arg(IDC_PRIORITE));
  m_priorite->addItems({QString(), QStringLiteral("NORM"), QStringLiteral("HIGH")});
  m_priorite->setCurrentIndex(std::max(0, m_priorite->findText(TexteSepaOptions(record, B::SepaPriorite))));
  form->addRow(ToQString("Priorité :"), m_priorite);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  form->addRow(buttons);
}

void CSepaOptions::PreviewMessageId() { m_apercus[0]->setText(ToQString(ApercuSepaOptions(m_textes[0]->text()))); }

void CSepaOptions::PreviewEndToEndId() {
  Chaine text = ApercuSepaOptions(m_textes[1]->text());
  const int at = text.Find("$P");
  if (at >= 0) text = Chaine(text.GetString(), at) + "IdPaiement" + Chaine(text.GetString() + at + 2);
  m_apercus[1]->setText(ToQString(text));
}

void CSepaOptions::Appliquer(uint8_t* record) const {
  for (int i = 0; i < 3; ++i) RecordPutText(record, kTextes[i]->offset, kTextes[i]->width, FromQString(m_textes[i]->text()).GetString());
  record[B::SepaModeleNomFichier.offset] = m_modeleNom->isChecked() ? 1 : 0;
  RecordPutText(record, B::SepaCategorie.offset, B::SepaCategorie.width, FromQString(m_categorie->text()).GetString());
  RecordPutText(record, B::SepaPriorite.offset, B::SepaPriorite.width,
                FromQString(m_priorite->currentText()).GetString());
}
