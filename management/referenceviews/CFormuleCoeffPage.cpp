#include "management/referenceviews/CFormuleCoeffPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"

namespace {
constexpr int kDigit0 = 26610;
struct Key {
  int command;
  const char* text;
  int row, col, rowSpan, colSpan;
};
// The pad: ( ) / *, 7 8 9 -, 4 5 6 +, 1 2 3, 0 . ^
constexpr Key kKeys[] = {
    {27437, "(", 0, 0, 1, 1}, {27438, ")", 0, 1, 1, 1}, {27439, "/", 0, 2, 1, 1}, {27440, "*", 0, 3, 1, 1},
    {kDigit0 + 7, "7", 1, 0, 1, 1}, {kDigit0 + 8, "8", 1, 1, 1, 1}, {kDigit0 + 9, "9", 1, 2, 1, 1},
    {27445, "-", 1, 3, 1, 1}, {kDigit0 + 4, "4", 2, 0, 1, 1}, {kDigit0 + 5, "5", 2, 1, 1, 1},
    {kDigit0 + 6, "6", 2, 2, 1, 1}, {27446, "+", 2, 3, 2, 1}, {kDigit0 + 1, "1", 3, 0, 1, 1},
    {kDigit0 + 2, "2", 3, 1, 1, 1}, {kDigit0 + 3, "3", 3, 2, 1, 1}, {kDigit0, "0", 4, 0, 1, 2},
    {27454, ".", 4, 2, 1, 1}, {27447, "^", 4, 3, 1, 1},
};
constexpr int kModifiedFormuleCoeffPage = 2125, kButtonClicked = 2127;
constexpr char kLetters[3] = {'A', 'B', 'C'};
}  // namespace

CFormuleCoeffPage::CFormuleCoeffPage(QWidget* parent) : GResizablePage(IDD, parent) {
  setWindowTitle(ToQString("Formule de calcul du coefficient multiplicateur"));
  auto* layout = new QVBoxLayout(this);
  auto* formuleBox = new QGroupBox(ToQString("Formule de calcul : "), this);
  m_formuleEdit = new QLineEdit(formuleBox);
  m_formuleEdit->setObjectName(QStringLiteral("ctl%1").arg(IDC_FORMULE));
  m_formuleEdit->installEventFilter(this);
  (new QVBoxLayout(formuleBox))->addWidget(m_formuleEdit);
  connect(m_formuleEdit, &QLineEdit::textEdited, this, [this] { OnFormuleEdited(); });
  layout->addWidget(formuleBox);

  auto* varBox = new QGroupBox(ToQString("Variables "), this);
  auto* varGrid = new QGridLayout(varBox);
  const char* labels[3] = {"Largeur :", "Longueur :", "Hauteur :"};
  const int ids[3] = {IDC_A, IDC_B, IDC_C};
  for (int k = 0; k < 3; ++k) {
    varGrid->addWidget(new QLabel(ToQString(labels[k]), varBox), k, 0);
    m_variables[k] = new EEdit(ids[k], varBox);
    SetOwnerWindow(m_variables[k], this);
    varGrid->addWidget(m_variables[k], k, 1);
    auto* insert = new QPushButton(QString(QChar(kLetters[k])), varBox);
    insert->setToolTip(ToQString("Insère la variable %1 dans la formule").arg(QChar(kLetters[k])));
    connect(insert, &QPushButton::clicked, this,
            [this, k] { SendWindowMessage(this, kButtonClicked, GetControlId(m_variables[k])); });
    varGrid->addWidget(insert, k, 2);
  }
  layout->addWidget(varBox);

  auto* padBox = new QGroupBox(ToQString("Pavé Numerique "), this);
  auto* pad = new QGridLayout(padBox);
  for (const Key& key : kKeys) {
    auto* button = new QPushButton(QString::fromLatin1(key.text), padBox);
    button->setObjectName(QStringLiteral("ctl%1").arg(key.command));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    const int command = key.command;
    connect(button, &QPushButton::clicked, this, [this, command] { OnKeyPad(command); });
    pad->addWidget(button, key.row, key.col, key.rowSpan, key.colSpan);
  }
  layout->addWidget(padBox);

  auto* resultBox = new QGroupBox(ToQString("Coefficient multiplicateur (Calculé) "), this);
  m_message = new QLabel(resultBox);
  m_message->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  (new QVBoxLayout(resultBox))->addWidget(m_message);
  layout->addWidget(resultBox);
  layout->addStretch();
}

QPushButton* CFormuleCoeffPage::GetKey(int command) const {
  return findChild<QPushButton*>(QStringLiteral("ctl%1").arg(command));
}

void CFormuleCoeffPage::BindFormule(char* formule) {
  m_formule = formule;
  Refresh();
}

void CFormuleCoeffPage::BindVariable(int k, void* record, const EFieldDesc& field) {
  if (k < 0 || k > 2) return;
  m_varRecords[k] = record;
  m_varFields[k] = field;
  m_variables[k]->Bind(field);
  EControl::SetOrigin(m_variables[k], record);
}

void CFormuleCoeffPage::Refresh() {
  m_filling = true;
  m_formuleEdit->setText(m_formule ? ToQString(Chaine(m_formule)) : QString());
  for (EEdit* edit : m_variables) edit->UpdateFromRecord();
  m_filling = false;
  Evaluate();
}

double CFormuleCoeffPage::Variable(int k) const {
  const auto* r = static_cast<const uint8_t*>(m_varRecords[k]);
  if (!r) return 0;
  const EFieldDesc& f = m_varFields[k];
  return f.width == 4 ? RecordGet<float>(r, f.offset) : RecordGet<double>(r, f.offset);
}

void CFormuleCoeffPage::Evaluate() {
  const Chaine formule = m_formule ? Chaine(m_formule) : Chaine();
  m_resultat = CFormuleCoeff::Evaluer(formule, Variable(0), Variable(1), Variable(2),
                                      EAppServices::CurrentDecimals().coefficients);
  m_message->setText(ToQString(m_resultat.message));
  m_message->setStyleSheet(m_resultat.erreur ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
  if (m_resultat.selectionDebut >= 0)
    m_formuleEdit->setSelection(m_resultat.selectionDebut, m_resultat.selectionFin - m_resultat.selectionDebut);
  else
    m_formuleEdit->setCursorPosition(m_formuleEdit->text().size());
}

void CFormuleCoeffPage::OnFormuleEdited() {
  if (m_filling || !m_formule) return;
  const Chaine texte = FromQString(m_formuleEdit->text());
  Chaine refus;
  if (!CFormuleCoeff::Tient(texte, refus)) {
    // Typed or pasted beyond the field: the formula stays as it was.
    const Chaine avant(m_formule);
    const int caret = m_formuleEdit->cursorPosition() - (texte.GetLength() - avant.GetLength());
    m_filling = true;
    m_formuleEdit->setText(ToQString(avant));
    m_formuleEdit->setCursorPosition(std::clamp(caret, 0, static_cast<int>(m_formuleEdit->text().size())));
    m_filling = false;
    EAppServices::ShowTaskMessage(this, refus, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                  0);
    return;
  }
  std::memset(m_formule, 0, CFormuleCoeff::kLongueurMax + 1);
  std::strncpy(m_formule, texte.GetString(), CFormuleCoeff::kLongueurMax);
  Evaluate();
  GResizablePage::ForwardModified(IDC_FORMULE, 0);
}

void CFormuleCoeffPage::SetSelection(int start, int end) {
  m_selStart = start;
  m_selEnd = end;
}

bool CFormuleCoeffPage::InsertText(const Chaine& texte) {
  if (!m_formule) return false;
  Chaine formule(m_formule);
  Chaine refus;
  if (!CFormuleCoeff::Inserer(formule, m_selStart, m_selEnd, texte, refus)) {
    EAppServices::ShowTaskMessage(this, refus, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                  0);
    return false;
  }
  std::memset(m_formule, 0, CFormuleCoeff::kLongueurMax + 1);
  std::strncpy(m_formule, formule.GetString(), CFormuleCoeff::kLongueurMax);
  m_filling = true;
  m_formuleEdit->setText(ToQString(formule));
  m_filling = false;
  m_formuleEdit->setFocus();
  m_selStart = m_selEnd = formule.GetLength();
  Evaluate();
  GResizablePage::ForwardModified(IDC_FORMULE, 0);
  return true;
}

bool CFormuleCoeffPage::OnKeyPad(int command) {
  for (const Key& key : kKeys)
    if (key.command == command) return InsertText(Chaine(key.text));
  return false;
}

intptr_t CFormuleCoeffPage::ForwardModified(intptr_t wParam, intptr_t lParam) {
  const int id = static_cast<int>(wParam);
  if (id == IDC_A || id == IDC_B || id == IDC_C) {
    Evaluate();
    if (!VariablesDansRecord()) return 0;
  }
  return GResizablePage::ForwardModified(wParam, lParam);
}

bool CFormuleCoeffPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_formuleEdit &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)) {
    // The selection as the user left it is what the pad replaces.
    const int start = m_formuleEdit->hasSelectedText() ? m_formuleEdit->selectionStart()
                                                       : m_formuleEdit->cursorPosition();
    SetSelection(start, start + static_cast<int>(m_formuleEdit->selectedText().size()));
  }
  return GResizablePage::eventFilter(watched, event);
}

bool CFormuleCoeffPage::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == kButtonClicked) {
    const int id = static_cast<int>(message->wParam);
    if (id >= IDC_A && id <= IDC_C) InsertText(Chaine(QString(QChar(kLetters[id - IDC_A])).toLatin1().constData()));
    message->result = 0;
    return true;
  }
  return GResizablePage::event(event);
}

void CFormuleCoeffPage::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  Refresh();
}
