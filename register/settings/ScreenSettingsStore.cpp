#include "register/settings/ScreenSettingsStore.h"

#include <cstdlib>

#include <sys/stat.h>

#include <cstring>

#include "base/NativePath.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegValue.h"
#include "ui/ScreenSettingsNames.h"

namespace screen_store {

namespace {

constexpr Kind C = Kind::kColour, F = Kind::kFont, R = Kind::kRect, S = Kind::kSize, B = Kind::kFlag,
               H = Kind::kChoice, P = Kind::kPath;

// Faces of the stored fonts that this system lacks, and what stands for them:
// families of the fonts every Debian desktop has.
const struct {
  const char* face;
  const char* family;
} kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Comic Sans MS", "DejaVu Sans"},
    {"Courier New", "Liberation Mono"},
};

}  // namespace

// Pane names as the string table gives them.
#define PANE_BUTTONS(pane)                                                                                       \
  {pane, "", "Bouton Largeur", S, 70}, {pane, "", "Bouton Hauteur", S, 40}, {pane, "", "Couleur Fond 1", C, kOrange}, \
      {pane, "", "Couleur Fond 2", C, kCream}, {pane, "", "Couleur Bouton Navigation", C, kOrange},              \
      {pane, "", "Bouton Couleur", C, kOrange}, {pane, "", "Bouton Couleur Police", C, 0},                       \
      {pane, "", "Bouton Police", F, 0}, {pane, "", "Afficher Code", B, 0}
#define PANE_SKIN(pane)                                                                                  \
  {pane, "", "ImageRaw", P, 0}, {pane, "", "Largeur", S, 0}, {pane, "", "Hauteur", S, 0},                \
      {pane, "", "Redimraw", B, 0}, {pane, "", "Son Bouton", P, 0}

const Entry kEntries[] = {
    {"", "", "SéparateurCouleur", C, 0xFFFFFF},
    {"", "", "SéparateurCouleurDesign", C, 0xFF},
    PANE_BUTTONS("Articles"),
    PANE_SKIN("Articles"),
    {"Articles", "", "Afficher Image", B, 0},
    {"Articles", "", "Masquer Texte", B, 0},
    {"Articles", "", "Image Transparente", B, 0},
    {"Articles", "", "Tri Design Article", B, 0},
    PANE_BUTTONS("Familles d'articles"),
    PANE_SKIN("Familles d'articles"),
    PANE_BUTTONS("Rayons"),
    PANE_SKIN("Rayons"),
    PANE_BUTTONS("Fonctions de caisse"),
    {"Fonctions de caisse", "", "CheminImage", P, 0},
    PANE_BUTTONS("Boîtes de dialogue"),
    {"Bandeau", "", "Couleur Fond 1", C, kOrange},
    {"Bandeau", "", "Fichier image", P, 0},
    {"Bandeau", "", "Position", H, 1},
    {"Bandeau", "", "Bouton Couleur Police", C, 0},
    {"Bandeau", "", "Couleur Bouton Navigation", C, kOrange},
    {"Clavier Visuel", "", "Couleur Fond 1", C, kOrange},
    {"Clavier Visuel", "", "Bouton Couleur", C, kOrange},
    {"Clavier Visuel", "", "Bouton Couleur Police", C, 0},
    {"Clavier Visuel", "", "Bouton Police", F, 0},
    {"Pavé numérique", "", "Couleur Fond 1", C, kOrange},
    {"Pavé numérique", "", "Couleur Fond 2", C, kCream},
    {"Pavé numérique", "", "Couleur Afficheur Cadre", C, 0x1F61E9},
    {"Pavé numérique", "", "Couleur Afficheur Fond", C, 0x3EA7F7},
    {"Pavé numérique", "Chiffres", "Bouton Couleur", C, kOrange},
    {"Pavé numérique", "Chiffres", "Bouton Couleur Police", C, 0},
    {"Pavé numérique", "Chiffres", "Bouton Police", F, 0},
    {"Pavé numérique", "Fonctions", "Bouton Couleur", C, kOrange},
    {"Pavé numérique", "Fonctions", "Bouton Couleur Police", C, 0},
    {"Pavé numérique", "Fonctions", "Bouton Police", F, 0},
    {"Pavé numérique", "Afficheur", "Couleur Afficheur Cadre", C, 0x1F61E9},
    {"Pavé numérique", "Afficheur", "Couleur Afficheur Fond", C, 0x3EA7F7},
    {"Pavé numérique", "Afficheur", "Bouton Couleur Police", C, 0x80},
    {"Pavé numérique", "Afficheur", "Bouton Police", F, 0},
    {"Ticket", "", "Couleur En-tête 1", C, kOrange},
    {"Ticket", "", "Couleur En-tête 2", C, kCream},
    {"Ticket", "", "Couleur Fond 1", C, kOrange},
    {"Ticket", "", "Couleur Fond 2", C, kCream},
    {"Ticket", "", "Couleur ligne", C, 0x0986E6},
    {"Ticket", "", "Couleur Bouton Navigation", C, kOrange},
    {"Ticket", "", "Couleur Partage Note", C, 0xFF},
    {"Ticket", "", "Colonne 0 visible", B, 1},
    {"Ticket", "", "Colonne 0 alignement", H, 0},
    {"Ticket", "", "Colonne 0 largeur", S, 0},
    {"Afficheur", "", "Couleur Fond 1", C, kOrange},
    {"Afficheur", "", "Ecran Inverse", B, 0},
    {"Afficheur", "", "Client", B, 1},
    {"Afficheur", "", "Vendeur", B, 1},
    {"Afficheur", "", "Quantité", B, 1},
    {"Afficheur", "", "Désignation", B, 1},
    {"Afficheur", "", "Montant", B, 1},
    {"Afficheur", "", "Sous-total", B, 1},
    {"Afficheur", "", "Tarif", B, 1},
    {"Afficheur", "", "Date", B, 1},
    {"Afficheur", "", "Heure", B, 1},
    {"Afficheur", "", "Chiffre d'affaires", B, 1},
    {"Afficheur", "", "Nombre de Passage", B, 1},
    {"Afficheur", "", "Chiffre d'affaires du jour", B, 0},
    {"Afficheur", "", "Nombre d'articles", B, 0},
    {"Afficheur", "Client", "Bouton Police", F, 0},
    {"Afficheur", "Client", "Position", R, 0},
    {"Afficheur", "Client", "Bouton Couleur", C, kOrange},
    {"Afficheur", "Client", "Bouton Couleur Police", C, 0x80},
};
const size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

#undef PANE_BUTTONS
#undef PANE_SKIN

const Entry* FindEntry(const char* pane, const char* sub, const char* value) {
  for (const Entry& e : kEntries)
    if (!std::strcmp(e.pane, pane) && !std::strcmp(e.sub, sub ? sub : "") && !std::strcmp(e.value, value)) return &e;
  return nullptr;
}

ERegKey PaneKey(const char* pane) {
  const ERegKey base = screen_settings::ParametrageKey();
  return *pane ? base.SubKey(pane) : base;
}

ERegKey PaneKey(const char* pane, const char* sub) {
  const ERegKey key = PaneKey(pane);
  return sub && *sub ? key.SubKey(sub) : key;
}

QColor ColorFromRef(uint32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

uint32_t RefFromColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
         static_cast<uint32_t>(rgb.blue()) << 16;
}

uint32_t BorderColour(uint32_t face) {
  bool proche = true;
  for (int shift : {0, 8, 16}) {
    const int c = int((face >> shift) & 0xFF);
    if (std::abs(c - (255 - c)) > 19) proche = false;
  }
  return proche ? 0 : ~face & 0xFFFFFF;
}

uint32_t ReadColour(const ERegKey& key, const char* value, uint32_t def) {
  return key[value].Get(def) & 0xFFFFFF;
}

bool ReadFont(const ERegKey& key, const char* value, LogFont& font) {
  LogFont read;
  if (!key[value].GetBinary(&read, sizeof read)) return false;
  read.faceName[sizeof read.faceName - 1] = 0;
  font = read;
  return true;
}

bool WriteFont(const ERegKey& key, const char* value, const LogFont& font) {
  return key[value].Set(&font, sizeof font);
}

Chaine SubstituteFace(const Chaine& face) {
  for (const auto& s : kSubstitutes)
    if (face.EqualsNoCase(s.face)) return s.family;
  return face;
}

QFont FontFromLogFont(const LogFont& font) {
  QFont qt;
  const Chaine face(font.faceName, static_cast<int>(strnlen(font.faceName, sizeof font.faceName)));
  if (!face.IsEmpty()) qt.setFamily(ToQString(SubstituteFace(face)));
  if (font.height != 0) {
    // A cell height holds the internal leading, about a fifth of it.
    const int32_t h = font.height < 0 ? -static_cast<int64_t>(font.height) > 4096 ? 4096 : -font.height
                                      : font.height > 4096 ? 4096 * 4 / 5 : font.height * 4 / 5;
    qt.setPixelSize(h > 0 ? h : 1);
  }
  if (font.weight > 0) qt.setWeight(static_cast<QFont::Weight>(font.weight > 1000 ? 1000 : font.weight));
  qt.setItalic(font.italic != 0);
  qt.setUnderline(font.underline != 0);
  qt.setStrikeOut(font.strikeOut != 0);
  return qt;
}

QFont DefaultKeyFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  // The longest single word of the demonstration shop's keys
  // ("Côtes-du-Rhône") is whole on one line of the cell at this size, and
  // two lines fit its height.
  font.setPixelSize(10);
  return font;
}

LogFont DefaultKeyLogFont() { return LogFontFromFont(DefaultKeyFont()); }

LogFont LogFontFromFont(const QFont& font, const LogFont& kept) {
  LogFont out = kept;
  int pixels = font.pixelSize();
  if (pixels <= 0 && font.pointSizeF() > 0) pixels = static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
  if (pixels > 0 && FontFromLogFont(kept).pixelSize() != pixels) out.height = -pixels;
  out.weight = font.weight();
  out.italic = font.italic();
  out.underline = font.underline();
  out.strikeOut = font.strikeOut();
  const Chaine keptFace(kept.faceName, static_cast<int>(strnlen(kept.faceName, sizeof kept.faceName)));
  const Chaine family = FromQString(font.family());
  if (keptFace.IsEmpty() || !(family.EqualsNoCase(keptFace) || family.EqualsNoCase(SubstituteFace(keptFace)))) {
    std::memset(out.faceName, 0, sizeof out.faceName);
    family.CopyToBuffer(out.faceName, sizeof out.faceName - 1, 0);
  }
  return out;
}

bool ReadRect(const ERegKey& key, const char* value, QRect& rect) {
  int32_t r[4];
  if (!key[value].GetBinary(r, sizeof r)) return false;
  rect = QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1));
  return true;
}

bool WriteRect(const ERegKey& key, const char* value, const QRect& rect) {
  const int32_t r[4] = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  return key[value].Set(r, sizeof r);
}

Chaine SkinFile(const ERegKey& pane) {
  const Chaine path = pane["ImageRaw"].Get(Chaine());
  if (path.IsEmpty()) return Chaine();
  const uint64_t bytes = uint64_t{pane["Largeur"].Get(0u)} * pane["Hauteur"].Get(0u) * 4;
  if (bytes == 0 || bytes > kMaxSkinBytes) return Chaine();
  struct stat st;
  if (stat(ToNativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != bytes)
    return Chaine();
  return path;
}

}  // namespace screen_store
