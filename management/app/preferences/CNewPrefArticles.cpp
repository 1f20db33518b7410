#include "management/app/preferences/CNewPrefArticles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kChoixTarif = 65300, kIntitule = 65301, kCoefficient = 65302, kMethodeArrondi = 65303, kTvaDefaut = 65304,
  kGestionCode = 65305, kVariables = 65306, kLibelleSousFamille = 65307, kLibelle = 65308, kTtcCoeff = 65309,
  kMobilier = 65310, kCalculCode = 64952, kCaracteres = 64953
};
constexpr int kMinLongueur = 6;
constexpr int kTailleNom = s::NomTarif1.width;

// The header, else the description, of dictionary item `id`.
Chaine Texte(uint32_t id, bool description) {
  ESchema* schema = ESchema::GetCurrent();
  const DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  if (!item) return Chaine();
  if (description) return item->GetNativeDescription();
  return item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader();
}

void Copier(char* out, int size, const Chaine& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.GetString(), strnlen(text.GetString(), static_cast<size_t>(size) - 1));
}

// `edit` shows the zero-terminated text of `size` bytes at `text` and
// writes what is typed back there.
void LierTexte(QLineEdit* edit, char* text, int size) {
  edit->setMaxLength(size - 1);
  edit->setText(ToQString(Chaine(text, size - 1, true)));
}

}  // namespace

CNewPrefArticles::CNewPrefArticles(uint8_t* record, SLibellesArticles* libelles, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4667, parent), m_record(record), m_libelles(libelles) {}

void CNewPrefArticles::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* ttc = PrefNamed(new QCheckBox(PrefText(kTtcCoeff), this), IDC_TTC_COEFF);
  layout->addWidget(ttc);

  auto* tarifs = new QGroupBox(PrefText(kChoixTarif), this);
  auto* t = new QVBoxLayout(tarifs);
  auto* radios = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    m_tarifs[i] = PrefNamed(new QRadioButton(QStringLiteral("&%1").arg(i + 1), tarifs), kTarifs[i]);
    radios->addWidget(m_tarifs[i]);
  }
  radios->addStretch();
  t->addLayout(radios);
  auto* form = new QFormLayout;
  m_nom = PrefNamed(new QLineEdit(tarifs), IDC_NOM);
  m_coeff = PrefNamed(new QLineEdit(tarifs), IDC_COEFF);
  m_arrondi = PrefNamed(new QComboBox(tarifs), IDC_ARRONDI);
  m_tva = PrefNamed(new QComboBox(tarifs), IDC_TVA);
  form->addRow(PrefText(kIntitule), m_nom);
  form->addRow(PrefText(kCoefficient), m_coeff);
  form->addRow(PrefText(kMethodeArrondi), m_arrondi);
  form->addRow(PrefText(kTvaDefaut), m_tva);
  t->addLayout(form);
  layout->addWidget(tarifs);

  auto* code = new QGroupBox(PrefText(kGestionCode), this);
  auto* c = new QGridLayout(code);
  auto* codification = PrefNamed(new QCheckBox(PrefText(IDC_CODIFICATION), code), IDC_CODIFICATION);
  m_longueur = PrefNamed(new QLineEdit(code), IDC_LONGUEUR);
  m_longueur->setValidator(new QIntValidator(0, 99, m_longueur));
  m_spin = PrefNamed(new QSpinBox(code), IDC_SPIN_LONGUEUR);
  m_spin->setRange(kMinLongueur, kMaxLongueur);
  c->addWidget(codification, 0, 0, 1, 4);
  c->addWidget(new QLabel(PrefText(kCalculCode), code), 1, 0);
  c->addWidget(m_longueur, 1, 1);
  c->addWidget(m_spin, 1, 2);
  c->addWidget(new QLabel(PrefText(kCaracteres), code), 1, 3);
  layout->addWidget(code);

  auto* variables = new QGroupBox(PrefText(kVariables), this);
  auto* v = new QFormLayout(variables);
  for (int i = 0; i < 3; ++i) {
    m_variables[i] = PrefNamed(new QLineEdit(variables), IDC_VARIABLE_A + i);
    v->addRow(QStringLiteral("Variable %1 :").arg(QChar(u'A' + i)), m_variables[i]);
  }
  layout->addWidget(variables);

  auto* sousFamille = new QGroupBox(PrefText(kLibelleSousFamille), this);
  auto* f = new QGridLayout(sousFamille);
  m_singulier = PrefNamed(new QRadioButton(PrefText(IDC_SINGULIER), sousFamille), IDC_SINGULIER);
  m_pluriel = PrefNamed(new QRadioButton(PrefText(IDC_PLURIEL), sousFamille), IDC_PLURIEL);
  m_sousFamille = PrefNamed(new QLineEdit(sousFamille), IDC_SOUS_FAMILLE);
  f->addWidget(m_singulier, 0, 0);
  f->addWidget(m_pluriel, 0, 1);
  f->addWidget(new QLabel(PrefText(kLibelle), sousFamille), 1, 0);
  f->addWidget(m_sousFamille, 1, 1);
  layout->addWidget(sousFamille);
  auto* mobilier = PrefNamed(new QCheckBox(PrefText(kMobilier), this), IDC_MOBILIER);
  layout->addWidget(mobilier);
  layout->addStretch();

  m_tarifs[0]->setChecked(true);
  m_singulier->setChecked(true);
  if (!m_record) return;
  BindByte(codification, m_record, s::ArticlesCodeAuto.offset);
  BindByte(mobilier, m_record, s::NonMetteurMarcheMobilier.offset);
  BindByte(ttc, m_record, s::TTCCoeffPxAchat.offset);
  CSociete::RemplirComboArrondi(m_arrondi);
  if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
    societe->RemplirComboTVA(m_tva);
  ShowTarif(0);
  for (int i = 0; i < 5; ++i)
    connect(m_tarifs[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ShowTarif(i);
    });
  connect(m_nom, &QLineEdit::textEdited, this, [this](const QString& text) {
    RecordPutText(m_record, s::NomTarif1.offset + kTailleNom * m_tarif, kTailleNom, FromQString(text).GetString());
    ForwardModified(IDC_NOM, 0);
  });
  connect(m_coeff, &QLineEdit::textEdited, this, [this](QString text) {
    bool ok = false;
    const double value = text.replace(u',', u'.').toDouble(&ok);
    if (!ok && !text.isEmpty()) return;
    RecordPut<double>(m_record, s::CoeffDefautTarifs.offset + 8 * m_tarif, ok ? value : 0.0);
    ForwardModified(IDC_COEFF, 0);
  });
  connect(m_arrondi, &QComboBox::activated, this, [this] {
    RecordPut<uint16_t>(m_record, s::MethodeArrondiTarif0.offset + 2 * m_tarif,
                        static_cast<uint16_t>(m_arrondi->currentData().toUInt()));
    ForwardModified(IDC_ARRONDI, 0);
  });
  connect(m_tva, &QComboBox::activated, this, [this] {
    m_record[s::CodeTVADefautTarifs.offset + m_tarif] = static_cast<uint8_t>(m_tva->currentData().toUInt());
    ForwardModified(IDC_TVA, 0);
  });

  m_showing = true;
  const int longueur = m_record[s::LongueurCodeArt.offset];
  m_longueur->setText(QString::number(longueur));
  m_spin->setValue(longueur);
  m_showing = false;
  connect(m_longueur, &QLineEdit::textEdited, this, [this] { OnLongueurChanged(); });
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_showing) return;
    m_longueur->setText(QString::number(value));
    OnLongueurChanged();
  });

  if (!m_libelles) return;
  for (int i = 0; i < 3; ++i) {
    Copier(m_libelles->variables[i], SLibellesArticles::kTailleVariable, Texte(kItemsVariables[i], false));
    LierTexte(m_variables[i], m_libelles->variables[i], SLibellesArticles::kTailleVariable);
    connect(m_variables[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
      Copier(m_libelles->variables[i], SLibellesArticles::kTailleVariable, FromQString(text));
      ForwardModified(IDC_VARIABLE_A + i, 0);
    });
  }
  Copier(m_libelles->singulier, SLibellesArticles::kTailleSousFamille, Texte(kItemSousFamille, true));
  Copier(m_libelles->pluriel, SLibellesArticles::kTailleSousFamille, Texte(kItemSousFamille, false));
  ShowSousFamille();
  connect(m_singulier, &QRadioButton::toggled, this, [this] { ShowSousFamille(); });
  connect(m_sousFamille, &QLineEdit::textEdited, this, [this](const QString& text) {
    Copier(SousFamille(), SLibellesArticles::kTailleSousFamille, FromQString(text));
    ForwardModified(IDC_SOUS_FAMILLE, 0);
  });
}

void CNewPrefArticles::ShowTarif(int index) {
  if (!m_nom || !m_record || index < 0 || index > 4) return;
  m_tarif = index;
  m_nom->setMaxLength(kTailleNom - 1);
  m_nom->setText(ToQString(
      Chaine(reinterpret_cast<const char*>(m_record) + s::NomTarif1.offset + kTailleNom * index, kTailleNom - 1, true)));
  m_coeff->setText(QString::number(RecordGet<double>(m_record, s::CoeffDefautTarifs.offset + 8 * index)));
  m_arrondi->setCurrentIndex(
      m_arrondi->findData(RecordGet<uint16_t>(m_record, s::MethodeArrondiTarif0.offset + 2 * index)));
  m_tva->setCurrentIndex(m_tva->findData(m_record[s::CodeTVADefautTarifs.offset + index]));
}

char* CNewPrefArticles::SousFamille() const {
  return m_pluriel->isChecked() ? m_libelles->pluriel : m_libelles->singulier;
}

void CNewPrefArticles::ShowSousFamille() {
  if (!m_libelles) return;
  LierTexte(m_sousFamille, SousFamille(), SLibellesArticles::kTailleSousFamille);
}

void CNewPrefArticles::OnLongueurChanged() {
  if (!m_record || m_showing) return;
  bool ok = false;
  const int value = m_longueur->text().toInt(&ok);
  if (!ok) return;
  uint8_t& stored = m_record[s::LongueurCodeArt.offset];
  if (value != stored) stored = static_cast<uint8_t>(std::min(value, 255));
  if (value > kMaxLongueur) {
    stored = kMaxLongueur;
    m_showing = true;
    m_longueur->setText(QString::number(kMaxLongueur));
    m_showing = false;
  }
  ForwardModified(IDC_LONGUEUR, 0);
}
