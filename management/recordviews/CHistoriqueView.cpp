#include "management/recordviews/CHistoriqueView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "base/ELoc.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DKey.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/COuvrirPiece.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridProperty.h"

namespace {

namespace LHistoriqueView = dict::Ligne;
namespace C = dict::Client;

constexpr const char* kCle = "Historique";
// The article criterion: 16 characters, and its zero.
constexpr int kTailleArticle = 16;

// Writes `length` bytes of `value` as segment `segment` of `range`'s key,
// in the lower bound, the upper bound or both; false when the key has no
// such segment.
enum Bound { kLow = 1, kHigh = 2, kBoth = 3 };
bool Segment(const DKey& key, int segment, sKeyRange& range, const void* value, int length, int bounds = kBoth) {
  if (segment >= key.GetNbSegments()) return false;
  int offset = 0;
  for (int i = 0; i < segment; ++i) offset += key.GetSegment(i).length;
  const int size = key.GetSegment(segment).length;
  if (offset + size > static_cast<int>(sizeof range.low)) return false;
  const int used = std::min(length, size);
  for (auto [bound, bytes, total] : {std::tuple{kLow, range.low, &range.lowLength},
                                     std::tuple{kHigh, range.high, &range.highLength}}) {
    if (!(bounds & bound)) continue;
    std::memset(bytes + offset, 0, size);
    std::memcpy(bytes + offset, value, used);
    *total = offset + used;
  }
  return true;
}

// A kept date as text, "dd/mm/yyyy" whatever the locale; empty for none.
Chaine TexteDate(const EDate& date) {
  Chaine text;
  if (date.IsValid()) text.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
  return text;
}

// The date of such a text; not valid when the text is not one.
EDate DateDuTexte(const Chaine& text) {
  int day = 0, month = 0, year = 0;
  char rest = 0;
  if (std::sscanf(text.GetString(), "%2d/%2d/%4d%c", &day, &month, &year, &rest) != 3) return EDate();
  const EDate date(year, month, day);
  return date.IsValid() ? date : EDate();
}

// The code of the article whose label is exactly `label`; empty when none.
Chaine CodeOfLabel(const Chaine& label) {
  if (label.GetLength() >= dict::Article::Designation.width) return Chaine();
  GDataTable articles(static_cast<int>(dict::Article::kTableId));
  char key[dict::Article::Designation.width] = {};
  std::memcpy(key, label.GetString(), static_cast<size_t>(label.GetLength()));
  if (articles.GetEqual(dict::Article::Key1.number, key, sizeof key) < 0) return Chaine();
  const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
  if (Chaine(reinterpret_cast<const char*>(r + dict::Article::Designation.offset), dict::Article::Designation.width,
             true) != label)
    return Chaine();
  return Chaine(reinterpret_cast<const char*>(r + dict::Article::CodeArt.offset), dict::Article::CodeArt.width, true);
}

}  // namespace

const std::vector<uint8_t>& CHistoriqueView::GetTypes() {
  static const std::vector<uint8_t> types = {TypePiece::kFacture, TypePiece::kBonLivraison, TypePiece::kCommandeClient,
                                             TypePiece::kDevis, TypePiece::kTicketCaisse};
  return types;
}

CHistoriqueView::CHistoriqueView(QWidget* parent)
    : CHistoriqueView(Tiers{IDD, GetTypes(), kDroit, C::Code, C::Nom, C::CodeDevise, {LHistoriqueView::EcartInventaire.id}, false, false, false},
                      parent) {}

CHistoriqueFourn::CHistoriqueFourn(QWidget* parent)
    : CHistoriqueView(Tiers{IDD,
                            {TypePiece::kFactureFournisseur, TypePiece::kBonReception, TypePiece::kCommandeFournisseur},
                            kDroitFourn,
                            dict::Fourn::Code,
                            dict::Fourn::Nom,
                            dict::Fourn::CodeDevise,
                            {LHistoriqueView::EcartInventaire.id},
                            true,
                            true,
                            true},
                      parent) {}

CHistoriqueView::CHistoriqueView(const Tiers& tiers, QWidget* parent)
    : CFichiersView(tiers.idd, parent), m_tiers(tiers), m_data(std::make_unique<CGridData>()) {
  m_type = m_tiers.types.front();
  SetKeyText(m_tiers.code.offset, m_tiers.code.width);
  m_lignes.SetCriteres(&m_piece, &m_devise, &m_filtreArticle);
  auto* layout = new QGridLayout(this);
  const auto numbered = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    return w;
  };
  m_radioDate = static_cast<QRadioButton*>(numbered(new QRadioButton(QStringLiteral("&Date"), this), IDC_DATE));
  m_radioArticle =
      static_cast<QRadioButton*>(numbered(new QRadioButton(QStringLiteral("&Article"), this), IDC_ARTICLE_MODE));
  m_periode = new EComboDefaultDate(IDC_PERIODE, this);
  m_debutEdit = new CDateEdit(IDC_DEBUT, this);
  m_finEdit = new CDateEdit(IDC_FIN, this);
  m_dateLabels[0] = new QLabel(QStringLiteral("&Du :"), this);
  m_dateLabels[1] = new QLabel(QStringLiteral("&Au :"), this);
  static_cast<QLabel*>(m_dateLabels[0])->setBuddy(m_debutEdit);
  static_cast<QLabel*>(m_dateLabels[1])->setBuddy(m_finEdit);
  m_articleCombo = new GEditCombo(IDC_ARTICLE, this);
  m_articleCombo->hide();
  m_devises = static_cast<QComboBox*>(numbered(new QComboBox(this), IDC_DEVISE));
  m_totalBox = static_cast<QCheckBox*>(numbered(new QCheckBox(QStringLiteral("&Total Net HT"), this), IDC_TOTAL_BOX));
  m_totalLabel = static_cast<QLabel*>(numbered(new QLabel(this), IDC_TOTAL));
  m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_ordre = static_cast<QCheckBox*>(numbered(new QCheckBox(QStringLiteral("&Ordre croissant"), this), IDC_ORDRE));
  m_tabs = static_cast<QTabBar*>(numbered(new QTabBar(this), IDC_TYPES));
  m_grid = new CGridCtrl(this, this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_grid->SetContextMenu(0);
  m_grid->AddMenuEntry(ID_PROPRIETES, "&Propriétés");
  m_grid->AddMenuEntry(-1, Chaine());
  m_grid->AddMenuEntry(ID_CONSULTER, "&Consulter la pièce");
  m_grid->SetPopupMenuEnabled(true);

  auto* group = new QLabel(QStringLiteral("Recherche par :"), this);
  layout->addWidget(group, 0, 0);
  layout->addWidget(m_radioDate, 0, 1);
  layout->addWidget(m_radioArticle, 0, 2);
  layout->addWidget(m_periode, 1, 0);
  layout->addWidget(m_dateLabels[0], 1, 1);
  layout->addWidget(m_debutEdit, 1, 2);
  layout->addWidget(m_dateLabels[1], 1, 3);
  layout->addWidget(m_finEdit, 1, 4);
  layout->addWidget(m_articleCombo, 1, 0, 1, 5);
  layout->addWidget(m_devises, 2, 0);
  layout->addWidget(m_totalBox, 2, 1);
  layout->addWidget(m_totalLabel, 2, 2);
  layout->addWidget(m_ordre, 2, 4);
  layout->addWidget(m_tabs, 3, 0, 1, 5);
  layout->addWidget(m_grid, 4, 0, 1, 5);
  layout->setRowStretch(4, 1);

  m_timer.setSingleShot(true);
  m_timer.setInterval(1);
  connect(&m_timer, &QTimer::timeout, this, [this] { ShowTotal(); });
}

CHistoriqueView::~CHistoriqueView() { SaveSettings(); }

void CHistoriqueView::SaveSettings() {
  if (!m_ready) return;
  m_ready = false;
  ERegKey key(kCle);
  key["Affichage Total"].Set(m_showTotal ? 1u : 0u);
  key["DirectionTri"].Set(m_ordre->isChecked() ? 1u : 0u);
  if (m_tiers.periodeGardee) {
    key["Date Début"].Set(TexteDate(m_debut));
    key["Date Fin"].Set(TexteDate(m_fin));
  }
  m_layout.SaveColumns(m_grid);
}

void CHistoriqueView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  m_data->SetData(&m_lignes);
  m_grid->SetDataSource(m_data.get());
  ERegKey key(kCle);
  m_showTotal = key["Affichage Total"].Get(0u) != 0;
  m_totalBox->setChecked(m_showTotal);

  m_grid->SetLayout(&m_layout);
  if (!m_layout.Load(Chaine("v20/") + kCle, m_grid) || m_layout.CreateColumns(m_grid) < 0 || m_data->GetColumnCount() == 0)
    for (uint32_t field : {LHistoriqueView::DatePiece.id, LHistoriqueView::Prefixe.id, LHistoriqueView::NumPiece.id, LHistoriqueView::CodeArticle.id, LHistoriqueView::Designation.id,
                           LHistoriqueView::Quantite.id, LHistoriqueView::PxNetHT.id, LHistoriqueView::MontantHT.id})
      m_data->AddColumn(field, nullptr, 0, 0);
  m_grid->SetUp();
  UpdateTitle();

  EDate today;
  today.Today();
  m_debut = m_fin = today;
  if (m_tiers.periodeGardee) {
    // The period of the last window closed; a date unreadable is today.
    for (auto [name, date] : {std::pair{"Date Début", &m_debut}, std::pair{"Date Fin", &m_fin}}) {
      const EDate read = DateDuTexte(key[name].Get(Chaine()));
      if (read.IsValid()) *date = read;
    }
  }
  m_articleCombo->Init(dict::Article::kTableId, dict::Article::Key0.number, -1, dict::Article::CodeArt.id);
  const QSignalBlocker quietStart(m_debutEdit), quietEnd(m_finEdit);
  m_debutEdit->SetDate(m_debut);
  m_finEdit->SetDate(m_fin);
  m_debutEdit->SetPeriodCombo(m_periode);
  m_finEdit->SetPeriodCombo(m_periode);
  const Chaine cle(kCle);
  m_periode->Init(m_debutEdit, m_finEdit, &m_debut, &m_fin, &cle, 0, 0, 0, 0, false);

  m_radioDate->setChecked(true);
  {
    const QSignalBlocker quiet(m_tabs);
    for (uint8_t type : m_tiers.types)
      m_tabs->setTabData(
          m_tabs->addTab(ToQString(m_tiers.ongletsPluriels ? TypePiece::GetNomPluriel(type) : TypePiece::GetNom(type))),
          type);
  }

  const uint8_t* r = GetBuffer();
  const Chaine devise =
      r ? Chaine(reinterpret_cast<const char*>(r + m_tiers.devise.offset), m_tiers.devise.width, true) : Chaine();
  CDevises::RemplirComboDevises(m_devises, devise.GetString(), true, true);
  char code[CDevises::kTailleCode] = {};
  m_devise = m_devises->currentIndex() > 0 && m_devisesTable.RePosComboSel(m_devises, code) ? Chaine(code) : Chaine();
  if (m_devises->currentIndex() < 0 && m_devises->count() > 0) m_devises->setCurrentIndex(0);
  m_totalBox->setVisible(!m_devise.IsEmpty());
  m_totalLabel->setVisible(false);

  m_ordre->setChecked(key["DirectionTri"].Get(0u) != 0);
  m_ready = true;
  ApplyCriteria(false);
  m_grid->GoToRow(0);
  m_tabs->setCurrentIndex(0);
  m_rowsPresent = m_data->rowCount() > 0;

  connect(m_radioDate, &QRadioButton::clicked, this, [this] { SetMode(kModeDate); });
  connect(m_radioArticle, &QRadioButton::clicked, this, [this] { SetMode(kModeArticle); });
  connect(m_ordre, &QCheckBox::clicked, this, [this] { OnOrder(); });
  connect(m_totalBox, &QCheckBox::clicked, this, [this] { OnTotalBox(); });
  connect(m_devises, &QComboBox::activated, this, [this] { OnControlModified(IDC_DEVISE, 0); });
  connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnControlModified(IDC_TYPES, 0); });
  connect(m_articleCombo, &QLineEdit::textEdited, this, [this] { OnControlModified(IDC_ARTICLE, 0); });
}

void CHistoriqueView::OnUpdate(CFichiersView* sender, long hint) {
  CFichiersView::OnUpdate(sender, hint);
  if (hint && m_ready) ApplyCriteria(false);
  UpdateTitle();
}

void CHistoriqueView::UpdateControls() {
  CFichiersView::UpdateControls();
  UpdateTitle();
}

Chaine CHistoriqueView::CustomerCode() {
  const uint8_t* r = GetBuffer();
  return r ? Chaine(reinterpret_cast<const char*>(r + m_tiers.code.offset), m_tiers.code.width, true) : Chaine();
}

void CHistoriqueView::UpdateTitle() {
  Chaine title = Texte(IDS_TITRE);
  const Chaine code = CustomerCode();
  if (!code.IsEmpty()) {
    title += " : ";
    title += code;
    title += " - ";
    title += Chaine(reinterpret_cast<const char*>(GetBuffer() + m_tiers.nom.offset), m_tiers.nom.width, true);
  }
  setWindowTitle(ToQString(title));
  if (parentWidget()) parentWidget()->setWindowTitle(ToQString(title));
}

void CHistoriqueView::SetPeriod(const EDate& start, const EDate& end) {
  m_debutEdit->SetDate(start);
  m_finEdit->SetDate(end);
  OnControlModified(IDC_DEBUT, 0);
}

intptr_t CHistoriqueView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  if (!m_ready) return CFichiersView::OnControlModified(wParam, lParam);
  switch (wParam) {
    case IDC_DEBUT:
    case IDC_FIN:
      m_debut = m_debutEdit->GetDate();
      m_fin = m_finEdit->GetDate();
      if (m_debut.IsValid() && m_fin.IsValid()) ApplyCriteria(false);
      return 0;
    case IDC_DEVISE: {
      char code[CDevises::kTailleCode] = {};
      m_devise = m_devises->currentIndex() > 0 && m_devisesTable.RePosComboSel(m_devises, code) ? Chaine(code) : Chaine();
      m_totalBox->setVisible(!m_devise.IsEmpty());
      m_totalLabel->setVisible(!m_devise.IsEmpty() && m_showTotal);
      ApplyCriteria(true);
      return 0;
    }
    case IDC_TYPES:
      if (m_tabs->currentIndex() >= 0) m_type = static_cast<uint8_t>(m_tabs->tabData(m_tabs->currentIndex()).toInt());
      ApplyCriteria(false);
      return 0;
    case IDC_ARTICLE: {
      const Chaine typed = FromQString(m_articleCombo->text());
      Chaine code;
      if (!typed.IsEmpty()) {
        const uint8_t* current = m_articleCombo->GetInternalValue();
        const Chaine currentCode =
            current ? Chaine(reinterpret_cast<const char*>(current), LHistoriqueView::CodeArticle.width, true) : Chaine();
        if (!currentCode.IsEmpty() && QString::compare(ToQString(currentCode), ToQString(typed), Qt::CaseInsensitive) == 0)
          code = currentCode;
        else if (!(code = CodeOfLabel(typed)).IsEmpty()) {
          // An article's exact label stands for its code.
        } else
          code = typed.GetLength() > kTailleArticle ? typed.Left(kTailleArticle) : typed;
      }
      m_article = code;
      ApplyCriteria(false);
      return 0;
    }
    default: return CFichiersView::OnControlModified(wParam, lParam);
  }
}

void CHistoriqueView::SetMode(int mode) {
  const bool date = mode == kModeDate;
  m_radioDate->setChecked(date);
  m_radioArticle->setChecked(!date);
  for (QWidget* w : {static_cast<QWidget*>(m_periode), static_cast<QWidget*>(m_debutEdit),
                     static_cast<QWidget*>(m_finEdit), m_dateLabels[0], m_dateLabels[1]})
    w->setVisible(date);
  m_articleCombo->setVisible(!date);
  m_mode = mode;
  ApplyCriteria(true);
}

void CHistoriqueView::OnOrder() { ApplyCriteria(true); }

void CHistoriqueView::OnTotalBox() {
  m_showTotal = !m_showTotal;
  m_totalBox->setChecked(m_showTotal);
  m_totalLabel->setVisible(m_showTotal && !m_devise.IsEmpty());
  if (m_showTotal) StartTotal();
}

void CHistoriqueView::ApplyCriteria(bool force) {
  const Chaine client = CustomerCode();
  const bool same = m_last.valid && m_last.type == m_type &&
                    QString::compare(ToQString(m_last.article), ToQString(m_article), Qt::CaseInsensitive) == 0 &&
                    m_last.debut == m_debut && m_last.fin == m_fin && m_last.client == client;
  if (!force && same) return;
  m_last = {m_type, m_article, client, m_debut, m_fin, true};
  BuildKeyRange();
  if (m_showTotal) StartTotal();
  ++m_reads;
  m_data->Refresh(-1, true);
  if (m_data->rowCount() > 0) m_grid->GoToRow(0);
  m_rowsPresent = m_data->rowCount() > 0;
}

bool CHistoriqueView::MakeKeyRange(sKeyRange& range) {
  range = sKeyRange();
  range.key = m_mode;
  const DKey* key = m_lignes.GetKeyDesc(m_mode);
  if (!key) return false;
  const Chaine client = CustomerCode();
  char code[LHistoriqueView::CodeTiers.width] = {};
  std::memcpy(code, client.GetString(), std::min<size_t>(client.GetLength(), sizeof code - 1));
  if (m_mode == kModeDate) {
    // The customer, the type, then the period.
    Segment(*key, 0, range, code, sizeof code);
    Segment(*key, 1, range, &m_type, 1);
    Segment(*key, 2, range, &m_debut.GetSDate(), sizeof(sDate), kLow);
    Segment(*key, 2, range, &m_fin.GetSDate(), sizeof(sDate), kHigh);
    return true;
  }
  // The type, article lines, the customer; the currency and then the
  // article only with a currency chosen.
  const uint8_t kind = CLigne::kLigneArticle;
  Segment(*key, 0, range, &m_type, 1);
  Segment(*key, 1, range, &kind, 1);
  if (client.IsEmpty()) return true;
  Segment(*key, 2, range, code, sizeof code);
  if (m_devise.IsEmpty()) return true;
  char devise[LHistoriqueView::CodeDevise.width] = {};
  std::memcpy(devise, m_devise.GetString(), std::min<size_t>(m_devise.GetLength(), sizeof devise - 1));
  Segment(*key, 3, range, devise, sizeof devise);
  if (!m_article.IsEmpty()) Segment(*key, 4, range, m_article.GetString(), m_article.GetLength());
  return true;
}

void CHistoriqueView::BuildKeyRange() {
  // Without a currency the range stops at the party: the article prefix is
  // then the lines' filter.
  m_filtreArticle =
      m_tiers.articleToutesDevises && m_mode == kModeArticle && m_devise.IsEmpty() ? m_article : Chaine();
  sKeyRange range;
  if (MakeKeyRange(range))
    m_lignes.SetKeyRange(&range);
  else
    m_lignes.SetKeyRange(m_lignes.CurKey(), nullptr, 0, nullptr, 0);
  m_lignes.SetOrder(m_ordre->isChecked());
}

void CHistoriqueView::StartTotal() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  m_totalLabel->hide();
  m_timer.start();
  ComputeTotal();
  QGuiApplication::restoreOverrideCursor();
}

void CHistoriqueView::ComputeTotal() {
  m_total = 0;
  m_totalReady = false;
  if (m_devise.IsEmpty()) {
    m_totalBox->hide();
    m_totalReady = true;
    return;
  }
  m_totalBox->show();
  // A table of its own over the list's range and filter.
  CLigneHisto lignes;
  CPiece piece;
  lignes.SetCriteres(&piece, &m_devise, &m_filtreArticle);
  sKeyRange range;
  if (MakeKeyRange(range)) {
    lignes.SetKeyRange(&range);
    for (long position = lignes.GetFirst(); position >= 0; position = lignes.GetNext())
      m_total += RecordGet<double>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kMontantHTNet);
  }
  m_totalReady = true;
}

void CHistoriqueView::ShowTotal() {
  if (!m_totalReady) return;
  m_totalLabel->setText(ToQString(ELoc::FormatNumber(m_total, EAppServices::CurrentDecimals().amounts, false)));
  m_totalLabel->setVisible(m_showTotal && !m_devise.IsEmpty());
  m_totalLabel->update();
}

bool CHistoriqueView::OpenDocument() {
  if (!EWistral::HasRight(m_tiers.droit)) {
    ShowError(kMsgDroit);
    return false;
  }
  if (m_data->rowCount() == 0) return false;
  m_grid->GetSelectedRows();
  const long position = !m_grid->m_SelectedPositions.empty() ? m_grid->m_SelectedPositions.front()
                                                               : m_data->GetRowPosition(m_grid->currentIndex().row());
  if (position < 0 || m_lignes.RePos(position, true) != position) return false;
  const auto* r = static_cast<const uint8_t*>(m_lignes.GetBuffer());
  return COuvrirPiece::Ouvrir(r[CLigne::kTypePiece],
                             Chaine(reinterpret_cast<const char*>(r + CLigne::kPrefixe), CLigne::kTaillePrefixe, true),
                             RecordGet<int32_t>(r, CLigne::kNumPiece), false);
}

bool CHistoriqueView::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_MODIFIER:
    case ID_CONSULTER: return m_grid->selectionModel() && m_grid->selectionModel()->hasSelection();
    case ID_PROPRIETES:
    case ID_COCHE: return true;
    default: return false;
  }
}

void CHistoriqueView::OnGridCommand(int command) {
  switch (command) {
    case ID_MODIFIER:
    case ID_CONSULTER: OpenDocument(); break;
    case ID_PROPRIETES: {
      m_layout.SaveColumns(m_grid);
      // The inventory gap means nothing on a document line.
      CGridProperty sheet(&m_layout, m_grid, true, this);
      sheet.SetExcludedFields(&m_tiers.exclus);
      sheet.exec();
      break;
    }
    default: break;
  }
}
