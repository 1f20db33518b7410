#pragma once
// What the multi-page record views share: the text typed in the search box
// of their document's list window, the template numbers of the pages their
// sheet shows, and the notice that the record changed sent to every page.
// User-interface thread.
#include <vector>

#include "base/Chaine.h"

class CFichiersView;
class EEdit;
class EPropertySheet;
class QGridLayout;
class QWidget;
struct DFieldLayout;

// The text of the search box of the list window of `view`'s document;
// empty without one.
Chaine ListSearchText(const CFichiersView& view);
// The template numbers of the pages of `sheet`, in order.
std::vector<int> PagesShown(const EPropertySheet& sheet);
// Every page of `sheet` hears that `view` shows another record (2129).
void NotifyPages(EPropertySheet& sheet, CFichiersView* view);
// An edit bound to `field` (at most its width less the terminating zero),
// numbered `id`, with its caption `label` before it at (`row`, `column`) of
// `grid`; its changes go to `owner`.
EEdit* AddBoundEdit(QGridLayout* grid, QWidget* parent, QWidget* owner, int row, int column, const char* label, int id,
                    const DFieldLayout& field);
