#pragma once
// What the record views and their pages share: radio buttons, check boxes
// and combos that stand for a number in the record the record view holds
// (the pages read and write that record directly), and the text typed in
// the search box of a record view's list, which a new record may take as
// its name. A change goes into the record, then to the record view as
// message 2125 with the control's number; the owner given is the record
// view itself or one of its pages. User-interface thread.
#include <QObject>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/ListeChoix.h"
#include "framework/ketrine/DLayout.h"
#include "ui/browse/ListSearchText.h"

class CFichiersView;
class EEdit;
class EPropertySheet;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QWidget;

// The record the controls of a page stand for (null while there is none).
using RecordSource = std::function<uint8_t*()>;

// A set of radio buttons, each giving the byte at `offset` one value; a
// value none of them has checks none (or `autre`, when given).
class RecordChoice : public QObject {
 public:
  RecordChoice(QWidget* page, RecordSource record, int offset);
  // The button numbered `id` (object name "ctl<id>") standing for `value`.
  QRadioButton* Add(int id, const char* text, uint8_t value);
  // The button checked for a value no button stands for (null: none).
  void SetAutre(QRadioButton* button) { m_autre = button; }
  // Checks the button of the record's value, without counting as a change.
  void Show();
  // Called after the record took a button's value.
  void OnChange(std::function<void()> after) { m_after = std::move(after); }
  const std::vector<QRadioButton*>& Buttons() const { return m_buttons; }

 private:
  QWidget* m_page;
  RecordSource m_record;
  int m_offset;
  std::vector<QRadioButton*> m_buttons;
  std::vector<uint8_t> m_values;
  QRadioButton* m_autre = nullptr;
  std::function<void()> m_after;
};

// A check box standing for the byte at `offset` (0 or 1).
class RecordCheck : public QObject {
 public:
  RecordCheck(QWidget* page, RecordSource record, int offset, int id, const char* text);
  QCheckBox* Box() const { return m_box; }
  void Show();
  void OnChange(std::function<void()> after) { m_after = std::move(after); }

 private:
  QWidget* m_page;
  RecordSource m_record;
  int m_offset;
  QCheckBox* m_box;
  std::function<void()> m_after;
};

// One box of a list of check boxes: the byte it stands for, its number and
// its text.
struct RecordCheckItem {
  const DFieldLayout& champ;
  int id;
  const char* texte;
};
// The check boxes of `items` on `page`, appended to `boxes` in order.
void AddRecordChecks(QWidget* page, const RecordSource& record, std::initializer_list<RecordCheckItem> items,
                     std::vector<RecordCheck*>& boxes);

// A combo whose items carry the values of a whole number of `width` bytes
// (1 or 2) at `offset`; a value no item carries selects none.
class RecordCombo : public QObject {
 public:
  RecordCombo(QWidget* page, RecordSource record, int offset, int width, int id);
  QComboBox* Combo() const { return m_combo; }
  void Show();
  void OnChange(std::function<void()> after) { m_after = std::move(after); }

 private:
  int Value() const;
  QWidget* m_page;
  RecordSource m_record;
  int m_offset;
  int m_width;
  QComboBox* m_combo;
  std::function<void()> m_after;
};

// A combo filled by a table class through ListeChoix: each item's value as
// its data.
class ListeChoixCombo : public ListeChoix {
 public:
  explicit ListeChoixCombo(QComboBox* combo) : m_combo(combo) {}
  void Vider() override;
  void Ajouter(const Chaine& texte, int donnee) override;
  void Selectionner(int index) override;

 private:
  QComboBox* m_combo;
};

// The company's settings record as the application holds it (null: none).
class CSociete;
CSociete* SocieteCourante();

// Gives `widget` the number `id` (object name "ctl<id>").
void SetControlId(QWidget* widget, int id);

// The header of a family record view: its code and label edits above the
// sheet of its pages, which fills the rest of the view.
struct EnteteFamille {
  EEdit* code;
  EEdit* libelle;
  EPropertySheet* onglets;
};
EnteteFamille CreerEnteteFamille(CFichiersView* view, int codeId, const DFieldLayout& code, int libelleId,
                                 const DFieldLayout& libelle, int ongletsId);

// Opens a record's or a document's external link once the user saw it
// (65010): an http or https address, an existing document that is not a
// program, or a folder, with the desktop's opener and never with raised
// rights. Anything else (another address kind, a missing file, a program,
// a script, a launcher) is refused (65011) before anything is asked.
// False when nothing was opened.
bool OuvrirLienExterne(Chaine lien, QWidget* parent);
