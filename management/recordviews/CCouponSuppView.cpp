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
#include "business/catalogue/SupprimerPlage.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/CouponArtFam.h"
#include "dict/CouponSupp.h"
#include "dict/Famille.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCouponFiche.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "ui/grid/InitGrille.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {
namespace CouponSuppViewC = dict::CouponSupp;
namespace KCouponSuppView = dict::CouponArtFam;
constexpr unsigned kNoRightCouponSuppView = 5805;
// "Validez la fiche avant de continuer la saisie..."
constexpr unsigned kValiderFicheCouponSuppView = 4670;
constexpr const char* kLayouts[2] = {"Grilles/Coupons/Articles", "Grilles/Coupons/Familles"};

// The conditions on articles (17-byte key, "Code article incorrect !") and
// on families (9-byte key, "Code famille incorrect !").
CGridCodeMsg::Regle RegleConditions(int kind) {
  CGridCodeMsg::Regle regle;
  regle.code = KCouponSuppView::CodeArtFam;
  if (kind == CCouponSuppView::kArticles) {
    regle.table = dict::Article::kTableId;
    regle.longueurCle = dict::Article::Key0.length;
    regle.codeTable = dict::Article::CodeArt;
    regle.inconnu = 5642;
  } else {
    regle.table = dict::Famille::kTableId;
    regle.longueurCle = dict::Famille::Key0.length;
    regle.codeTable = dict::Famille::Code;
    regle.inconnu = 5822;
  }
  return regle;
}

QDate ToQDateCouponSuppView(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}

}  // namespace

CCouponSuppView::CCouponSuppView(QWidget* parent) : CFicheTravailView(IDD, parent) {
  SetKeyText(CouponSuppViewC::CodeCoupon.offset, CouponSuppViewC::CodeCoupon.width);
  auto* grid = new QGridLayout(this);
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(CouponSuppViewC::CodeCoupon));
  m_code->setMaxLength(CouponSuppViewC::CodeCoupon.width - 1);
  auto* libelle = new EEdit(IDC_LIBELLE, this);
  libelle->Bind(FieldDesc(CouponSuppViewC::Libelle));
  libelle->setMaxLength(CouponSuppViewC::Libelle.width - 1);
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
    const int offset = edit == m_debut ? CouponSuppViewC::DateDebut.offset : CouponSuppViewC::DateFin.offset;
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
      edit->setDate(ToQDateCouponSuppView(stored));
    });
  }
  m_tous = new QCheckBox(ToQString("Appliquer à tous les tickets"), this);
  m_tous->setObjectName(QStringLiteral("ctl%1").arg(IDC_TOUS));
  grid->addWidget(m_tous, 3, 0, 1, 4);
  connect(m_tous, &QCheckBox::toggled, this, [this](bool on) {
    SetModified(true);
    if (IsModified()) {
      GetBuffer()[CouponSuppViewC::TousTickets.offset] = on ? 1 : 0;
      ActiverGrilles();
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
  const char* groupes[2] = {"Articles", "Familles d'articles"};
  const int grilles[2] = {IDC_ARTICLES, IDC_FAMILLES};
  for (int kind = 0; kind < 2; ++kind) {
    auto* groupe = new QGroupBox(ToQString(groupes[kind]), this);
    auto* box = new QVBoxLayout(groupe);
    m_windows[kind] = new GGridWnd(groupe);
    m_windows[kind]->setObjectName(QStringLiteral("ctl%1").arg(grilles[kind]));
    box->addWidget(m_windows[kind]);
    grid->addWidget(groupe, 5, kind * 2, 1, 2);
    m_msgs[kind] = std::make_unique<CGridCodeMsg>(*this, grilles[kind], RegleConditions(kind));
    CGridCodeMsg& msg = *m_msgs[kind];
    msg.preparer = [this, kind](uint8_t* row) {
      std::memcpy(row + KCouponSuppView::BelongsConditionCoupon.offset, GetBuffer() + CouponSuppViewC::CodeCoupon.offset,
                  static_cast<size_t>(KCouponSuppView::BelongsConditionCoupon.width));
      row[KCouponSuppView::TypeCondition.offset] = static_cast<uint8_t>(kind);
    };
    // Conditions belong to a coupon that has its code.
    msg.accepter = [this](const uint8_t* row) {
      if (row[KCouponSuppView::BelongsConditionCoupon.offset]) return true;
      Chaine text;
      text.LoadString(kValiderFicheCouponSuppView);
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                    0);
      return false;
    };
    msg.proprietes = [this, kind] {
      m_layouts[kind].SaveGrid(ShapeOfGrid(*m_grids[kind]), 0);
      EGridPropSheet sheet(&m_layouts[kind], m_grids[kind].get(), this);
      sheet.exec();
    };
    m_grids[kind] = std::make_unique<EGrid>();
    EGrid& g = *m_grids[kind];
    InitGrille(g, m_windows[kind], &msg, m_travail[kind], m_layouts[kind], Chaine(kLayouts[kind]));
    if (g.GetNbCols() == 0) {
      g.AddCol(KCouponSuppView::CodeArtFam.id, Chaine("Code"), 140);
      // The article's designation, or the family's label.
      if (kind == 0)
        g.AddLinkedCol(dict::Article::Designation.id, g.FindLink(KCouponSuppView::CodeArtFam.id, dict::Article::kTableId),
                       Chaine("Désignation"), 220);
      else
        g.AddLinkedCol(dict::Famille::Libelle.id, g.FindLink(KCouponSuppView::CodeArtFam.id, dict::Famille::kTableId),
                       Chaine("Libellé"), 220);
    }
    g.SetModeEdit(true);
    g.SetModeInsert(true);
  }
  grid->setRowStretch(5, 1);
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
  grid->addWidget(coupons, 6, 0, 1, 4);
  grid->setRowStretch(6, 1);
}

CCouponSuppView::~CCouponSuppView() {
  for (int kind = 0; kind < 2; ++kind) m_layouts[kind].SaveGrid(ShapeOfGrid(*m_grids[kind]), 0);
  if (!m_copie.empty()) OublierConditions(m_copie.data());
}

int CCouponSuppView::Offset(int i) const { return i == 0 ? CouponSuppViewC::Texte1.offset : CouponSuppViewC::Texte2.offset; }

void CCouponSuppView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_code->setFocus();
}

void CCouponSuppView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  const uint8_t* record = GetBuffer();
  m_code->setReadOnly(GetPosition() != -1);
  EDate debut, fin;
  std::memcpy(&debut, record + CouponSuppViewC::DateDebut.offset, sizeof debut);
  std::memcpy(&fin, record + CouponSuppViewC::DateFin.offset, sizeof fin);
  for (auto [edit, date] : {std::pair{m_debut, debut}, std::pair{m_fin, fin}}) {
    const QSignalBlocker blocker(edit);
    edit->setDate(ToQDateCouponSuppView(date));
  }
  {
    const QSignalBlocker blocker(m_tous);
    m_tous->setChecked(record[CouponSuppViewC::TousTickets.offset] != 0);
  }
  int index = 0;
  for (int i = 0; i < 4; ++i)
    if (record[CouponSuppViewC::NbCarLigne.offset] == kLargeurs[i]) index = i;
  m_largeurs[index]->setChecked(true);
  ShowTexte(0);
  ShowTexte(1);
  if (!IsGarderTravail()) ChargerConditions();
}

void CCouponSuppView::OublierConditions(const uint8_t* coupon) {
  for (CCouponArtFamTemp& travail : m_travail) {
    travail.SetKeyRange(0, coupon + CouponSuppViewC::CodeCoupon.offset, CouponSuppViewC::CodeCoupon.width, coupon + CouponSuppViewC::CodeCoupon.offset,
                        CouponSuppViewC::CodeCoupon.width);
    if (travail.GetFirst(0) >= 0) travail.DeleteLoop();
  }
}

void CCouponSuppView::Restreindre() {
  m_travail[kArticles].SetRangeArticles(GetBuffer());
  m_travail[kFamilles].SetRangeFamilles(GetBuffer());
}

void CCouponSuppView::ChargerConditions() {
  if (!m_copie.empty()) OublierConditions(m_copie.data());
  OublierConditions(GetBuffer());
  m_copie.assign(GetBuffer(), GetBuffer() + CouponSuppViewC::kSize);
  if (GetPosition() != -1 && GetBuffer()[CouponSuppViewC::CodeCoupon.offset]) {
    CCouponArtFam stored;
    for (int kind = 0; kind < 2; ++kind) {
      if (kind == kArticles)
        stored.SetRangeArticles(GetBuffer());
      else
        stored.SetRangeFamilles(GetBuffer());
      for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext())
        if (m_travail[kind].Insert(stored.GetBuffer(), KCouponSuppView::kSize) < 0) break;
    }
  }
  Restreindre();
  for (auto& g : m_grids) g->Reset();
  ActiverGrilles();
}

void CCouponSuppView::ActiverGrilles() {
  const bool tous = GetBuffer()[CouponSuppViewC::TousTickets.offset] != 0;
  for (GGridWnd* window : m_windows) window->setEnabled(!tous);
}

intptr_t CCouponSuppView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  if (wParam == IDC_CODE && IsModified() && !m_copie.empty()) {
    // The rows typed so far follow the code.
    OublierConditions(GetBuffer());
    for (CCouponArtFamTemp& travail : m_travail) {
      const uint8_t* ancien = m_copie.data();
      travail.SetKeyRange(0, ancien + CouponSuppViewC::CodeCoupon.offset, CouponSuppViewC::CodeCoupon.width, ancien + CouponSuppViewC::CodeCoupon.offset,
                          CouponSuppViewC::CodeCoupon.width);
      std::vector<long> positions;
      for (long p = travail.GetFirst(0); p >= 0; p = travail.GetNext()) positions.push_back(p);
      for (long p : positions) {
        if (travail.RePos(p) < 0) continue;
        auto* row = static_cast<uint8_t*>(travail.GetBuffer());
        std::memcpy(row + KCouponSuppView::BelongsConditionCoupon.offset, GetBuffer() + CouponSuppViewC::CodeCoupon.offset,
                    static_cast<size_t>(KCouponSuppView::BelongsConditionCoupon.width));
        travail.Update(p);
      }
    }
    std::memcpy(m_copie.data() + CouponSuppViewC::CodeCoupon.offset, GetBuffer() + CouponSuppViewC::CodeCoupon.offset,
                static_cast<size_t>(CouponSuppViewC::CodeCoupon.width));
    Restreindre();
    for (auto& g : m_grids) g->Reset();
  }
  return result;
}

void CCouponSuppView::OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) {
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  const uint32_t id = table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
  for (int kind = 0; kind < 2; ++kind)
    if (id == m_msgs[kind]->GetRegle().table) m_msgs[kind]->AjouterChoisis(positions);
}

bool CCouponSuppView::EcrireTravail() {
  const uint8_t* coupon = GetBuffer();
  if (!SupprimerPlage(KCouponSuppView::kTableId, 0, coupon + CouponSuppViewC::CodeCoupon.offset, CouponSuppViewC::CodeCoupon.width)) return false;
  CCouponArtFam stored;
  Restreindre();
  for (CCouponArtFamTemp& travail : m_travail)
    for (long p = travail.GetFirst(0); p >= 0; p = travail.GetNext())
      if (stored.Insert(travail.GetBuffer(), KCouponSuppView::kSize) < 0) return false;
  return true;
}

void CCouponSuppView::ShowTexte(int i) {
  const QSignalBlocker blocker(m_textes[i]);
  m_textes[i]->setPlainText(
      EEditMultiLigne::VersEdition(Chaine(reinterpret_cast<const char*>(GetBuffer() + Offset(i)), CouponSuppViewC::Texte1.width, true)));
}

bool CCouponSuppView::PrendreTexte(int i, const QString& typed) {
  Chaine text = EEditMultiLigne::VersRecord(typed);
  bool carried = false;
  const bool wrapped = CCouponFiche::Couper(text, GetBuffer()[CouponSuppViewC::NbCarLigne.offset], &carried);
  if (text.GetLength() > CCouponFiche::kTexteMax) {
    ShowError(CCouponFiche::kTexteTropLong);
    ShowTexte(i);
    return false;
  }
  RecordPutText(GetBuffer(), Offset(i), CouponSuppViewC::Texte1.width, text.GetString());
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
  GetBuffer()[CouponSuppViewC::NbCarLigne.offset] = static_cast<uint8_t>(kLargeurs[index]);
  m_largeurs[index]->setChecked(true);
  if (kLargeurs[index] == 0) return;
  for (int i = 0; i < 2; ++i) PrendreTexte(i, m_textes[i]->toPlainText());
}

bool CCouponSuppView::CanModify() {
  if (EWistral::HasRight(kRightCoupons)) return true;
  ShowError(kNoRightCouponSuppView);
  return false;
}

bool CCouponSuppView::ValiderFiche() {
  if (GetBuffer()[CouponSuppViewC::CodeCoupon.offset]) return true;
  m_code->setFocus();
  ShowError(kCodeVide);
  return false;
}
