#include "management/variants/GGridGammeMsg.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <string>

#include "business/catalogue/CGamme.h"
#include "data/GDataTable.h"
#include "dict/Gamme1.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/variants/GSelectPieceDataTreeCtrl.h"

namespace {

// A text field of the row layout as the record holds it.
Chaine TexteRangee(const DRubricTable* rubrique, const Chaine& nom, const void* record) {
  const DVariable* v = rubrique && record ? rubrique->FindVariable(nom) : nullptr;
  return v ? ReadFieldText({v->GetType(), v->GetOffset(), v->GetSize(), 0}, record) : Chaine();
}

}  // namespace

GGridGammeMsg::GGridGammeMsg() : GGridGammeMsg(nullptr) {}

GGridGammeMsg::GGridGammeMsg(GSelectPieceDataTreeCtrl* arbre) : m_arbre(arbre) {
  // Cells of crossings without variant: the colour of inactive borders.
  const QColor gris = QApplication::palette().color(QPalette::Inactive, QPalette::Mid);
  m_grise.SetBackColor(static_cast<uint32_t>(gris.red()) | static_cast<uint32_t>(gris.green()) << 8 |
                       static_cast<uint32_t>(gris.blue()) << 16);
}

GGridGammeMsg::~GGridGammeMsg() = default;

void GGridGammeMsg::AjouterColonneFixe(uint32_t id) {
  if (ColonneModifiable(id)) m_fixes.push_back(id);
}

bool GGridGammeMsg::ColonneModifiable(uint32_t id) const {
  return std::find(m_fixes.begin(), m_fixes.end(), id) == m_fixes.end();
}

int GGridGammeMsg::IsEditCol(uint32_t column) {
  if (m_liste) return ColonneModifiable(column) ? 1 : 0;
  if (m_arbre && m_grid) {
    // A grid shown read-only edits no cell.
    if (!m_grid->IsModeEdit()) return 0;
    return m_arbre->CelluleVide(static_cast<int>(column) - 1, m_grid->GetFocusLine()) ? 0 : 1;
  }
  return 1;
}

const EStyle* GGridGammeMsg::GetStyleInLineCol(long line, uint32_t column) {
  if (!m_arbre || line < 0 || column == static_cast<uint32_t>(-1) || m_liste) return nullptr;
  return m_arbre->CelluleVide(static_cast<int>(column) - 1, line) ? &m_grise : nullptr;
}

Chaine GGridGammeMsg::GetTitleLine(long line) {
  if (!m_arbre) return m_titre;
  if (!m_liste) {
    if (line >= 0 && line < static_cast<long>(m_titres.size())) m_titre = m_titres[static_cast<size_t>(line)];
    return m_titre;
  }
  m_titre = Chaine();
  for (int niveau = 3; niveau >= 1 && m_titre.IsEmpty(); --niveau) m_titre = GetTitreLigneGamme(niveau);
  if (m_titre.IsEmpty()) {
    // The node's own last value.
    const EDataExplorerTag noeud = m_arbre->Selected();
    for (int i = noeud.KnownLevelsCount(); i-- > 0 && m_titre.IsEmpty();)
      if (noeud.Value(i).IsKnown()) m_titre = noeud.Value(i).GetText(m_arbre->GetDisplay());
  }
  return m_titre;
}

Chaine GGridGammeMsg::LibelleValeur(int axe, const Chaine& code) {
  const auto cle = std::make_pair(axe, std::string(code.GetString()));
  if (const auto trouve = m_libelles.find(cle); trouve != m_libelles.end()) return trouve->second;
  Chaine libelle;
  const int table = CGamme1::GetAcceleratorGamme(axe);
  if (table != 0) {
    GDataTable valeurs(table);
    char code10[dict::Gamme1::Code.width] = {};
    code.CopyToBuffer(code10, sizeof code10, 0);
    if (valeurs.GetEqual(0, code10, sizeof code10) >= 0)
      libelle = Chaine(static_cast<const char*>(valeurs.GetBuffer()) + dict::Gamme1::Libelle.offset,
                       dict::Gamme1::Libelle.width, true);
  }
  m_libelles[cle] = libelle;
  return libelle;
}

Chaine GGridGammeMsg::GetTitreLigneGamme(int niveau) {
  if (!m_arbre || !m_grid || !m_arbre->GetCursorCache()) return Chaine();
  const int level = m_arbre->LevelOfAxis(niveau);
  if (level < 0 || level >= m_arbre->GetLevels().GetCount()) return Chaine();
  const DRubricTable* rubrique = m_arbre->GetCursorCache()->GetRowRubric();
  const void* record = m_grid->GetBuffer();
  const Chaine code = TexteRangee(rubrique, m_arbre->GetLevels().Get(level).value, record);
  if (code.IsEmpty()) return Chaine();
  Chaine libelle = TexteRangee(rubrique, m_arbre->GetLevels().Get(level).display, record);
  if (libelle.IsEmpty()) libelle = LibelleValeur(niveau, code);
  // The value as the tree shows it; a value without a label by its code.
  const int affichage = m_arbre->GetDisplay();
  const Chaine texte = affichage == 1 && !libelle.IsEmpty() ? libelle : code;
  const std::string noeud = m_arbre->Selected().DisplayID(affichage).GetString();
  return noeud.find(texte.GetString()) == std::string::npos ? texte : Chaine();
}

void GGridGammeMsg::OnModifyControl(uint32_t column, long) {
  if (!m_grid) return;
  SetModifyLine(true);
  if (EGridWnd* fenetre = m_grid->GetWindow()) PostWindowMessage(fenetre->parentWidget(), WM_VALUE_MODIFIED);
  if (!m_arbre || !m_arbre->GetCursorCache()) return;
  auto* buffer = static_cast<uint8_t*>(m_grid->GetBuffer());
  if (m_liste) {
    EFieldSet champs;
    champs.Attach(m_arbre->GetCursorCache()->GetRowRubric(), buffer, m_grid->GetSizeBuffer());
    m_arbre->MajCache(champs);
    return;
  }
  EDataExplorerGridUIBuildEData* matrice = m_arbre->GetMatrice();
  if (!matrice) return;
  const int champ = static_cast<int>(column) - 1;
  const EFieldDesc cellule = matrice->ColumnField(champ);
  const long ligne = m_grid->GetFocusLine();
  if (cellule.width <= 0 || !m_arbre->MajCellule(champ, ligne, ReadFieldText(cellule, buffer))) return;
  // The cell shows what its variants now hold.
  if (const uint8_t* relue = matrice->GetRecord(ligne))
    std::memcpy(buffer + cellule.offset, relue + cellule.offset, static_cast<size_t>(cellule.width));
}
