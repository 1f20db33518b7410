#pragma once
// What the dialogs of a sale share: their messages, their saved placement,
// their layout in dialog units, the captions taken from data, and the
// style and making of the buttons of a touch grid.
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "base/StringText.h"
#include "register/settings/ScreenSettingsStore.h"

class CGrilleTactile;
class CRepresentant;
class EEditCombo;
class CHoverButtonEx;
class GLayoutSettings;
class QWidget;

namespace dialogues_vente {

// The sub-keys of the screen settings that style the dialogs.
inline constexpr unsigned kCleBoitesDialogue = 6572;  // "Boîtes de dialogue"
inline constexpr unsigned kCleArticles = 6529;        // "Articles"
// The value under which the dialogs keep their placement.
inline constexpr const char* kPosition = "Position";

// Message icons, as the application's message function takes them.
enum Icone { iInformation, iAvertissement, iErreur };

// Shows the message `id` (its text `texte`) in the sales screen's message
// box when the screen exists, else through the application's message
// function.
void Message(QWidget* parent, unsigned id, const Chaine& texte, Icone icone);
// The same with the string table's text of `id`.
void Message(QWidget* parent, unsigned id, Icone icone);

// The text of string `id`: the program's own.
using ::Texte;
// A caption taken from data, its "&" shown as written.
QString Legende(const Chaine& texte);

// A rectangle given in dialog units, in pixels of the dialog's client area
// of a register dialog (under its caption bar).
QRect Dlu(int x, int y, int largeur, int hauteur);
// The size of a register dialog whose client area is that many dialog units.
QSize TailleDlu(int largeur, int hauteur);

// A touch button of `dialog` with that caption, number and place; "OK"
// (1) accepts the dialog, "Annuler" (2) rejects it.
CHoverButtonEx* Bouton(QWidget* dialog, const QString& legende, int id, const QRect& place);

// Loads the layout key `cle` and puts `window` where "Position" says, kept
// inside the screen's available area.
void RestaurerPlacement(GLayoutSettings& layout, const Chaine& cle, QWidget* window);
void SauverPlacement(GLayoutSettings& layout, QWidget* window);

// The style of a grid's buttons under the dialogs' settings sub-key `cle`
// (string number): face and caption colours, font.
struct SStyleBoutons {
  uint32_t face = screen_store::kOrange;
  uint32_t texte = 0;
  screen_store::LogFont police;
};
SStyleBoutons LireStyleBoutons(unsigned cle, uint32_t faceDefaut, uint32_t texteDefaut);
// A flag of the same sub-key; `defaut` when missing.
bool LireOption(unsigned cle, const char* valeur, bool defaut);

// One button per cell of `grille`, numbered `premierId` + cell index, made
// by `creer` (the parent given), placed on its cell and styled: the font
// when it names a face (else the dialog's), the skin 4807 side by side,
// the colours.
std::vector<CHoverButtonEx*> CreerBoutons(QWidget* dialog, const CGrilleTactile& grille, int premierId,
                                          const SStyleBoutons& style,
                                          const std::function<CHoverButtonEx*(QWidget*)>& creer);

// The answer of a dialog to a table-bound combo asking for its list
// (2128): the register's chooser for the combo, modal over `dialog`, one
// row at a time; -1.
long OuvrirListeCaisse(EEditCombo* combo, QWidget* dialog);

// Salespersons. Whether the register's "Saisir Code Vendeur Ouverture"
// is set (read through the salespersons given to the login).
bool SaisirCodeVendeurOuverture();
// The logged-in salesperson while the register asks for one, else empty.
Chaine CodeVendeurCourant();
// `table` on the salesperson `code` (key 0, its 7 bytes, else the code
// whatever its case): false when none.
bool LireVendeur(CRepresentant& table, const Chaine& code);
// Whether the salesperson record `r` is barred or inactive.
bool IsVendeurRefuse(const uint8_t* r);
// The code, first name and name of the salesperson record `r`.
Chaine CodeVendeur(const uint8_t* r);
Chaine PrenomVendeur(const uint8_t* r);
Chaine NomVendeur(const uint8_t* r);

}  // namespace dialogues_vente
