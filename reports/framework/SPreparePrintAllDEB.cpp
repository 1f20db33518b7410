#include "reports/framework/SPreparePrintAllDEB.h"

#include "framework/plandor/CompositeDoc.h"

SPrintAllDEB::SPrintAllDEB() { m_tableId = CEDEB::kTableId; }

SPrintAllDEB::~SPrintAllDEB() = default;

CPrintEDEB& SPrintAllDEB::Headers() {
  if (!m_headers) m_headers = std::make_unique<CPrintEDEB>();
  return *m_headers;
}

SPreparePrintAllDEB::SPreparePrintAllDEB() = default;

SPreparePrintAllDEB::~SPreparePrintAllDEB() {
  if (!m_composite) return;
  m_composite->UnlockAll();
  if (m_composite->IsOpen()) m_composite->Close();
}

CompositeDoc* SPreparePrintAllDEB::StartComposite(const Chaine& title) {
  m_composite = std::make_unique<CompositeDoc>(title);
  m_composite->StartNew();
  m_composite->LockAll();
  return m_composite.get();
}
