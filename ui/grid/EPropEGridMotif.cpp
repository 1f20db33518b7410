#include "ui/grid/EPropEGridMotif.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CImage.h"
#include "ui/controls/CStaticIcon.h"
#include "ui/controls/CWndImage.h"
#include "ui/controls/GControls.h"
#include "ui/layout/GLayoutStyle.h"

namespace {

constexpr int kHatches[EPropEGridMotif::kEntries] = {0, 3, 2, EPropEGridMotif::kHatchHorizontal, 1, 4, 5};
constexpr unsigned kLabels[EPropEGridMotif::kEntries] = {4643, 4644, 5418, 5419, 5420, 5421, 5422};

QString TPropEGridMotif(const char* text) { return ToQString(Chaine(text)); }

void NamePropEGridMotif(QWidget* widget, int id) { widget->setObjectName(QStringLiteral("ctl%1").arg(id)); }

// The hatch style a grid's brush draws (the inverse of
// GLayoutSettings::ApplyBrush); 0 for a plain brush.
int HatchOfBrush(Qt::BrushStyle style) {
  switch (style) {
    case Qt::HorPattern: return EPropEGridMotif::kHatchHorizontal;
    case Qt::VerPattern: return 1;
    case Qt::FDiagPattern: return 2;
    case Qt::BDiagPattern: return 3;
    case Qt::CrossPattern: return 4;
    case Qt::DiagCrossPattern: return 5;
    default: return 0;
  }
}

}  // namespace

QStringList EPropEGridMotif::Labels() {
  QStringList labels;
  for (const unsigned id : kLabels) labels << ToQString(Texte(id));
  return labels;
}

int EPropEGridMotif::HatchOfEntry(int entry) { return entry >= 0 && entry < kEntries ? kHatches[entry] : 0; }

int EPropEGridMotif::EntryOfHatch(int hatch) {
  for (int i = 0; i < kEntries; ++i) {
    if (kHatches[i] == hatch) return i;
  }
  return 0;
}

EPropEGridMotif::EPropEGridMotif(EGridPropSheet* sheet) : EGridPropPage(sheet, IDD) {
  setWindowTitle(TPropEGridMotif("Motifs"));
}

void EPropEGridMotif::TakeGridBackground() {
  const EStyle* style = GetSheet()->GetGrid()->GetStyle(EGrid::zoneGrid, 0);
  if (!style) return;
  const QBrush& brush = style->GetBrush();
  m_hatch = HatchOfBrush(brush.style());
  if (m_hatch) m_pattern = GridColorRef(brush.color());
  if (style->HasBackColor()) m_back = GridColorRef(style->GetBackColor());
}

void EPropEGridMotif::OnCreate() {
  m_combo = new QComboBox(this);
  NamePropEGridMotif(m_combo, IDC_PATTERN);
  m_combo->addItems(Labels());
  m_patternButton = new QPushButton(TPropEGridMotif("&Texte..."), this);
  NamePropEGridMotif(m_patternButton, IDC_PATTERN_COLOR);
  auto* back = new QPushButton(TPropEGridMotif("&Fond..."), this);
  NamePropEGridMotif(back, IDC_BACK);
  m_sample = new QLabel(this);
  NamePropEGridMotif(m_sample, IDC_SAMPLE);
  m_sample->setMinimumSize(120, 60);
  m_sample->setAutoFillBackground(true);
  // The picture window in place of its placeholder.
  auto* spot = new QWidget(this);
  m_image = new CWndImage(this);
  m_image->ReplaceStatic(spot, IDC_PICTURE);
  m_image->setMinimumSize(120, 90);
  m_placeholder = new QLabel(this);
  NamePropEGridMotif(m_placeholder, IDC_PLACEHOLDER);
  m_placeholder->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
  m_insert = new GURLButton(IDC_INSERT, this);
  m_insert->setText(TPropEGridMotif("Insérer une image"));

  auto* left = new QVBoxLayout;
  left->addWidget(m_combo);
  left->addWidget(m_patternButton);
  left->addWidget(back);
  left->addWidget(m_sample);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(m_image);
  right->addWidget(m_placeholder, 0, Qt::AlignCenter);
  right->addWidget(m_insert, 0, Qt::AlignCenter);
  right->addStretch();
  auto* box = new QHBoxLayout(this);
  box->addLayout(left);
  box->addLayout(right);

  connect(m_combo, &QComboBox::activated, this, [this](int entry) { OnPattern(entry); });
  connect(m_patternButton, &QPushButton::clicked, this, [this] { OnPatternColour(); });
  connect(back, &QPushButton::clicked, this, [this] { OnBackColour(); });
  connect(m_insert, &QPushButton::clicked, this, [this] { OnChoosePicture(); });

  m_combo->setCurrentIndex(EntryOfHatch(m_hatch));
  Chaine path;
  int flag = 0;
  if (GetSheet()->GetLayout()->ReadBitmap(path, flag)) {
    m_flag = flag;
    m_path = path;
    m_picture = path.IsEmpty() ? QImage() : CImage::LoadBitmapFile(path);
  }
  ShowPicture();
  Refresh();
}

void EPropEGridMotif::Refresh() {
  if (!m_combo) return;
  m_hatch = HatchOfEntry(m_combo->currentIndex());
  m_patternButton->setEnabled(m_combo->currentIndex() != 0);
  QPalette palette = m_sample->palette();
  palette.setColor(QPalette::WindowText, GridColor(m_pattern));
  palette.setColor(QPalette::Window, GridColor(m_back));
  m_sample->setPalette(palette);
  m_sample->update();
}

void EPropEGridMotif::ShowPicture() {
  if (!m_image) return;
  const bool shown = !m_path.IsEmpty();
  m_image->setVisible(shown);
  m_placeholder->setVisible(!shown);
  m_insert->setVisible(!shown);
  m_image->SetBitmap(shown ? m_picture : QImage());
}

void EPropEGridMotif::SetDefaults() {
  m_path = Chaine();
  m_picture = QImage();
  m_back = m_pattern = 0xFFFFFF;
  m_hatch = 0;
  if (!m_combo) return;
  m_combo->setCurrentIndex(0);
  Refresh();
  ShowPicture();
}

void EPropEGridMotif::OnPattern(int entry) {
  EnsureCreated();
  m_combo->setCurrentIndex(entry);
  Refresh();
  SetModified();
}

void EPropEGridMotif::OnBackColour() { ChooseColour(m_back); }

void EPropEGridMotif::OnPatternColour() { ChooseColour(m_pattern); }

void EPropEGridMotif::ChooseColour(uint32_t& target) {
  uint32_t colour = target;
  if (!EGridPropSheet::ChooseColour(this, colour)) return;
  target = colour;
  Refresh();
  SetModified();
}

bool EPropEGridMotif::OnChoosePicture() {
  const ERegValue folder(ERegKey("Répertoire", EREG_ROOT_PROGRAM), "Images");
  const Chaine path = CStaticIcon::ChooseFile(this, Texte(IDS_FILTRE), folder.Get(Chaine()), Texte(IDS_TITRE));
  return !path.IsEmpty() && SetPicture(path);
}

bool EPropEGridMotif::SetPicture(const Chaine& path) {
  EnsureCreated();
  const QImage picture = CImage::LoadBitmapFile(path);
  if (picture.isNull()) return false;
  m_path = path;
  m_picture = picture;
  ShowPicture();
  SetModified();
  return true;
}

void EPropEGridMotif::OnRemovePicture() {
  EnsureCreated();
  m_path = Chaine();
  m_picture = QImage();
  ShowPicture();
  SetModified();
}

QMenu* EPropEGridMotif::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool hasPicture = !m_path.IsEmpty();
  QAction* choose = menu->addAction(TPropEGridMotif("&Choisir une image"));
  choose->setData(int(ID_CHOISIR));
  connect(choose, &QAction::triggered, this, [this] { OnChoosePicture(); });
  QAction* remove = menu->addAction(TPropEGridMotif("&Supprimer l'image"));
  remove->setData(int(ID_SUPPRIMER));
  remove->setEnabled(hasPicture);
  connect(remove, &QAction::triggered, this, [this] { OnRemovePicture(); });
  QAction* info = menu->addAction(TPropEGridMotif("&Informations..."));
  info->setData(int(ID_INFO));
  info->setEnabled(hasPicture);
  connect(info, &QAction::triggered, this, [this] {
    CInfoImage dialog(m_picture, this);
    dialog.exec();
  });
  return menu;
}

void EPropEGridMotif::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = BuildMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void EPropEGridMotif::Write() {
  GLayoutSettings* layout = GetSheet()->GetLayout();
  EGrid* grid = GetSheet()->GetGrid();
  layout->WriteBrush(m_back, m_pattern, m_hatch);
  layout->WriteBitmap(m_path, m_flag);
  GLayoutSettings::ApplyBrush(grid, m_back, m_pattern, m_hatch);
  GLayoutSettings::ApplyBitmap(grid, m_path, m_flag);
}
