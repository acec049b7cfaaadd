/*
 * Exercises the way from a request path to decompressed bytes, against a small catalogue built in
 * memory. serve_asset decodes the path, tries it and some variants of it, and falls back to the
 * page shell; a table of cases pins the outcomes. The later tests cover the origin condition in
 * serve_app_request and the brotli decoders. site() builds a new catalogue on each call, so an
 * entry that one test corrupts stays whole for the others.
 */
#include <gtest/gtest.h>

#include "core/asset_server.hpp"
#include "test_catalogue.hpp"

namespace vantrel {
namespace {

using testing::file;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
// The length is given because the literal starts with a zero byte, where the plain const char*
// constructor would stop and leave an empty string.
const std::string kIco = std::string("\x00\x00\x01\x00\x01\x00", 6) + "rest";

// The names are chosen to force a decision: /guide stands beside /guide.html, /about.html has no
// /about, and /docs/index.html has neither /docs nor /docs.html. The space and the accented letter
// need percent escapes in a request.
testing::TestCatalogue site() {
  return testing::TestCatalogue({
      file("/index.html", "<!doctype html><html><div id=\"root\"></div></html>"),
      file("/templates/assets/url-shortener-at-scale.json", "{\"name\":\"Url shortener\"}"),
      file("/about.html", "<p>about</p>"),
      file("/docs/index.html", "<p>docs</p>"),
      file("/assets/index-Ab12.js", "export default 1;"),
      file("/assets/index-Ab12.css", "body{}"),
      file("/favicon.ico", kIco),
      file("/icon-192.png", kPng),
      file("/favicon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"),
      file("/robots.txt", "User-agent: *"),
      file("/a b.txt", "spaced"),
      file("/caf\xC3\xA9.json", "[]"),
      file("/guide", "corrupt me"),
      file("/guide.html", "<p>guide</p>"),
  });
}

struct ServeCase {
  const char* request;
  const char* key;
  const char* type;
};

// gtest finds this by argument-dependent lookup and names a failing row by its request, instead of
// dumping the struct's bytes.
void PrintTo(const ServeCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class Serving : public ::testing::TestWithParam<ServeCase> {};

TEST_P(Serving, ResolvesTheRequestPath) {
  auto cat = site();
  // Applies to the whole table, but matters to the /guide row: the exact key exists and does not
  // inflate, so the search has to go on to /guide.html.
  cat.corrupt("/guide");
  const auto& c = GetParam();
  const auto response = serve_asset(*cat, c.request);
  ASSERT_TRUE(response) << c.request;
  EXPECT_EQ(response->key, c.key) << c.request;
  EXPECT_EQ(response->content_type, c.type) << c.request;
}

// The rows cover the exact key, the key with .html or /index.html added, and the page shell as the
// last resort. /about/ loses its slash and finds /about.html, while /s/abc matches nothing and
// gets the shell, as does a missing .js file. Escapes are decoded before matching: /%61bout
// becomes /about, and upper and lower case hex digits give the same key.
INSTANTIATE_TEST_SUITE_P(
    Table, Serving,
    ::testing::Values(
        ServeCase{"/", "/index.html", "text/html"},
        ServeCase{"", "/index.html", "text/html"},
        ServeCase{"/index.html", "/index.html", "text/html"},
        ServeCase{"/templates/assets/url-shortener-at-scale.json", "/templates/assets/url-shortener-at-scale.json",
                  "application/json"},
        ServeCase{"/s/abc", "/index.html", "text/html"},
        ServeCase{"/api/me", "/index.html", "text/html"},
        ServeCase{"/about", "/about.html", "text/html"},
        ServeCase{"/about/", "/about.html", "text/html"},
        ServeCase{"/docs", "/docs/index.html", "text/html"},
        ServeCase{"/ABOUT.html", "/index.html", "text/html"},          // keys are case-sensitive
        ServeCase{"/guide", "/guide.html", "text/html"},               // corrupt entry falls through
        ServeCase{"/assets/index-Ab12.js", "/assets/index-Ab12.js", "text/javascript"},
        ServeCase{"/assets/index-Ab12.css", "/assets/index-Ab12.css", "text/css"},
        ServeCase{"/assets/missing-1234.js", "/index.html", "text/html"},  // page shell recognised as HTML
        ServeCase{"/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
        ServeCase{"/icon-192.png", "/icon-192.png", "image/png"},
        ServeCase{"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        ServeCase{"/robots.txt", "/robots.txt", "text/plain"},
        ServeCase{"/a%20b.txt", "/a b.txt", "text/plain"},
        ServeCase{"/caf%C3%A9.json", "/caf\xC3\xA9.json", "application/json"},
        ServeCase{"/caf%c3%a9.json", "/caf\xC3\xA9.json", "application/json"},
        ServeCase{"/%61bout", "/about.html", "text/html"},
        ServeCase{"/caf%E9.json", "/index.html", "text/html"}));  // invalid UTF-8 is replaced, not matched

TEST(Serving, ServesTheBytesUnchanged) {
  const auto cat = site();
  const auto response = serve_asset(*cat, "/icon-192.png");
  ASSERT_TRUE(response);
  // kPng holds a byte above 0x7F and a CR LF pair, so a text conversion on the way would show.
  EXPECT_EQ(std::string(response->body.begin(), response->body.end()), kPng);
}

TEST(Serving, FailsWhenNotEvenThePageShellCanBeServed) {
  const testing::TestCatalogue no_shell({file("/robots.txt", "x")});
  EXPECT_FALSE(serve_asset(*no_shell, "/missing"));
  auto broken_shell = site();
  broken_shell.corrupt("/index.html");
  EXPECT_FALSE(serve_asset(*broken_shell, "/s/abc"));
  EXPECT_FALSE(broken_shell->lookup("/index.html"));
}

// The path argument stays /about throughout, so the address alone decides. Another host, a longer
// host that begins with "app", an address without a host and an empty one are refused.
TEST(Serving, AnswersOnlyTheAppsOwnOriginOnTheAppScheme) {
  const auto cat = site();
  EXPECT_EQ(serve_app_request(*cat, "vantrel://app/about", "/about")->key, "/about.html");
  for (const char* uri : {"vantrel://other/about", "vantrel://app.example/about", "vantrel:about", ""})
    EXPECT_FALSE(serve_app_request(*cat, uri, "/about")) << uri;
}

// A stream has to end exactly at the last byte: one byte less leaves it unfinished, one zero byte
// more is left over, and empty input holds no stream. The untouched stream passes at the end, so
// the refusals come from the edits.
TEST(Inflate, TruncatedOrTrailingStreamsAreAbsent) {
  const auto cat = site();
  const auto stream = cat->find("/about.html")->brotli;
  std::vector<unsigned char> truncated(stream.begin(), stream.end() - 1);
  EXPECT_FALSE(inflate_brotli(truncated));
  std::vector<unsigned char> trailing(stream.begin(), stream.end());
  trailing.push_back(0);
  EXPECT_FALSE(inflate_brotli(trailing));
  EXPECT_FALSE(inflate_brotli({}));
  EXPECT_TRUE(inflate_brotli(stream));
}

// The sized decoder is told how long the output must be and refuses a difference either way:
// "<p>about</p>" has 12 bytes, so 11 and 13 both fail.
TEST(Inflate, SizedDecodeNeedsTheExactSizeAndOneCleanStream) {
  const auto cat = site();
  const AssetEntry& entry = *cat->find("/about.html");
  const std::size_t size = entry.inflated_size;
  ASSERT_EQ(size, std::string("<p>about</p>").size());
  const std::vector<unsigned char> stream(entry.brotli.begin(), entry.brotli.end());
  std::vector<unsigned char> trailing = stream;
  trailing.push_back(0);
  const std::vector<unsigned char> truncated(stream.begin(), stream.end() - 1);
  const std::vector<unsigned char> garbage(stream.size(), 0xff);
  struct Case {
    const char* what;
    // A reference, so the cases borrow the vectors above instead of copying them.
    const std::vector<unsigned char>& bytes;
    std::size_t size;
  };
  // The empty stream is paired with size 0, so it is refused for lacking a stream and not for a
  // size that disagrees.
  for (const Case& c : {Case{"recorded size too small", stream, size - 1}, Case{"recorded size too large", stream, size + 1},
                        Case{"trailing byte", trailing, size}, Case{"truncated", truncated, size},
                        Case{"not brotli", garbage, size}, Case{"empty stream", {}, 0}})
    EXPECT_FALSE(inflate_brotli_sized(c.bytes, c.size)) << c.what;
  const auto whole = inflate_brotli_sized(stream, size);
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::string(whole->begin(), whole->end()), "<p>about</p>");
}

// lookup() has to agree with the decoder that is told no size, for each entry of the catalogue.
// The first check makes sure that a size is recorded, so none of them slips by with the unknown
// marker.
TEST(Inflate, LookupAgreesWithStreamingForEveryEntry) {
  const auto cat = site();
  for (const AssetEntry& entry : cat->entries) {
    EXPECT_NE(entry.inflated_size, kUnknownInflatedSize) << entry.key;
    EXPECT_EQ(cat->lookup(entry.key), inflate_brotli(entry.brotli)) << entry.key;
  }
}

}  // namespace
}  // namespace vantrel
