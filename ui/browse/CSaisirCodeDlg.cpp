#include "ui/browse/CSaisirCodeDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "data/TextHelpers.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/BrowseText.h"

namespace {

using namespace browse_tables;

std::unique_ptr<GDataTable> TableSaisirCode(uint32_t table) {
  const GTableClasses::Maker make = GTableClasses::Find(table);
  return make ? make() : std::make_unique<GDataTable>(static_cast<int>(table));
}

// The wait cursor while the copy is written.
struct CurseurAttenteSaisirCode {
  CurseurAttenteSaisirCode() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CurseurAttenteSaisirCode() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

uint32_t CSaisirCodeDlg::CodeField(uint32_t tableId) {
  switch (tableId) {
    case kArticles: return 1121;
    case kClients: return 1196;
    case kFamilles: return 1384;
    case kFourn: return 1433;
    case kRemises: return 2109;
    case kRepresentants: return 2123;
    case kFamCli: return 4771;
    case kPromos: return 15029;
    case kGrilles: return 16660;
    case kArtMaster: return 19750;
    case kArbres: return 21613;
    case kAbtDesc: return 27041;
    default: return 0;
  }
}

CSaisirCodeDlg::CSaisirCodeDlg(unsigned templateId, uint32_t tableId, const uint8_t* source, QWidget* parent)
    : GDialog(templateId, parent), m_tableId(tableId) {
  std::unique_ptr<GDataTable> table = TableSaisirCode(tableId);
  const int taille = std::max(table->GetSizeBuffer(), 0);
  if (source) m_source.assign(source, source + taille);
  const DVariable* code =
      table->GetRubric() ? table->GetRubric()->FindVariable(CodeField(tableId)) : nullptr;
  if (code) m_champ = FieldDesc(*code);
  if (!m_source.empty() && m_champ.width > 0) m_codeSource = ReadFieldText(m_champ, m_source.data());

  m_layout = new QVBoxLayout(this);
  m_groupe = new QGroupBox(ToQString(Text(IDS_GROUPE)), this);
  m_groupe->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GROUPE)));
  auto* dansGroupe = new QVBoxLayout(m_groupe);
  m_edit = new QLineEdit(m_groupe);
  m_edit->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_CODE)));
  // The field's width, its terminating zero aside.
  if (m_champ.width > 1) m_edit->setMaxLength(m_champ.width - 1);
  dansGroupe->addWidget(m_edit);
  m_layout->addWidget(m_groupe);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setText(QStringLiteral("OK"));
  m_ok->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_layout->addWidget(buttons);
  // Codes are typed in capitals; OK while the edit holds something.
  connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text == text.toUpper()) return;
    const int curseur = m_edit->cursorPosition();
    m_edit->setText(text.toUpper());
    m_edit->setCursorPosition(curseur);
  });
  connect(m_edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
  m_ok->setEnabled(false);
  // "%s %s": the caption, a blank, the source's code.
  setWindowTitle(ToQString(Text(IDS_TITRE)).trimmed() + u' ' + ToQString(m_codeSource));
}

CSaisirCodeDlg::~CSaisirCodeDlg() = default;

bool CSaisirCodeDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_edit->setFocus();
  return true;
}

void CSaisirCodeDlg::Refuser(unsigned id, const Chaine& detail) {
  Chaine texte = Text(id);
  if (!detail.IsEmpty()) {
    Chaine format = texte;
    texte.Format(format.GetString(), detail.GetString());
  }
  EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  m_edit->setFocus();
}

void CSaisirCodeDlg::OnOK() {
  if (!AvantEcriture() || !UpdateData(true)) return;
  Chaine code = FromQString(m_edit->text().toUpper());
  NormalizeBlanks(code);
  if (code.IsEmpty() || m_champ.width <= 0 || m_source.empty()) return;
  // The code as the field keeps it, and the key it is found by.
  std::vector<uint8_t> record(m_source.size(), 0);
  WriteFieldText(m_champ, record.data(), code);
  code = ReadFieldText(m_champ, record.data());
  std::unique_ptr<GDataTable> table = TableSaisirCode(m_tableId);
  if (table->GetEqual(0, record.data() + m_champ.offset, m_champ.width) >= 0) {
    Refuser(IDS_CODE_EXISTE);
    return;
  }
  if (!Ecrire(code)) return;
  m_code = code;
  QDialog::accept();
}

bool CSaisirCodeDlg::Ecrire(const Chaine& code) {
  if (m_tableId == kArticles) return EcrireArticle(code);
  CurseurAttenteSaisirCode attente;
  std::unique_ptr<GDataTable> copie = TableSaisirCode(m_tableId);
  copie->ReceiveBuffer(m_source.data());
  WriteFieldText(m_champ, copie->GetBuffer(), code);
  m_position = copie->Insert();
  if (m_position >= 0) return true;
  Refuser(IDS_COPIE_ECHOUEE);
  return false;
}

bool CSaisirCodeDlg::EcrireArticle(const Chaine& code) {
  CurseurAttenteSaisirCode attente;
  CArticle articles;
  // The article, what hangs on it and its initial stock in each depot go
  // in together.
  if (!articles.StartTransaction()) {
    Refuser(IDS_COPIE_ECHOUEE);
    return false;
  }
  const long position = articles.Dupliquer(this, m_codeSource, code, Chaine(), 0, EDate(), true);
  bool ok = position >= 0;
  int depotEnEchec = 0;
  if (ok && m_qtesDepots) {
    const auto* nouvel = static_cast<const uint8_t*>(articles.GetBuffer());
    const std::vector<uint8_t> fiche(nouvel, nouvel + articles.GetSizeBuffer());
    CLigne lignes;
    ok = lignes.CreerEntreesStockInitialDepots(fiche.data(), *m_qtesDepots, nullptr, &depotEnEchec);
  }
  if (ok) ok = articles.CloseTransaction();
  if (!ok) {
    articles.AbortTransaction();
    if (depotEnEchec > 0)
      Refuser(IDS_STOCK_DEPOT, CDepot::GetCacheNom(depotEnEchec));
    else
      Refuser(IDS_COPIE_ECHOUEE);
    return false;
  }
  m_position = position;
  return true;
}
