#pragma once
// Credentials in the Secret Service: the bundle identifier names the schema, the credential's
// name is its one attribute.
#include <string>

#include "core/credential_store.hpp"

namespace vantrel::gtk {

class SecretCredentialStore final : public CredentialStore {
 public:
  explicit SecretCredentialStore(std::string schema_name);
  Result<std::optional<std::string>> read(std::string_view name) override;
  Status write(std::string_view name, std::string_view text) override;
  Status remove(std::string_view name) override;

 private:
  std::string schema_name_;
};

}  // namespace vantrel::gtk
