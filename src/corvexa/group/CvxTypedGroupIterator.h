#pragma once
// Walks a members list, yielding the members that are present and pass the
// filter; slots appended after it was made are not visited.
#include <cstdint>
#include <memory>

#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa::group {

template <class T>
class CvxTypedGroupIterator : public runtime::Object {
  friend runtime::Access;

protected:
  CvxTypedGroupIterator() = default;

public:
  using Member = std::shared_ptr<T>;
  using Filter = runtime::Callback<bool(Member)>;

  void init(std::shared_ptr<runtime::Array<Member>> groupMembers, Filter filter = nullptr) {
    _groupMembers = std::move(groupMembers);
    _filter = std::move(filter);
    _length = _groupMembers ? _groupMembers->length() : 0;
  }

  bool hasNext() {
    while (_cursor < _length) {
      Member member = _groupMembers->get(_cursor);
      if (member && (!_filter || _filter(member))) break;
      _cursor++;
    }
    return _cursor < _length;
  }

  Member next() { return hasNext() ? _groupMembers->get(_cursor++) : nullptr; }

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<runtime::Array<Member>> _groupMembers;
  Filter _filter;
  int32_t _cursor = 0;
  int32_t _length = 0;  // slots when it was made
};

} // namespace corvexa::group
