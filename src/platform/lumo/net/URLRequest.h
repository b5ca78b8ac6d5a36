#pragma once
// An address to open or load.
#include <string>

#include "runtime/Object.h"

namespace lumo::net {

class URLRequest : public runtime::Object {
  friend runtime::Access;

protected:
  URLRequest() = default;

public:
  void init(const std::string& address = "") {
    Object::init();
    url = address;
  }

  std::string url;
};

} // namespace lumo::net
