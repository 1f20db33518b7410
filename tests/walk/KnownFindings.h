#pragma once
// The faults the walks' checks of what grids draw (their cells and row
// titles: characters no font shows, control characters, texts cut) and of
// the dictionary's table names found in the windows as they were when the
// checks came, left for the program to mend. Each one found is printed as
// known and fails nothing; an entry whose fault no longer shows, in a
// window the walk opened, fails the walk, so that the list only shrinks:
// remove an entry with the change that mends its window. At both screen
// sizes.
//
// The salespersons' list of the back office's walk holds, in some runs
// only, a second salesperson "Vendeur par défaut" beside the
// demonstration's, made by the dossier's default records when its table
// was found empty, whose empty fields show as control characters.
#include "tests/walk/Checks.h"

namespace walk {

struct KnownFinding {
  const char16_t* walk;  // "window" (the back office's), "register" (test_<walk>_walk)
  Check check;
  const char16_t* window;  // the window, as the walk names it
  const char16_t* where;   // how the fault's text starts: the widget, and its cells, row titles or column
  // Shows in some runs only (its window's contents depend on the run's
  // timing): never taken for mended.
  bool sometimes = false;
};

inline constexpr KnownFinding kKnownFindingsToMend[] = {
    {u"window", kBrokenText, u"Listes > Commerciaux / Vendeurs [CBrowseViewTralon \"Commerciaux / Vendeurs\"]",
     u"CGridCtrl#ctl27207 cell", true},
    {u"window", kCutShort, u"Listes > Commerciaux / Vendeurs [CBrowseViewTralon \"Commerciaux / Vendeurs\"]",
     u"CGridCtrl#ctl27207: column", true},
    // The articles' list, once the index of its order is built and its
    // rows show: the stock columns of the depots hold zero bytes, and
    // the codes and names are wider than their columns.
    {u"window", kBrokenText, u"Listes > Articles [CBrowseViewTralon \"Articles\"]", u"CGridCtrl#ctl27207 cell"},
    {u"window", kCutShort, u"Listes > Articles [CBrowseViewTralon \"Articles\"]", u"CGridCtrl#ctl27207: column"},
    {u"window", kCutShort, u"Listes > Adresses [CBrowseViewTralon \"Adresses\"]",
     u"CGridCtrl#ctl27207: column 2 \"Adresse\""},
    {u"window", kBrokenText, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207 cell"},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 1 \"Nom\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 154 \"Zone 2680\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 155 \"Zone 2731\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 158 \"Zone 2804\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 159 \"Zone 2825\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 160 \"Zone 2985\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 162 \"Zone 3027\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 163 \"Zone 3142\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 164 \"Zone 3193\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 165 \"Zone 3224\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 36 \"BIC 0\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 37 \"IBAN 0\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 42 \"BIC 1\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 43 \"IBAN 1\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 46 \"BIC 2\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 47 \"IBAN 2\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 50 \"BIC 3\""},
    {u"window", kCutShort, u"Listes > Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 51 \"IBAN 3\""},
    {u"window", kCutShort, u"Listes > Codes NAF [CBrowseViewTralon \"Codes NAF\"]",
     u"CGridCtrl#ctl27207 cell"},
    {u"window", kCutShort, u"Listes > Codes NAF [CBrowseViewTralon \"Codes NAF\"]",
     u"CGridCtrl#ctl27207: column 1 \"Libellé NAF\""},
    {u"window", kCutShort, u"Listes > Codes Postaux [CBrowseViewTralon \"Codes Postaux\"]",
     u"CGridCtrl#ctl27207: column 1 \"Nom ville\""},
    {u"window", kCutShort, u"Listes > Devises [CBrowseViewTralon \"Devises\"]",
     u"CGridCtrl#ctl27207: column 1 \"Libellé\""},
    {u"window", kCutShort, u"Listes > Départements [CBrowseViewTralon \"Départements\"]",
     u"CGridCtrl#ctl27207: column 1 \"Nom département\""},
    {u"window", kCutShort, u"Listes > Liste des objets par type d'action [CBrowseViewTralon \"Objets par type d'action\"]",
     u"CGridCtrl#ctl27207: column 2 \"Libellé\""},
    {u"window", kCutShort, u"Listes > Liste des objets par type d'action [CBrowseViewTralon \"Objets par type d'action\"]",
     u"CGridCtrl#ctl27207: column 3 \"Texte type action\""},
    {u"window", kCutShort, u"Listes > Modes de Règlement [CBrowseViewTralon \"Modes de Règlement\"]",
     u"CGridCtrl#ctl27207: column 1 \"Libellé\""},
    {u"window", kCutShort, u"Listes > Pays [CBrowseViewTralon \"Pays\"]",
     u"CGridCtrl#ctl27207: column 1 \"Nom\""},
    {u"window", kCutShort, u"Listes > Textes standards [CBrowseViewTralon \"Textes standards\"]",
     u"CGridCtrl#ctl27207: column 1 \"Libellé\""},
    {u"register", kBrokenText, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207 cell"},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 154 \"Zone 2680\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 155 \"Zone 2731\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 158 \"Zone 2804\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 159 \"Zone 2825\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 160 \"Zone 2985\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 162 \"Zone 3027\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 163 \"Zone 3142\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 164 \"Zone 3193\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 165 \"Zone 3224\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 36 \"BIC 0\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 37 \"IBAN 0\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 42 \"BIC 1\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 43 \"IBAN 1\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 46 \"BIC 2\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 47 \"IBAN 2\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 50 \"BIC 3\""},
    {u"register", kCutShort, u"touche Client [(anonymous namespace)::CListeTouche \"Clients\"]",
     u"CGridCtrl#ctl27207: column 51 \"IBAN 3\""},
    {u"register", kBrokenText, u"touche Recherche article [CBrowseDlgCaisse \"Articles\"]",
     u"CGridCtrl#ctl27207 cell"},
    {u"register", kCutShort, u"touche Recherche article [CBrowseDlgCaisse \"Articles\"]",
     u"CGridCtrl#ctl27207: column 0 \"Code article\""},
    {u"register", kCutShort, u"touche Recherche article [CBrowseDlgCaisse \"Articles\"]",
     u"CGridCtrl#ctl27207: column 155 \"Depots\""},
    {u"register", kCutShort, u"touche Recherche article [CBrowseDlgCaisse \"Articles\"]",
     u"CGridCtrl#ctl27207: column 287 \"Stocks depots\""},
    // The customers' list again, as the payments entry of "Ventes" opens it.
    {u"window", kBrokenText, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207 cell"},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 1 \"Nom\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 36 \"BIC 0\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 37 \"IBAN 0\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 42 \"BIC 1\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 43 \"IBAN 1\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 46 \"BIC 2\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 47 \"IBAN 2\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 50 \"BIC 3\""},
    {u"window", kCutShort, u"Ventes > Règlements Clients [CBrowseViewTralon \"Clients\"]",
     u"CGridCtrl#ctl27207: column 51 \"IBAN 3\""},
};

}  // namespace walk
