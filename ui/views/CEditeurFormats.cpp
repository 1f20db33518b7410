#include "ui/views/CEditeurFormats.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/fonsar/CListFormat.h"
#include "framework/fonsar/CTreeFormat.h"
#include "framework/qt/QtText.h"

namespace {

QColor CouleurFormat(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

QString TexteFormats(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

// The preview, painted from the page's selection and test value.
class CEditeurFormats::Apercu : public QWidget {
 public:
  explicit Apercu(CEditeurFormats* page) : QWidget(page), m_page(page) {
    setObjectName(QStringLiteral("ctl%1").arg(IDC_APERCU));
    setMinimumHeight(24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Chaine text;
    uint32_t colour = 0;
    const bool coloured = m_page->GetApercu(text, colour);
    if (!m_page->GetSelected()) {
      painter.fillRect(rect(), palette().color(QPalette::Button));
      return;
    }
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (coloured) painter.setPen(CouleurFormat(colour));
    const QRect area = rect().adjusted(3, 2, -3, 2);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(ToQString(text), Qt::ElideRight, area.width()));
  }

 private:
  CEditeurFormats* m_page;
};

CEditeurFormats::CEditeurFormats(CListFormat* list, QWidget* parent) : QWidget(parent), m_list(list) {
  m_texte = Texte(IDS_TEXTE);
  const QDate today = QDate::currentDate();
  m_annee = today.year();
  m_mois = today.month();
  m_jour = today.day();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* groupe = new QGroupBox(TexteFormats(IDS_LISTE));
  auto* g = new QHBoxLayout(groupe);
  m_tree = new CTreeFormat;
  m_tree->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  g->addWidget(m_tree, 1);
  auto* boutons = new QVBoxLayout;
  auto bouton = [&](int id) {
    auto* b = new QPushButton(TexteFormats(static_cast<unsigned>(id)));
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    boutons->addWidget(b);
    return b;
  };
  m_nouveau = bouton(IDC_NOUVEAU);
  m_modifier = bouton(IDC_MODIFIER);
  m_supprimer = bouton(IDC_SUPPRIMER);
  m_defaut = bouton(IDC_DEFAUT);
  boutons->addStretch();
  g->addLayout(boutons);
  layout->addWidget(groupe, 1);
  layout->addWidget(new QLabel(TexteFormats(IDS_LABEL_DESCRIPTION)));
  m_description = new QLabel;
  m_description->setObjectName(QStringLiteral("ctl%1").arg(IDC_DESCRIPTION));
  m_description->setWordWrap(true);
  layout->addWidget(m_description);
  auto* test = new QHBoxLayout;
  auto* label = new QLabel(TexteFormats(IDS_LABEL_TEST));
  m_test = new QLineEdit;
  m_test->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEST));
  label->setBuddy(m_test);
  m_booleen = new QComboBox;
  m_booleen->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEST_BOOLEEN));
  m_booleen->addItem(TexteFormats(IDS_NON));
  m_booleen->addItem(TexteFormats(IDS_OUI));
  m_booleen->setCurrentIndex(1);
  test->addWidget(label);
  test->addWidget(m_test, 1);
  test->addWidget(m_booleen, 1);
  layout->addLayout(test);
  auto* apercu = new QHBoxLayout;
  apercu->addWidget(new QLabel(TexteFormats(IDS_LABEL_APERCU)));
  m_apercu = new Apercu(this);
  apercu->addWidget(m_apercu, 1);
  layout->addLayout(apercu);

  m_tree->Init(m_list, -1, 1);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelection(); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnModifier(); });
  connect(m_nouveau, &QPushButton::clicked, this, [this] { OnNouveau(); });
  connect(m_modifier, &QPushButton::clicked, this, [this] { OnModifier(); });
  connect(m_supprimer, &QPushButton::clicked, this, [this] { OnSupprimer(); });
  connect(m_defaut, &QPushButton::clicked, this, [this] { OnDefaut(); });
  connect(m_test, &QLineEdit::textEdited, this, [this] { OnTestEdited(); });
  connect(m_booleen, &QComboBox::currentIndexChanged, this, [this] { m_apercu->update(); });
  OnSelection();
}

const CFormat* CEditeurFormats::GetSelected() const {
  if (!m_list || !m_tree) return nullptr;
  const Chaine name = m_tree->GetSelectedIdentifier();
  return name.IsEmpty() ? nullptr : m_list->GetFormat(name);
}

void CEditeurFormats::OnSelection() {
  m_test->hide();
  m_booleen->hide();
  const CFormat* format = GetSelected();
  if (!format) {
    m_supprimer->setEnabled(false);
    m_defaut->setEnabled(false);
    m_description->setText(TexteFormats(IDS_CATEGORIE));
    m_apercu->update();
    return;
  }
  m_supprimer->setEnabled(!format->systeme);
  m_defaut->setEnabled(!format->defaut);
  QString shown;
  switch (format->type) {
    case CFormat::kTexte:
      m_test->setMaxLength(20);
      shown = ToQString(m_texte);
      break;
    case CFormat::kEntier:
      m_test->setMaxLength(10);
      shown = QString::number(m_entier);
      break;
    case CFormat::kDouble:
    case CFormat::kMontant:
    case CFormat::kDoublePrecis:
      m_test->setMaxLength(10);
      shown = QString::number(m_double);
      break;
    case CFormat::kFloat:
      m_test->setMaxLength(10);
      shown = QString::number(static_cast<double>(m_float));
      break;
    case CFormat::kDate:
      m_test->setMaxLength(10);
      shown = QDate(m_annee, m_mois, m_jour).toString(QStringLiteral("dd/MM/yyyy"));
      break;
    case CFormat::kHeure:
      m_test->setMaxLength(8);
      shown = QTime::fromMSecsSinceStartOfDay(static_cast<int>(m_heure * 10)).toString(QStringLiteral("HH:mm:ss"));
      break;
    default:
      break;
  }
  if (format->type == CFormat::kBooleen) {
    m_booleen->show();
  } else {
    m_test->setText(shown);
    m_test->show();
  }
  m_description->setText(ToQString(format->description));
  m_apercu->update();
}

void CEditeurFormats::OnTestEdited() {
  const CFormat* format = GetSelected();
  if (!format) return;
  const QString text = m_test->text().trimmed();
  switch (format->type) {
    case CFormat::kTexte:
      m_texte = FromQString(m_test->text());
      break;
    case CFormat::kEntier:
      m_entier = text.toLongLong();
      break;
    case CFormat::kDouble:
    case CFormat::kMontant:
    case CFormat::kDoublePrecis:
      m_double = QString(text).replace(u',', u'.').toDouble();
      break;
    case CFormat::kFloat:
      m_float = QString(text).replace(u',', u'.').toFloat();
      break;
    case CFormat::kDate:
      if (const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy")); date.isValid()) {
        m_annee = date.year();
        m_mois = date.month();
        m_jour = date.day();
      }
      break;
    case CFormat::kHeure:
      if (const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss")); time.isValid())
        m_heure = time.msecsSinceStartOfDay() / 10;
      break;
    default:
      break;
  }
  m_apercu->update();
}

bool CEditeurFormats::GetApercu(Chaine& text, uint32_t& colour) const {
  const CFormat* format = GetSelected();
  text = Chaine();
  if (!format) return false;
  switch (format->type) {
    case CFormat::kTexte:
      text = format->FormatText(m_texte);
      colour = format->couleurPositif;
      return true;
    case CFormat::kEntier:
      text = format->FormatInteger(m_entier);
      colour = m_entier >= 1 ? format->couleurPositif : m_entier < 0 ? format->couleurNegatif : format->couleurZero;
      return true;
    case CFormat::kDouble:
    case CFormat::kMontant:
    case CFormat::kDoublePrecis:
    case CFormat::kFloat: {
      const double value = format->type == CFormat::kFloat ? static_cast<double>(m_float) : m_double;
      text = format->FormatDouble(value);
      colour = format->CouleurDe(value);
      return true;
    }
    case CFormat::kDate:
      text = format->FormatDate(m_annee, m_mois, m_jour);
      colour = format->couleurZero;
      return true;
    case CFormat::kHeure:
      text = format->FormatTime(m_heure);
      colour = format->couleurZero;
      return true;
    case CFormat::kBooleen: {
      const bool oui = m_booleen && m_booleen->currentIndex() == 1;
      text = FromQString(m_booleen ? m_booleen->currentText() : QString());
      colour = oui ? format->couleurPositif : format->couleurNegatif;
      return true;
    }
    default:
      return false;
  }
}

void CEditeurFormats::OnNouveau() {
  if (m_list && WizardCreateFormat(*m_list, *m_tree, this) == 1) {
    m_modifies = true;
    m_tree->Fill(-1, 1);
  }
}

void CEditeurFormats::OnModifier() {
  const CFormat* format = GetSelected();
  if (format && DlgModifyFormat(*m_list, format->name, this) == 1) {
    m_modifies = true;
    m_tree->Fill(-1, 1);
    OnSelection();
  }
}

void CEditeurFormats::OnSupprimer() {
  if (EAppServices::ShowTaskMessage(this, Texte(IDS_CONFIRMER_SUPPRESSION),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  const CFormat* format = GetSelected();
  if (!format || format->systeme) return;
  if (m_list->RemoveUserFormat(Chaine(format->name))) {
    m_tree->Fill(-1, 1);
    m_modifies = true;
  }
}

void CEditeurFormats::OnDefaut() {
  const Chaine name = m_tree && m_list ? m_tree->GetSelectedIdentifier() : Chaine();
  if (name.IsEmpty() || !m_list->SetDefault(name)) return;
  m_tree->Fill(-1, 1);
  m_tree->SelectFormat(name);
  m_defaut->setEnabled(false);
  m_modifies = true;
}

bool CEditeurFormats::Sauvegarder() { return m_list && m_list->SaveXml(); }

void CEditeurFormats::Recharger() {
  if (!m_list) return;
  if (!m_list->LoadXml())
    EAppServices::ShowTaskMessage(this, Texte(IDS_ECHEC_LECTURE), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  m_modifies = false;
  if (m_tree) m_tree->Fill(-1, 1);
}
