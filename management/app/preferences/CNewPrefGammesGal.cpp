#include "management/app/preferences/CNewPrefGammesGal.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "data/EAppServices.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "management/app/preferences/CNewPreferences.h"
#include "ui/controls/CImage.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/ECommandMessage.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kGerer = 65311, kNombre = 65312, kCodeCollectif = 65313, kRemplissageArbre = 65314, kReduire = 65315,
  kDeplier = 65316, kIntelligent = 65317, kLibelleNewPrefGammesGal = 65318, kSingulier = 65319, kPluriel = 65320, kCode = 65321,
  kLongueur = 65322, kImageGroupe = 65323, kInserer = 65324
};
constexpr uint32_t kTablesGammes[] = {dict::Gamme1::kTableId, dict::Gamme2::kTableId, dict::Gamme3::kTableId};
// The longest code of a combination: the axes share it.
constexpr int kSommeLongueurs = 10;

// A new object of the table of axis `axe` (1 to 3), made by the table
// factory of the application.
std::unique_ptr<GDataTable> TableGamme(int axe) {
  const uint32_t id = kTablesGammes[axe - 1];
  if (auto* app = dynamic_cast<CTralonApp*>(EAppServices::Get())) return app->AllocEData(id);
  return std::make_unique<GDataTable>(id);
}

uint16_t NombreStocke(const uint8_t* record) {
  return record ? RecordGet<uint16_t>(record, s::NbGammes.offset) : 0;
}

}  // namespace

bool GammesUtilisees() {
  for (int axe = 1; axe <= 3; ++axe) {
    std::unique_ptr<GDataTable> table = TableGamme(axe);
    if (table && table->GetFirst(0) >= 0) return true;
  }
  return false;
}

CNewPrefGammesGal::CNewPrefGammesGal(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDS_GESTION_GAMMES), 7072, parent), m_record(record) {}

uint16_t CNewPrefGammesGal::Nombre() const { return NombreStocke(m_record); }

void CNewPrefGammesGal::SetNombre(uint16_t n) { RecordPut<uint16_t>(m_record, s::NbGammes.offset, n); }

bool CNewPrefGammesGal::IsGerer() const { return m_gerer && m_gerer->isChecked(); }

int CNewPrefGammesGal::GetRemplissage() const {
  for (int i = 0; i < 3; ++i)
    if (m_remplissage[i] && m_remplissage[i]->isChecked()) return i;
  return 0;
}

void CNewPrefGammesGal::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_gerer = PrefNamed(new QCheckBox(PrefText(kGerer), this), IDC_GERER);
  layout->addWidget(m_gerer);
  auto* nombre = new QHBoxLayout;
  nombre->addWidget(new QLabel(PrefText(kNombre), this));
  m_nombre = PrefNamed(new QLineEdit(this), IDC_NOMBRE);
  m_nombre->setValidator(new QIntValidator(0, 99, m_nombre));
  m_spin = PrefNamed(new QSpinBox(this), IDC_SPIN_NOMBRE);
  m_spin->setRange(kMinGammes, kMaxGammes);
  nombre->addWidget(m_nombre);
  nombre->addWidget(m_spin);
  nombre->addStretch();
  layout->addLayout(nombre);
  auto* code = new QGroupBox(PrefText(kCodeCollectif), this);
  auto* c = new QVBoxLayout(code);
  auto* codification = PrefNamed(new QCheckBox(PrefText(IDC_CODIFICATION), code), IDC_CODIFICATION);
  c->addWidget(codification);
  layout->addWidget(code);
  auto* arbre = new QGroupBox(PrefText(kRemplissageArbre), this);
  auto* a = new QVBoxLayout(arbre);
  const int ids[3] = {IDC_REDUIRE, IDC_DEPLIER, IDC_INTELLIGENT};
  const unsigned textes[3] = {kReduire, kDeplier, kIntelligent};
  for (int i = 0; i < 3; ++i) {
    m_remplissage[i] = PrefNamed(new QRadioButton(PrefText(textes[i]), arbre), ids[i]);
    a->addWidget(m_remplissage[i]);
    connect(m_remplissage[i], &QRadioButton::clicked, this, [this] { SetModifie(true); });
  }
  layout->addWidget(arbre);
  layout->addStretch();
  if (!m_record) return;

  m_gerer->setChecked(Nombre() != 0);
  ShowNombre();
  BindByte(codification, m_record, s::GeneriquesCodeAuto.offset);
  const uint32_t choix = ERegKey(Chaine("Settings"))[kRemplissage].Get(0u);
  m_remplissage[choix < 3 ? choix : 0]->setChecked(true);
  Refresh();
  connect(m_gerer, &QCheckBox::clicked, this, [this] { OnGererClicked(); });
  connect(m_nombre, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) return;
    SetNombre(static_cast<uint16_t>(std::clamp(value, 0, 65535)));
    ForwardModified(IDC_NOMBRE, 0);
    OnNombreChanged();
  });
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_showing) return;
    SetNombre(static_cast<uint16_t>(value));
    ForwardModified(IDC_NOMBRE, 0);
    OnNombreChanged();
  });
}

void CNewPrefGammesGal::ShowNombre() {
  m_showing = true;
  m_nombre->setText(QString::number(Nombre()));
  m_spin->setValue(Nombre());
  m_showing = false;
}

void CNewPrefGammesGal::Refresh() {
  if (!m_gerer) return;
  const bool utilisees = GammesUtilisees();
  m_gerer->setEnabled(!utilisees);
  m_nombre->setEnabled(!utilisees && m_gerer->isChecked());
  m_spin->setEnabled(m_nombre->isEnabled());
}

void CNewPrefGammesGal::OnNombreChanged() {
  if (!IsInitialise() || !m_record) return;
  if (IsGerer()) {
    if (Nombre() == 0) SetNombre(kMinGammes);
    if (Nombre() > kMaxGammes) SetNombre(kMaxGammes);
    ShowNombre();
  }
  SetModifie(true);
  if (CNewPreferences* sheet = GetSheet()) sheet->AdjustGammePages();
}

void CNewPrefGammesGal::OnGererClicked() {
  if (!m_record) return;
  if (IsGerer()) {
    if (Nombre() != 0) return;
    SetNombre(2);
  } else {
    SetNombre(0);
  }
  ShowNombre();
  Refresh();
  OnNombreChanged();
}

CNewPrefGamme::CNewPrefGamme(int axe, uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD,
                   PrefText(CNewPrefGammesGal::IDS_GESTION_GAMMES) + QStringLiteral("::") +
                       ToQString(CGamme1::GetLibelleGamme(axe)),
                   0, parent),
      m_axe(axe), m_record(record) {
  std::unique_ptr<GDataTable> table = TableGamme(axe);
  if (auto* gamme = dynamic_cast<CGamme1*>(table.get())) SetIconId(static_cast<unsigned>(gamme->GetIconId()));
}

CNewPrefGamme::~CNewPrefGamme() = default;

Chaine CNewPrefGamme::CodeImage() const {
  Chaine code;
  code.Format("Gamme%d", m_axe);
  return code;
}

void CNewPrefGamme::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* libelle = new QGroupBox(PrefText(kLibelleNewPrefGammesGal), this);
  auto* l = new QFormLayout(libelle);
  m_editSingulier = PrefNamed(new QLineEdit(libelle), IDC_SINGULIER);
  m_editPluriel = PrefNamed(new QLineEdit(libelle), IDC_PLURIEL);
  for (QLineEdit* edit : {m_editSingulier, m_editPluriel}) edit->setMaxLength(kCaracteresMax);
  l->addRow(PrefText(kSingulier), m_editSingulier);
  l->addRow(PrefText(kPluriel), m_editPluriel);
  layout->addWidget(libelle);
  auto* code = new QGroupBox(PrefText(kCode), this);
  auto* c = new QHBoxLayout(code);
  c->addWidget(new QLabel(PrefText(kLongueur), code));
  m_editLongueur = PrefNamed(new QLineEdit(code), IDC_LONGUEUR);
  m_editLongueur->installEventFilter(this);
  m_spin = PrefNamed(new QSpinBox(code), IDC_SPIN_LONGUEUR);
  c->addWidget(m_editLongueur);
  c->addWidget(m_spin);
  c->addStretch();
  layout->addWidget(code);
  auto* image = new QGroupBox(PrefText(kImageGroupe), this);
  auto* i = new QHBoxLayout(image);
  m_image = PrefNamed(new CStaticIcon(IDC_IMAGE, image), IDC_IMAGE);
  // The picture tells its parent, the group: the page hears it.
  image->installEventFilter(this);
  m_inserer = PrefNamed(new QPushButton(PrefText(kInserer), image), IDC_INSERER);
  i->addWidget(m_image);
  i->addWidget(m_inserer);
  i->addStretch();
  layout->addWidget(image);
  layout->addStretch();
  connect(m_inserer, &QPushButton::clicked, m_image, [this] { m_image->OnChooseImage(); });

  if (m_record) m_longueur = RecordGet<uint16_t>(m_record, s::LgGamme1.offset + 2 * (m_axe - 1));
  m_showing = true;
  AdjustRange();
  m_singulier = CGamme1::GetDescriptionGamme(m_axe);
  m_pluriel = CGamme1::GetLibelleGamme(m_axe);
  m_editSingulier->setText(ToQString(m_singulier));
  m_editPluriel->setText(ToQString(m_pluriel));
  ShowLongueur();
  CImages images;
  QIcon icon;
  if (images.Find(CImages::imageAxe, CodeImage()) >= 0) icon = CImage::IconFromBitmap(images.GetImage());
  m_image->SetImage(icon, false);
  m_showing = false;

  connect(m_editSingulier, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_singulier = FromQString(text);
    SetModifie(true);
  });
  connect(m_editPluriel, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_pluriel = FromQString(text);
    if (CNewPreferences* sheet = GetSheet())
      sheet->RenamePage(this, PrefText(CNewPrefGammesGal::IDS_GESTION_GAMMES) + QStringLiteral("::") + text);
    SetModifie(true);
  });
  connect(m_editLongueur, &QLineEdit::textChanged, this, [this] { OnLongueurChanged(); });
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_showing) return;
    m_editLongueur->setText(QString::number(value));
  });
  Refresh();
}

void CNewPrefGamme::ShowLongueur() {
  const bool showing = m_showing;
  m_showing = true;
  m_spin->setRange(m_min, m_max);
  m_spin->setValue(m_longueur);
  m_editLongueur->setText(QString::number(m_longueur));
  m_showing = showing;
}

bool CNewPrefGamme::ReadLongueur() {
  if (!m_editLongueur) return true;
  bool ok = false;
  const int value = m_editLongueur->text().toInt(&ok);
  if (ok) m_longueur = value;
  return ok;
}

bool CNewPrefGamme::IsLongueurValide() const {
  if (!m_editLongueur) return true;
  bool ok = false;
  const int value = m_editLongueur->text().toInt(&ok);
  return ok && value >= m_min && value <= m_max;
}

void CNewPrefGamme::AdjustRange() {
  if (!m_editLongueur) return;
  m_min = 1;
  m_max = kSommeLongueurs - NombreStocke(m_record);
  const int borne = std::clamp(m_longueur, m_min, std::max(m_min, m_max));
  if (borne != m_longueur) {
    m_longueur = borne;
    SetModifie(true);
  }
  ShowLongueur();
}

void CNewPrefGamme::OnLongueurChanged() {
  if (m_showing || !IsInitialise()) return;
  if (!ReadLongueur()) return;
  if (m_longueur < m_min || m_longueur > m_max) {
    m_longueur = std::clamp(m_longueur, m_min, std::max(m_min, m_max));
    ShowLongueur();
  } else {
    const bool showing = m_showing;
    m_showing = true;
    m_spin->setValue(m_longueur);
    m_showing = showing;
  }
  SetModifie(true);
}

void CNewPrefGamme::Refresh() {
  if (!m_editLongueur) return;
  ReadLongueur();
  const bool axes = NombreStocke(m_record) != 0;
  m_editSingulier->setEnabled(axes);
  m_editPluriel->setEnabled(axes);
  m_editLongueur->setEnabled(axes && !GammesUtilisees());
  m_spin->setEnabled(m_editLongueur->isEnabled());
}

void CNewPrefGamme::showEvent(QShowEvent* event) {
  CNewPrefPage::showEvent(event);
  Refresh();
}

bool CNewPrefGamme::eventFilter(QObject* watched, QEvent* event) {
  if (m_image && watched == m_image->parentWidget() && EWindowMessage::From(event)) return CNewPrefGamme::event(event);
  // The length is typed as one character, which replaces the whole text.
  if (watched == m_editLongueur && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
      m_editLongueur->setText(text);
      return true;
    }
  }
  return CNewPrefPage::eventFilter(watched, event);
}

bool CNewPrefGamme::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == WM_COMMAND_MESSAGE) {
    const int id = static_cast<int>(message->wParam & 0xFFFF);
    const int code = static_cast<int>((message->wParam >> 16) & 0xFFFF);
    if (id == IDC_IMAGE && code == CStaticIcon::NOTIFY_CHOISI) {
      auto pending = std::make_unique<CImages>();
      pending->InitBuffer();
      if (pending->LoadFromFile(m_image->GetPath())) {
        m_pending = std::move(pending);
        m_etatImage = EImage::choisie;
        SetModifie(true);
      }
      return true;
    }
    if (id == IDC_IMAGE && code == CStaticIcon::NOTIFY_SUPPRIME) {
      m_pending.reset();
      m_etatImage = EImage::supprimee;
      SetModifie(true);
      return true;
    }
  }
  return CNewPrefPage::event(event);
}

bool CNewPrefGamme::SaveImage() {
  if (m_etatImage == EImage::choisie && m_pending)
    return m_pending->Enregistrer(CImages::imageAxe, CodeImage()) >= 0;
  if (m_etatImage == EImage::supprimee) {
    CImages stockees;
    const long pos = stockees.Find(CImages::imageAxe, CodeImage());
    return pos < 0 || stockees.DeleteOne(pos);
  }
  return true;
}
