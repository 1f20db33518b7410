#include "management/app/CApparencesFilters.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "framework/qt/QtText.h"
#include "ui/CSkinManager.h"

namespace {

// Captions of the controls.
enum {
  kColorize = 61244,
  kHue,
  kSaturation,
  kLuminosity,
  kShift,
  kRed,
  kGreen,
  kBlue,
};

QString Name(int id) { return QString(u"ctl%1"_qs).arg(id); }

}  // namespace

CApparencesFilters::CApparencesFilters(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(QTexte(IDD));
  auto* layout = new QGridLayout(this);
  int row = 0;
  const auto addCheck = [&](int id, unsigned caption) {
    auto* check = new QCheckBox(QTexte(caption));
    check->setObjectName(Name(id));
    connect(check, &QCheckBox::clicked, this, [this] {
      if (!m_initialising) ApplyFilters();
    });
    layout->addWidget(check, row++, 0, 1, 2);
  };
  const auto addSlider = [&](int id, unsigned caption, int low, int high) {
    layout->addWidget(new QLabel(QTexte(caption)), row, 0);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(Name(id));
    slider->setRange(low, high);
    connect(slider, &QSlider::valueChanged, this, [this, id] {
      if (!m_initialising) OnSliderMoved(id);
    });
    layout->addWidget(slider, row++, 1);
  };
  addCheck(IDC_COLORIZE, kColorize);
  addSlider(IDC_HUE, kHue, 0, 255);
  addSlider(IDC_SATURATION, kSaturation, 0, 255);
  addSlider(IDC_LUMINOSITY, kLuminosity, 0, 100);
  addCheck(IDC_SHIFT, kShift);
  addSlider(IDC_RED, kRed, -100, 100);
  addSlider(IDC_GREEN, kGreen, -100, 100);
  addSlider(IDC_BLUE, kBlue, -100, 100);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"ctl2"_qs);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, row, 0, 1, 2);
}

bool CApparencesFilters::OnInitDialog() {
  m_bColorize = CSkinManager::Instance().IsColorFilterExists();
  m_initialising = true;
  GDialog::OnInitDialog();
  m_initialising = false;
  return true;
}

void CApparencesFilters::DoDataExchange(EDataExchange& dx) {
  DDX_Check(dx, IDC_COLORIZE, m_bColorize);
  DDX_Slider(dx, IDC_HUE, m_nHue);
  DDX_Slider(dx, IDC_SATURATION, m_nSaturation);
  DDX_Slider(dx, IDC_LUMINOSITY, m_nLuminosity);
  DDX_Check(dx, IDC_SHIFT, m_bShift);
  DDX_Slider(dx, IDC_RED, m_nRed);
  DDX_Slider(dx, IDC_GREEN, m_nGreen);
  DDX_Slider(dx, IDC_BLUE, m_nBlue);
}

void CApparencesFilters::ApplyFilters() {
  UpdateData(true);
  CSkinManager& skins = CSkinManager::Instance();
  skins.RemoveColorFilters();
  if (m_bColorize) skins.AddColorFilter(CColorFilter::MakeColorize(m_nHue, m_nSaturation, m_nLuminosity / 100.0));
  if (m_bShift) skins.AddColorFilter(CColorFilter::MakeShiftRGB(m_nRed, m_nGreen, m_nBlue));
  skins.RedrawAllControls();
}

void CApparencesFilters::OnSliderMoved(int id) {
  UpdateData(true);
  if (id == IDC_HUE || id == IDC_SATURATION || id == IDC_LUMINOSITY)
    m_bColorize = true;
  else
    m_bShift = true;
  m_initialising = true;
  UpdateData(false);
  m_initialising = false;
  ApplyFilters();
}
