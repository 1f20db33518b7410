#include "management/recordviews/CCouponSuppView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CCouponSupp.h"
#include "data/EAppServices.h"
#include "dict/CouponSupp.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCouponFiche.h"

namespace {
namespace C = dict::CouponSupp;
constexpr unsigned kNoRight = 5805;

QDate ToQDate(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}

// CR LF as the record keeps it, LF as the edit shows it.
QString ToEdit(const Chaine& text) {
  QString shown = ToQString(text);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

Chaine FromEdit(const QString& text) {
  QString stored = text;
  stored.remove(QLatin1Char('\r'));
  stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQString(stored);
}
}  // namespace

CCouponSuppView::CCouponSuppView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(C::CodeCoupon.offset, C::CodeCoupon.width);
  auto* grid = new QGridLayout(this);
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(C::CodeCoupon));
  m_code->setMaxLength(C::CodeCoupon.width - 1);
  auto* libelle = new EEdit(IDC_LIBELLE, this);
  libelle->Bind(FieldDesc(C::Libelle));
  libelle->setMaxLength(C::Libelle.width - 1);
  grid->addWidget(new QLabel(ToQString("&Code"), this), 0, 0);
  grid->addWidget(m_code, 0, 1);
  grid->addWidget(new QLabel(ToQString("&Libellé"), this), 1, 0);
  grid->addWidget(libelle, 1, 1, 1, 3);
  m_debut = new QDateEdit(this);
  m_debut->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEBUT));
  m_fin = new QDateEdit(this);
  m_fin->setObjectName(QStringLiteral("ctl%1").arg(IDC_FIN));
  grid->addWidget(new QLabel(ToQString("Date de début"), this), 2, 0);
  grid->addWidget(m_debut, 2, 1);
  grid->addWidget(new QLabel(ToQString("Date de fin"), this), 2, 2);
  grid->addWidget(m_fin, 2, 3);
  for (QDateEdit* edit : {m_debut, m_fin}) {
    edit->setCalendarPopup(true);
    const int offset = edit == m_debut ? C::DateDebut.offset : C::DateFin.offset;
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, offset](const QDate& date) {
      SetModified(true);
      if (IsModified() && date.isValid()) {
        const EDate value(date.year(), date.month(), date.day());
        std::memcpy(GetBuffer() + offset, &value, sizeof value);
        return;
      }
      EDate stored;
      std::memcpy(&stored, GetBuffer() + offset, sizeof stored);
      const QSignalBlocker blocker(edit);
      edit->setDate(ToQDate(stored));
    });
  }
  m_tous = new QCheckBox(ToQString("Appliquer à tous les tickets"), this);
  m_tous->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOUS));
  grid->addWidget(m_tous, 3, 0, 1, 4);
  connect(m_tous, &QCheckBox::toggled, this, [this](bool on) {
    SetModified(true);
    if (IsModified()) {
      GetBuffer()[C::TousTickets.offset] = on ? 1 : 0;
      return;
    }
    const QSignalBlocker blocker(m_tous);
    m_tous->setChecked(!on);
  });
  auto* format = new QGroupBox(ToQString("Format (nombre caractères par ligne)"), this);
  auto* formatLayout = new QHBoxLayout(format);
  const char* noms[4] = {"Libre", "30 car.", "40 car.", "48 car."};
  const int ids[4] = {IDC_LIBRE, IDC_30, IDC_40, IDC_48};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    m_largeurs[i] = new QRadioButton(ToQString(noms[i]), format);
    m_largeurs[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    group->addButton(m_largeurs[i], i);
    formatLayout->addWidget(m_largeurs[i]);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int index) { ChoisirLargeur(index); });
  grid->addWidget(format, 4, 0, 1, 4);
  auto* coupons = new QGroupBox(ToQString("Coupons"), this);
  auto* textes = new QVBoxLayout(coupons);
  const int textIds[2] = {IDC_TEXTE1, IDC_TEXTE2};
  for (int i = 0; i < 2; ++i) {
    m_textes[i] = new QPlainTextEdit(coupons);
    m_textes[i]->setObjectName(QStringLiteral("ctl%1").arg(textIds[i]));
    m_textes[i]->setLineWrapMode(QPlainTextEdit::NoWrap);
    textes->addWidget(m_textes[i]);
    connect(m_textes[i], &QPlainTextEdit::textChanged, this, [this, i] {
      SetModified(true);
      if (!IsModified()) {
        ShowTexte(i);
        return;
      }
      PrendreTexte(i, m_textes[i]->toPlainText());
    });
  }
  grid->addWidget(coupons, 5, 0, 1, 4);
  grid->setRowStretch(5, 1);
}

int CCouponSuppView::Offset(int i) const { return i == 0 ? C::Texte1.offset : C::Texte2.offset; }

void CCouponSuppView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_code->setFocus();
}

void CCouponSuppView::UpdateControls() {
  CFichiersView::UpdateControls();
  const uint8_t* record = GetBuffer();
  m_code->setReadOnly(GetPosition() != -1);
  EDate debut, fin;
  std::memcpy(&debut, record + C::DateDebut.offset, sizeof debut);
  std::memcpy(&fin, record + C::DateFin.offset, sizeof fin);
  for (auto [edit, date] : {std::pair{m_debut, debut}, std::pair{m_fin, fin}}) {
    const QSignalBlocker blocker(edit);
    edit->setDate(ToQDate(date));
  }
  {
    const QSignalBlocker blocker(m_tous);
    m_tous->setChecked(record[C::TousTickets.offset] != 0);
  }
  int index = 0;
  for (int i = 0; i < 4; ++i)
    if (record[C::NbCarLigne.offset] == kLargeurs[i]) index = i;
  m_largeurs[index]->setChecked(true);
  ShowTexte(0);
  ShowTexte(1);
}

void CCouponSuppView::ShowTexte(int i) {
  const QSignalBlocker blocker(m_textes[i]);
  m_textes[i]->setPlainText(
      ToEdit(Chaine(reinterpret_cast<const char*>(GetBuffer() + Offset(i)), C::Texte1.width, true)));
}

bool CCouponSuppView::PrendreTexte(int i, const QString& typed) {
  Chaine text = FromEdit(typed);
  bool carried = false;
  const bool wrapped = CCouponFiche::Couper(text, GetBuffer()[C::NbCarLigne.offset], &carried);
  if (text.GetLength() > CCouponFiche::kTexteMax) {
    ShowError(CCouponFiche::kTexteTropLong);
    ShowTexte(i);
    return false;
  }
  RecordPutText(GetBuffer(), Offset(i), C::Texte1.width, text.GetString());
  if (wrapped) {
    const int position = m_textes[i]->textCursor().position();
    ShowTexte(i);
    QTextCursor cursor = m_textes[i]->textCursor();
    const int length = static_cast<int>(m_textes[i]->toPlainText().size());
    // Past the line break the wrap put before the caret.
    cursor.setPosition(std::min(length, carried && length >= position + 2 ? position + 1 : position));
    m_textes[i]->setTextCursor(cursor);
    m_textes[i]->ensureCursorVisible();
  }
  return true;
}

void CCouponSuppView::ChoisirLargeur(int index) {
  if (index < 0 || index >= 4) return;
  SetModified(true);
  if (!IsModified()) {
    UpdateControls();
    return;
  }
  GetBuffer()[C::NbCarLigne.offset] = static_cast<uint8_t>(kLargeurs[index]);
  m_largeurs[index]->setChecked(true);
  if (kLargeurs[index] == 0) return;
  for (int i = 0; i < 2; ++i) PrendreTexte(i, m_textes[i]->toPlainText());
}

bool CCouponSuppView::CanModify() {
  if (EWistral::HasRight(kRightCoupons)) return true;
  ShowError(kNoRight);
  return false;
}

bool CCouponSuppView::Validate() {
  if (GetBuffer()[C::CodeCoupon.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}
