#pragma once
// ERaccourciCodeArticle: the article-code cell of the document line grids.
// A key the shortcuts table gives an article (kind 0) puts that article in
// the cell at once; a short code that names a generic article (sizes and
// colours) whose code no ordinary article begins with switches the lookup
// to the generic articles. The button lists every article.
#include "ui/controls/GEditCombo.h"

class ERaccourciCodeArticle : public GEditCombo {
 public:
  ERaccourciCodeArticle(int id, QWidget* parent);

  // The key `value` (virtual-key code and modifier flags) was pressed: true
  // when it was an article's shortcut and the cell took the article.
  bool ApplyShortcut(int32_t value);
  bool IsGenericArticleCode();
  long SeekValue() override;
  void CallFunction() override;
  void OnKillFocus(QWidget* focus) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool IsAlternativeAttached() const;
  // The key text begins the current record's key (key 1, else key 2).
  bool Accepts(const std::string& text);
};
