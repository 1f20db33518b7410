#include "management/referenceviews/CFamPage.h"

#include "ui/views/CFichiersView.h"

uint8_t* CFamPage::Record() const { return m_view.GetBuffer(); }
