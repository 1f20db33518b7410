#pragma once
// IListeRafraichissable: an open list of documents that can read its
// documents again, for work that changes them behind its back (the data
// purge reloads every such list once it is done).
class IListeRafraichissable {
 public:
  virtual ~IListeRafraichissable() = default;
  virtual void RefreshList(bool requery, bool buildIndex, bool force) = 0;
};
