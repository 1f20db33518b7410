#include "management/recordviews/CRecopieFormuleDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFormule.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Representant.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

namespace {

namespace RecR = dict::Representant;

// The code's bytes, cut to a representative's code.
Chaine CodeRecopie(const void* bytes) {
  return Chaine(static_cast<const char*>(bytes), CFormule::kCodeRepresentantSize - 1, true);
}

bool MemeCode(const Chaine& a, const Chaine& b) { return a == b; }

}  // namespace

CRecopieFormuleDlg::CRecopieFormuleDlg(const Chaine& cible, QWidget* parent)
    : GDialog(IDD, parent), m_cible(cible.Left(CFormule::kCodeRepresentantSize - 1)) {
  setWindowTitle(ToQString(Chaine("Recopie des formules...")));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto* libelle = new QLabel(ToQString(Chaine("Du commercial")), this);
  libelle->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_LIBELLE)));
  m_combo = new GEditCombo(IDC_SOURCE, this);
  m_combo->Bind(EFieldDesc{0, 0, CFormule::kCodeRepresentantSize, 0});
  SetOwnerWindow(m_combo, this);
  libelle->setBuddy(m_combo);
  grid->addWidget(libelle, 0, 0);
  grid->addWidget(m_combo, 0, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  m_checkEcraser = new QCheckBox(ToQString(Chaine("Ecraser les formules existantes")), this);
  m_checkEcraser->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_ECRASER)));
  connect(m_checkEcraser, &QCheckBox::toggled, this, [this](bool on) { m_ecraser = on; });
  layout->addWidget(m_checkEcraser);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setText(QStringLiteral("OK"));
  m_ok->setEnabled(false);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

CRecopieFormuleDlg::~CRecopieFormuleDlg() = default;

bool CRecopieFormuleDlg::OnInitDialog() {
  m_combo->Init(RecR::kTableId, RecR::Key0.number, -1, RecR::Code.id);
  EControl::SetOrigin(this, m_source);
  UpdateOk();
  return GDialog::OnInitDialog();
}

Chaine CRecopieFormuleDlg::GetSource() const { return CodeRecopie(m_source); }

void CRecopieFormuleDlg::UpdateOk() {
  const Chaine source = GetSource();
  bool ok = !source.IsEmpty() && !MemeCode(source, m_cible);
  if (ok) {
    CFormule formules;
    formules.SetRangeRepresentant(source.GetString());
    ok = formules.GetFirst(0) >= 0;
  }
  m_ok->setEnabled(ok);
}

bool CRecopieFormuleDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_OPEN_LISTE) {
      // Only the representatives with formulas, the target left out.
      if (auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<QObject*>(message->lParam))) {
        char cible[CFormule::kCodeRepresentantSize] = {};
        std::memcpy(cible, m_cible.GetString(), static_cast<size_t>(m_cible.GetLength()));
        CBrowseDlgTralon choix(combo, this);
        choix.SetTableFilter(cible, CRepresentant::filtreAvecFormules);
        choix.exec();
      }
      UpdateOk();
      message->result = -1;
      return true;
    }
    if (message->message == EControl::WM_CONTROL_MODIFIED || message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == IDC_SOURCE) UpdateOk();
      message->result = 0;
      return true;
    }
  }
  return GDialog::event(event);
}

void CRecopieFormuleDlg::OnOK() {
  // The combo's text, when it was typed and not yet looked up.
  if (m_combo->IsModify()) m_combo->OnKillFocus(nullptr);
  UpdateOk();
  if (!m_ok->isEnabled()) return;
  m_confirme = true;
  m_copiees.clear();
  CFormule formules;
  formules.SetRangeRepresentant(GetSource().GetString());
  for (long p = formules.GetFirst(0); p >= 0; p = formules.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(formules.GetBuffer());
    m_copiees.emplace_back(r, r + CFormule::kTailleRecord);
  }
  QDialog::accept();
}

bool CRecopieFormuleDlg::Recopier(const Chaine& cible, EDataTable& formules) const {
  if (!m_confirme) return false;
  char code[CFormule::kCodeRepresentantSize] = {};
  std::memcpy(code, cible.GetString(),
              std::min<size_t>(sizeof code - 1, static_cast<size_t>(cible.GetLength())));
  if (m_ecraser) {
    formules.SetKeyRange(0, code, sizeof code, nullptr, 0);
    std::vector<long> anciennes;
    for (long p = formules.GetFirst(0); p >= 0; p = formules.GetNext()) anciennes.push_back(p);
    for (long p : anciennes)
      if (formules.RePos(p) != p || !formules.DeleteOne(p)) return false;
  }
  for (const std::vector<uint8_t>& copie : m_copiees) {
    formules.InitBuffer();
    auto* r = static_cast<uint8_t*>(formules.GetBuffer());
    std::memcpy(r, copie.data(), copie.size());
    std::memcpy(r + CFormule::kCodeRepresentant, code, sizeof code);
    if (formules.Insert() < 0) return false;
  }
  return true;
}

int CRecopieFormuleDlg::RecopierListe(const std::vector<long>& positions, QWidget* parent,
                                      const std::function<int(QDialog&)>& run) {
  if (positions.empty()) return 0;
  if (!EWistral::HasRight(kRightRepresentants)) {
    Chaine text;
    text.LoadString(kPasLeDroit);
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return 0;
  }
  CRepresentant representants;
  Chaine cible;
  if (positions.size() == 1 && representants.RePos(positions.front()) == positions.front())
    cible = CodeRecopie(static_cast<const uint8_t*>(representants.GetBuffer()) + RecR::Code.offset);
  CRecopieFormuleDlg dialog(cible, parent);
  if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted || !dialog.IsConfirme()) return 0;
  int ecrits = 0;
  CFormule formules;
  for (long position : positions) {
    if (representants.RePos(position) != position) continue;
    const Chaine code = CodeRecopie(static_cast<const uint8_t*>(representants.GetBuffer()) + RecR::Code.offset);
    // The source would be copied onto itself.
    if (MemeCode(code, dialog.GetSource())) continue;
    if (!formules.StartTransaction()) continue;
    if (dialog.Recopier(code, formules) && formules.CloseTransaction())
      ++ecrits;
    else
      formules.AbortTransaction();
  }
  return ecrits;
}
