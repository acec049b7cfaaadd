#include "tools/catalogue_builder.hpp"

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>

namespace vantrel::catalogue {
namespace fs = std::filesystem;

Result<std::vector<SourceFile>> read_folder(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return Error{"not a folder: " + root.string()};
  std::vector<SourceFile> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A symbolic link is followed to what it names; one that loops is an error, not an exception.
    std::error_code type_ec;
    const bool regular = it->is_regular_file(type_ec);
    if (type_ec) return Error{"cannot read " + it->path().string() + ": " + type_ec.message()};
    if (!regular) continue;
    const fs::path below = fs::relative(it->path(), root, type_ec);
    if (type_ec) return Error{"cannot read " + it->path().string() + ": " + type_ec.message()};
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) return Error{"cannot read " + it->path().string()};
    SourceFile file{"/" + below.generic_string(),
                    {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    files.push_back(std::move(file));
  }
  if (ec) return Error{"cannot list " + root.string() + ": " + ec.message()};
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.key < b.key; });
  return files;
}

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint32_t kKeysPerBucket = 5;
constexpr int kMaxAttempts = 64;

std::optional<PhfLayout> try_layout(std::span<const std::string> keys, std::uint64_t hash_key) {
  const auto n = static_cast<std::uint32_t>(keys.size());
  const std::uint32_t bucket_count = (n + kKeysPerBucket - 1) / kKeysPerBucket;
  std::vector<PhfHashes> hashes;
  hashes.reserve(n);
  for (const std::string& key : keys) hashes.push_back(phf_hash(hash_key, key));

  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::uint32_t i = 0; i < n; ++i) buckets[hashes[i].g % bucket_count].push_back(i);
  std::vector<std::uint32_t> order(bucket_count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });

  constexpr std::uint32_t kFree = UINT32_MAX;
  PhfLayout layout{hash_key, std::vector<Displacement>(bucket_count, {0, 0}), std::vector<std::uint32_t>(n, kFree)};
  // Slots claimed by the current trial, marked with the trial's number to avoid clearing.
  std::vector<std::uint64_t> trial_mark(n, 0);
  std::uint64_t trial = 0;
  std::vector<std::uint32_t> trial_slots;

  for (std::uint32_t b : order) {
    const auto& members = buckets[b];
    if (members.empty()) continue;
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        ++trial;
        trial_slots.clear();
        bool fits = true;
        for (std::uint32_t k : members) {
          const std::uint32_t slot = phf_displace(hashes[k].f1, hashes[k].f2, d1, d2) % n;
          if (layout.slots[slot] != kFree || trial_mark[slot] == trial) {
            fits = false;
            break;
          }
          trial_mark[slot] = trial;
          trial_slots.push_back(slot);
        }
        if (!fits) continue;
        for (std::size_t m = 0; m < members.size(); ++m) layout.slots[trial_slots[m]] = members[m];
        layout.displacements[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return layout;
}

// The fallback when displacement searches keep failing (d2 moves every slot of a bucket alike, so
// only d1 can part two keys of one bucket, and a few sets defeat every d1): as many buckets as it
// takes for each key to have one of its own. A lone key reaches any slot through d2 alone, so this
// cannot fail once the keys' bucket hashes differ, which a new hash key brings about.
std::optional<PhfLayout> lone_key_layout(std::span<const std::string> keys, std::uint64_t hash_key) {
  const auto n = static_cast<std::uint32_t>(keys.size());
  std::vector<PhfHashes> hashes;
  hashes.reserve(n);
  for (const std::string& key : keys) hashes.push_back(phf_hash(hash_key, key));
  std::vector<std::uint32_t> g(n);
  for (std::uint32_t i = 0; i < n; ++i) g[i] = hashes[i].g;
  std::sort(g.begin(), g.end());
  if (std::adjacent_find(g.begin(), g.end()) != g.end()) return std::nullopt;
  // Some bucket count parts them: at the latest the largest bucket hash plus one.
  std::vector<std::uint32_t> residues(n);
  std::uint32_t buckets = n;
  for (;; ++buckets) {
    if (buckets == UINT32_MAX) return std::nullopt;
    for (std::uint32_t i = 0; i < n; ++i) residues[i] = g[i] % buckets;
    std::sort(residues.begin(), residues.end());
    if (std::adjacent_find(residues.begin(), residues.end()) == residues.end()) break;
  }
  PhfLayout layout{hash_key, std::vector<Displacement>(buckets, {0, 0}), std::vector<std::uint32_t>(n)};
  for (std::uint32_t i = 0; i < n; ++i) {
    // d1 = 0 and d2 = i - f2 (wrapping) give slot (i - f2 + f2) mod n = i.
    layout.displacements[hashes[i].g % buckets] = {0, i - hashes[i].f2};
    layout.slots[i] = i;
  }
  return layout;
}

}  // namespace

Result<PhfLayout> build_phf(std::span<const std::string> keys) {
  if (keys.empty()) return PhfLayout{};
  std::vector<std::string_view> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  if (auto dup = std::adjacent_find(sorted.begin(), sorted.end()); dup != sorted.end())
    return Error{"duplicate key " + std::string(*dup)};
  std::uint64_t state = 0x76616e7472656cULL;  // fixed seed: the same keys give the same layout
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (auto layout = try_layout(keys, splitmix64(state))) return std::move(*layout);
  }
  for (;;) {
    if (auto layout = lone_key_layout(keys, splitmix64(state))) return std::move(*layout);
  }
}

std::vector<unsigned char> brotli_compress(std::span<const unsigned char> bytes, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::vector<unsigned char> out(size);
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                             out.data()))
    return {};
  out.resize(size);
  return out;
}

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return g_ascii_tolower(c); });
  return out;
}

std::string sha256_source(std::string_view content) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(content.data()), static_cast<gssize>(content.size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = std::string("'sha256-") + b64 + "'";
  g_free(b64);
  return out;
}

// True when the opening tag's attributes include `name` (e.g. " src=...").
bool has_attribute(std::string_view attributes, std::string_view name) {
  const std::string attrs = lower(attributes);
  for (std::size_t at = attrs.find(name); at != std::string::npos; at = attrs.find(name, at + 1)) {
    const bool starts = at == 0 || attrs[at - 1] == ' ' || attrs[at - 1] == '\t' || attrs[at - 1] == '\n';
    const std::size_t end = at + name.size();
    const bool ends = end == attrs.size() || attrs[end] == '=' || attrs[end] == ' ' || attrs[end] == '/' ||
                      attrs[end] == '\n' || attrs[end] == '\t';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

std::vector<InlineHash> inline_hashes(std::string_view html) {
  const std::string lowered = lower(html);
  std::vector<InlineHash> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t script = lowered.find("<script", at);
    const std::size_t style = lowered.find("<style", at);
    const std::size_t open = std::min(script, style);
    if (open == std::string::npos) break;
    const bool is_script = open == script;
    const std::string_view tag = is_script ? "script" : "style";
    const std::size_t name_end = open + 1 + tag.size();
    // "<scripts>" or "<styled>" are other elements.
    if (name_end < lowered.size() && std::string_view(" \t\n\r/>").find(lowered[name_end]) == std::string_view::npos) {
      at = name_end;
      continue;
    }
    const std::size_t tag_end = lowered.find('>', name_end);
    if (tag_end == std::string::npos) break;
    const std::string close = "</" + std::string(tag);
    const std::size_t content_end = lowered.find(close, tag_end + 1);
    if (content_end == std::string::npos) break;
    const std::string_view attributes = html.substr(name_end, tag_end - name_end);
    const std::string_view content = html.substr(tag_end + 1, content_end - tag_end - 1);
    if (!(is_script && has_attribute(attributes, "src")) && !content.empty())
      out.push_back({is_script ? ScriptHashKind::Script : ScriptHashKind::Style, sha256_source(content)});
    at = content_end + close.size();
  }
  return out;
}

Result<BuiltCatalogue> build_catalogue(std::span<const SourceFile> files, int quality) {
  std::vector<std::string> keys;
  keys.reserve(files.size());
  for (const SourceFile& f : files) keys.push_back(f.key);
  auto layout = build_phf(keys);
  if (!layout) return layout.error();

  BuiltCatalogue built;
  built.layout = std::move(layout.value());
  for (std::uint32_t index : built.layout.slots) {
    const SourceFile& file = files[index];
    built.keys.push_back(file.key);
    built.compressed.push_back(brotli_compress(file.bytes, quality));
    if (built.compressed.back().empty()) return Error{"cannot compress " + file.key};
    built.inflated_sizes.push_back(file.bytes.size() <= kMaxOneShotSize ? static_cast<std::uint32_t>(file.bytes.size())
                                                                         : kUnknownInflatedSize);
    if (file.key == "/index.html") {
      const std::string_view html(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
      built.script_hashes = inline_hashes(html);
    }
  }
  return built;
}

namespace {

std::string cpp_string_literal(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      // Octal escapes are at most three digits, so a following character cannot extend them.
      char buf[5];
      g_snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

std::string catalogue_source(const BuiltCatalogue& built) {
  std::string out;
  out += "// Generated by catalogue_gen from the front end's build output. Do not edit.\n";
  out += "#include <span>\n#include <string_view>\n\n#include \"core/embedded_assets.hpp\"\n\n";
  out += "namespace vantrel {\nnamespace {\n\n";
  for (std::size_t i = 0; i < built.compressed.size(); ++i) {
    // Escaped like the literal below: a raw newline or a trailing backslash would end the comment or
    // carry it over the next line.
    out += "// " + cpp_string_literal(built.keys[i]) + "\n";
    out += "const unsigned char kData" + std::to_string(i) + "[] = {";
    const auto& bytes = built.compressed[i];
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      if (b % 24 == 0) out += "\n   ";
      out += ' ';
      out += std::to_string(bytes[b]);
      out += ',';
    }
    out += "\n};\n\n";
  }
  const auto n = built.keys.size();
  if (n > 0) {
    out += "const Displacement kDisplacements[] = {\n";
    for (const Displacement& d : built.layout.displacements)
      out += "    {" + std::to_string(d.d1) + "u, " + std::to_string(d.d2) + "u},\n";
    out += "};\n\n";
    out += "const AssetEntry kEntries[] = {\n";
    for (std::size_t i = 0; i < n; ++i)
      out += "    {std::string_view(" + cpp_string_literal(built.keys[i]) + ", " +
             std::to_string(built.keys[i].size()) + "), kData" + std::to_string(i) + ", " +
             std::to_string(built.inflated_sizes[i]) + "u},\n";
    out += "};\n\n";
  }
  if (!built.script_hashes.empty()) {
    out += "const ScriptHash kScriptHashes[] = {\n";
    for (const InlineHash& h : built.script_hashes)
      out += std::string("    {ScriptHashKind::") + (h.kind == ScriptHashKind::Script ? "Script" : "Style") +
             ", " + cpp_string_literal(h.source) + "},\n";
    out += "};\n\n";
  }
  out += "}  // namespace\n\n";
  char key[32];
  g_snprintf(key, sizeof key, "0x%016" G_GINT64_MODIFIER "xULL", static_cast<guint64>(built.layout.hash_key));
  out += std::string("extern const AssetCatalogue kEmbeddedAssets{\n    ") + key + ",\n";
  out += n > 0 ? "    kDisplacements,\n    kEntries,\n" : "    {},\n    {},\n";
  out += built.script_hashes.empty() ? "    {},\n" : "    kScriptHashes,\n";
  out += "};\n\n}  // namespace vantrel\n";
  return out;
}

CatalogueView view_of(const BuiltCatalogue& built) {
  CatalogueView view;
  for (std::size_t i = 0; i < built.keys.size(); ++i) view.entries.push_back({built.keys[i], built.compressed[i], built.inflated_sizes[i]});
  view.catalogue = AssetCatalogue{built.layout.hash_key, built.layout.displacements, view.entries, {}};
  return view;
}

}  // namespace vantrel::catalogue
