#include "management/recordviews/CTravailLignes.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/SupprimerPlage.h"
#include "data/GDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "ui/layout/GLayoutSettings.h"

#include <QHeaderView>

CTravailLignes::CTravailLignes(GDataTable& travail, int stockee, int largeurCode, int taille, int genre)
    : m_travail(travail), m_stockee(stockee), m_largeur(largeurCode), m_taille(taille), m_genre(genre) {}

std::vector<uint8_t> CTravailLignes::Cle(const Chaine& code) const {
  std::vector<uint8_t> cle(static_cast<size_t>(m_largeur + (m_genre >= 0 ? 1 : 0)), 0);
  std::memcpy(cle.data(), code.GetString(), std::min<size_t>(std::strlen(code.GetString()), static_cast<size_t>(m_largeur - 1)));
  if (m_genre >= 0) cle[static_cast<size_t>(m_largeur)] = static_cast<uint8_t>(m_genre);
  return cle;
}

void CTravailLignes::Vider(const Chaine& code) {
  if (code.IsEmpty()) return;
  const std::vector<uint8_t> cle = Cle(code);
  m_travail.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
  if (m_travail.GetFirst(0) >= 0) m_travail.DeleteLoop();
}

void CTravailLignes::Restreindre() {
  const std::vector<uint8_t> cle = Cle(m_code);
  m_travail.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
}

void CTravailLignes::Oublier() {
  Vider(m_code);
  m_code = Chaine();
  Restreindre();
}

void CTravailLignes::Charger(const Chaine& code, bool stocke) {
  Vider(m_code);
  m_code = code;
  Vider(code);
  if (stocke && !code.IsEmpty()) {
    GDataTable rows(m_stockee);
    const std::vector<uint8_t> cle = Cle(code);
    rows.SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), nullptr, 0);
    for (long p = rows.GetFirst(0); p >= 0; p = rows.GetNext())
      if (m_travail.Insert(rows.GetBuffer(), m_taille) < 0) break;
  }
  Restreindre();
}

void CTravailLignes::Suivre(const Chaine& code) {
  if (code == m_code) return;
  std::vector<std::vector<uint8_t>> lignes;
  Restreindre();
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) {
    const auto* row = static_cast<const uint8_t*>(m_travail.GetBuffer());
    lignes.emplace_back(row, row + m_taille);
  }
  Vider(m_code);
  m_code = code;
  Vider(code);
  if (!code.IsEmpty()) {
    const std::vector<uint8_t> cle = Cle(code);
    for (auto& row : lignes) {
      std::memcpy(row.data(), cle.data(), static_cast<size_t>(m_largeur));
      m_travail.Insert(row.data(), m_taille);
    }
  }
  Restreindre();
}

bool CTravailLignes::Ecrire(const Chaine& code, const std::function<bool(std::vector<uint8_t>&)>& ligne) {
  const std::vector<uint8_t> cle = Cle(code);
  if (!SupprimerPlage(m_stockee, 0, cle.data(), static_cast<int>(cle.size()))) return false;
  GDataTable stored(m_stockee);
  Restreindre();
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) {
    const auto* buffer = static_cast<const uint8_t*>(m_travail.GetBuffer());
    std::vector<uint8_t> row(buffer, buffer + m_taille);
    if (ligne && !ligne(row)) continue;
    if (stored.Insert(row.data(), m_taille) < 0) return false;
  }
  return true;
}

int CTravailLignes::Nombre() {
  Restreindre();
  int n = 0;
  for (long p = m_travail.GetFirst(0); p >= 0; p = m_travail.GetNext()) ++n;
  return n;
}

struct CGrillesTravail::Entree {
  Entree(GDataTable& table, int stockee, int largeur, int taille, int genre)
      : travail(table), lignes(table, stockee, largeur, taille, genre) {}
  GDataTable& travail;
  CTravailLignes lignes;
  std::unique_ptr<CGridCodeMsg> msg;
  std::unique_ptr<EGrid> grid = std::make_unique<EGrid>();
  GLayoutSettings layout;
};

CGrillesTravail::CGrillesTravail(QWidget& owner, int stockee, int largeurCode, int taille, std::function<Chaine()> code)
    : m_owner(owner), m_stockee(stockee), m_largeur(largeurCode), m_taille(taille), m_code(std::move(code)) {}

CGrillesTravail::~CGrillesTravail() {
  for (auto& g : m_grilles) {
    g->layout.SaveGrid(ShapeOfGrid(*g->grid), 0);
    g->grid->ForgetMsg(g->msg.get());
    g->lignes.Oublier();
  }
}

void CGrillesTravail::Ajouter(GDataTable& travail, std::unique_ptr<CGridCodeMsg> msg, GGridWnd* window,
                              const char* layoutKey, const std::vector<uint32_t>& defaults,
                              const std::vector<uint32_t>& cases, bool edit) {
  const int genre = Nombre();
  auto g = std::make_unique<Entree>(travail, m_stockee, m_largeur, m_taille, genre);
  g->msg = std::move(msg);
  const int largeur = m_largeur;
  g->msg->preparer = [this, genre, largeur](uint8_t* row) {
    const Chaine code = m_code();
    std::memset(row, 0, static_cast<size_t>(largeur));
    std::memcpy(row, code.GetString(), std::min<size_t>(std::strlen(code.GetString()), static_cast<size_t>(largeur - 1)));
    row[largeur] = static_cast<uint8_t>(genre);
  };
  g->msg->accepter = [this](const uint8_t*) { return !m_code().IsEmpty(); };
  Entree* grille = g.get();
  g->msg->proprietes = [this, grille] {
    grille->layout.SaveGrid(ShapeOfGrid(*grille->grid), 0);
    EGridPropSheet sheet(&grille->layout, grille->grid.get(), &m_owner);
    sheet.exec();
  };
  if (g->grid->Init(window, g->msg.get(), &travail)) ChargerColonnes(g->layout, layoutKey, *g->grid, travail, defaults, cases);
  g->grid->SetModeEdit(edit);
  g->grid->SetModeInsert(edit);
  m_grilles.push_back(std::move(g));
}

EGrid& CGrillesTravail::Grille(int genre) { return *m_grilles[static_cast<size_t>(genre)]->grid; }
CGridCodeMsg& CGrillesTravail::Msg(int genre) { return *m_grilles[static_cast<size_t>(genre)]->msg; }
CTravailLignes& CGrillesTravail::Lignes(int genre) { return m_grilles[static_cast<size_t>(genre)]->lignes; }

void CGrillesTravail::Charger(const Chaine& code, bool stocke) {
  for (auto& g : m_grilles) {
    g->lignes.Charger(code, stocke);
    g->grid->Reset();
  }
}

void CGrillesTravail::Suivre(const Chaine& code) {
  for (auto& g : m_grilles) {
    if (g->lignes.Code() == code) continue;
    g->lignes.Suivre(code);
    g->grid->Reset();
  }
}

bool CGrillesTravail::Valider() {
  for (auto& g : m_grilles)
    if (g->grid->IsCellInEdition() || g->grid->IsModifyLineState())
      if (!g->grid->SaveCurrent(true)) return false;
  return true;
}

bool CGrillesTravail::Ecrire(const Chaine& code, const std::function<bool(std::vector<uint8_t>&)>& ligne) {
  for (auto& g : m_grilles)
    if (!g->lignes.Ecrire(code, ligne)) return false;
  return true;
}

bool CGrillesTravail::AjouterChoisis(uint32_t table, const std::vector<int32_t>& positions) {
  for (auto& g : m_grilles)
    if (g->msg->GetRegle().table == table) {
      g->msg->AjouterChoisis(positions);
      return true;
    }
  return false;
}

void CGrillesTravail::Retitrer() {
  for (auto& g : m_grilles)
    if (EGridWnd* window = g->grid->GetWindow()) window->horizontalHeader()->viewport()->update();
}

bool CGrillesTravail::Changer(const std::function<void(uint8_t*)>& change) {
  if (!Valider()) return false;
  for (auto& g : m_grilles) {
    g->lignes.Restreindre();
    for (long p = g->travail.GetFirst(0); p >= 0; p = g->travail.GetNext()) {
      change(static_cast<uint8_t*>(g->travail.GetBuffer()));
      if (g->travail.Update(p) < 0) break;
    }
    g->grid->Reset();
  }
  return true;
}
