#pragma once
// The system credential store, one entry per name. Implementations never log the texts.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vantrel {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual Result<std::optional<std::string>> read(std::string_view name) = 0;
  virtual Status write(std::string_view name, std::string_view text) = 0;
  virtual Status remove(std::string_view name) = 0;
};

}  // namespace vantrel
