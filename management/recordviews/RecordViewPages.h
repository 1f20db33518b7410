#pragma once
// What the multi-page record views share beside the page controls of
// every record view (ListSearchText among them): the template numbers of
// the pages their sheet shows, and the notice that the record changed sent
// to every page.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "management/referenceviews/RecordPageControls.h"

class CFichiersView;
class EEdit;
class EPropertySheet;
class EWindowMessage;
class GEditCombo;
class QGridLayout;
class QWidget;
struct DFieldLayout;
struct EFieldDesc;

// The template numbers of the pages of `sheet`, in order.
std::vector<int> PagesShown(const EPropertySheet& sheet);
// Every page of `sheet` hears that `view` shows another record (2129).
void NotifyPages(EPropertySheet& sheet, CFichiersView* view);
// An edit bound to `field` (at most its width less the terminating zero),
// numbered `id`, with its caption `label` before it at (`row`, `column`) of
// `grid`; its changes go to `owner`.
EEdit* AddBoundEdit(QGridLayout* grid, QWidget* parent, QWidget* owner, int row, int column, const char* label, int id,
                    const DFieldLayout& field);
// The same over a field the dictionary does not name (a part of a block).
EEdit* AddBoundEdit(QGridLayout* grid, QWidget* parent, QWidget* owner, int row, int column, const char* label, int id,
                    const EFieldDesc& field);

// The parties an address or a contact belongs to: whether the customer
// (or with `fournisseur` the supplier) of code `code` exists, and the code
// combo looking them up.
bool TiersExiste(bool fournisseur, const Chaine& code);
void InitComboTiers(GEditCombo* combo, bool fournisseur);
// A post code chosen from the list of the post-code combo numbered `idCP`
// (the message it sends then): its town and country go into the fields
// `ville` and `pays` of `record`. False, nothing written, for any other
// message or without a chosen post code.
bool PrendreCodePostal(EWindowMessage* message, int idCP, uint8_t* record, const DFieldLayout& ville,
                       const DFieldLayout& pays);

// A record's memo in rich text: the memo of `kind` and `code` (empty for
// none, or when `stored` is false: a record not stored yet).
Chaine LireMemoRtf(int kind, const Chaine& code, bool stored);
// The text of `edit` as that memo, inside the save's open transaction:
// removed when the edit holds no text. False when it cannot be written.
class ERichEditCtrl;
bool EcrireMemoRtf(int kind, const Chaine& code, const ERichEditCtrl& edit);

// The view's list window, when its document has one (null: none).
class CBrowseViewTralon;
CBrowseViewTralon* ListeDuDocument(const CFichiersView& view);
