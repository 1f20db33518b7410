#include "ui/grid/EGridPropSheet.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "ui/grid/EPropEGridMotif.h"
#include "ui/grid/EPropFields.h"
#include "ui/layout/GLayoutStyle.h"

namespace {

QString TGridPropSheet(const char* text) { return ToQString(Chaine(text)); }

void Name(QWidget* widget, int id) { widget->setObjectName(QStringLiteral("ctl%1").arg(id)); }

bool ColourDialog(QWidget* parent, uint32_t& colour) {
  const QColor chosen = QColorDialog::getColor(GridColor(colour), parent);
  if (!chosen.isValid()) return false;
  colour = GridColorRef(chosen);
  return true;
}

bool FontDialog(QWidget* parent, ELogFont& font, uint32_t&) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, GridFont(font), parent);
  if (!ok) return false;
  font = GridLogFont(chosen);
  return true;
}

EGridPropSheet::ColourChooser& Colours() {
  static EGridPropSheet::ColourChooser chooser = ColourDialog;
  return chooser;
}

EGridPropSheet::FontChooser& Fonts() {
  static EGridPropSheet::FontChooser chooser = FontDialog;
  return chooser;
}

// The string numbers of the parts' labels, in kind order.
constexpr unsigned kPartLabels[GLayoutSettings::kindCount] = {4741, 4742, 4743, 4744, 4745};

}  // namespace

// --- pages -------------------------------------------------------------------

EGridPropPage::EGridPropPage(EGridPropSheet* sheet, unsigned templateId)
    : QWidget(nullptr), m_sheet(sheet), m_templateId(templateId) {}

void EGridPropPage::EnsureCreated() {
  if (m_created) return;
  m_created = true;
  OnCreate();
}

void EGridPropPage::SetModified() { m_sheet->SetModified(true); }

void EGridPropPage::showEvent(QShowEvent* event) {
  EnsureCreated();
  QWidget::showEvent(event);
}

// --- "Styles" -------------------------------------------------------------------

EPropColorsFonts::EPropColorsFonts(EGridPropSheet* sheet) : EGridPropPage(sheet, IDD) {
  setWindowTitle(TGridPropSheet("Styles"));
}

void EPropColorsFonts::OnCreate() {
  GLayoutSettings* layout = GetSheet()->GetLayout();
  EGrid* grid = GetSheet()->GetGrid();
  // The parts as stored, else as the grid shows them now.
  static const struct {
    int zone, number;
  } kParts[GLayoutSettings::kindCount] = {{EGrid::zoneHeader, EGrid::styleTitles},
                                          {EGrid::zoneLines, EGrid::styleTitles},
                                          {EGrid::zoneLines, EGrid::styleLineOdd},
                                          {EGrid::zoneLines, EGrid::styleLineEven},
                                          {EGrid::zoneLines, EGrid::styleCurrentLine}};
  for (int kind = 0; kind < GLayoutSettings::kindCount; ++kind) {
    if (layout->ReadStyle(kind, m_styles[kind])) continue;
    GridStyleDef style = GLayoutSettings::DefaultStyle(kind);
    if (const EStyle* shown = grid->GetStyle(kParts[kind].zone, kParts[kind].number)) {
      if (shown->HasBackColor()) style.backColor = GridColorRef(shown->GetBackColor());
      if (shown->HasTextColor()) style.textColor = GridColorRef(shown->GetTextColor());
      if (shown->HasFont()) style.font = GridLogFont(*shown->GetFont());
      style.bordersStyle = shown->GetBordersStyle();
      style.bordersColor = shown->GetBordersColors();
    }
    m_styles[kind] = style;
  }
  m_list = new QListWidget(this);
  Name(m_list, IDC_LIST);
  for (const unsigned label : kPartLabels) m_list->addItem(QTexte(label));
  m_border = new QComboBox(this);
  Name(m_border, IDC_BORDER);
  m_border->addItems({TGridPropSheet("Normale"), TGridPropSheet("Style Bouton")});
  auto* font = new QPushButton(TGridPropSheet("&Police de caractères..."), this);
  Name(font, IDC_FONT);
  auto* text = new QPushButton(TGridPropSheet("Couleur du &texte..."), this);
  Name(text, IDC_TEXT);
  auto* back = new QPushButton(TGridPropSheet("Couleur de f&ond..."), this);
  Name(back, IDC_BACK);
  m_borderColour = new QPushButton(TGridPropSheet("Couleur de la bord&ure..."), this);
  Name(m_borderColour, IDC_BORDER_COLOR);
  auto* defaults = new QPushButton(TGridPropSheet("Appliquer les paramètres par &défaut"), this);
  Name(defaults, IDC_DEFAULTS);
  m_sample = new QLabel(TGridPropSheet("Portez ce vieux whisky au juge blond qui fume..."), this);
  Name(m_sample, IDC_SAMPLE);
  m_sample->setAutoFillBackground(true);
  m_sample->setMinimumHeight(40);

  auto* buttons = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{m_border, font, text, back, m_borderColour, defaults})
    buttons->addWidget(w);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(m_list);
  top->addLayout(buttons);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(m_sample);

  connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(m_border, &QComboBox::activated, this, [this](int index) { OnBorderStyle(index); });
  connect(font, &QPushButton::clicked, this, [this] { OnFont(); });
  connect(text, &QPushButton::clicked, this, [this] { OnColour(IDC_TEXT); });
  connect(back, &QPushButton::clicked, this, [this] { OnColour(IDC_BACK); });
  connect(m_borderColour, &QPushButton::clicked, this, [this] { OnColour(IDC_BORDER_COLOR); });
  connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
  m_list->setCurrentRow(0);
  ShowSelected();
}

int EPropColorsFonts::GetSelected() const { return m_list ? m_list->currentRow() : -1; }

void EPropColorsFonts::Select(int kind) {
  EnsureCreated();
  m_list->setCurrentRow(kind);
}

void EPropColorsFonts::ShowSelected() {
  const int kind = GetSelected();
  if (kind < 0 || kind >= GLayoutSettings::kindCount) return;
  const GridStyleDef& style = m_styles[kind];
  QPalette palette = m_sample->palette();
  palette.setColor(QPalette::Window, GridColor(style.backColor));
  palette.setColor(QPalette::WindowText, GridColor(style.textColor));
  m_sample->setPalette(palette);
  m_sample->setFont(GridFont(style.font));
  // Borders belong to the two title parts only.
  const bool titles = kind == GLayoutSettings::kindHeader || kind == GLayoutSettings::kindSelector;
  m_border->setEnabled(titles);
  m_borderColour->setEnabled(titles);
  if (titles) {
    m_border->setCurrentIndex(style.bordersStyle == kBorderButton ? 1 : 0);
    m_borderColour->setEnabled(style.bordersStyle == kBorderButton);
  }
}

void EPropColorsFonts::OnFont() {
  const int kind = GetSelected();
  if (kind < 0) return;
  ELogFont font = m_styles[kind].font;
  // The font dialog offers no colour of its own: the text keeps its colour
  // unless the chooser gives another.
  uint32_t colour = m_styles[kind].textColor;
  if (!EGridPropSheet::ChooseFont(this, font, colour)) return;
  m_styles[kind].font = font;
  m_styles[kind].textColor = colour;
  ShowSelected();
  SetModified();
}

void EPropColorsFonts::OnColour(int which) {
  const int kind = GetSelected();
  if (kind < 0) return;
  GridStyleDef& style = m_styles[kind];
  uint32_t& target = which == IDC_TEXT ? style.textColor : which == IDC_BACK ? style.backColor : style.bordersColor;
  uint32_t colour = target;
  if (!EGridPropSheet::ChooseColour(this, colour)) return;
  target = colour;
  ShowSelected();
  SetModified();
}

void EPropColorsFonts::OnBorderStyle(int comboIndex) {
  const int kind = GetSelected();
  if (kind < 0 || comboIndex < 0) return;
  m_styles[kind].bordersStyle = comboIndex == 1 ? kBorderButton : kBorderNormal;
  m_borderColour->setEnabled(comboIndex == 1);
  SetModified();
}

void EPropColorsFonts::OnDefaults() {
  SetModified();
  for (int kind = 0; kind < GLayoutSettings::kindCount; ++kind) m_styles[kind] = GLayoutSettings::DefaultStyle(kind);
  EGrid* grid = GetSheet()->GetGrid();
  grid->SetHeightLines(EGrid::kDefaultLineHeight);
  grid->SetLengthTitle(EGrid::titleHeader, EGrid::kDefaultTitleLength);
  grid->SetLengthTitle(EGrid::titleSelector, EGrid::kDefaultTitleLength);
  if (EPropEGridMotif* patterns = GetSheet()->GetPatternsPage()) patterns->SetDefaults();
  ShowSelected();
}

void EPropColorsFonts::Write() {
  GLayoutSettings* layout = GetSheet()->GetLayout();
  for (int kind = 0; kind < GLayoutSettings::kindCount; ++kind) {
    layout->WriteStyle(kind, m_styles[kind]);
    GLayoutSettings::ApplyStyle(GetSheet()->GetGrid(), kind, m_styles[kind]);
  }
}

// --- the sheet -------------------------------------------------------------------

void EGridPropSheet::SetColourChooser(ColourChooser chooser) {
  Colours() = chooser ? std::move(chooser) : ColourChooser(ColourDialog);
}
void EGridPropSheet::SetFontChooser(FontChooser chooser) {
  Fonts() = chooser ? std::move(chooser) : FontChooser(FontDialog);
}
bool EGridPropSheet::ChooseColour(QWidget* parent, uint32_t& colour) { return Colours()(parent, colour); }
bool EGridPropSheet::ChooseFont(QWidget* parent, ELogFont& font, uint32_t& colour) {
  return Fonts()(parent, font, colour);
}

EGridPropSheet::EGridPropSheet(GLayoutSettings* layout, EGrid* grid, QWidget* parent)
    : QDialog(parent), m_layout(layout), m_grid(grid), m_tabs(new QTabWidget(this)) {
  setWindowTitle(QTexte(IDS_TITLE));
  if (grid->GetData()) m_fieldsPage = new EPropFields(this);
  m_stylesPage = new EPropColorsFonts(this);
  m_patternsPage = new EPropEGridMotif(this);
  for (EGridPropPage* page : std::initializer_list<EGridPropPage*>{m_fieldsPage, m_stylesPage, m_patternsPage}) {
    if (page) m_tabs->addTab(page, page->windowTitle());
  }
  m_patternsPage->TakeGridBackground();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(TGridPropSheet("Annuler"));
  m_apply = buttons->button(QDialogButtonBox::Apply);
  m_apply->setText(TGridPropSheet("&Appliquer"));
  Name(m_apply, IDC_APPLY);
  m_apply->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &EGridPropSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EGridPropSheet::reject);
  connect(m_apply, &QPushButton::clicked, this, &EGridPropSheet::Apply);
  auto* box = new QVBoxLayout(this);
  box->addWidget(m_tabs);
  box->addWidget(buttons);
  // Each page is made when first shown, once the owner gave the lists.
  m_pushed = TakeHeights();
}

EGridPropSheet::~EGridPropSheet() = default;

EGridPropSheet::Heights EGridPropSheet::TakeHeights() const {
  return {m_grid->GetHeightLines(), m_grid->GetLengthTitle(EGrid::titleHeader),
          m_grid->GetLengthTitle(EGrid::titleSelector)};
}

bool EGridPropSheet::IsApplyEnabled() const { return m_apply->isEnabled(); }

void EGridPropSheet::SetModified(bool modified) { m_apply->setEnabled(modified); }

void EGridPropSheet::Apply() {
  if (!IsApplyEnabled()) return;
  if (m_stylesPage->IsCreated()) m_stylesPage->Write();
  if (m_patternsPage->IsCreated()) m_patternsPage->Write();
  // The columns last: they are rebuilt from the layout as now written.
  if (m_fieldsPage && m_fieldsPage->IsCreated()) m_fieldsPage->Write();
  if (m_grid->GetData()) m_grid->Reset(7, -1);
  m_grid->Redraw();
  m_pushed = TakeHeights();
  SetModified(false);
}

void EGridPropSheet::accept() {
  Apply();
  QDialog::accept();
}

void EGridPropSheet::done(int result) {
  // The grid as it stood at the last apply.
  m_grid->SetHeightLines(m_pushed.lines);
  m_grid->SetLengthTitle(EGrid::titleHeader, m_pushed.header);
  m_grid->SetLengthTitle(EGrid::titleSelector, m_pushed.selector);
  QDialog::done(result);
}
