#include "core/json.hpp"

#include <cmath>
#include <cstdint>
#include <variant>
#include <nlohmann/json.hpp>

namespace vantrel {
namespace {

using Ordered = nlohmann::ordered_json;

// Deep enough for any message the page sends; a bound, because the value's destructor recurses.
constexpr std::size_t kMaxDepth = 128;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at `i`, or -1.
int escape_at(std::string_view s, std::size_t i) {
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
  int v = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int d = hex_digit(s[k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

bool is_high_surrogate(int u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_surrogate(int u) { return u >= 0xD800 && u <= 0xDFFF; }

// JSON.stringify writes a lone UTF-16 surrogate of a page string as "\uD800", which the library
// refuses. A page string with half an emoji (a cut name, a pasted fragment) must still reach the
// shell, so each lone surrogate escape becomes U+FFFD, as the page's own TextEncoder does.
// Backslashes pair up left to right, so "\\u…" (an escaped backslash) is left alone.
std::string replace_lone_surrogates(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    const int unit = escape_at(text, i);
    if (!is_surrogate(unit)) {
      ++i;  // skip the escaped character
      continue;
    }
    if (is_high_surrogate(unit)) {
      const int low = escape_at(text, i + 6);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 11;
        continue;
      }
    }
    out.append(text.substr(copied, i - copied)).append("\\uFFFD");
    copied = i + 6;
    i += 5;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

// Builds a Json from the library's parse events; members keep the text's order and repeats.
class Builder {
 public:
  using number_integer_t = Ordered::number_integer_t;
  using number_unsigned_t = Ordered::number_unsigned_t;
  using number_float_t = Ordered::number_float_t;
  using string_t = Ordered::string_t;
  using binary_t = Ordered::binary_t;

  bool null() { return put(Json()); }
  bool boolean(bool b) { return put(Json(b)); }
  bool number_integer(number_integer_t n) { return put(Json(static_cast<double>(n))); }
  bool number_unsigned(number_unsigned_t n) { return put(Json(static_cast<double>(n))); }
  bool number_float(number_float_t d, const string_t&) { return put(Json(d)); }
  bool string(string_t& s) { return put(Json(std::move(s))); }
  bool binary(binary_t&) { return fail("binary values are not JSON"); }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool start_object(std::size_t) { return open<Json::Object>(); }
  bool start_array(std::size_t) { return open<Json::Array>(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    return fail(reason(e.what()), position);
  }

  Result<Json> result() {
    if (error_) return *error_;
    return std::move(root_);
  }

 private:
  struct Open {
    std::variant<Json::Array, Json::Object> items;
    std::string key;  // the member name this container goes under, when its parent is an object
  };

  // The library's text without its "[json.exception…] " and "parse error at line 1, column 3: "
  // heads and its "; last read: '…'" tail, which would echo the message's own text (a credential).
  static std::string reason(std::string_view what) {
    if (const auto head = what.find("] "); head != std::string_view::npos) what.remove_prefix(head + 2);
    if (what.starts_with("parse error"))
      if (const auto at = what.find(": "); at != std::string_view::npos) what.remove_prefix(at + 2);
    if (const auto tail = what.find("; last read"); tail != std::string_view::npos) what = what.substr(0, tail);
    return std::string(what);
  }

  bool fail(std::string what, std::size_t position = 0) {
    if (!error_) error_ = Error{"invalid JSON at offset " + std::to_string(position) + ": " + what};
    return false;
  }

  bool put(Json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
    } else if (auto* array = std::get_if<Json::Array>(&stack_.back().items)) {
      array->push_back(std::move(v));
    } else {
      std::get<Json::Object>(stack_.back().items).emplace_back(std::move(key_), std::move(v));
    }
    return true;
  }

  template <class Container>
  bool open() {
    if (stack_.size() >= kMaxDepth) return fail("nested too deeply");
    const bool in_object = !stack_.empty() && std::holds_alternative<Json::Object>(stack_.back().items);
    stack_.push_back({Container{}, in_object ? std::move(key_) : std::string()});
    return true;
  }

  bool close() {
    Open done = std::move(stack_.back());
    stack_.pop_back();
    key_ = std::move(done.key);
    return put(std::visit([](auto& items) { return Json(std::move(items)); }, done.items));
  }

  Json root_;
  std::vector<Open> stack_;
  std::string key_;
  std::optional<Error> error_;
};

Ordered to_library(const Json& v) {
  if (const bool* b = v.as_bool()) return *b;
  if (const double* d = v.as_number()) {
    // Whole numbers as integers, so 3 is written "3" as the page writes it, not "3.0".
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::trunc(*d) == *d && std::fabs(*d) < kExact) return static_cast<std::int64_t>(*d);
    return *d;
  }
  if (const std::string* s = v.as_string()) return *s;
  if (const Json::Array* a = v.as_array()) {
    Ordered out = Ordered::array();
    for (const Json& item : *a) out.push_back(to_library(item));
    return out;
  }
  if (const Json::Object* o = v.as_object()) {
    Ordered out = Ordered::object();
    for (const auto& [k, item] : *o) out[k] = to_library(item);  // a repeated key keeps its last value
    return out;
  }
  return nullptr;
}

// U+2028 and U+2029 escaped, so the text is also safe inside script source. Their UTF-8 bytes
// only occur inside strings: everything else the library writes is ASCII.
std::string escape_line_separators(std::string text) {
  for (std::size_t i = text.find("\xE2\x80"); i != std::string::npos; i = text.find("\xE2\x80", i + 1)) {
    if (i + 2 >= text.size()) break;
    const char last = text[i + 2];
    if (last == '\xA8' || last == '\xA9') text.replace(i, 3, last == '\xA8' ? "\\u2028" : "\\u2029");
  }
  return text;
}

}  // namespace

Result<Json> Json::parse(std::string_view text) {
  const std::string input = replace_lone_surrogates(text);
  Builder builder;
  Ordered::sax_parse(input.begin(), input.end(), &builder);
  return builder.result();
}

std::string Json::dump() const {
  // Invalid UTF-8 (a file name from a foreign system, say) becomes U+FFFD instead of throwing.
  return escape_line_separators(to_library(*this).dump(-1, ' ', false, Ordered::error_handler_t::replace));
}

const Json* Json::get(std::string_view key) const {
  const Object* o = as_object();
  if (o == nullptr) return nullptr;
  const Json* found = nullptr;
  for (const auto& [k, v] : *o)
    if (k == key) found = &v;
  return found;
}

}  // namespace vantrel
