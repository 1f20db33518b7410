#pragma once
// CPageBornes: a wizard page of code bounds over one table: the lower and
// upper codes (the records' first field), each with the name of its record
// (the text field after the code) beside it. The upper bound starts on the
// table's last code. With the check, both bounds empty (5678) or the upper
// one before the lower one (5679) keep the user on the page.
// User-interface thread.
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWizardPage>
#include <cstring>
#include <vector>

#include "base/Chaine.h"
#include "data/EAppServices.h"
#include "framework/lunaro/EField.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

// A page of code bounds over one table: its codes are the records' first
// field, the name shown beside a code the text field that follows it.
class CPageBornes : public QWizardPage {
 public:
  CPageBornes(uint32_t table, int idBas, int idHaut, const char* titreBas, const char* titreHaut, bool verifier = true)
      : m_table(table), m_verifier(verifier) {
    auto* layout = new QFormLayout(this);
    m_bas = NouvelleSaisie(idBas);
    m_haut = NouvelleSaisie(idHaut);
    m_nomBas = new QLabel(this);
    m_nomHaut = new QLabel(this);
    layout->addRow(QString::fromUtf8(titreBas), m_bas);
    layout->addRow(QString(), m_nomBas);
    layout->addRow(QString::fromUtf8(titreHaut), m_haut);
    layout->addRow(QString(), m_nomHaut);
    connect(m_bas, &QLineEdit::textChanged, this, [this] { m_nomBas->setText(ToQString(Nom(Bas()))); });
    connect(m_haut, &QLineEdit::textChanged, this, [this] { m_nomHaut->setText(ToQString(Nom(Haut()))); });
    // The upper bound starts on the last code of the table.
    EDataTable records(m_table, nullptr);
    if (!records.IsError() && records.GetLast(0) >= 0) m_haut->setText(ToQString(Champ(records, 0)));
  }
  Chaine Bas() const { return FromQString(m_bas->text().trimmed()); }
  Chaine Haut() const { return FromQString(m_haut->text().trimmed()); }
  QLineEdit* GetBas() const { return m_bas; }
  QLineEdit* GetHaut() const { return m_haut; }
  // Both bounds empty, or the upper one before the lower one, keep the
  // user on the page with the reason.
  bool validatePage() override {
    if (!m_verifier) return true;
    const QString bas = m_bas->text().trimmed(), haut = m_haut->text().trimmed();
    unsigned refus = 0;
    if (bas.isEmpty() && haut.isEmpty())
      refus = 5678;
    else if (!haut.isEmpty() ? QString::localeAwareCompare(haut, bas) < 0 : !bas.isEmpty())
      refus = 5679;
    if (!refus) return true;
    EAppServices::ShowTaskMessage(this, Texte(refus), EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                  Chaine(), EAppServices::kTaskIconWarning, EAppServices::kIdOk);
    return false;
  }

 private:
  QLineEdit* NouvelleSaisie(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    return edit;
  }
  static Chaine Texte(unsigned id) {
    Chaine t;
    t.LoadString(id);
    return t;
  }
  // The text of field `field` (0 the code, 1 the one after it) of the
  // table's current record.
  static Chaine Champ(EDataTable& records, int field) {
    EFieldSet& champs = records.Fields();
    if (field >= champs.GetCount()) return Chaine();
    // The field's bytes stop at its first zero.
    return Chaine(champs.At(field).GetValue().GetString());
  }
  Chaine Nom(const Chaine& code) const {
    if (code.IsEmpty()) return Chaine();
    EDataTable records(m_table, nullptr);
    if (records.IsError()) return Chaine();
    std::vector<char> cle(256, 0);
    std::strncpy(cle.data(), code.GetString(), cle.size() - 1);
    const long position = records.GetEqual(0, cle.data(), static_cast<int>(code.GetLength()) + 1);
    return position >= 0 ? Champ(records, 1) : Chaine();
  }

  uint32_t m_table;
  bool m_verifier;
  QLineEdit *m_bas, *m_haut;
  QLabel *m_nomBas, *m_nomHaut;
};
