#include "management/app/CApparenceDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/qt/QtText.h"
#include "management/app/CApparencesFilters.h"
#include "management/app/CMainFrame.h"
#include "ui/CSkinManager.h"

namespace {

// Captions of the controls.
enum {
  kTheme = 65450,
  kCouleurs,
  kTailles,
  kFiltres,
  kTitre,
};

const THEMEINFO* ItemTheme(const QComboBox& combo, int index) {
  return index < 0 ? nullptr : static_cast<const THEMEINFO*>(combo.itemData(index).value<const void*>());
}

// Adds `name` with `theme` unless the combo holds that exact text already.
void AddName(QComboBox& combo, const Chaine& name, const THEMEINFO* theme) {
  const QString text = ToQString(name);
  if (combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    combo.addItem(text, QVariant::fromValue(static_cast<const void*>(theme)));
}

}  // namespace

CApparenceDlg::CApparenceDlg(QWidget* parent, CMainFrame* frame)
    : GDialog(IDD, parent), m_frame(frame), m_themes(new QComboBox), m_couleurs(new QComboBox), m_tailles(new QComboBox) {
  setWindowTitle(QTexte(kTitre));
  auto* layout = new QGridLayout(this);
  int row = 0;
  for (auto [combo, id, caption] : {std::tuple{m_themes, IDC_THEMES, kTheme}, std::tuple{m_couleurs, IDC_COULEURS, kCouleurs},
                                    std::tuple{m_tailles, IDC_TAILLES, kTailles}}) {
    combo->setObjectName(QString(u"ctl%1"_qs).arg(id));
    layout->addWidget(new QLabel(QTexte(caption)), row, 0);
    layout->addWidget(combo, row++, 1);
  }
  auto* filtres = new QPushButton(QTexte(kFiltres));
  filtres->setObjectName(QString(u"ctl%1"_qs).arg(IDC_FILTRES));
  layout->addWidget(filtres, row, 1, Qt::AlignRight);
  connect(m_themes, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_initialising) OnThemeChanged(true);
  });
  for (QComboBox* combo : {m_couleurs, m_tailles})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      if (!m_initialising) ApplyChoice();
    });
  connect(filtres, &QPushButton::clicked, this, [this] { CApparencesFilters(this).exec(); });
}

CApparenceDlg::~CApparenceDlg() {
  // The combos point into the skins: emptied before they go.
  m_initialising = true;
  for (QComboBox* combo : {m_themes, m_couleurs, m_tailles}) combo->clear();
}

bool CApparenceDlg::OnInitDialog() {
  m_initialising = true;
  m_couleurs->clear();
  m_tailles->clear();
  FillSkinList(*m_themes, m_skins);
  m_themes->setCurrentIndex(-1);
  SelectCurrentSkin();
  m_initialising = false;
  return GDialog::OnInitDialog();
}

void CApparenceDlg::SelectCurrentSkin() {
  const CSkinManager& skins = CSkinManager::Instance();
  for (size_t i = 0; i < m_skins.size(); ++i) {
    if (m_skins[i]->path.CompareNoCase(skins.GetResourcePath()) != 0) continue;
    m_themes->setCurrentIndex(m_themes->findData(static_cast<int>(i)));
    OnThemeChanged(false);
    for (const auto& theme : m_skins[i]->themes) {
      if (theme->iniFile.CompareNoCase(skins.GetIniFileName()) != 0) continue;
      const int couleur = m_couleurs->findText(ToQString(theme->colorScheme), Qt::MatchExactly | Qt::MatchCaseSensitive);
      const int taille = m_tailles->findText(ToQString(theme->size), Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (couleur >= 0) m_couleurs->setCurrentIndex(couleur);
      if (taille >= 0) m_tailles->setCurrentIndex(taille);
    }
    return;
  }
}

void CApparenceDlg::OnThemeChanged(bool apply) {
  const bool initialising = m_initialising;
  m_initialising = true;
  m_couleurs->clear();
  m_tailles->clear();
  const int index = m_themes->currentIndex();
  const int skin = index < 0 ? -1 : m_themes->itemData(index).toInt();
  if (skin >= 0 && skin < static_cast<int>(m_skins.size())) {
    for (const auto& theme : m_skins[skin]->themes) {
      AddName(*m_couleurs, theme->colorScheme, theme.get());
      AddName(*m_tailles, theme->size, theme.get());
    }
    m_couleurs->setCurrentIndex(m_couleurs->count() ? 0 : -1);
    m_tailles->setCurrentIndex(m_tailles->count() ? 0 : -1);
  }
  m_initialising = initialising;
  if (apply && skin >= 0) ApplyChoice();
}

void CApparenceDlg::ApplyChoice() {
  const THEMEINFO* couleur = ItemTheme(*m_couleurs, m_couleurs->currentIndex());
  if (couleur) {
    const QString taille = m_tailles->currentIndex() >= 0 ? m_tailles->currentText() : QString();
    for (const auto& theme : couleur->skin->themes) {
      if (ToQString(theme->colorScheme) != m_couleurs->currentText()) continue;
      if (m_tailles->currentIndex() >= 0 && ToQString(theme->size) != taille) continue;
      CSkinManager::Instance().LoadSkin(couleur->skin->path, theme->iniFile);
      break;
    }
  }
  if (m_frame) m_frame->ApplyTheme();
  update();
}
