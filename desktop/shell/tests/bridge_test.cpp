/*
 * Checks which messages the bridge lets through: well-formed ones, from the app's own pages, for a
 * command that the dispatcher knows or an operation that is registered and granted. The fixture
 * stands in for the shell with a dispatcher that counts its calls and a launcher that records
 * addresses instead of opening them. Tests can so check the answer and also whether anything ran.
 * Where runs are counted, each case gets a new Fixture and starts from zero.
 */
#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/link_service.hpp"

namespace vantrel {
namespace {

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, const Json&) override {}
};

constexpr std::string_view kPage = "vantrel://app/index.html";

// The callbacks capture `this`, so a Fixture has to stay where it was built; a copied bridge would
// go on writing to the first object.
struct Fixture {
  int dispatched = 0;
  std::vector<std::string> launched;
  NoEvents events;
  // Declared after the members its callbacks write to, so it is destroyed before them.
  Bridge bridge;

  explicit Fixture(std::optional<std::string> dev = std::nullopt)
      : bridge(
            [this](std::string_view command, const Json&, EventSink&) -> std::optional<Result<Json>> {
              ++dispatched;
              // An empty optional says that the command is not known here, which the bridge
              // reports as "unknown command"; a Result, even one holding an error, would say that
              // the command was handled.
              if (command == "frontend_ready") return Result<Json>(Json());
              return std::nullopt;
            },
            std::move(dev), "main", front_end_grants(), std::make_shared<ApprovedPaths>()) {
    // Runs the real open_url with a recording launcher, so its check of the address is tested
    // while nothing opens.
    bridge.add_operation(std::string(kOpenUrlOperation), [this](const Json& a) {
      return open_url(a, [this](std::string_view url) -> Status {
        launched.emplace_back(url);
        return Ok{};
      });
    });
  }
};

TEST(Bridge, AnswersOnlyTheAppsOwnPages) {
  const std::pair<const char*, bool> pages[] = {
      {"vantrel://app/index.html", true}, {"vantrel://app/s/abc?x=1#y", true}, {"vantrel://app", true},
      {"vantrel://app.example.com/", false}, {"vantrel://apps/", false}, {"vantrel://app:1/", false},
      {"http://127.0.0.1:5173/", false}, {"https://example.com/", false}, {"about:blank", false},
      {"data:text/html,x", false}, {"", false},
  };
  for (const auto& [page, answered] : pages) {
    Fixture f;
    const auto answer = f.bridge.handle(page, R"({"cmd":"frontend_ready"})", f.events);
    EXPECT_EQ(answer.ok(), answered) << page;
    EXPECT_EQ(f.dispatched, answered ? 1 : 0) << page;
  }
}

TEST(Bridge, AnswersOnlyTheMainFrameAsTheRelayReportsIt) {
  // Builds the relay's envelope: the report on the frame beside the page's message, which travels
  // as a string of JSON inside the JSON and is parsed in its own step.
  const auto relayed = [](bool main, std::string_view url, std::string_view message) {
    return Json(Json::Object{{"frame", Json::Object{{"main", main}, {"url", std::string(url)}}},
                             {"message", std::string(message)}})
        .dump();
  };
  // Both conditions have to hold. The second row fails on the frame alone, the third on the
  // address alone.
  const std::tuple<bool, const char*, bool> frames[] = {
      {true, "vantrel://app/index.html", true},
      {false, "vantrel://app/index.html", false},  // a frame of the app's own origin inside the page
      {true, "https://example.com/", false},
      {false, "about:blank", false},
  };
  for (const auto& [main, url, answered] : frames) {
    Fixture f;
    const auto answer = f.bridge.handle_relayed(relayed(main, url, R"({"cmd":"frontend_ready"})"), f.events);
    EXPECT_EQ(answer.ok(), answered) << main << " " << url;
    EXPECT_EQ(f.dispatched, answered ? 1 : 0) << main << " " << url;
  }
  // In turn: no text, a message without its envelope, a frame without an address, `main` as a
  // string, and the inner message as an object. A wrong type is refused, not converted.
  const char* malformed[] = {"", R"({"cmd":"frontend_ready"})", R"({"frame":{"main":true},"message":"{}"})",
                             R"({"frame":{"main":"yes","url":"vantrel://app/"},"message":"{}"})",
                             R"({"frame":{"main":true,"url":"vantrel://app/"},"message":{"cmd":"frontend_ready"}})"};
  for (const char* text : malformed) {
    Fixture f;
    EXPECT_FALSE(f.bridge.handle_relayed(text, f.events)) << text;
    EXPECT_EQ(f.dispatched, 0) << text;
  }
}

// Port 51730 begins with 5173, so a prefix comparison would accept it. localhost is refused
// although it commonly reaches the same machine, because origins are compared by name.
TEST(Bridge, TrustsTheDevelopmentOriginOnlyWhenGiven) {
  Fixture dev(std::string("http://127.0.0.1:5173"));
  EXPECT_TRUE(dev.bridge.handle("http://127.0.0.1:5173/", R"({"cmd":"frontend_ready"})", dev.events));
  EXPECT_FALSE(dev.bridge.handle("http://127.0.0.1:51730/", R"({"cmd":"frontend_ready"})", dev.events));
  EXPECT_FALSE(dev.bridge.handle("http://localhost:5173/", R"({"cmd":"frontend_ready"})", dev.events));
}

TEST(Bridge, MalformedAndUnknownMessagesSettleWithAnError) {
  // These fail at different depths: text that does not parse, JSON that is no object, a missing or
  // non-string cmd, args that are a list, and a command nobody knows.
  const char* messages[] = {"", "not json", "[]", "{}", R"({"cmd":3})", R"({"cmd":"frontend_ready","args":[1]})",
                            R"({"cmd":"no_such_command"})"};
  for (const char* message : messages) {
    Fixture f;
    const auto answer = f.bridge.handle(kPage, message, f.events);
    ASSERT_FALSE(answer) << message;
    EXPECT_FALSE(answer.error().message.empty());
  }
  Fixture f;
  EXPECT_EQ(f.bridge.handle(kPage, R"({"cmd":"no_such_command"})", f.events).error().message,
            "unknown command: \"no_such_command\"");
  // A null args counts as no arguments, unlike the list above.
  EXPECT_TRUE(f.bridge.handle(kPage, R"({"cmd":"frontend_ready","args":null})", f.events));
}

// Both operations are registered, so the grants alone make the difference: window.set_size is not
// granted and is refused by name, window.set_title is granted and runs. The error texts differ, so
// a missing grant can be told from a missing operation.
TEST(Bridge, ChecksServiceCallsAgainstTheGrantsBeforeTheyRun) {
  Fixture f;
  f.bridge.add_operation("window.set_size", [](const Json&) -> Result<Json> { return Json("ran"); });
  f.bridge.add_operation("window.set_title", [](const Json&) -> Result<Json> { return Json("ran"); });
  const auto refused = f.bridge.handle(kPage, R"({"cmd":"window.set_size","args":{}})", f.events);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "not allowed: window.set_size");
  EXPECT_EQ(*f.bridge.handle(kPage, R"({"cmd":"window.set_title"})", f.events).value().as_string(), "ran");
  // Granted but not provided by this shell.
  EXPECT_EQ(f.bridge.handle(kPage, R"({"cmd":"menu.new"})", f.events).error().message, "unknown command: \"menu.new\"");
}

// Sends the addresses through the whole bridge and checks the launcher as well as the answer,
// since a refused address must not reach it. The scheme is matched in lower case, so "HTTPS:" is
// refused, and so are "https:" with nothing after it and addresses that hold a space or a line
// break.
TEST(LinkService, OpensOnlyWebMailAndTelephoneLinks) {
  const std::pair<const char*, bool> urls[] = {
      {"https://example.com/a?b=c", true}, {"http://example.com", true}, {"mailto:a@example.com", true},
      {"tel:+15551234", true}, {"HTTPS://EXAMPLE.COM/", false}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false}, {"vantrel://app/index.html", false}, {"ftp://example.com", false},
      {"https:", false}, {"https://exa mple.com", false}, {"https://a.com/\n--x", false}, {"smb://host", false},
  };
  for (const auto& [url, opened] : urls) {
    Fixture f;
    const auto answer =
        f.bridge.handle(kPage, Json(Json::Object{{"cmd", "link.open_url"}, {"args", Json::Object{{"url", url}}}}).dump(),
                        f.events);
    EXPECT_EQ(answer.ok(), opened) << url;
    EXPECT_EQ(f.launched.size(), opened ? 1u : 0u) << url;
  }
}

}  // namespace
}  // namespace vantrel
