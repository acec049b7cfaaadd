/*
 * Keeps named text credentials in the desktop's Secret Service through libsecret's synchronous
 * calls, so the caller waits until the service answers. Each operation builds its schema from the
 * stored schema name and finds the item by the name attribute, so read, write and remove meet on
 * the same item as long as both names stay the same.
 */
#include "gtk/secret_credential_store.hpp"

#include <libsecret/secret.h>
#include <string.h>

#include "gtk/gobject_ptr.hpp"

namespace vantrel::gtk {
namespace {

constexpr const char* kNameAttribute = "name";

// The schema points at the store's own copy of its name, which outlives each call.
SecretSchema schema_for(const std::string& name) {
  SecretSchema schema{};
  schema.name = name.c_str();
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {kNameAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
  // A null name ends the attribute list; libsecret stops reading there.
  schema.attributes[1] = {nullptr, static_cast<SecretSchemaAttributeType>(0)};
  return schema;
}

Error store_error(const char* what, const GErrorSlot& error) {
  // libsecret's messages describe the service, never the secret.
  return Error{std::string("credential store: cannot ") + what + ": " + error.message()};
}

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::string schema_name) : schema_name_(std::move(schema_name)) {}

Result<std::optional<std::string>> SecretCredentialStore::read(std::string_view name) {
  const SecretSchema schema = schema_for(schema_name_);
  const std::string key(name);
  GErrorSlot error;
  // secret_password_free clears the text before freeing it.
  GOwned<gchar, secret_password_free> secret(
      secret_password_lookup_sync(&schema, nullptr, error.out(), kNameAttribute, key.c_str(), nullptr));
  if (error) return store_error("read", error);
  // Null without an error means there is no such item, so an absent credential is an empty
  // optional and not a failure. The error check has to come first to tell the two apart.
  if (!secret) return std::optional<std::string>();
  return std::optional<std::string>(secret.get());
}

Status SecretCredentialStore::write(std::string_view name, std::string_view text) {
  const SecretSchema schema = schema_for(schema_name_);
  const std::string key(name);
  const std::string label = "vantrel: " + key;
  std::string value(text);
  GErrorSlot error;
  secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, error.out(),
                             kNameAttribute, key.c_str(), nullptr);
  // Wiped before the error check, so the local copy is cleared on the failing path too. The
  // compiler may not drop this call, as it could a plain memset.
  explicit_bzero(value.data(), value.size());
  if (error) return store_error("store", error);
  return Ok{};
}

Status SecretCredentialStore::remove(std::string_view name) {
  const SecretSchema schema = schema_for(schema_name_);
  const std::string key(name);
  GErrorSlot error;
  // The return value is dropped: it is false when nothing matched, and removing an absent
  // credential counts as success.
  secret_password_clear_sync(&schema, nullptr, error.out(), kNameAttribute, key.c_str(), nullptr);
  if (error) return store_error("delete", error);
  return Ok{};
}

}  // namespace vantrel::gtk
