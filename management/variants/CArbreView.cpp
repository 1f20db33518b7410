#include "management/variants/CArbreView.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstring>
#include <vector>

#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"
#include "ui/controls/gammes/GGammeDataTreeCtrl.h"

namespace {
namespace AR = dict::ArbreRepartition;
namespace CG = dict::CombiGammes;
constexpr int kLongueurOrdre = 9;
}  // namespace

CArbreView::CArbreView(QWidget* parent) : CFichiersView(IDD, parent), m_combis(std::make_unique<CCombiGammes>()) {
  SetKeyText(AR::Code.offset, AR::Code.width);
  auto* grid = new QGridLayout(this);
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(AR::Code));
  m_code->setMaxLength(AR::Code.width - 1);
  m_libelle = new EEdit(IDC_LIBELLE, this);
  m_libelle->Bind(FieldDesc(AR::Libelle));
  m_libelle->setMaxLength(AR::Libelle.width - 1);
  m_labelCode = new QLabel(QStringLiteral("&Code :"), this);
  m_labelCode->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_CODE));
  m_labelCode->setBuddy(m_code);
  auto* labelLibelle = new QLabel(QStringLiteral("&Libellé :"), this);
  labelLibelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_LIBELLE));
  labelLibelle->setBuddy(m_libelle);
  grid->addWidget(m_labelCode, 0, 0);
  grid->addWidget(m_code, 0, 1);
  grid->addWidget(labelLibelle, 1, 0);
  grid->addWidget(m_libelle, 1, 1);
  m_combinaisons = new QLabel(QStringLiteral("Combinaisons :"), this);
  m_combinaisons->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMBINAISONS));
  grid->addWidget(m_combinaisons, 2, 0, 1, 2);
  m_arbre = new GGammeDataTreeCtrl(this);
  m_arbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  SetOwnerWindow(m_arbre, this);
  grid->addWidget(m_arbre, 3, 0, 1, 2);
  grid->setRowMinimumHeight(2, 10);
  grid->setRowStretch(3, 1);
  grid->setContentsMargins(10, 10, 10, 5);
  connect(m_code, &QLineEdit::textEdited, m_code, [this](const QString& text) {
    const int at = m_code->cursorPosition();
    m_code->setText(text.toUpper());
    m_code->setCursorPosition(at);
  });
}

CArbreView::~CArbreView() {
  // The tree waits for its reading before its table goes.
  delete m_arbre;
  m_arbre = nullptr;
}

Chaine CArbreView::Code() const {
  return Chaine(reinterpret_cast<const char*>(const_cast<CArbreView*>(this)->GetBuffer() + AR::Code.offset),
                AR::Code.width, true);
}

void CArbreView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  uint8_t* record = GetBuffer();
  if (GetPosition() == -1) {
    // A new tree starts without a code.
    std::memset(record + AR::Code.offset, 0, AR::Code.width);
    EControl::SetOrigin(this, record);
  } else {
    UpdateTitle();
  }
  m_nFirstControlId = IDC_CODE;
  if (GetPosition() != -1) m_arbre->SetAxisMask(static_cast<unsigned>(RecordGet<int32_t>(record, AR::MasqueGamme.offset)));
  m_arbre->InitGammeTree(m_combis.get(), std::make_unique<EDataTreePrefixedCursorEData>(), 0);
  m_arbre->SetImportAllowed(false);
  LireArbre();
  m_pret = true;
  UpdateControls();
  (GetPosition() == -1 ? static_cast<QWidget*>(m_code) : m_libelle)->setFocus();
}

void CArbreView::LireArbre() {
  const uint8_t* record = GetBuffer();
  const Chaine code = Code();
  std::vector<char> cle(static_cast<size_t>(CG::CodeProprietaire.width), 0);
  std::memcpy(cle.data(), code.GetString(), std::min<size_t>(static_cast<size_t>(code.GetLength()), cle.size()));
  m_arbre->StopBrowsing();
  m_combis->SetKeyRange(0, cle.data(), CG::CodeProprietaire.width, cle.data(), CG::CodeProprietaire.width);
  m_arbre->SetAxisMask(static_cast<unsigned>(RecordGet<int32_t>(record, AR::MasqueGamme.offset)));
  m_arbre->SetAxisOrder(Chaine(reinterpret_cast<const char*>(record + AR::CdeGamme.offset), AR::CdeGamme.width, true),
                        false);
  m_arbre->SetCompareSource(RecordGet<int32_t>(record, AR::SourceTri.offset), false);
  m_arbre->SetDisplay(RecordGet<int32_t>(record, AR::ModeAffichage.offset), false);
  m_arbre->SetCursorPrefix("CodeProprietaire", code,
                           Chaine(reinterpret_cast<const char*>(record + AR::Libelle.offset), AR::Libelle.width, true));
  if (m_arbre->GetCursorCache()) m_arbre->GetCursorCache()->ClearCache();
  m_arbre->Refill();
  MajTitreArbre();
}

void CArbreView::MajTitreArbre() { m_combinaisons->setText(ToQString(m_arbre->GetCaption())); }

void CArbreView::UpdateControls() {
  CFichiersView::UpdateControls();
  const bool existe = GetPosition() != -1;
  m_code->setReadOnly(existe);
  m_labelCode->setEnabled(!existe);
  UpdateTitle();
  if (m_pret) RecordChanged();
}

void CArbreView::RecordChanged() {
  NotifyChildren();
  LireArbre();
}

bool CArbreView::Validate() {
  uint8_t* record = GetBuffer();
  if (!record[AR::Code.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  if (m_arbre->IsCacheEmpty()) {
    ShowError(kArbreVide);
    return false;
  }
  RecordPut<int32_t>(record, AR::MasqueGamme.offset, static_cast<int32_t>(m_arbre->GetAxisMask()));
  RecordPutText(record, AR::CdeGamme.offset, AR::CdeGamme.width, m_arbre->GetAxisOrderString().Left(kLongueurOrdre).GetString());
  RecordPut<int32_t>(record, AR::SourceTri.offset, m_arbre->GetCompareSource());
  RecordPut<int32_t>(record, AR::ModeAffichage.offset, m_arbre->GetDisplay());
  m_arbre->SetCursorPrefix("CodeProprietaire", Code(),
                           Chaine(reinterpret_cast<const char*>(record + AR::Libelle.offset), AR::Libelle.width, true));
  return m_arbre->SaveChanges();
}

bool CArbreView::Save() {
  if (!IsModified()) return CFichiersView::Save();
  // The combinations and the record together: a record that cannot be
  // written takes its combinations back.
  GDataTable* table = GetTable();
  if (!table || !table->StartTransaction()) return CFichiersView::Save();
  const bool saved = CFichiersView::Save();
  if (saved && table->CloseTransaction()) return true;
  if (table->IsInTransaction()) table->AbortTransaction();
  if (m_arbre->GetCursorCache() && !m_arbre->GetCursorCache()->IsDirty()) {
    // The tree had written its rows: they were taken back with the record.
    m_arbre->GetCursorCache()->ClearCache();
    m_arbre->Refill();
  }
  return false;
}

void CArbreView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

intptr_t CArbreView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  MajTitreArbre();
  return CFichiersView::OnControlModified(wParam, lParam);
}

bool CArbreView::OnFrameCommand(int id) {
  if (id < GGammeDataTreeCtrl::ID_VIEW_ADD || id > GGammeDataTreeCtrl::ID_VIEW_SORT_LABEL) return false;
  return m_arbre->OnCommand(id);
}

void CArbreView::UpdateCommand(int id, QAction* action) const { m_arbre->UpdateCommand(id, action); }

bool CArbreView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == WM_RECORD_CHANGED && message->wParam != reinterpret_cast<intptr_t>(this)) {
      // A change the tree reports: the caption and the modified state.
      message->result = OnControlModified(0, 0);
      return true;
    }
    if (message->message == WM_COMMAND_MESSAGE &&
        static_cast<int>((static_cast<uint32_t>(message->wParam) >> 16) & 0xFFFF) == GGammeDataTreeCtrl::NOTIFY_SORT_CHANGED) {
      MajTitreArbre();
      if (m_pret) SendWindowMessage(this, WM_RECORD_CHANGED, 0, 0);
      message->result = 1;
      return true;
    }
  }
  return CFichiersView::event(event);
}
