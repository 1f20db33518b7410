#pragma once
// What the report dialogs and their pages share: texts of the string
// table, the model library and its designer, the saved-filter list, and
// the indexes of a table's file.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/ListeChoix.h"
#include "ui/controls/ComboChoix.h"
#include "framework/yelbrin/EIxIndex.h"

class CFilterTableStorage;
class CLigne;
class CLigneComp;
class CPrintDlg;
struct sKeyRange;
class EDate;
class DKey;
class DRubricTable;
class EDataTable;
class ObjLib;
class QComboBox;
class QMenu;
class QWidget;

QString LoadText(unsigned id);
// A literal text (Windows-1252) for Qt.
QString Text(const char* text);
// Today's date.
EDate Today();
// The model family of a monthly report over [start, end]: `report` +
// "!sur 12 Mois" when the end falls in the eleventh month after the
// start's, else + "!Périodique"; `over12` set to match.
// Sets the text segment of `width` bytes at `offset` of `range`: from
// `low`, up to the values that begin with `high`; both lengths end there.
void PutTextKeyBounds(sKeyRange& range, int offset, int width, const Chaine& low, const Chaine& high);
Chaine MonthlyModelKey(const Chaine& report, const EDate& start, const EDate& end, uint8_t* over12 = nullptr);
// The model library of the open dossier; null when none.
ObjLib* GetModelLibrary();
// Fills `combo` with the models of `family`: the name, as item data the
// preview-only test in the high 16 bits and the label test in the low
// ones. The position of `remembered`; -1 when it is not there.
int FillModelList(QComboBox* combo, const Chaine& family, const Chaine& remembered);
// The designer on the model (none: on the dossier's models).
void RunModelDesigner(const Chaine& family, const Chaine& model);
// The menu of the report dialogs' output button (20626): print, PDF,
// advanced export (checked while `checked` says so), filters, model,
// printer set-up, saving and resetting the values. Each item is enabled
// by `enabled` of its command as the menu opens; the command chosen is
// posted to `dialog`, to `run` once the menu is closed.
QMenu* NewOutputMenu(QWidget* dialog, const std::function<bool(int)>& enabled, const std::function<bool()>& checked,
                     const std::function<void(int)>& run);
// "Aucun" (item data 0), then the saved filters of `table` with their ids;
// the previous position selected again, else "Aucun".
void FillFilterList(QComboBox* combo, const DRubricTable* table, CFilterTableStorage* storage);
// The filter list dialog of `table`, titled with its header.
void RunFilterList(const DRubricTable* table, CFilterTableStorage* storage, QWidget* parent);
// The caption of a table of the dictionary: its native header, else its
// header; empty when the dictionary has no such table.
QString TableHeader(uint32_t table);
// The variant axes the company uses (`withoutCompany` when no company is
// open).
int AxesInUse(int withoutCompany = 1);
// The order of a key.
EIxIndex IndexOfKey(const DKey& key);
// False, with message 64797 over `dialog`, when a page that was shown
// refuses its saved filter or its kept order (a field the table does not
// have): the report is not to run.
bool CheckSavedCriteria(CPrintDlg& dialog);
// The line in `lines`' buffer (an article line of the document `piece`, a
// header record) recomputed in its document's currency, or in the
// company's with `companyCurrency`, at the document's rate, then its
// derived fields (remaining quantity and amounts).
void CalcLigneDocument(CLigne& lines, const uint8_t* piece, bool companyCurrency);
// The same for the component line in `components`' buffer.
void CalcLigneCompDocument(CLigneComp& components, const uint8_t* piece, bool companyCurrency);
// The indexes of the table's file: its keys and the keys built since.
std::vector<EIxIndex> FileIndexes(EDataTable& table);
// The number of the first index of the table's file at least as strong as
// `order`; -1 without order or such index.
int KeyOfOrder(EDataTable& table, const EIxIndex* order);
// A text range of a list's criteria on one field: the field's dictionary
// id and variable name, the two bounds (empty: open) and which bound being
// set asks for the key range (the upper one, else the lower one).
struct FieldKeyBounds {
  uint32_t field;
  const char* variable;
  const char* from;
  const char* to;
  bool byFrom;
};
class SPrintOption;
// The key range of `provider` when `index`'s first field is one of
// `bounds` whose asking bound is set: from the lower bound to the upper
// one on `table`'s key (an empty bound open); otherwise the whole key
// (m_bounded 0).
void FirstFieldKeyRange(const EIxIndex* index, SPrintOption& provider, EDataTable& table,
                        const std::vector<FieldKeyBounds>& bounds);
