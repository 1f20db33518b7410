#pragma once
// The image lists of touch menu items. A list holds images of one size,
// three per command (the image at 3i, a shaded copy at 3i + 1 and a greyed
// copy at 3i + 2), and is shared by every item that shows one of its
// images: each item holds a reference and the last release frees the list.
// IconListRegistry names the live lists, so that an item finds one of its
// image size before a new one is made.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <cstdint>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "register/touch/menu/MenuColours.h"

class ETactileMenuIcons {
 public:
  ETactileMenuIcons();
  virtual ~ETactileMenuIcons();
  ETactileMenuIcons(const ETactileMenuIcons&) = delete;
  ETactileMenuIcons& operator=(const ETactileMenuIcons&) = delete;

  // References: AddRef returns the new count; Release too, and frees the
  // list with the last one. Both take a null list (0).
  static int AddRef(ETactileMenuIcons* list);
  static int Release(ETactileMenuIcons* list);
  int GetRefCount() const { return m_refs; }

  // The image size; 0 by 0 without images.
  QSize GetIconSize() const { return m_imageSize; }
  int GetImageCount() const { return m_images.size(); }
  QPixmap GetImage(int index) const { return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap(); }
  int GetCommandCount() const { return m_commands.GetSize(); }
  uint32_t GetCommandAt(int i) const { return m_commands.GetAtCopy(i); }

  // 3 × the position of the command's triple, the last one when it is
  // listed twice; -1 without one.
  virtual int FindImage(uint32_t command) const;
  // Rebuilds the copies after a change of the system's colours.
  virtual void ReloadImages();

  // Fills the list from a strip of images of `imageSize`, one per command
  // of `commands` (0: a gap in the strip), and builds the triples.
  bool LoadFromBitmap(const QPixmap& strip, QSize imageSize, const PTableau<uint32_t>& commands);
  bool IsSameBitmap(const QPixmap& strip) const;
  // The resource the list was made from: a name, or a number up to 0xFFFF.
  void SetResourceName(const Chaine& name);
  void SetResourceId(unsigned id);
  bool IsSameResource(const Chaine& name) const { return m_sourceId == 0 && m_sourceName == name; }
  bool IsSameResource(unsigned id) const { return id != 0 && m_sourceId == id; }

  // Adds (index -1) or replaces (index given) the shaded or the greyed copy
  // of `icon`; the index used, -1 when the icon does not fit the list.
  int AddShadedIcon(const QPixmap& icon, int index);
  int AddDisabledIcon(const QPixmap& icon, int index);
  // Makes the present images the normal images of triples.
  void BuildImageTriples();

 protected:
  // Adds or replaces one image; -1 when its size is not the list's.
  int PutImage(const QPixmap& image, int index);

  Chaine m_sourceName;
  unsigned m_sourceId = 0;
  qint64 m_sourceBitmap = 0;  // the key of the strip the list was made from
  int m_paletteColours = 0;
  touch_menu::ColourRef m_maskColour = 0xFFFFFFFF;
  QList<QPixmap> m_images;
  QSize m_imageSize;
  PTableau<uint32_t> m_commands;
  int m_refs = 0;
};

// A list filled one image at a time from icons or bitmaps, each with its
// own mask colour.
class ETactileMenuBitmaps : public ETactileMenuIcons {
 public:
  explicit ETactileMenuBitmaps(touch_menu::ColourRef mask = 0xFFFFFFFF) { m_maskColour = mask; }
  // Adds an icon for `command`: an icon of another size than the list's is
  // refused (-1); a command the list holds has its image replaced. The index
  // of the icon's image.
  int AddIcon(const QPixmap& icon, uint32_t command);
  // Adds a bitmap whose pixels of colour `mask` are transparent.
  int AddBitmapHandle(const QPixmap& bitmap, touch_menu::ColourRef mask);

 protected:
  PTableau<uint32_t> m_masks;
};

namespace touch_menu {
// The icons the program carries, by resource number: those registered,
// else the Qt resource ":/icons/<number>.png"; a null pixmap without one.
void RegisterIconResource(unsigned id, const QIcon& icon);
QPixmap LoadIconResource(unsigned id, QSize size);
}  // namespace touch_menu

// Holds one reference for a scope.
class ETactileMenuIconsRef {
 public:
  explicit ETactileMenuIconsRef(ETactileMenuIcons* list) : m_list(list) { ETactileMenuIcons::AddRef(list); }
  ~ETactileMenuIconsRef() { ETactileMenuIcons::Release(m_list); }
  ETactileMenuIconsRef(const ETactileMenuIconsRef&) = delete;
  ETactileMenuIconsRef& operator=(const ETactileMenuIconsRef&) = delete;
  ETactileMenuIcons* Get() const { return m_list; }

 private:
  ETactileMenuIcons* m_list;
};

// The live image lists of the process, in the order they were made. Made
// with the first list; at process end it goes, without the lists it names,
// and a list released after that is freed without it.
class IconListRegistry {
 public:
  static IconListRegistry* Get();  // null when there is none
  static IconListRegistry& Create();
  static void Destroy();

  int GetSize() const { return m_lists.GetSize(); }
  ETactileMenuIcons* GetAt(int i) const { return m_lists.GetAtCopy(i); }
  bool Contains(const ETactileMenuIcons* list) const;
  void Add(ETactileMenuIcons* list);
  bool Remove(const ETactileMenuIcons* list);

 private:
  PTableau<ETactileMenuIcons*> m_lists;
};
