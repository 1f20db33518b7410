#pragma once
// CFamPage: the base of the pages of the family record views: a page of
// the view's sheet that works on the view's record and shows it again each
// time it becomes the active page.
#include <cstdint>

#include "ui/views/GResizablePage.h"

class CFichiersView;

class CFamPage : public GResizablePage {
 public:
  CFamPage(unsigned templateId, CFichiersView& view, QWidget* parent = nullptr)
      : GResizablePage(templateId, parent), m_view(view) {}
  // Shows the record (the page became active, or the record changed).
  virtual void OnSetActive() {}

 protected:
  uint8_t* Record() const;
  CFichiersView& m_view;
};
